// SPDX-License-Identifier: MIT
#include "game3/screens/Game3GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "game3/model/Game3Context.h"
#include "game3/model/Game3GameModel.h"
#include "game3/model/Game3LevelDataService.h"
#include "game3/model/Game3SettingsService.h"
#include "game3/screens/Game3GameControllerPanelDown.h"
#include "game3/screens/Game3Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Clock.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/LineRenderer.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"
#include "shell/ui/SaveNotice.h"

namespace orv::game3 {

using namespace orv;

namespace {

// Runs one visit to the play screen: it builds a grid of cell buttons, plays a path of moves as
// words or arrows, and judges the cell the player taps. The game itself lives in session_, which
// has to be set before the board is built, since the board takes its size and start cell from
// there. The Start button raises stateIsPlaying, Update then walks currentMovementIndex through
// the moves, and a judged tap leads after a pause to the next task, the level panel or the end
// panel. Start and the look-ahead meet in Present, and a next task reuses the cells already made.
LineRenderer* LineOf(GameObject* o) { return o ? o->GetComponent<LineRenderer>() : nullptr; }

}  // namespace

// ---- creation and start ----

void Game3GameController::Awake() {
    session_ = Game3Session::Open(GameContext::Instance().Game3Context(), Game3LevelDataService().GetLevels());
    currentMovementIndex = 0;
    // The first path has to exist before Start, whose call to Present puts the start cell and the
    // count of moves on screen.
    session_.NewPath();
}

// Loads the settings again on each call, before anything reads the display mode or the step time
// factor. The two move cards get opposite states, so ShowDirection has one visible card to fill.
void Game3GameController::ShowSettledPanels() {
    gameSettings = Game3SettingsService().LoadGameSettings();
    bool symbols = gameSettings.DisplayArrowType == Game3Settings::DisplayArrowTypes::Symbols;
    ui::SetActive(TextDirectionAsText, !symbols);
    ui::SetActive(TextDirectionAsImage, symbols);
    ui::SetActive(PanelEndGameOverlay, false);
    ui::SetActive(PanelLockOverlay, false);
    ui::SetActive(PanelMainSteps, false);
    // The longest move of each direction sets the one size of the move words.
    if (GameObject* card = TextDirectionAsText ? TextDirectionAsText->gameObject()->parent() : nullptr) {
        // The position in this array picks the label: TextMoveSizer0 gets the words for Up,
        // TextMoveSizer3 those for Right. A label missing from the card is skipped.
        const Movement::Directions dirs[4] = {Movement::Directions::Up, Movement::Directions::Down,
                                              Movement::Directions::Left, Movement::Directions::Right};
        for (int i = 0; i < 4; ++i)
            if (GameObject* twin = card->FindChild("TextMoveSizer" + std::to_string(i)))
                ui::SetText(twin->GetComponent<Text>(), "8 " + GetDirectionString(dirs[i]));
    }
}

// The listeners are added here and not in Present, because the look-ahead runs Present too and
// needs only the picture.
void Game3GameController::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { ButtonClose_onClick(); });
    if (ButtonReload) ButtonReload->onClick.AddListener([this] { ButtonReload_onClick(); });
    if (ButtonStartGame) ButtonStartGame->onClick.AddListener([this] { ButtonStartGame_onClick(); });
    if (ButtonSteps) ButtonSteps->onClick.AddListener([this] { ButtonSteps_onClick(); });
    Present();
}

// Takes the chosen level from the shared context, which the level list fills in before it asks for
// this scene to be prepared. NewPath is not called here.
void Game3GameController::LookAhead() {
    const std::vector<Game3LevelData> table = Game3LevelDataService().GetLevels();
    session_ = Game3Session(Game3Session::ChosenLevel(GameContext::Instance().Game3Context(), table), std::nullopt);
    Present();
}

// The order matters: the settings, GameResources and panelDownController must be in place before
// FillMainGrid, whose last step uses them for the step time, the cell colours and the slider.
void Game3GameController::Present() {
    ShowSettledPanels();
    GameResources = GameObject::FindObjectOfType<Game3Resources>(true);
    panelDownController = GameObject::FindObjectOfType<Game3GameControllerPanelDown>(true);
    // Hidden only while the board is built; ShowCurrentStartStateOnBoard turns it on again at the
    // end of FillMainGrid.
    ui::SetActive(ButtonStartGame, false);
    if (GameObject* title = GameObject::Find("PanelUp/TextGameTitle"))
        if (auto* t = title->GetComponent<Text>()) t->SetText(ResMngr::Game3Name());
    FillMainGrid();
    ShowCurrentDashboarData();
}

// Both the move timer in Update and the slider speed are derived from this value, so the slider
// keeps pace with the moves.
float Game3GameController::StepTime() const {
    return session_.StepTime(gameSettings.ShowStepTimeFactor());
}

// ---- the board ----

void Game3GameController::FillMainGrid() {
    // Without the panel or the template there is nothing to play on, so this stops with an
    // exception instead of showing an empty screen.
    if (!PanelMainGrid || !ButtonGridTemplate) throw std::logic_error("Game3GameController: the board is not set up");
    auto* grid = PanelMainGrid->GetComponent<GridLayoutGroup>();
    // The board's rect is known only after a layout pass; the screen has had none yet.
    ForceRebuildLayout();
    glm::vec2 size = PanelMainGrid->rect()->size();
    const int cols = session_.Path().Cols, rows = session_.Path().Rows;
    // Half a unit is taken off each side so that a full row stays a little narrower than the
    // panel: 600 units over 5 columns give 119.5 per cell, 597.5 in all. The smaller side also
    // sets the line width below: 119.5 * 0.13 is about 15.5, inside the limits of 9 and 26.
    glm::vec2 cell{size.x / cols - 0.5f, size.y / rows - 0.5f};
    if (grid) {
        grid->cellSize = cell;
        // Row by row from the top left, as the cells are created.
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = cols;
    }

    ButtonsMainGridList.clear();
    // Sized up front because the loop stores by index. The array is column first while the list is
    // row by row: with 5 columns, cell [2][1] is entry 7 of the list.
    ButtonsMainGridArray.assign(static_cast<size_t>(cols), std::vector<Button*>(static_cast<size_t>(rows), nullptr));
    // Room for the longest case: two numbers of 11 characters, the comma and the closing zero make
    // 24.
    char caption[24];
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            GameObject* o = GameObject::Instantiate(ButtonGridTemplate->gameObject(), PanelMainGrid);
            auto* b = o->GetComponent<Button>();
            ButtonsMainGridList.push_back(b);
            ButtonsMainGridArray[x][y] = b;
            std::snprintf(caption, sizeof caption, "%d,%d", x, y);
            if (Text* t = ui::CaptionOf(o)) t->SetText(caption);
            // x and y are captured by value, since the loop variables are gone by the time a cell
            // is tapped.
            b->onClick.AddListener([this, x, y] { FieldButton_onClick(x, y); });
        }
    }
    ButtonGridTemplate->gameObject()->SetActive(false);

    // The path line keeps the same share of a cell on every board size.
    if (LineRenderer* line = LineOf(GOLineRenderer)) line->width = std::clamp(std::min(cell.x, cell.y) * 0.13f, 9.0f, 26.0f);

    ShowCurrentStartStateOnBoard();
}

// The lower bounds are tested before the casts to size_t, where a negative index would turn into a
// huge one. Before FillMainGrid has run the array is empty, so the answer is null for every cell.
Button* Game3GameController::CellButton(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(ButtonsMainGridArray.size())) return nullptr;
    const auto& column = ButtonsMainGridArray[static_cast<size_t>(x)];
    if (y >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<size_t>(y)];
}

GameObject* Game3GameController::CellChild(int x, int y, const char* name) const {
    Button* b = CellButton(x, y);
    return b ? b->gameObject()->FindChild(name) : nullptr;
}

Image* Game3GameController::CellImage(int x, int y) const {
    Button* b = CellButton(x, y);
    return b ? b->GetComponent<Image>() : nullptr;
}

// Puts the board back to the state before a task: no line, no marks, first move, Start button
// shown. It serves the first task and each later one, so whatever FieldButton_onClick or MarkCell
// leaves on the board has to be undone here.
void Game3GameController::ShowCurrentStartStateOnBoard() {
    if (LineRenderer* line = LineOf(GOLineRenderer)) line->SetEnabled(false);
    ui::SetActive(ButtonStartGame, true);
    currentMovementIndex = 0;
    ShowCurrentDashboarData();
    // The range and speed are set before the target. A slider left at 4 by the last task is above
    // the new target 0, so the panel's next update puts it there in one step.
    if (panelDownController) {
        panelDownController->InitCtrl(session_.Path().MovementsCount(), StepTime());
        panelDownController->SetMovementIndex(0);
    }
    for (Button* b : ButtonsMainGridList) {
        GameObject* o = b->gameObject();
        for (const char* child : {"Text", "ImageFly", "ImageStart", "ImageMark"}) ui::SetActive(o->FindChild(child), false);
        if (GameResources)
            if (auto* img = b->GetComponent<Image>()) img->SetColor(GameResources->ColorDefaultGridButton);
    }
    // Path positions count from 1 and cells from 0: a start at 3,1 is cell [2][0].
    int sx = session_.Path().StartPostion.X - 1, sy = session_.Path().StartPostion.Y - 1;
    ui::SetActive(CellChild(sx, sy, "ImageFly"), true);
    ui::SetActive(CellChild(sx, sy, "ImageStart"), false);
    ui::SetActive(PanelBoardCover, true);
}

// Colour and mark are independent: without GameResources the cell keeps its colour, but the mark
// is still shown with the sprite it has. Cells outside the board are ignored.
void Game3GameController::MarkCell(int x, int y, bool right) {
    if (GameResources)
        if (Image* img = CellImage(x, y)) img->SetColor(right ? GameResources->ColorSelectRight : GameResources->ColorSelectWrong);
    GameObject* mark = CellChild(x, y, "ImageMark");
    if (!mark) return;
    if (GameResources)
        if (auto* img = mark->GetComponent<Image>())
            img->SetSprite(right ? GameResources->SpriteMarkRight : GameResources->SpriteMarkWrong);
    ui::SetActive(mark, true);
}

// ---- playing the moves ----

void Game3GameController::ButtonStartGame_onClick() {
    stateIsPlaying = true;
    StartPlayingMovements();
    ui::SetActive(ButtonStartGame, false);
    ui::SetActive(PanelBoardCover, false);
}

void Game3GameController::StartPlayingMovements() {
    // The panel is still hidden, so the look-up includes hidden labels.
    if (Text* t = ui::FirstText(PanelMainSteps)) t->SetText("");
    ui::SetActive(PanelMainSteps, true);
    stateIsPlaying = true;
}

void Game3GameController::Update() {
    if (!stateIsPlaying) return;
    // The clock is read once per call, so the test for the end, the wake time and the next end
    // time share the same instant.
    const int64_t now = Clock::NowTicks();
    // The move's end is polled here: the loop is told when to come back for it.
    auto wakeAtEnd = [&] {
        // The extra tick matters because a move still counts as shown when now equals its end;
        // waking exactly then would only lead to another wait.
        if (Engine* e = Engine::Current())
            e->WakeAt(Time::timeAsDouble() +
                      static_cast<double>(dateTimeEndShowing - now + 1) / static_cast<double>(TimeSpan::TicksPerSecond));
    };
    // stepShown splits the work in two: one update shows a move and sets its end, a later one
    // finds the end passed and advances the index. The next move is then shown by the update after
    // that.
    if (stepShown) {
        if (now <= dateTimeEndShowing) {
            wakeAtEnd();
            return;
        }
        stepShown = false;
        currentMovementIndex += 1;
        if (currentMovementIndex >= session_.Path().MovementsCount()) {
            // The last move was shown: the fly leaves the board, its start stays marked.
            stateIsPlaying = false;
            ui::SetActive(PanelMainSteps, false);
            int sx = session_.Path().StartPostion.X - 1, sy = session_.Path().StartPostion.Y - 1;
            ui::SetActive(CellChild(sx, sy, "ImageFly"), false);
            ui::SetActive(CellChild(sx, sy, "ImageStart"), true);
            // Steps back onto the last move so the counter stays in range: after 5 moves the index
            // went to 5, and without this the dashboard would read "6 / 5".
            currentMovementIndex -= 1;
        }
        ShowCurrentDashboarData();
        return;
    }
    stepShown = true;
    ShowDirection(session_.Path().MovementsList.at(static_cast<size_t>(currentMovementIndex)));
    // The target is one ahead of the index, so the slider moves toward 1 during the first move and
    // toward its maximum during the last.
    if (panelDownController) panelDownController->SetMovementIndex(currentMovementIndex + 1);
    // Rounded to whole milliseconds before the change to ticks: a step time of 0.75 s becomes 750
    // ms, each worth a thousandth of TicksPerSecond.
    const int64_t ms = std::llround(static_cast<double>(StepTime()) * 1000.0);
    dateTimeEndShowing = now + ms * (TimeSpan::TicksPerSecond / 1000);
    wakeAtEnd();
}

void Game3GameController::ShowDirection(const Movement& move) {
    Text* animated = nullptr;
    switch (gameSettings.DisplayArrowType) {
        case Game3Settings::DisplayArrowTypes::Text:
            ui::SetText(TextDirectionAsText, std::to_string(move.Steps) + " " + GetDirectionString(move.Direction));
            animated = TextDirectionAsText;
            break;
        case Game3Settings::DisplayArrowTypes::Symbols:
            ui::SetText(TextDirectionAsImage, std::to_string(move.Steps));
            if (TextDirectionAsImage)
                if (auto* arrow = TextDirectionAsImage->gameObject()->GetComponentInChildren<Image>(true))
                    arrow->SetSprite(GetDirectionSprite(move.Direction));
            animated = TextDirectionAsImage;
            break;
        default:
            throw std::logic_error("Game3GameController: display mode " +
                                   std::to_string(static_cast<int>(gameSettings.DisplayArrowType)) + " is not supported");
    }
    // The card pulses from normal to double size and back for each move, which makes two equal
    // moves in a row visible as two.
    if (animated) StartRoutine(ShowNewTextAnimatedByScale(animated->transform(), {1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 1.0f}));
}

void Game3GameController::ButtonSteps_onClick() {
    // Cuts the current move short by moving its end to now; Update does the rest once the clock
    // has passed that tick. Between moves a tap does nothing.
    if (stepShown) dateTimeEndShowing = Clock::NowTicks();
}

// The texts are given in the order English, German, Russian. The switch has no default, so a
// compiler can warn about a direction added later; a value outside the enum reaches the throw.
std::string Game3GameController::GetDirectionString(Movement::Directions direction) const {
    switch (direction) {
        case Movement::Directions::Up: return ResMngr::SelectString("upward", "nach oben", "вверх");
        case Movement::Directions::Down: return ResMngr::SelectString("downward", "nach unten", "вниз");
        case Movement::Directions::Left: return ResMngr::SelectString("to the left", "nach links", "влево");
        case Movement::Directions::Right: return ResMngr::SelectString("to the right", "nach rechts", "направо");
    }
    throw std::invalid_argument("Game3GameController: direction " + std::to_string(static_cast<int>(direction)) +
                                " is not supported");
}

SpritePtr Game3GameController::GetDirectionSprite(Movement::Directions direction) const {
    switch (direction) {
        case Movement::Directions::Up: return SpriteUp;
        case Movement::Directions::Down: return SpriteDown;
        case Movement::Directions::Left: return SpriteLeft;
        case Movement::Directions::Right: return SpriteRight;
    }
    throw std::invalid_argument("Game3GameController: direction " + std::to_string(static_cast<int>(direction)) +
                                " is not supported");
}

Routine Game3GameController::ShowNewTextAnimatedByScale(Transform* target, glm::vec3 from, glm::vec3 to) {
    target->localScale = from;
    float t = 0.0f;
    co_await NextFrame();
    for (;;) {
        t += Time::deltaTime() / 0.3f;
        if (t >= 1.0f) break;
        target->localScale = from + (to - from) * t;
        co_await NextFrame();
    }
    // The loop leaves before it draws a t of 1 or more, so the exact end scale is set here and no
    // overshoot is carried into the shrinking.
    target->localScale = to;
    t = 0.0f;
    co_await NextFrame();
    for (;;) {
        t += Time::deltaTime() / 0.1f;
        if (t >= 1.0f) break;
        target->localScale = to + (from - to) * t;
        co_await NextFrame();
    }
    target->localScale = from;
}

// ---- the answer ----

void Game3GameController::FieldButton_onClick(int x, int y) {
    if (stateIsPlaying) {
        // The layout keeps the board covered while the moves play; a tap that still
        // arrives ends the display, so the next task does not start with moves running.
        stateIsPlaying = false;
        // Cleared together with stateIsPlaying; left set, it would make the next game's first
        // update treat its first move as already shown.
        stepShown = false;
        ui::SetActive(PanelMainSteps, false);
        int sx = session_.Path().StartPostion.X - 1, sy = session_.Path().StartPostion.Y - 1;
        ui::SetActive(CellChild(sx, sy, "ImageFly"), false);
        ui::SetActive(CellChild(sx, sy, "ImageStart"), true);
    }
    // The end cell, the line and the dashboard are all taken from the session before Judge is
    // called, so they belong to the task that was tapped.
    const int ex = session_.Path().EndPosition.X - 1, ey = session_.Path().EndPosition.Y - 1;
    ui::SetActive(CellChild(ex, ey, "ImageFly"), true);

    // The path: the start cell, then the cell each move reaches.
    if (LineRenderer* line = LineOf(GOLineRenderer)) {
        // The points come from the cells' rectangles, so the layout has to be current before they
        // are read.
        ForceRebuildLayout();
        std::vector<glm::vec3> points;
        for (const Point& corner : session_.Corners()) {
            // Corners already count from 0, unlike StartPostion and EndPosition, so nothing is
            // subtracted here.
            Button* b = CellButton(corner.X, corner.Y);
            glm::vec2 c = b ? b->gameObject()->rect()->WorldCenter() : glm::vec2(0.0f);
            points.emplace_back(c.x, c.y, 0.0f);
        }
        line->useWorldSpace = true;
        line->SetPositions(points);
        line->SetEnabled(true);
    }
    ShowCurrentDashboarData();

    const Game3Session::Judged judged = session_.Judge(x, y);
    if (judged.verdict == Game3Session::Verdict::Wrong) {
        // A wrong tap marks two cells, the tapped one as wrong and the true end as right. The lock
        // overlay goes up before the 2.5 s pause, during which the answer stays in view.
        PlaySFX(AudioClip::CubeError);
        MarkCell(x, y, false);
        MarkCell(ex, ey, true);
        ui::SetActive(PanelLockOverlay, true);
        StartRoutine(WaitForSecondsAndDoAction(2.5f, [this] { DoEndOfGame(); }));
        return;
    }
    PlaySFX(AudioClip::Succes);
    MarkCell(x, y, true);
    ui::SetActive(PanelLockOverlay, true);
    if (judged.unlocked) {
        const int next = *judged.unlocked;
        // The unlocking is saved at once and not after the pause, so it does not depend on the
        // routine below running to its end.
        SaveNotice::Try([next] { Game3LevelDataService().SaveLevelDataIsOpen(next); });
        StartRoutine(WaitForSecondsAndDoAction(2.5f, [this] { DoNextLevel(); }));
    } else {
        StartRoutine(WaitForSecondsAndDoAction(2.5f, [this] { StartNextTask(); }));
    }
}

// The action is taken by value, so the suspended routine owns its copy; a reference to the
// caller's temporary lambda would dangle after the first wait.
Routine Game3GameController::WaitForSecondsAndDoAction(float seconds, std::function<void()> action) {
    co_await WaitSeconds(seconds);
    action();
}

// NextTask comes before the board is reset, because the reset reads the new path and step time.
// The cells are not rebuilt, so the board size has to stay the same through a game.
void Game3GameController::StartNextTask() {
    ui::SetActive(PanelLockOverlay, false);
    session_.NextTask();
    ShowCurrentStartStateOnBoard();
}

// BestToSave decides the panel: with no value the game ends with the Error state, with a value it
// ends as BestResult and is saved.
void Game3GameController::DoEndOfGame() {
    if (!session_.BestToSave()) {
        ShowEndGamePanel(EndGameStates::Error);
    } else {
        ShowEndGamePanel(EndGameStates::BestResult);
        SaveBestResult();
    }
}

void Game3GameController::DoNextLevel() {
    // The tasks solved before the unlocking one; a better best saved earlier stays.
    SaveBestResult();
    ShowEndGamePanel(EndGameStates::Level);
}

// May run several times for one game, for instance at its end and again on closing. That does no
// harm, as the service is asked to store the result only if it is better, and without a value
// nothing is written.
void Game3GameController::SaveBestResult() {
    const std::optional<int> best = session_.BestToSave();
    if (!best) return;
    const int level = session_.Level().LevelNr, result = *best;
    SaveNotice::Try([level, result] { Game3LevelDataService().SaveLevelDataBestResultIfBetter(level, result); });
}

// ---- leaving ----

void Game3GameController::ButtonClose_onClick() {
    // Saved before the scene change, since the result lives in this controller's session_.
    SaveBestResult();
    PlaySFX(AudioClip::Click4);
    GameContext::Instance().LoadSceneGame3Levels();
}

// Loads the play scene again instead of resetting the board in place, after keeping the result so
// far.
void Game3GameController::ButtonReload_onClick() {
    SaveBestResult();
    PlaySFX(AudioClip::Click2);
    GameContext::Instance().LoadSceneGame3();
}

// The index counts from 0 and the display from 1: index 0 of 3 moves reads "1 / 3".
void Game3GameController::ShowCurrentDashboarData() {
    ui::SetText(TextTaskNr, std::to_string(session_.TaskNr()));
    ui::SetText(TextMovements,
                std::to_string(currentMovementIndex + 1) + " / " + std::to_string(session_.Path().MovementsCount()));
}

// ---- plumbing ----

Game3GameController* Game3GameController::Find() { return GameObject::FindObjectOfType<Game3GameController>(true); }

// The start and end are printed as the path holds them, counted from 1, so they are one higher
// than the cell indexes.
std::string Game3GameController::Describe() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "level=%d task=%d move=%d/%d start=%d,%d end=%d,%d playing=%s",
                  session_.Level().LevelNr, session_.TaskNr(), currentMovementIndex + 1, session_.Path().MovementsCount(), session_.Path().StartPostion.X,
                  session_.Path().StartPostion.Y, session_.Path().EndPosition.X, session_.Path().EndPosition.Y,
                  stateIsPlaying ? "yes" : "no");
    return buf;
}

void Game3GameController::References(RefVisitor& visit) {
    visit("ButtonClose", ButtonClose);
    visit("ButtonReload", ButtonReload);
    visit("PanelMainGrid", PanelMainGrid);
    visit("ButtonGridTemplate", ButtonGridTemplate);
    visit("PanelMainSteps", PanelMainSteps);
    visit("ButtonSteps", ButtonSteps);
    visit("TextDirectionAsText", TextDirectionAsText);
    visit("TextDirectionAsImage", TextDirectionAsImage);
    visit("ButtonStartGame", ButtonStartGame);
    visit("PanelBoardCover", PanelBoardCover);
    visit("PanelLockOverlay", PanelLockOverlay);
    visit("TextTaskNr", TextTaskNr);
    visit("TextMovements", TextMovements);
    visit("PanelEndGameOverlay", PanelEndGameOverlay);
    visit("PanelEndGame", PanelEndGame);
    visit("GOLineRenderer", GOLineRenderer);
    // Present finds these two by type at run time, so they may still be null when the references
    // are visited.
    visit.Optional("panelDownController", panelDownController);
    visit.Optional("GameResources", GameResources);
}

}  // namespace orv::game3
