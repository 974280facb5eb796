// SPDX-License-Identifier: MIT
#include "platform/ui/Focus.h"
#include "game3/scenes/Game3SceneBuilders.h"
#include "game3/screens/Game3GameController.h"
#include "game3/screens/Game3GameControllerPanelDown.h"
#include "game3/screens/Game3Resources.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/LineRenderer.h"
#include "shell/scenes/SceneKit.h"

namespace orv::game3::scenes {
namespace {

using namespace orv;
using namespace orv::style;

// Canvas units from the top of the screen.
constexpr float kDashboardTop = 160.0f;
constexpr float kBoardTop = 272.0f;
constexpr float kBoardSize = 680.0f;
constexpr float kBoardInset = 20.0f;
constexpr float kLowerTop = 976.0f;      // the Start button and the move card share this place
constexpr float kLowerHeight = 196.0f;
constexpr float kSliderTop = 1196.0f;
// On a taller screen: the board moves down a little, the Start button and the move card
// more, the slider row keeps to the bottom.
constexpr float kBoardShare = 0.3f, kLowerShare = 0.65f;

Text* DashboardPill(GameObject* parent, const std::string& name, const std::string& labelName, const std::string& icon,
                    float x) {
    GameObject* pill = GameObject::CreateUI(name, parent);
    glm::vec2 size{322.0f, 92.0f};
    Place(pill, {0.5f, 1.0f}, {x, -kDashboardTop}, size);
    AddRoundedFace(pill, size, colors::Card, colors::CardLip, 30.0f, 6.0f)->raycastTarget = false;
    AddPicture(pill, "Image", Picture(icon), {0.0f, 0.5f}, {26.0f, 3.0f}, {54.0f, 54.0f});
    Text* t = MakeLabel(pill, labelName, "", metrics::kChipFont, colors::Ink, Text::Align::MiddleCenter, true);
    t->wrap = false;
    t->gameObject()->rect()->Stretch(94.0f, 30.0f, 4.0f, 10.0f);  // clear of the icon (26 + 54 units)
    return t;
}

// The template cell: its own picture takes the board's colours; the coordinates label,
// the fly and the start marker scale with the cell, whatever the board size.
Button* MakeCellTemplate(GameObject* grid) {
    GameObject* o = GameObject::CreateUI("ButtonGridTemplate", grid);
    o->rect()->sizeDelta = {100.0f, 100.0f};
    auto* img = o->AddComponent<Image>();
    img->sprite = Game3Picture("cell");
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = img;
    FocusFirstOn(b, 1);  // after Start and the moves' skip button

    auto share = [&](const std::string& name, float inset) {
        GameObject* c = GameObject::CreateUI(name, o);
        RectTransform* rt = c->rect();
        rt->anchorMin = {inset, inset + 0.03f};  // the cell's lip lies along its bottom
        rt->anchorMax = {1.0f - inset, 1.0f - inset + 0.03f};
        rt->sizeDelta = {0.0f, 0.0f};
        return c;
    };
    GameObject* text = share("Text", 0.1f);
    auto* label = text->AddComponent<Text>();
    label->fontSize = 22;
    label->color = colors::InkSoft;
    label->bestFit = true;
    label->alignment = Text::Align::UpperLeft;
    GameObject* start = share("ImageStart", 0.14f);
    auto* startImg = start->AddComponent<Image>();
    startImg->sprite = Game3Picture("start");
    startImg->preserveAspect = true;
    startImg->raycastTarget = false;
    GameObject* fly = share("ImageFly", 0.08f);
    auto* flyImg = fly->AddComponent<Image>();
    flyImg->sprite = Game3Picture("fly");
    flyImg->preserveAspect = true;
    flyImg->raycastTarget = false;
    GameObject* mark = GameObject::CreateUI("ImageMark", o);
    mark->rect()->anchorMin = {0.6f, 0.6f};
    mark->rect()->anchorMax = {0.96f, 0.96f};
    mark->rect()->sizeDelta = {0.0f, 0.0f};
    auto* markImg = mark->AddComponent<Image>();
    markImg->preserveAspect = true;
    markImg->raycastTarget = false;
    mark->SetActive(false);
    return b;
}

// Shown while the moves play: a cover that keeps taps off the board (the board stays in
// view) and the move card, which is ButtonSteps: a tap on it ends the move shown.
GameObject* BuildStepsPanel(GameObject* canvas, Game3GameController* c) {
    GameObject* panel = MakeLayer(canvas, "PanelMainSteps");
    GameObject* cover = GameObject::CreateUI("BoardCover", panel);
    Place(cover, {0.5f, 1.0f}, {0.0f, -kBoardTop}, {kBoardSize, kBoardSize});
    FollowDown(cover, kBoardShare);
    cover->AddComponent<Image>()->color = Color::Clear();

    ButtonStyle look;
    look.size = {640.0f, kLowerHeight};
    look.kind = ButtonKind::Secondary;
    Button* steps = MakeButton(panel, "ButtonSteps", "", look);
    Place(steps->gameObject(), {0.5f, 1.0f}, {0.0f, -kLowerTop}, look.size);
    FollowDown(steps->gameObject(), kLowerShare);
    FocusFirstOn(steps);
    GameObject* card = steps->gameObject();
    if (GameObject* caption = card->FindChild("Text")) GameObject::DestroyImmediate(caption);

    // A new move grows its label to twice its size; at that peak the label must still
    // lie inside the card and left of the skip icon, so it is half that room at rest and
    // the text shrinks to fit it.
    Text* asText = MakeLabel(card, "TextDirectionAsText", "", 50, colors::Ink, Text::Align::MiddleCenter, true);
    asText->wrap = false;
    asText->bestFit = true;
    asText->minSize = 16;
    Place(asText->gameObject(), {0.5f, 0.5f}, {-36.0f, metrics::kLip * 0.5f}, {256.0f, 64.0f});
    // One size for every move of a game: unseen twins of the label hold the longest move
    // of each direction (written by the screen in its language), and the label takes the
    // size that fits them all.
    auto words = ShareTextSize("MoveWords", {asText});
    for (int i = 0; i < 4; ++i) {
        Text* twin = MakeLabel(card, "TextMoveSizer" + std::to_string(i), "", 50, Color::Clear(), Text::Align::MiddleCenter, true);
        twin->wrap = false;
        twin->bestFit = true;
        twin->minSize = 16;
        twin->raycastTarget = false;
        Place(twin->gameObject(), {0.5f, 0.5f}, {-36.0f, metrics::kLip * 0.5f}, {256.0f, 64.0f});
        twin->sizeGroup = words;
    }

    Text* asImage = MakeLabel(card, "TextDirectionAsImage", "", 62, colors::Ink, Text::Align::MiddleRight, true);
    asImage->wrap = false;
    asImage->bestFit = true;
    asImage->minSize = 16;
    // The arrow sits right of the number; the pair of a one-digit move is centred where a
    // move as text is (left of the skip icon), so the two modes read from the same place.
    Place(asImage->gameObject(), {0.5f, 0.5f}, {-110.0f, metrics::kLip * 0.5f}, {96.0f, 80.0f});
    AddPicture(asImage->gameObject(), "ImageArrow", Game3Picture("arrow_up"), {1.0f, 0.5f}, {92.0f, 0.0f}, {80.0f, 80.0f});

    AddPicture(card, "ImageSkip", Game3Picture("icon_skip"), {1.0f, 0.5f}, {-26.0f, metrics::kLip * 0.5f}, {52.0f, 52.0f});

    c->PanelMainSteps = panel;
    c->ButtonSteps = steps;
    c->TextDirectionAsText = asText;
    c->TextDirectionAsImage = asImage;
    return panel;
}

Text* CardLabel(GameObject* card, const std::string& name, float top, float height, int fontSize, Color color,
                bool bold) {
    Text* t = MakeLabel(card, name, "", fontSize, color, Text::Align::MiddleCenter, bold);
    Place(t->gameObject(), {0.5f, 1.0f}, {0.0f, -top}, {560.0f, height});
    return t;
}


// The end panel: the card with the state picture, the texts and "Next Level"
// (PanelEndGame), and over its lower part the other buttons ("Panel").
void BuildEndPanel(GameObject* canvas, Game3GameController* c) {
    // Below the title bar: Close and Reload stay the screen's own ways on beside the panel;
    // the title bar is dimmed as under every panel, but keeps its taps.
    GameObject* overlay = MakeLayer(canvas, "PanelEndGameOverlay");
    overlay->rect()->Stretch(0.0f, 0.0f, metrics::kTitleBarHeight, 0.0f);
    overlay->AddComponent<Image>()->color = colors::Dim;
    GameObject* headerDim = GameObject::CreateUI("ImageTitleBarDim", overlay);
    RectTransform* hd = headerDim->rect();
    hd->anchorMin = {0.0f, 1.0f};
    hd->anchorMax = {1.0f, 1.0f};
    hd->pivot = {0.5f, 0.0f};
    hd->anchoredPosition = {0.0f, 0.0f};
    hd->sizeDelta = {0.0f, metrics::kTitleBarHeight};
    auto* dimImg = headerDim->AddComponent<Image>();
    dimImg->color = colors::Dim;
    dimImg->raycastTarget = false;

    const glm::vec2 cardSize{630.0f, 900.0f};
    GameObject* card = GameObject::CreateUI("PanelEndGame", overlay);
    Place(card, {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
    AddRoundedFace(card, cardSize, colors::Card, colors::CardLip, 36.0f, 10.0f);

    for (const char* name : {"ImageEndGameStateWon", "ImageEndGameStateLost", "ImageEndGameStateLevel"}) {
        std::string sprite = name == std::string("ImageEndGameStateWon")    ? "end_won"
                             : name == std::string("ImageEndGameStateLost") ? "end_lost"
                                                                            : "end_level";
        AddPicture(card, name, Game3Picture(sprite), {0.5f, 1.0f}, {0.0f, -40.0f}, {236.0f, 236.0f});
    }
    CardLabel(card, "TextEndGameTitle", 296.0f, 70.0f, 48, colors::Ink, true)->wrap = false;
    CardLabel(card, "TextEndGameYourScore", 372.0f, 96.0f, 38, colors::Ink, false);
    CardLabel(card, "TextEndGameBestScore", 466.0f, 52.0f, 34, colors::InkSoft, false);
    // The longest line ("Вы достигли нового лучшего результата!") takes two lines rather than
    // shrinking under 14 px on a small phone.
    CardLabel(card, "TextEndGameTextLine", 520.0f, 84.0f, 30, colors::CoralLip, true)->minSize = metrics::kPlayMinFont;
    Button* next = MakeEndButton(card, "ButtonEndGameNextLevel", ButtonKind::Success, "sprites/game3/icon_next.svg", 1);

    GameObject* buttons = GameObject::CreateUI("Panel", overlay);
    Place(buttons, {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
    Button* again = MakeEndButton(buttons, "ButtonEndGamePlayAgain", ButtonKind::Game3, "sprites/game3/icon_reload.svg", 1);
    Button* menu = MakeEndButton(buttons, "ButtonEndGameToMenu", ButtonKind::Soft, "sprites/shell/icon_list.svg", 0);
    Button* cont = MakeEndButton(buttons, "ButtonEndGameContinue", ButtonKind::Soft, "sprites/game3/icon_continue.svg", 0);
    ShareCaptionSize("EndButtons", {next, again, menu, cont});
    FocusFirstOn(next);
    FocusFirstOn(cont);
    FocusFirstOn(again, 1);
    // Fully opaque once the panel shows it.
    if (auto* img = cont->GetComponent<Image>()) img->color.a = 0.9f;

    c->PanelEndGameOverlay = overlay;
    c->PanelEndGame = card;
}

}  // namespace

void BuildGame3SceneGame() {
    orv::scenes::AddSoundObjects();
    GameObject* canvas = MakeScreen();
    TitleBar bar = MakeTitleBar(canvas, "", true);
    Button* reload = MakeIconButton(bar.panel, "ButtonReload", "sprites/game3/icon_reload.svg", ButtonKind::OnTitleBar);
    Place(reload->gameObject(), {1.0f, 0.5f}, {-24.0f, 0.0f}, {metrics::kMinTouch, metrics::kMinTouch});

    GameObject* resources = GameObject::Create("GOGame3Resources");
    auto* colorsOfBoard = resources->AddComponent<Game3Resources>();
    colorsOfBoard->ColorDefaultGridButton = colors::Card;
    colorsOfBoard->ColorSelectRight = Color::RGB(0x6cc47a);
    colorsOfBoard->ColorSelectWrong = Color::RGB(0xee7b6e);
    colorsOfBoard->SpriteMarkRight = Picture("sprites/shell/mark_right.svg");
    colorsOfBoard->SpriteMarkWrong = Picture("sprites/shell/mark_wrong.svg");

    GameObject* ctrlObj = MakeLayer(canvas, "GOControllerGame");
    auto* c = ctrlObj->AddComponent<Game3GameController>();
    c->ButtonClose = bar.close;
    c->ButtonReload = reload;
    c->SpriteUp = Game3Picture("arrow_up");
    c->SpriteDown = Game3Picture("arrow_down");
    c->SpriteLeft = Game3Picture("arrow_left");
    c->SpriteRight = Game3Picture("arrow_right");

    GameObject* dashboard = MakeLayer(canvas, "PanelDashboard");
    c->TextTaskNr = DashboardPill(dashboard, "PanelTaskNr", "TextTaskNr", "sprites/game3/icon_task.svg", -169.0f);
    c->TextMovements = DashboardPill(dashboard, "PanelMovements", "TextMovements", "sprites/game3/icon_moves.svg", 169.0f);
    ShareTextSize("Dashboard", {c->TextTaskNr, c->TextMovements});

    GameObject* board = GameObject::CreateUI("PanelBoard", canvas);
    Place(board, {0.5f, 1.0f}, {0.0f, -kBoardTop}, {kBoardSize, kBoardSize});
    FollowDown(board, kBoardShare);
    AddRoundedFace(board, {kBoardSize, kBoardSize}, Color::RGB(0xe3e8f1), Color::RGB(0xc9d1df), 34.0f, 8.0f)
        ->raycastTarget = false;
    GameObject* grid = GameObject::CreateUI("PanelMainGrid", board);
    grid->rect()->Stretch(kBoardInset, kBoardInset, kBoardInset - 4.0f, kBoardInset + 4.0f);
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->childAlignment = ChildAlign::MiddleCenter;
    c->PanelMainGrid = grid;
    c->ButtonGridTemplate = MakeCellTemplate(grid);

    // The path, over the board and under everything that covers it.
    GameObject* lineObj = MakeLayer(canvas, "GOLineRenderer");
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->width = 16.0f;
    // See-through, so the fly and the start marker below it stay in view.
    line->color = Color::RGB(0x34508c, 0.55f);
    line->SetEnabled(false);
    c->GOLineRenderer = lineObj;

    // Until Start the board only shows the start; it takes no taps.
    GameObject* cover = GameObject::CreateUI("BoardCoverBeforeStart", canvas);
    Place(cover, {0.5f, 1.0f}, {0.0f, -kBoardTop}, {kBoardSize, kBoardSize});
    FollowDown(cover, kBoardShare);
    cover->AddComponent<Image>()->color = Color::Clear();
    cover->SetActive(false);
    c->PanelBoardCover = cover;

    // Seen once the moves are over and neither Start nor the move card covers it.
    FollowDown(AddPicture(canvas, "ImageTapHint", Game3Picture("icon_tap"), {0.5f, 1.0f}, {0.0f, -(kLowerTop + 38.0f)}, {120.0f, 120.0f})
                   ->gameObject(),
               kLowerShare);

    ButtonStyle start;
    start.size = {360.0f, 128.0f};
    start.kind = ButtonKind::Game3;
    Button* startButton = MakeIconFaceButton(canvas, "ButtonStartGame", "sprites/game3/icon_play.svg", start.size,
                                             ButtonKind::Game3);
    Place(startButton->gameObject(), {0.5f, 1.0f}, {0.0f, -(kLowerTop + (kLowerHeight - start.size.y) * 0.5f)},
          start.size);
    FollowDown(startButton->gameObject(), kLowerShare);
    c->ButtonStartGame = startButton;
    FocusFirstOn(startButton);

    BuildStepsPanel(canvas, c);

    GameObject* down = GameObject::CreateUI("PanelDown", canvas);
    Place(down, {0.5f, 1.0f}, {0.0f, -kSliderTop}, {620.0f, 52.0f});
    FollowDown(down, 1.0f);
    Slider* slider = MakeSlider(down, "SliderLocation", {620.0f, 52.0f}, 0.0f, 1.0f, false, false);
    slider->gameObject()->rect()->Stretch();
    auto* panelDown = down->AddComponent<Game3GameControllerPanelDown>();
    panelDown->SliderLocation = slider;

    BuildEndPanel(canvas, c);

    // Last: while shown it takes every tap, the end panel's included.
    GameObject* lock = MakeLayer(canvas, "PanelLockOverlay");
    lock->AddComponent<Image>()->color = Color::Clear();
    c->PanelLockOverlay = lock;

    orv::scenes::AddAdverts(false, true);
    orv::scenes::AddBackKey(bar.close);
}

}  // namespace orv::game3::scenes
