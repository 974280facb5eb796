// SPDX-License-Identifier: MIT
#include "platform/ui/Focus.h"
#include "game3/scenes/Game3SceneBuilders.h"
#include "game3/screens/Game3LevelsController.h"
#include "game3/screens/Game3LevelsControllerSettings.h"
#include "game3/screens/Game3LevelsPanels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/scenes/SceneKit.h"

namespace orv::game3::scenes {
namespace {

using namespace orv;
using namespace orv::style;

// Builds the level selection scene: title bar, a row of two buttons, the scrolling list and four
// panels for rules, opening a level by advert, support and settings. The builders create the
// widgets and store pointers to them in controller fields; what the widgets do is left to those
// controllers. Labels start with empty text. A controller has to exist before the code that fills
// its fields, and the order of creation on the canvas also decides what is drawn on top.
constexpr glm::vec2 kEntrySize{660.0f, 136.0f};
constexpr float kListTop = 292.0f;

// Takes the distance from the parent's top edge as a positive number and negates it for placing,
// because y grows upwards: a top of 30 becomes -30.
Text* TopLabel(GameObject* parent, const std::string& name, float top, glm::vec2 size, int fontSize, Color color,
               bool bold = false) {
    Text* t = MakeLabel(parent, name, "", fontSize, color, Text::Align::MiddleCenter, bold);
    Place(t->gameObject(), {0.5f, 1.0f}, {0.0f, -top}, size);
    return t;
}

// One entry of the list: the number on a coral badge, grid size and best result, the mark.
Button* MakeLevelTemplate(GameObject* content) {
    Button* b = orv::scenes::AddEntryTemplate(content, kEntrySize);
    GameObject* o = b->gameObject();

    // The face is the entry without the lip along its bottom edge. Children centred on the entry
    // are raised by half the lip, which puts them in the middle of the face.
    const float face = kEntrySize.y - metrics::kLip;
    GameObject* badge = GameObject::CreateUI("Badge", o);
    Place(badge, {0.0f, 0.5f}, {22.0f, metrics::kLip * 0.5f}, {96.0f, 96.0f});
    AddRoundedFace(badge, {96.0f, 96.0f}, colors::Coral, colors::CoralLip, 24.0f, 6.0f)->raycastTarget = false;
    Text* nr = MakeLabel(badge, "TextNr", "", 44, colors::White, Text::Align::MiddleCenter, true);
    nr->wrap = false;
    // The bottom margin is 6 units larger than the top one, the height of the badge's own lip, so
    // the number is centred on the badge's face.
    nr->gameObject()->rect()->Stretch(4.0f, 4.0f, 2.0f, 8.0f);

    Text* size = MakeLabel(o, "TextFieldSize", "", 34, colors::Ink, Text::Align::MiddleLeft, true);
    size->wrap = false;
    // Both text lines start at 140, clear of the badge, which ends at 22 + 96 = 118. Around the
    // face's middle this line covers -2 to 46 and the one below it -45 to -3, so they come close
    // but do not overlap.
    Place(size->gameObject(), {0.0f, 0.5f}, {140.0f, metrics::kLip * 0.5f + 22.0f}, {400.0f, 48.0f});
    Text* best = MakeLabel(o, "TextBestResult", "", 28, colors::InkSoft, Text::Align::MiddleLeft);
    best->wrap = false;
    Place(best->gameObject(), {0.0f, 0.5f}, {140.0f, metrics::kLip * 0.5f - 24.0f}, {400.0f, 42.0f});

    // The closed picture is only the starting one; the controller receives both the open and the
    // closed sprite to choose from.
    Image* status = AddPicture(o, "ImageStatus", Game3Picture("level_closed"), {1.0f, 0.5f}, {-30.0f, metrics::kLip * 0.5f},
                               {face * 0.56f, face * 0.56f});
    (void)status;
    // Every entry of the list is drawn alike: each of its labels shares one size with the others' (the clones).
    ShareTextSize("EntryNr", {nr});
    ShareTextSize("EntryFieldSize", {size});
    ShareTextSize("EntryBestResult", {best});
    return b;
}

void BuildLevelList(GameObject* canvas, Game3LevelsController* ctrl) {
    // The template builder is handed over as a function, so the shared list code supplies the
    // content object that the template is created in.
    orv::scenes::AddLevelList(canvas, kListTop, kEntrySize, ctrl, MakeLevelTemplate);
}

void BuildRulesPanel(GameObject* canvas) {
    // As tall as the longest (German) text needs at full size, with the other games' margin below.
    orv::scenes::RulesPanel r = orv::scenes::AddRulesPanel(canvas, 920.0f, Picture("sprites/shell/icon_game3.svg"),
                                                           {150.0f, 150.0f}, "TextBlock1");
    // The rules need a single text block here, so the shared panel's body label becomes
    // TextBlock1.
    auto* c = r.controller->AddComponent<Game3LevelsControllerHowToPlay>();
    c->PanelBackground = r.panel.background;
    c->ButtonClose = r.panel.close;
    c->TextTitle = r.title;
    c->TextBlock1 = r.body;
}

void BuildOpenByAdPanel(GameObject* canvas) {
    orv::scenes::MessagePanel m =
        orv::scenes::AddMessagePanel(canvas, "GOControllerOpenLevelByAd", 800.0f, "ImageLocked", Game3Picture("level_closed"),
                                     &colors::Coral, "ButtonOpenByAd", "sprites/game3/icon_advert.svg", ButtonKind::Game3);
    orv::scenes::AddOpenByAdvertController<Game3LevelsControllerOpenByAd>(m);
}

void BuildSupportPanel(GameObject* canvas) {
    // This panel's action button has the same object name as the one in the panel for opening a
    // level, so a lookup by name has to start below the right controller object.
    orv::scenes::MessagePanel m =
        orv::scenes::AddMessagePanel(canvas, "GOControllerSupport", 860.0f, "ImageSupport", Game3Picture("support"), nullptr,
                                     "ButtonOpenByAd", "sprites/game3/icon_advert.svg", ButtonKind::Game3);
    auto* c = m.controller->AddComponent<Game3LevelsControllerSupport>();
    c->PanelBackground = m.panel.background;
    c->ButtonClose = m.panel.close;
    c->TextMessage = m.message;
    c->ButtonOpenByAd = m.action;
}

// A caption on the left and the chosen value on the right, with the slider below.
Slider* SettingRow(GameObject* card, float top, const std::string& captionName, const std::string& valueName,
                   const std::string& sliderName, float maxValue, Text*& caption, Text*& value) {
    // The two labels go back through reference parameters, which lets the caller pass controller
    // fields and have them filled directly.
    caption = MakeLabel(card, captionName, "", 32, colors::Ink, Text::Align::MiddleLeft, true);
    caption->wrap = false;
    // On the settings card, 650 wide, the caption covers 50 to 390 and the value 410 to 600, which
    // leaves 20 units between them. Widening one means narrowing the other.
    Place(caption->gameObject(), {0.0f, 1.0f}, {50.0f, -top}, {340.0f, 56.0f});
    value = MakeLabel(card, valueName, "", 32, colors::CoralLip, Text::Align::MiddleRight, true);
    value->wrap = false;
    Place(value->gameObject(), {1.0f, 1.0f}, {-50.0f, -top}, {190.0f, 56.0f});
    // As high as a finger needs, though the track is thin.
    Slider* s = MakeSlider(card, sliderName, {530.0f, metrics::kMinTouch}, 1.0f, maxValue, true, true);
    // The slider starts 50 below the row's top while the labels are 56 high, so its touch area
    // overlaps them by 6 units. The thin track in the middle of that area stays clear of the text.
    Place(s->gameObject(), {0.5f, 1.0f}, {0.0f, -(top + 50.0f)}, {530.0f, metrics::kMinTouch});
    return s;
}

void BuildSettingsPanel(GameObject* canvas) {
    // The panel is created below the controller's object, so the controller sits outside the
    // background and card it refers to.
    GameObject* ctrlObj = GameObject::CreateUI("GOControllerSettings", canvas);
    Panel p = MakePanel(ctrlObj, {650.0f, 820.0f});
    Text* title = TopLabel(p.card, "TextSettingsTitle", 30.0f, {420.0f, 100.0f}, 46, colors::Ink, true);
    title->wrap = false;
    auto* c = ctrlObj->AddComponent<Game3LevelsControllerSettings>();
    c->PanelBackground = p.background;
    c->ButtonClose = p.close;

    ButtonStyle preset;
    preset.size = {188.0f, 92.0f};
    preset.kind = ButtonKind::Soft;
    preset.fontSize = 32;
    const char* names[] = {"ButtonEasy", "ButtonMedium", "ButtonHard"};
    Button* presets[3];
    for (int i = 0; i < 3; ++i) {
        presets[i] = MakeButton(p.card, names[i], "", preset);
        // The offsets are -198, 0 and 198. With buttons 188 wide that leaves gaps of 10, and the
        // outer edges lie at 198 + 94 = 292 from the middle, inside the card's half width of 325.
        Place(presets[i]->gameObject(), {0.5f, 1.0f}, {(i - 1) * 198.0f, -150.0f}, preset.size);
        // Narrow buttons: the caption takes all but a small margin ("Difficult", "Средний").
        if (GameObject* text = presets[i]->gameObject()->FindChild("Text"))
            text->rect()->Stretch(20.0f, 20.0f, 6.0f, metrics::kLip + 6.0f);
    }
    c->ButtonEasy = presets[0];
    c->ButtonMedium = presets[1];
    c->ButtonHard = presets[2];
    ShareCaptionSize("Presets", {presets[0], presets[1], presets[2]});

    // The sliders take whole numbers from 1, so a maximum of 3 gives three positions here and a
    // maximum of 2 gives two for the arrows.
    c->SliderShowStepTime = SettingRow(p.card, 284.0f, "TextShowStepTime", "TextShowStepTimeValue",
                                       "SliderShowStepTime", 3.0f, c->TextShowStepTime, c->TextShowStepTimeValue);
    c->SliderArrows = SettingRow(p.card, 456.0f, "TextArrows", "TextArrowsValue", "SliderArrows", 2.0f, c->TextArrows,
                                 c->TextArrowsValue);
    // Has to follow both SettingRow calls, since they are what sets these label pointers.
    ShareTextSize("SettingCaptions", {c->TextShowStepTime, c->TextArrows});
    ShareTextSize("SettingValues", {c->TextShowStepTimeValue, c->TextArrowsValue});

    ButtonStyle ok;
    ok.size = {440.0f, metrics::kButtonHeight};
    ok.kind = ButtonKind::Primary;
    c->ButtonOK = MakeButton(p.card, "ButtonOK", "", ok);
    // Anchored to the card's bottom edge, unlike the rows above, so the positive 44 lifts the
    // button up from it.
    Place(c->ButtonOK->gameObject(), {0.5f, 0.0f}, {0.0f, 44.0f}, ok.size);
}

// A half-width button under the title bar; its caption takes all the room right of the
// icon ("Spielanleitung" and "Einstellungen" are the long ones).
Button* TopButton(GameObject* canvas, const std::string& name, const std::string& icon, float x) {
    return orv::scenes::AddTopRowButton(canvas, name, icon, 322.0f, x, 32);
}

}  // namespace

void BuildGame3SceneLevels() {
    orv::scenes::AddSoundObjects();
    GameObject* canvas = MakeScreen();
    TitleBar bar = MakeTitleBar(canvas, "", true);
    Button* support = MakeIconButton(bar.panel, "ButtonSupport", "sprites/game3/icon_heart.svg", ButtonKind::OnTitleBar);
    Place(support->gameObject(), {1.0f, 0.5f}, {-24.0f, 0.0f}, {metrics::kMinTouch, metrics::kMinTouch});

    // The two buttons are 322 wide at offsets of -169 and 169: 338 from one to the other, so 16
    // units stay free between them. A change of width needs new offsets for both.
    Button* howTo = orv::scenes::AddHowToPlayButton(canvas, 322.0f, -169.0f);
    Button* settings = TopButton(canvas, "ButtonSettings", "sprites/shell/icon_settings.svg", 169.0f);
    ShareCaptionSize("TopButtons", {howTo, settings});

    GameObject* ctrlObj = MakeLayer(canvas, "GOControllerLevels");
    auto* ctrl = ctrlObj->AddComponent<Game3LevelsController>();
    ctrl->ButtonClose = bar.close;
    ctrl->ButtonHowToPlay = howTo;
    ctrl->ButtonSettings = settings;
    ctrl->ButtonSupport = support;
    ctrl->SpriteLevelOpen = Game3Picture("level_open");
    ctrl->SpriteLevelClosed = Game3Picture("level_closed");
    ctrl->ColorLevelOpen = colors::Coral;  // green means done in the other games
    ctrl->ColorLevelClosed = Color::RGB(0xa3abbb);
    // The list builder is given the controller, so the controller is created and supplied with its
    // sprites and colours first.
    BuildLevelList(canvas, ctrl);

    // Panels last, so they draw over the list.
    BuildRulesPanel(canvas);
    BuildOpenByAdPanel(canvas);
    BuildSupportPanel(canvas);
    BuildSettingsPanel(canvas);

    orv::scenes::AddAdverts(true, true);
    orv::scenes::AddBackKey(bar.close);
}

}  // namespace orv::game3::scenes
