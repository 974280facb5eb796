// SPDX-License-Identifier: MIT
#include "game3/model/Game3Session.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "game3/model/Game3GameModel.h"

namespace orv::game3 {

// Runs one game on copies of the chosen level and its successor, so the table and the context stay
// unchanged. After Open, NewPath has to draw the first path before taps can be judged; NextTask
// then raises the task number and draws a longer one. That number sets path length, step time,
// result and the unlocking task. Saving is left to the caller, which learns from Judge and
// BestToSave what to store.
Game3LevelData Game3Session::ChosenLevel(const Game3Context& context, const std::vector<Game3LevelData>& table) {
    if (!context.LevelData) {
        if (table.empty()) throw std::invalid_argument("Game3Session: an empty level table");
        return table.front();
    }
    Game3LevelData level = *context.LevelData;
    for (const Game3LevelData& l : table)
        if (l.LevelNr == level.LevelNr) level.BestResult = std::max(level.BestResult, l.BestResult);
    return level;
}

Game3Session Game3Session::Open(const Game3Context& context, const std::vector<Game3LevelData>& table) {
    Game3LevelData level = ChosenLevel(context, table);
    std::optional<Game3LevelData> next;
    // The last level finds no match, so next stays empty and Judge cannot unlock anything.
    for (const Game3LevelData& l : table)
        if (l.LevelNr == level.LevelNr + 1) next = l;
    return Game3Session(std::move(level), std::move(next));
}

Game3Session::Game3Session(Game3LevelData level, std::optional<Game3LevelData> next)
    : level_(std::move(level)), next_(std::move(next)) {
    path_.Cols = path_.Rows = level_.FieldSize;
    path_.StartPostion = Point{1, 1};
}

float Game3Session::StepTime(float speedFactor) const { return level_.GetStepTimeByTaskNr(taskNr_) * speedFactor; }

std::vector<Point> Game3Session::Corners() const {
    std::vector<Point> corners;
    corners.reserve(path_.MovementsList.size() + 1);
    // Paths count cells from 1, corners from 0: a start of 3, 2 becomes 2, 1, and Right by 2 then
    // adds 4, 1.
    Point c{path_.StartPostion.X - 1, path_.StartPostion.Y - 1};
    corners.push_back(c);
    for (const Movement& m : path_.MovementsList) {
        switch (m.Direction) {
            case Movement::Directions::Up: c.Y -= m.Steps; break;
            case Movement::Directions::Down: c.Y += m.Steps; break;
            case Movement::Directions::Left: c.X -= m.Steps; break;
            case Movement::Directions::Right: c.X += m.Steps; break;
        }
        corners.push_back(c);
    }
    return corners;
}

void Game3Session::NewPath() {
    // With StepsFrom 1, task 3 gets 1 + 3 - 1 = 3 moves.
    path_ = Game3GameModel::BuildGameModel(level_.FieldSize, level_.FieldSize, level_.StepsFrom + taskNr_ - 1);
}

void Game3Session::NextTask() {
    taskNr_ += 1;
    NewPath();
}

Game3Session::Judged Game3Session::Judge(int x, int y) {
    if (x + 1 != path_.EndPosition.X || y + 1 != path_.EndPosition.Y) return {Verdict::Wrong, std::nullopt};
    if (next_ && !next_->IsOpen && level_.NextLevelAfterStep == taskNr_) {
        // Marks only the session's copy, so judging the same task again gives Right instead of a
        // second unlock.
        next_->IsOpen = true;
        return {Verdict::Unlocks, next_->LevelNr};
    }
    return {Verdict::Right, std::nullopt};
}

std::optional<int> Game3Session::BestToSave() const {
    // Against the best of earlier visits: this game never changes it in memory.
    if (level_.BestResult >= Result()) return std::nullopt;
    return Result();
}

}  // namespace orv::game3
