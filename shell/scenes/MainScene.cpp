// SPDX-License-Identifier: MIT
#include "shell/scenes/ShellScenes.h"

#include "platform/ui/Focus.h"
#include "platform/ui/RectTransform.h"
#include "shell/menu/ExitQuestion.h"
#include "shell/menu/MainController.h"
#include "shell/menu/MessageController.h"
#include "shell/scenes/SceneKit.h"
#include "shell/settings/SettingsController.h"
#include "shell/ui/ButtonToggle.h"
#include "shell/ui/ImageFillAmounts.h"
#include "shell/ui/Style.h"

namespace orv::scenes {
namespace {
using namespace orv::style;

// Builds the main menu scene in code: sounds, screen, title and accent bar, then the menu
// controller with its six buttons, then the three panels, and at the end the adverts and the back
// key. The helpers create named objects under the canvas, and each controller gets its parts
// through plain pointer fields. Captions are created empty, because the controllers fill them in
// the current language. MainController finds the panel controllers by their "GOController..."
// names, so a name changed here must change there too.
constexpr float kMenuWidth = 600.0f;

ImageFillAmounts* MakeAccentBar(GameObject* canvas) {
    GameObject* o = GameObject::CreateUI("AccentBar", canvas);
    // Sits 22 units below the title bar, as wide as the menu buttons under it.
    Place(o, {0.5f, 1.0f}, {0.0f, -metrics::kTitleBarHeight - 22.0f}, {kMenuWidth, 10.0f});
    auto* img = o->AddComponent<Image>();
    img->sprite = RoundedSprite({kMenuWidth, 10.0f}, 5.0f, colors::White, colors::White, 0.0f);
    img->filled = true;
    img->fillMethod = Image::FillMethod::Horizontal;
    // Decoration only: it must not catch taps.
    img->raycastTarget = false;
    auto* bar = o->AddComponent<ImageFillAmounts>();
    // The three games' colours, one after the other.
    bar->colors.keys = {{0.0f, colors::Teal}, {0.5f, colors::Amber}, {1.0f, colors::Coral}};
    // The range that MainController::SweepAccent runs through: the bar starts at 0 and stops at 1.
    bar->minValue = 0.0f;
    bar->maxValue = 1.0f;
    return bar;
}

// share: how much of what a taller screen adds lies above the button, so the three
// games spread over it.
Button* GameButton(GameObject* canvas, const char* name, ButtonKind kind, const char* icon, float top, float share) {
    ButtonStyle look;
    look.size = {kMenuWidth, 160.0f};
    look.kind = kind;
    look.icon = icon;
    look.fontSize = 58;
    look.iconScale = 0.74f;
    Button* b = MakeButton(canvas, name, "", look);
    Place(b->gameObject(), {0.5f, 1.0f}, {0.0f, top}, look.size);
    // On a screen 100 units taller, a share of 0.25 puts the button 25 units lower, 0.5 puts it 50
    // lower and 0.75 puts it 75 lower.
    FollowDown(b->gameObject(), share);
    return b;
}

Button* MenuButton(GameObject* canvas, const char* name, const char* icon, float top) {
    ButtonStyle look;
    look.size = {kMenuWidth, 96.0f};
    look.kind = ButtonKind::Secondary;
    look.icon = icon;
    look.fontSize = 38;
    Button* b = MakeButton(canvas, name, "", look);
    Place(b->gameObject(), {0.5f, 1.0f}, {0.0f, top}, look.size);
    // A share of 1 places everything a taller screen adds above these buttons, so they move down
    // together and keep their spacing.
    FollowDown(b->gameObject(), 1.0f);
    return b;
}

void BuildMoreGamesPanel(GameObject* canvas) {
    GameObject* ctrl = GameObject::CreateUI("GOControllerMoreGames", canvas);
    Panel p = MakePanel(ctrl, {620.0f, 660.0f});
    GameObject* icon = GameObject::CreateUI("Icon", p.card);
    Place(icon, {0.5f, 1.0f}, {0.0f, -48.0f}, {120.0f, 120.0f});
    auto* img = icon->AddComponent<Image>();
    img->sprite = Picture("sprites/shell/icon_more.svg");
    img->preserveAspect = true;
    img->raycastTarget = false;
    Text* text = MakeLabel(p.card, "TextMessage", "", metrics::kBodyFont);
    text->gameObject()->rect()->Stretch(48.0f, 48.0f, 190.0f, 60.0f);
    // The controller goes on the object that carries the looked-up name, not on the card, since
    // MainController asks that very object for its MessageController.
    auto* m = ctrl->AddComponent<MessageController>();
    m->PanelBackground = p.background;
    m->ButtonClose = p.close;
    m->TextMessage = text;
}

void BuildSettingsPanel(GameObject* canvas) {
    GameObject* ctrl = GameObject::CreateUI("GOControllerSettings", canvas);
    Panel p = MakePanel(ctrl, {620.0f, 720.0f});
    Text* title = MakeLabel(p.card, "TextSettingsTitle", "", 46, colors::Ink, Text::Align::MiddleCenter, true);
    title->wrap = false;
    Place(title->gameObject(), {0.5f, 1.0f}, {0.0f, -30.0f}, {400.0f, 100.0f});

    ButtonStyle big;
    big.size = {520.0f, 116.0f};
    big.kind = ButtonKind::Primary;
    big.iconScale = 0.66f;
    big.icon = "sprites/shell/icon_music_1.svg";
    Button* music = MakeButton(p.card, "ButtonMusic", "", big);
    // The rows of the card step down by height plus gap: 160 + 116 + 28 gives 304 for the sounds
    // button, and 304 + 116 + 28 gives 448 for the web page button. A change of one height means
    // moving all the rows below it.
    Place(music->gameObject(), {0.5f, 1.0f}, {0.0f, -160.0f}, big.size);

    // The same style serves again with only the icon changed, so the two buttons match in size and
    // kind.
    big.icon = "sprites/shell/icon_sound_on.svg";
    Button* sounds = MakeButton(p.card, "ButtonSounds", "", big);
    Place(sounds->gameObject(), {0.5f, 1.0f}, {0.0f, -304.0f}, big.size);
    auto* toggle = sounds->gameObject()->AddComponent<ButtonToggle>();
    // Neither lookup is checked: this relies on MakeButton having given the button a child "Image"
    // with an Image component.
    toggle->targetImage = sounds->gameObject()->FindChild("Image")->GetComponent<Image>();
    toggle->onSprite = Picture("sprites/shell/icon_sound_on.svg");
    toggle->offSprite = Picture("sprites/shell/icon_sound_off.svg");

    ButtonStyle web;
    web.size = {520.0f, 104.0f};
    web.kind = ButtonKind::Soft;
    web.icon = "sprites/shell/icon_web.svg";
    web.fontSize = 36;
    Button* page = MakeButton(p.card, "ButtonWebPage", "", web);
    Place(page->gameObject(), {0.5f, 1.0f}, {0.0f, -448.0f}, web.size);

    Text* credit = MakeLabel(p.card, "TextZapsplat", "", 26, colors::InkSoft);
    Place(credit->gameObject(), {0.5f, 1.0f}, {0.0f, -572.0f}, {540.0f, 110.0f});
    // Makes the credit line clickable: the text itself receives the pointer and serves as the
    // graphic of a Button put on the same object.
    credit->raycastTarget = true;
    credit->gameObject()->AddComponent<Button>()->targetGraphic = credit;

    auto* s = ctrl->AddComponent<SettingsController>();
    s->PanelBackground = p.background;
    s->ButtonClose = p.close;
    s->ButtonSounds = sounds;
    s->ButtonMusic = music;
    s->ButtonWebPage = page;
    ShareCaptionSize("SettingsButtons", {music, sounds, page});
    s->SpriteAudioTrackMute = Picture("sprites/shell/icon_music_mute.svg");
    s->SpriteAudioTrack1 = Picture("sprites/shell/icon_music_1.svg");
    s->SpriteAudioTrack2 = Picture("sprites/shell/icon_music_2.svg");
}

ExitQuestion* BuildExitQuestion(GameObject* canvas) {
    GameObject* ctrl = GameObject::CreateUI("GOControllerExitQuestion", canvas);
    // The same room, kPad, on every side of the question and the two answers (the card's
    // lip below adds its own).
    constexpr float kPad = 48.0f, kGap = 24.0f, kLipRoom = 10.0f;
    // The text is as wide as both answers with their gap: 2 * 220 + 24 = 464.
    const glm::vec2 answerSize{220.0f, 110.0f}, textSize{2 * answerSize.x + kGap, 64.0f};
    // Comes to 464 + 96 = 560 wide and 48 + 64 + 24 + 110 + 48 + 10 = 304 high. Derived from the
    // parts, so the margins hold when an answer or the text changes size.
    const glm::vec2 cardSize{textSize.x + 2 * kPad, kPad + textSize.y + kGap + answerSize.y + kPad + kLipRoom};
    Panel p = MakePanel(ctrl, cardSize, false);
    Text* text = MakeLabel(p.card, "TextMessage", "", 46, colors::Ink, Text::Align::MiddleCenter, true);
    text->wrap = false;
    Place(text->gameObject(), {0.5f, 1.0f}, {0.0f, -kPad}, textSize);
    ButtonStyle answer;
    answer.size = answerSize;
    answer.kind = ButtonKind::Danger;
    // Half an answer plus half the gap, (220 + 24) / 2 = 122, to either side of the middle: yes
    // goes to -122 and no to 122, which leaves 24 between them. The bottom edge is 48 + 10 = 58.
    const float x = (answerSize.x + kGap) * 0.5f, bottom = kPad + kLipRoom;
    Button* yes = MakeButton(p.card, "ButtonExitYes", "", answer);
    Place(yes->gameObject(), {0.5f, 0.0f}, {-x, bottom}, answer.size);
    // The style is changed only after the yes button has been made from it, so only the no button
    // gets this kind.
    answer.kind = ButtonKind::Primary;
    Button* no = MakeButton(p.card, "ButtonClose", "", answer);
    Place(no->gameObject(), {0.5f, 0.0f}, {x, bottom}, answer.size);
    ShareCaptionSize("ExitAnswers", {yes, no});
    auto* q = ctrl->AddComponent<ExitQuestion>();
    q->PanelBackground = p.background;
    // No stands in for the close button that the other two panels take from MakePanel.
    q->ButtonClose = no;
    q->ButtonExitYes = yes;
    q->TextMessage = text;
    return q;
}

}  // namespace

void BuildMainScene() {
    AddSoundObjects();
    GameObject* canvas = MakeScreen();
    MakeTitleBar(canvas, "", false);
    ImageFillAmounts* accent = MakeAccentBar(canvas);

    GameObject* ctrl = GameObject::CreateUI("GOControllerMain", canvas);
    // Start wires and captions only the buttons that are set by the time it runs, so the fields
    // are filled right here, while the scene is being built.
    auto* menu = ctrl->AddComponent<MainController>();
    menu->AccentBar = accent;
    // The tops of the games lie 184 apart, 160 of button and 24 of gap; the smaller buttons below
    // lie 116 apart, 96 and 20.
    menu->ButtonGame1 = GameButton(canvas, "ButtonGame1", ButtonKind::Game1, "sprites/shell/icon_game1.svg", -196.0f, 0.25f);
    menu->ButtonGame2 = GameButton(canvas, "ButtonGame2", ButtonKind::Game2, "sprites/shell/icon_game2.svg", -380.0f, 0.5f);
    menu->ButtonGame3 = GameButton(canvas, "ButtonGame3", ButtonKind::Game3, "sprites/shell/icon_game3.svg", -564.0f, 0.75f);
    menu->ButtonMoreGames = MenuButton(canvas, "ButtonMoreGames", "sprites/shell/icon_more.svg", -772.0f);
    menu->ButtonSettings = MenuButton(canvas, "ButtonSettings", "sprites/shell/icon_settings.svg", -888.0f);
    menu->ButtonExit = MenuButton(canvas, "ButtonExit", "sprites/shell/icon_exit.svg", -1004.0f);

    ShareCaptionSize("MenuGames", {menu->ButtonGame1, menu->ButtonGame2, menu->ButtonGame3});
    ShareCaptionSize("MenuButtons", {menu->ButtonMoreGames, menu->ButtonSettings, menu->ButtonExit});
    for (Button* b : {menu->ButtonGame1, menu->ButtonGame2, menu->ButtonGame3, menu->ButtonMoreGames,
                      menu->ButtonSettings, menu->ButtonExit})
        b->gameObject()->AddComponent<FocusArrows>();

    // Panels last, so they draw over the menu.
    BuildMoreGamesPanel(canvas);
    BuildSettingsPanel(canvas);
    // Kept for its BackKey field, filled last: WireButtons skips a null one, and the back key
    // would then not bring up the question.
    ExitQuestion* exit = BuildExitQuestion(canvas);

    AddAdverts(true, false);
    // Back on the main menu asks first; the Exit button itself leaves at once.
    exit->BackKey = AddBackKey();
}

}  // namespace orv::scenes
