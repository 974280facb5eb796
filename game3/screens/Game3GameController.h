// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game3/model/Game3LevelData.h"
#include "game3/model/Game3Session.h"
#include "game3/model/Game3Settings.h"
#include "game3/model/GameModel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

namespace orv::game3 {

class Game3GameControllerPanelDown;
class Game3Resources;

// The play screen: one visit is one game of one level, a run of tasks that each add a
// move and show the moves a little shorter. The first wrong tap, or the correct answer to
// the level's unlocking task, opens the end panel.
class Game3GameController : public orv::ComponentT<Game3GameController> {
public:
    enum class EndGameStates : int { Level = 0, BestResult = 1, Error = 2 };

    const char* TypeName() const override { return "Game3GameController"; }
    std::string Describe() const override;

    // Set up in the scene.
    orv::Button* ButtonClose = nullptr;
    orv::Button* ButtonReload = nullptr;
    orv::GameObject* PanelMainGrid = nullptr;
    orv::Button* ButtonGridTemplate = nullptr;  // children "Text", "ImageFly", "ImageStart"
    orv::GameObject* PanelMainSteps = nullptr;
    orv::Button* ButtonSteps = nullptr;
    orv::Text* TextDirectionAsText = nullptr;
    orv::Text* TextDirectionAsImage = nullptr;  // with the arrow picture below it
    orv::Button* ButtonStartGame = nullptr;
    orv::GameObject* PanelLockOverlay = nullptr;
    // Over the board until Start: no cell can be judged before the moves were shown.
    orv::GameObject* PanelBoardCover = nullptr;
    orv::Text* TextTaskNr = nullptr;
    orv::Text* TextMovements = nullptr;
    orv::GameObject* PanelEndGameOverlay = nullptr;
    orv::GameObject* PanelEndGame = nullptr;
    orv::GameObject* GOLineRenderer = nullptr;
    orv::SpritePtr SpriteUp, SpriteDown, SpriteLeft, SpriteRight;

    // The game of the chosen level, with its first path.
    void Awake() override;
    void Start() override;
    // The board of the level that will open, at its size, as Start shows it; its path
    // is drawn only when the level starts.
    void LookAhead() override;
    // What Start and the look-ahead both show: panels, texts, the board.
    void Present();
    // Closing the app keeps what the close button keeps.
    void OnApplicationQuit() override { SaveBestResult(); }
    // Plays the moves, one per step time on the wall clock.
    void Update() override;
    void References(orv::RefVisitor& visit) override;

    void ButtonStartGame_onClick();
    // A judged cell: its colour and its mark (check or cross).
    void MarkCell(int x, int y, bool right);
    void ButtonReload_onClick();
    void ButtonClose_onClick();
    void ButtonSteps_onClick();
    // The tap on cell [x, y] (0-based, row 0 at the top).
    void FieldButton_onClick(int x, int y);

    void SaveBestResult();
    void FillMainGrid();
    // The arrow or text move card as set, and the panels that open later hidden.
    void ShowSettledPanels();
    void ShowCurrentStartStateOnBoard();
    void StartNextTask();
    void DoEndOfGame();
    void DoNextLevel();
    void StartPlayingMovements();
    std::string GetDirectionString(Movement::Directions direction) const;
    orv::SpritePtr GetDirectionSprite(Movement::Directions direction) const;
    void ShowCurrentDashboarData();
    void ShowEndGamePanel(EndGameStates endGameState);

    orv::Routine WaitForSecondsAndDoAction(float seconds, std::function<void()> action);
    orv::Routine ShowNewTextAnimatedByScale(orv::Transform* target, glm::vec3 from, glm::vec3 to);
    orv::Routine ShowEndGameInterstitial();

    // The tasks solved so far in this game.
    int currentResult() const { return session_.Result(); }
    // Seconds one move of the current task is shown.
    float StepTime() const;

    // Read access for tests, scripts and the benchmark.
    static Game3GameController* Find();
    const Game3Session& Session() const { return session_; }
    const GameModel& CurrentGameModel() const { return session_.Path(); }
    const Game3LevelData& CurrentLevelData() const { return session_.Level(); }
    const std::optional<Game3LevelData>& NextLevelData() const { return session_.NextLevel(); }
    int CurrentTaskNr() const { return session_.TaskNr(); }
    int CurrentMovementIndex() const { return currentMovementIndex; }
    bool StateIsPlaying() const { return stateIsPlaying; }
    bool StepShown() const { return stepShown; }
    const Game3Settings& GameSettings() const { return gameSettings; }
    // The cell button at [x, y], or null outside the board.
    orv::Button* CellButton(int x, int y) const;
    // The move card shows one move: its text or its number and arrow, grown and shrunk.
    void ShowDirection(const Movement& move);
    const std::vector<orv::Button*>& CellButtons() const { return ButtonsMainGridList; }

private:
    orv::GameObject* CellChild(int x, int y, const char* name) const;
    orv::Image* CellImage(int x, int y) const;

    Game3Session session_;
    int currentMovementIndex = 0;
    Game3GameControllerPanelDown* panelDownController = nullptr;
    std::vector<orv::Button*> ButtonsMainGridList;
    std::vector<std::vector<orv::Button*>> ButtonsMainGridArray;  // [x][y]
    bool stateIsPlaying = false;
    Game3Resources* GameResources = nullptr;
    Game3Settings gameSettings;
    int64_t dateTimeEndShowing = 0;  // wall-clock ticks
    bool stepShown = false;
};

}  // namespace orv::game3
