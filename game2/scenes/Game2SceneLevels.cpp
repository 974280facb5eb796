// SPDX-License-Identifier: MIT
#include "platform/ui/Focus.h"
#include "game2/scenes/Game2SceneBuilders.h"
#include "game2/screens/Game2LevelsController.h"
#include "game2/screens/Game2LevelsControllerHowToPlay.h"
#include "game2/screens/Game2LevelsControllerOpenByAd.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/scenes/SceneKit.h"
#include "shell/ui/Style.h"

namespace orv::game2::scenes {
namespace {

using namespace orv;
using namespace orv::style;

constexpr glm::vec2 kLevelButton{664.0f, 128.0f};

// One level: its number on an amber badge, three lines of text, the status mark.
Button* MakeLevelTemplate(GameObject* content) {
    GameObject* o = GameObject::CreateUI("ButtonLevelTemplate", content);
    o->rect()->sizeDelta = kLevelButton;
    AddRoundedFace(o, kLevelButton, colors::Card, colors::CardLip, metrics::kRadius, metrics::kLip);
    auto* button = o->AddComponent<Button>();

    GameObject* badge = GameObject::CreateUI("ImageBadge", o);
    Place(badge, {0.0f, 0.5f}, {20.0f, metrics::kLip * 0.5f}, {88.0f, 88.0f});
    AddRoundedFace(badge, {88.0f, 88.0f}, colors::Amber, colors::AmberLip, 22.0f, 5.0f)->raycastTarget = false;
    Text* nr = MakeLabel(o, "TextNr", "", 38, colors::White, Text::Align::MiddleCenter, true);
    nr->wrap = false;
    Place(nr->gameObject(), {0.0f, 0.5f}, {20.0f, metrics::kLip * 0.5f + 2.5f}, {88.0f, 80.0f});

    // The lines run from the badge to 12 units before the status mark (56 units, 22 from the
    // right edge): the longest of them, Russian, then keeps 12 px at a 360 px wide phone.
    const float left = 118.0f, width = 456.0f;
    Text* difficulty = MakeLabel(o, "TextDifficulty", "", 30, colors::Ink, Text::Align::MiddleLeft, true);
    difficulty->wrap = false;
    Place(difficulty->gameObject(), {0.0f, 1.0f}, {left, -12.0f}, {width, 40.0f});
    Text* tasks = MakeLabel(o, "TextTasksAnsMaxErrors", "", 24, colors::InkSoft, Text::Align::MiddleLeft);
    tasks->wrap = false;
    Place(tasks->gameObject(), {0.0f, 1.0f}, {left, -52.0f}, {width, 32.0f});
    Text* best = MakeLabel(o, "TextBestTime", "", 24, colors::InkSoft, Text::Align::MiddleLeft);
    best->wrap = false;
    Place(best->gameObject(), {0.0f, 1.0f}, {left, -84.0f}, {width, 32.0f});

    Image* status = AddPicture(o, "ImageStatus", Picture("sprites/game2/level_open.svg"));
    Place(status->gameObject(), {1.0f, 0.5f}, {-22.0f, metrics::kLip * 0.5f}, {56.0f, 56.0f});
    // Every entry alike: a label shares one size with the same label of the others (the
    // clones); the two small lines of an entry share one too.
    ShareTextSize("EntryNr", {nr});
    ShareTextSize("EntryDifficulty", {difficulty});
    ShareTextSize("EntryLines", {tasks, best});
    return button;
}

void MakeRulesPanel(GameObject* canvas) {
    orv::scenes::RulesPanel r =
        orv::scenes::AddRulesPanel(canvas, 780.0f, Picture("sprites/game2/rules.svg"), {300.0f, 150.0f}, "TextBlock1");
    auto* c = r.controller->AddComponent<Game2LevelsControllerHowToPlay>();
    c->PanelBackground = r.panel.background;
    c->ButtonClose = r.panel.close;
    c->TextTitle = r.title;
    c->TextBlock1 = r.body;
}

void MakeOpenByAdPanel(GameObject* canvas) {
    orv::scenes::MessagePanel m = orv::scenes::AddMessagePanel(
        canvas, "GOControllerOpenLevelByAd", 800.0f, "ImageLocked", Picture("sprites/game2/level_closed.svg"),
        &colors::Amber, "ButtonOpenByAd", "sprites/game2/icon_advert.svg", ButtonKind::Game2);
    orv::scenes::AddOpenByAdvertController<Game2LevelsControllerOpenByAd>(m);
}

}  // namespace

void BuildGame2SceneLevels() {
    orv::scenes::AddSoundObjects();
    GameObject* canvas = MakeScreen();
    TitleBar bar = MakeTitleBar(canvas, "", true);

    Button* rules = orv::scenes::AddHowToPlayButton(canvas, 664.0f);

    // The list scrolls between the rules button and the banner.
    GameObject* scroll = GameObject::CreateUI("PanelLevelsScroll", canvas);
    const float top = 166.0f + 100.0f + 16.0f;
    scroll->rect()->anchorMin = {0.5f, 0.0f};
    scroll->rect()->anchorMax = {0.5f, 1.0f};
    scroll->rect()->pivot = {0.5f, 1.0f};
    scroll->rect()->SetOffsets({-350.0f, metrics::kBannerHeight + 8.0f}, {350.0f, -top});
    scroll->AddComponent<Image>()->color = Color::Clear();  // takes the drags between the buttons
    scroll->AddComponent<RectMask2D>();
    auto* sr = scroll->AddComponent<ScrollRect>();
    GameObject* content = GameObject::CreateUI("PanelLevelsContent", scroll);
    content->rect()->anchorMin = {0.0f, 1.0f};
    content->rect()->anchorMax = {1.0f, 1.0f};
    content->rect()->pivot = {0.5f, 1.0f};
    content->rect()->anchoredPosition = {0.0f, 0.0f};
    content->rect()->sizeDelta = {0.0f, 1000.0f};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10.0f;
    column->padding = Padding{18.0f, 18.0f, 6.0f, 0.0f};
    column->childControlHeight = false;
    column->childForceExpandWidth = true;
    sr->content = content->rect();
    sr->viewport = scroll->rect();

    Button* templ = MakeLevelTemplate(content);

    GameObject* ctrl = MakeLayer(canvas, "GOControllerLevels");
    auto* c = ctrl->AddComponent<Game2LevelsController>();
    c->ButtonClose = bar.close;
    c->ButtonHowToPlay = rules;
    c->PanelLevelsContent = content;
    c->ButtonLevelTemplate = templ;
    FocusFirstOn(c->ButtonLevelTemplate);  // the first entry is always open
    c->SpriteLevelDone = Picture("sprites/game2/level_done.svg");
    c->SpriteLevelOpen = Picture("sprites/game2/level_open.svg");
    c->SpriteLevelClosed = Picture("sprites/game2/level_closed.svg");
    c->ColorSpriteLevelDone = colors::Success;
    c->ColorSpriteLevelOpen = colors::Amber;
    c->ColorSpriteLevelClosed = Color::RGB(0xa3abbb);  // the same grey in every game

    // Panels last, so they draw over the list.
    MakeRulesPanel(canvas);
    MakeOpenByAdPanel(canvas);

    orv::scenes::AddAdverts(true, true);
    orv::scenes::AddBackKey(bar.close);
}

}  // namespace orv::game2::scenes
