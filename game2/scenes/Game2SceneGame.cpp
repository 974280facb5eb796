// SPDX-License-Identifier: MIT
#include "platform/ui/Focus.h"
#include "game2/scenes/Game2SceneBuilders.h"
#include "game2/screens/Game2GameController.h"
#include "game2/screens/Game2ItemPicture.h"
#include "game2/screens/Game2LevelRes.h"
#include "game2/screens/Game2Resources.h"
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

// The task picture and every answer have the proportions of a window, 4:3.
constexpr glm::vec2 kTaskSize{452.0f, 339.0f};
// Taking kAnswerInset off leaves 304 by 228, which is again 4:3 (228 * 4 / 3 = 304). Change the
// cell and the inset together, or the window drawn inside loses its proportions.
constexpr glm::vec2 kAnswerCell{328.0f, 246.0f};
// Inside an answer: left, right, top, bottom (the bottom makes room for the lip).
constexpr Padding kAnswerInset{12.0f, 12.0f, 8.0f, 10.0f};

// The widgets that the controller updates or listens to. Of the three chip icons only the clock's
// is kept, since it is handed on along with the time text.
struct Dashboard {
    Text* questions = nullptr;
    Text* errors = nullptr;
    Text* time = nullptr;
    Image* timeImage = nullptr;
    Button* solution = nullptr;
};

// A white chip with an icon on the left and a number on the right.
Text* Chip(GameObject* row, const std::string& name, const std::string& textName, const std::string& iconName,
           const std::string& icon, float x, float width, Image** iconOut = nullptr) {
    GameObject* chip = GameObject::CreateUI(name, row);
    Place(chip, {0.0f, 0.5f}, {x, 0.0f}, {width, 88.0f});
    AddRoundedFace(chip, {width, 88.0f}, colors::Card, colors::CardLip, 24.0f, 6.0f)->raycastTarget = false;
    Image* img = AddPicture(chip, iconName, Picture(icon));
    // The lip takes the lowest 6 units of the chip, so the middle of the visible face lies 3 units
    // above the middle of the whole chip.
    Place(img->gameObject(), {0.0f, 0.5f}, {12.0f, 3.0f}, {36.0f, 36.0f});
    if (iconOut) *iconOut = img;
    Text* t = MakeLabel(chip, textName, "", metrics::kChipFont, colors::Ink, Text::Align::MiddleCenter, true);
    t->wrap = false;
    // The label starts at kChipFont and may shrink down to this size; without wrapping, a long
    // number has no second line to go to.
    t->minSize = metrics::kPlayMinFont;
    // A clear gap after the icon (12 + 36 + 12 units) and before the chip's edge.
    t->gameObject()->rect()->Stretch(60.0f, 10.0f, 6.0f, 12.0f);
    return t;
}

Dashboard MakeDashboard(GameObject* canvas) {
    Dashboard d;
    GameObject* row = GameObject::CreateUI("PanelDashboard", canvas);
    // The row starts 12 units below the title bar and is 88 high. MakeTaskPanel and MakeAnswers
    // repeat these numbers in their own sums, so a change here must be made there too.
    Place(row, {0.5f, 1.0f}, {0.0f, -metrics::kTitleBarHeight - 12.0f}, {680.0f, 88.0f});
    // The chips run from 0 to 160, 166 to 326 and 332 to 584, and the solution button takes 592 to
    // 680. Widening one means moving those after it.
    d.questions = Chip(row, "PanelQuestions", "TextQuestions", "ImageQuestions", "sprites/game2/icon_questions.svg", 0.0f, 160.0f);
    d.errors = Chip(row, "PanelErrors", "TextErrors", "ImageErrors", "sprites/game2/icon_errors.svg", 166.0f, 160.0f);
    // Both counts take one common size, so that a longer one does not shrink beside its neighbour.
    ShareTextSize("DashboardCounts", {d.questions, d.errors});
    // The clock's long figure in plain weight, at the smallest size a play screen shows.
    d.time = Chip(row, "PanelTime", "TextTime", "ImageTextTime", "sprites/game2/icon_clock.svg", 332.0f, 252.0f, &d.timeImage);
    // The font now equals the minimum size set in Chip, so the figure cannot shrink; it has to fit
    // the 182 units left of 252 after the insets of 60 and 10.
    d.time->fontSize = metrics::kPlayMinFont;
    d.time->bold = false;
    d.solution = MakeIconButton(row, "ButtonSolution", "sprites/game2/icon_solution.svg", ButtonKind::Game2, 88.0f);
    Place(d.solution->gameObject(), {1.0f, 0.5f}, {0.0f, 0.0f}, {88.0f, 88.0f});
    return d;
}

// The house wall with the window opening; the task picture fills the opening and is
// seen from the street, so the panel shows its content mirrored.
GameObject* MakeTaskPanel(GameObject* canvas) {
    GameObject* card = GameObject::CreateUI("PanelTaskCard", canvas);
    // Title bar, gap of 12, dashboard of 88, gap of 12.
    const float top = metrics::kTitleBarHeight + 12.0f + 88.0f + 12.0f;
    Place(card, {0.5f, 1.0f}, {0.0f, -top}, {680.0f, 372.0f});
    AddRoundedFace(card, {680.0f, 372.0f}, Color::RGB(0xf1d9bd), Color::RGB(0xc9a27e), 28.0f, 8.0f)->raycastTarget = false;
    Image* wall = AddPicture(card, "ImageWall", Picture("sprites/game2/wall.svg"), false);
    // The wall stops 8 units above the card's bottom to leave the lip visible. The opening is
    // raised by 4, half of that, to sit in the middle of the wall.
    wall->gameObject()->rect()->Stretch(0.0f, 0.0f, 0.0f, 8.0f);
    Image* reveal = AddPicture(card, "ImageReveal", Picture("sprites/game2/reveal.svg"), false);
    // The reveal is 28 wider and 26 higher than the task picture and is created before it, so it
    // shows as a rim of 14 units at the sides and 13 above and below.
    Place(reveal->gameObject(), {0.5f, 0.5f}, {0.0f, 4.0f}, kTaskSize + glm::vec2(28.0f, 26.0f));

    GameObject* task = GameObject::CreateUI("PanelTask", card);
    Place(task, {0.5f, 0.5f}, {0.0f, 4.0f}, kTaskSize);
    // The room is drawn by the panel's own image, so the window parts added as children lie in
    // front of it.
    auto* room = task->AddComponent<Image>();
    room->sprite = Picture("sprites/game2/room.svg");
    room->raycastTarget = false;
    task->rect()->SetMirrored(true);
    return task;
}

// The template is itself a child of the container, so code that clears or counts the answers there
// has to leave it out.
struct Answers {
    GameObject* container = nullptr;
    GameObject* templ = nullptr;
};

Answers MakeAnswers(GameObject* canvas) {
    Answers a;
    // The pointer to the prompt stays in this function; later code has to reach it through the
    // object tree, so its name and place there matter.
    Text* prompt = MakeLabel(canvas, "TextPrompt", "", 28, colors::InkSoft, Text::Align::MiddleCenter, true);
    prompt->wrap = false;
    // The same sum as in MakeTaskPanel plus the card's height of 372, which puts the card's bottom
    // 484 units below the top of the title bar. The prompt follows from 490 to 534 and the answers
    // from 540.
    const float taskBottom = metrics::kTitleBarHeight + 12.0f + 88.0f + 12.0f + 372.0f;
    Place(prompt->gameObject(), {0.5f, 1.0f}, {0.0f, -taskBottom - 6.0f}, {660.0f, 44.0f});

    GameObject* scroll = GameObject::CreateUI("PanelScroll", canvas);
    const float top = taskBottom + 56.0f;
    scroll->rect()->anchorMin = {0.5f, 0.0f};
    scroll->rect()->anchorMax = {0.5f, 1.0f};
    scroll->rect()->pivot = {0.5f, 1.0f};
    // The anchors span the full height at the middle of the screen, so the area is always 700 wide
    // and takes whatever height is left, from 10 units above the bottom edge up to the prompt.
    scroll->rect()->SetOffsets({-350.0f, 10.0f}, {350.0f, -top});
    auto* hit = scroll->AddComponent<Image>();
    hit->color = Color::Clear();  // takes the drags between the answers
    scroll->AddComponent<RectMask2D>();
    auto* sr = scroll->AddComponent<ScrollRect>();

    GameObject* content = GameObject::CreateUI("PanelContent", scroll);
    content->rect()->anchorMin = {0.0f, 1.0f};
    content->rect()->anchorMax = {1.0f, 1.0f};
    // Anchored and pivoted at the top, the content keeps its first row in place when its height
    // changes and grows downwards.
    content->rect()->pivot = {0.5f, 1.0f};
    content->rect()->anchoredPosition = {0.0f, 0.0f};
    content->rect()->sizeDelta = {0.0f, 600.0f};
    sr->content = content->rect();
    sr->viewport = scroll->rect();

    a.container = GameObject::CreateUI("PanelAnswersContainer", content);
    a.container->rect()->Stretch();
    auto* grid = a.container->AddComponent<GridLayoutGroup>();
    grid->cellSize = kAnswerCell;
    grid->spacing = {16.0f, 16.0f};
    // Two columns fill the 700 units exactly: 14 + 328 + 16 + 328 + 14. A wider cell, gap or
    // padding would run past the mask at the sides.
    grid->padding = Padding{14.0f, 14.0f, 6.0f, 16.0f};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = ChildAlign::UpperCenter;

    // One answer: a button whose rounded face takes the selection colours, the sky
    // behind the window, and the window drawn into it by the picture builder.
    a.templ = GameObject::CreateUI("PanelAnswersTemplate", a.container);
    a.templ->rect()->sizeDelta = kAnswerCell;
    a.templ->rect()->pivot = {0.5f, 1.0f};  // a snapped answer shows whole, from its top
    AddRoundedFace(a.templ, kAnswerCell, colors::White, Color::RGB(0xb9c2d3), 22.0f, 6.0f);
    FocusFirstOn(a.templ->AddComponent<Button>());
    // The layout gives the window drawn into the answer the whole area inside the inset. Other
    // children have to opt out with ignoreLayout, or they would take a share of the row.
    auto* layout = a.templ->AddComponent<HorizontalLayoutGroup>();
    layout->padding = kAnswerInset;
    layout->childForceExpandWidth = true;
    layout->childForceExpandHeight = true;
    Image* sky = AddPicture(a.templ, "ImageSky", Picture("sprites/game2/sky.svg"), false);
    // The sky leaves the layout and repeats its inset by hand, so it lies exactly behind the
    // window; as the first child it is drawn before the rest.
    sky->gameObject()->rect()->Stretch(kAnswerInset.left, kAnswerInset.right, kAnswerInset.top, kAnswerInset.bottom);
    sky->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // The state of the answer as a shape in its top right corner, over the window.
    GameObject* mark = GameObject::CreateUI("ImageMark", a.templ);
    mark->AddComponent<LayoutElement>()->ignoreLayout = true;
    Place(mark, {1.0f, 1.0f}, {-4.0f, -2.0f}, {68.0f, 68.0f});
    auto* markImg = mark->AddComponent<Image>();
    // Without this the mark would catch taps meant for the answer's button under it.
    markImg->raycastTarget = false;
    markImg->preserveAspect = true;
    mark->SetActive(false);
    // Said once a run, on the first answer selected: a second tap takes it.
    GameObject* hint = GameObject::CreateUI("PanelConfirmHint", a.templ);
    hint->AddComponent<LayoutElement>()->ignoreLayout = true;
    // The cell's width less 8 gives 320 units, 4 free on either side.
    const glm::vec2 hintSize{kAnswerCell.x - 8.0f, 96.0f};
    Place(hint, {0.5f, 0.0f}, {0.0f, 18.0f}, hintSize);
    auto* pill = hint->AddComponent<Image>();
    pill->sprite = RoundedSprite(hintSize, 24.0f, colors::Ink, colors::Ink, 0.0f);
    pill->raycastTarget = false;
    Text* hintText = MakeLabel(hint, "TextConfirmHint", "", 28, colors::White, Text::Align::MiddleCenter, false);
    hintText->gameObject()->rect()->Stretch(8.0f, 8.0f, 6.0f, 6.0f);
    hintText->raycastTarget = false;
    hintText->minSize = 28;  // 14 px on a small phone
    hint->SetActive(false);
    // The template itself is switched off, so a copy has to be switched on before it shows as an
    // answer.
    a.templ->SetActive(false);
    return a;
}

// The patterns for the three kinds of element in a layout tree: a picture, a group whose children
// lie on top of each other, and a group whose children stand side by side.
struct Templates {
    GameObject* single = nullptr;
    GameObject* stack = nullptr;
    GameObject* horizontal = nullptr;
};

// The three element templates; each fills the slot its parent gives it.
Templates MakeTemplates(GameObject* canvas) {
    Templates t;
    GameObject* holder = GameObject::CreateUI("GOTemplates", canvas);
    holder->rect()->Stretch();
    // Only the holder is switched off. The templates stay active themselves, so a copy placed
    // under an active parent shows at once.
    holder->SetActive(false);

    t.stack = GameObject::CreateUI("PanelTemplateGroupStack", holder);
    t.stack->rect()->Stretch();
    // The same flexible width on all three templates lets elements in a horizontal group share its
    // spare width evenly, whatever their kind. This group has no layout component, so children
    // that stretch cover one another.
    t.stack->AddComponent<LayoutElement>()->flexibleWidth = 1.0f;

    t.horizontal = GameObject::CreateUI("PanelTemplateGroupHorizontal", holder);
    t.horizontal->rect()->Stretch();
    t.horizontal->AddComponent<LayoutElement>()->flexibleWidth = 1.0f;
    auto* row = t.horizontal->AddComponent<HorizontalLayoutGroup>();
    // Elements in a row take its full height, so a window's parts stay level at the top and
    // bottom.
    row->childForceExpandHeight = true;

    t.single = GameObject::CreateUI("PanelTemplateSingle", holder);
    t.single->rect()->Stretch();
    t.single->AddComponent<LayoutElement>()->flexibleWidth = 1.0f;
    auto* img = t.single->AddComponent<Image>();
    img->raycastTarget = false;
    // The picture component sits on the template beside its image, so each copy brings its own.
    t.single->AddComponent<Game2ItemPicture>();
    return t;
}

// The overlay is the whole dimmed layer with the card on it; the panel is only the inner layer
// that holds the picture, the texts and the next-level button.
struct EndPanel {
    GameObject* overlay = nullptr;
    GameObject* panel = nullptr;
};

// The end of a level: a card on the dimmed screen with the won or lost picture, the
// times, the next level, and the two ways on.
EndPanel MakeEndPanel(GameObject* controller) {
    EndPanel e;
    e.overlay = MakeLayer(controller, "PanelEndGameOverlay");
    e.overlay->AddComponent<Image>()->color = colors::Dim;
    const glm::vec2 cardSize{660.0f, 920.0f};
    GameObject* card = GameObject::CreateUI("Panel", e.overlay);
    Place(card, {0.5f, 0.5f}, {0.0f, 10.0f}, cardSize);
    // Unlike the other faces of this scene, the card takes taps, so they do not fall through it to
    // what lies behind.
    AddRoundedFace(card, cardSize, colors::Card, colors::CardLip, 36.0f, 10.0f)->raycastTarget = true;

    e.panel = MakeLayer(card, "PanelEndGame");
    Image* won = AddPicture(e.panel, "ImageEndGameStateWon", Picture("sprites/game2/state_won.svg"));
    Place(won->gameObject(), {0.5f, 1.0f}, {0.0f, -34.0f}, {170.0f, 170.0f});
    Image* lost = AddPicture(e.panel, "ImageEndGameStateLost", Picture("sprites/game2/state_lost.svg"));
    // Both pictures have the same place, from 34 to 204 units below the card's top, so showing the
    // two together would draw one over the other.
    Place(lost->gameObject(), {0.5f, 1.0f}, {0.0f, -34.0f}, {170.0f, 170.0f});

    Text* title = MakeLabel(e.panel, "TextEndGameTitle", "", 48, colors::Ink, Text::Align::MiddleCenter, true);
    title->wrap = false;
    Place(title->gameObject(), {0.5f, 1.0f}, {0.0f, -214.0f}, {540.0f, 70.0f});
    Text* yours = MakeLabel(e.panel, "TextEndGameYourTime", "", 34, colors::Ink);
    yours->wrap = false;
    Place(yours->gameObject(), {0.5f, 1.0f}, {0.0f, -292.0f}, {540.0f, 48.0f});
    Text* best = MakeLabel(e.panel, "TextEndGameBestTime", "", 34, colors::InkSoft);
    best->wrap = false;
    Place(best->gameObject(), {0.5f, 1.0f}, {0.0f, -342.0f}, {540.0f, 48.0f});
    Text* line = MakeLabel(e.panel, "TextEndGameTextLine", "", 32, colors::InkSoft);
    Place(line->gameObject(), {0.5f, 1.0f}, {0.0f, -404.0f}, {540.0f, 80.0f});

    // Zumbit's end panel's buttons: Next Level green on top, Play Again in the game's
    // colour, To Menu at the bottom.
    Button* next = MakeEndButton(e.panel, "ButtonEndGameNextLevel", ButtonKind::Success, "sprites/game2/icon_next.svg", 2);
    // These two hang on the card and not on the inner panel, so they stay when only that panel is
    // hidden. The last argument is the place counted from the bottom.
    Button* menu = MakeEndButton(card, "ButtonEndGameToMenu", ButtonKind::Soft, "sprites/shell/icon_list.svg", 0);
    Button* again = MakeEndButton(card, "ButtonEndGamePlayAgain", ButtonKind::Game2, "sprites/game2/icon_again.svg", 1);
    // The three captions keep one size although the buttons have different parents.
    ShareCaptionSize("EndButtons", {next, menu, again});
    FocusFirstOn(next);
    FocusFirstOn(again, 1);
    return e;
}

}  // namespace

// Builds the play screen from back to front and then hands its parts to the controller, which runs
// the game on them. The helpers return only the pointers needed for that; the object tree holds
// the objects. The heights of the title bar, dashboard, task card and answers depend on each other
// through sums repeated in the helpers, so they have to be changed together.
void BuildGame2SceneGame() {
    orv::scenes::AddSoundObjects();
    GameObject* canvas = MakeScreen();
    TitleBar bar = MakeTitleBar(canvas, "", true);
    Button* reload = MakeIconButton(bar.panel, "ButtonReload", "sprites/game2/icon_reload.svg", ButtonKind::OnTitleBar);
    Place(reload->gameObject(), {1.0f, 0.5f}, {-24.0f, 0.0f}, {metrics::kMinTouch, metrics::kMinTouch});

    Dashboard dash = MakeDashboard(canvas);
    GameObject* task = MakeTaskPanel(canvas);
    Answers answers = MakeAnswers(canvas);
    Templates templates = MakeTemplates(canvas);

    // This object holds data only and stands outside the canvas. Its colours, marks and pictures
    // are set before the controller is added, so they are ready for it.
    GameObject* res = GameObject::Create("GOGame2Resources");
    auto* colorsRes = res->AddComponent<Game2Resources>();
    colorsRes->ColorTimeNormaly = colors::Ink;
    colorsRes->ColorTimeOver = colors::Danger;
    colorsRes->ColorSelectNone = Color::RGB(0xe3e8f0);
    colorsRes->ColorSelect = colors::Amber;
    colorsRes->ColorSelectWrong = colors::Danger;
    colorsRes->ColorSelectRight = colors::Success;
    colorsRes->SpriteMarkSelect = Picture("sprites/shell/mark_confirm.svg");
    colorsRes->SpriteMarkWrong = Picture("sprites/shell/mark_wrong.svg");
    colorsRes->SpriteMarkRight = Picture("sprites/shell/mark_right.svg");
    res->AddComponent<Game2LevelRes>()->LoadPictures();

    // The controller's object comes last: its overlays draw over the whole screen.
    GameObject* ctrl = MakeLayer(canvas, "GOControllerGame");
    EndPanel end = MakeEndPanel(ctrl);
    // Created after the end panel under the same parent, the lock lies above it too and can hold
    // back taps on the end buttons.
    GameObject* lock = MakeLayer(ctrl, "PanelLockOverlay");
    lock->AddComponent<Image>()->color = Color::Clear();  // invisible, yet it takes every tap

    // These assignments are the controller's link to the scene: a new widget it needs by pointer
    // has to be returned by its helper and assigned here. Texts of the end panel, the prompt and
    // the parts inside an answer are not among them.
    auto* c = ctrl->AddComponent<Game2GameController>();
    c->ButtonSolution = dash.solution;
    c->ButtonReload = reload;
    c->ButtonClose = bar.close;
    c->TextQuestions = dash.questions;
    c->TextErrors = dash.errors;
    c->TextTime = dash.time;
    c->ImageTextTime = dash.timeImage;
    c->PanelTask = task;
    c->PanelAnswersContainer = answers.container;
    c->PanelAnswersTemplate = answers.templ;
    c->PanelTemplateSingle = templates.single;
    c->PanelTemplateGroupStack = templates.stack;
    c->PanelTemplateGroupHorizontal = templates.horizontal;
    c->PanelEndGameOverlay = end.overlay;
    c->PanelEndGame = end.panel;
    c->PanelLockOverlay = lock;

    orv::scenes::AddAdverts(false, true);
    // The back key gets the same close button as the controller, so both ways out of the level
    // meet in one place.
    orv::scenes::AddBackKey(bar.close);
}

}  // namespace orv::game2::scenes
