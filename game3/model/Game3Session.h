// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <vector>

#include "game3/model/Game3Context.h"
#include "game3/model/Game3LevelData.h"
#include "game3/model/GameModel.h"

namespace orv::game3 {

// One game of one level of game 3: a run of tasks, each a path one move longer than
// the one before, until the first wrong tap or the level's unlocking task. The play
// screen turns taps into calls here and shows what they return.
class Game3Session {
public:
    // What a tap on a cell was: right, right and unlocking the next level, or wrong.
    enum class Verdict { Right, Unlocks, Wrong };
    struct Judged {
        Verdict verdict = Verdict::Wrong;
        // The level to save as unlocked, at once.
        std::optional<int> unlocked;
    };

    // The level to play: the one chosen in the context, or the table's first. A game
    // played since it was chosen ("Play Again", reload) may have saved a better best;
    // the table's is taken then, so a weaker game is never announced or saved as one.
    static Game3LevelData ChosenLevel(const Game3Context& context, const std::vector<Game3LevelData>& table);
    // The chosen level with the next one of the same table (the results file's view of
    // it, not the levels opened by advert). No path is drawn yet.
    static Game3Session Open(const Game3Context& context, const std::vector<Game3LevelData>& table);

    Game3Session() = default;
    Game3Session(Game3LevelData level, std::optional<Game3LevelData> next);

    const Game3LevelData& Level() const { return level_; }
    const std::optional<Game3LevelData>& NextLevel() const { return next_; }
    // The current task's path; before the first is drawn, the empty board with the fly
    // in the top left corner.
    const GameModel& Path() const { return path_; }
    int TaskNr() const { return taskNr_; }
    // The tasks solved so far in this game.
    int Result() const { return taskNr_ - 1; }
    // Seconds one move of the current task is shown at the given speed factor.
    float StepTime(float speedFactor) const;
    // The path's corners as 0-based cells: the start, then the cell each move reaches.
    std::vector<Point> Corners() const;

    // Draws the current task's path.
    void NewPath();
    // The next task, one move longer.
    void NextTask();
    // The tap on cell [x, y] (0-based). The unlocking task is the level's
    // NextLevelAfterStep itself, and only while the next level is still closed.
    Judged Judge(int x, int y);
    // The best-result rule: the result, when it beats the best saved before this game.
    std::optional<int> BestToSave() const;

private:
    Game3LevelData level_;
    std::optional<Game3LevelData> next_;
    GameModel path_;
    int taskNr_ = 1;
};

}  // namespace orv::game3
