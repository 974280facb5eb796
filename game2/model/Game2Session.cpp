// SPDX-License-Identifier: MIT
#include "game2/model/Game2Session.h"

#include <stdexcept>
#include <utility>

namespace orv::game2 {

// Runs one level's state from question to question: NewQuestion draws a model or TakeQuestionOf
// shares one already drawn, Answer and UseSolution move the question and error counters, and State
// derives the outcome from those two alone. Begin resets only the clock, so a fresh run needs a
// new session. Tick reads the clock each frame, and Finish freezes it once State is decided. The
// level is shared, so a win written by Finish is seen by its other holders. A null level is
// refused here because the other methods dereference it unchecked.
Game2Session::Game2Session(Game2LevelPtr level, Game2ModelBuilder builder)
    : level_(std::move(level)), builder_(std::move(builder)) {
    if (!level_) throw std::invalid_argument("Game2Session: no level");
}

void Game2Session::Begin(orv::TimeSpan now) {
    begin_ = now;
    duration_ = {};
    finished_ = false;
    bestTimeOver_ = false;
}

const Game2Model& Game2Session::NewQuestion() {
    // Questions count from 1, so question 3 reads Tasks[2]; past the last task, at() throws
    // std::out_of_range.
    const Game2LevelTask& task = level_->Tasks.at(static_cast<size_t>(question_ - 1));
    model_ = std::make_shared<const Game2Model>(builder_.CreateNewModel(task.SchemaName, task.MaxAnswers));
    modelFor_ = question_;
    selected_ = -1;
    PictureChoices.clear();
    return *model_;
}

void Game2Session::TakeQuestionOf(const Game2Session& ahead) {
    // The levels are not compared, so the caller must pass a run of the same one.
    if (ahead.question_ != question_ || !ahead.HasQuestion()) return;
    model_ = ahead.model_;
    modelFor_ = ahead.modelFor_;
    selected_ = -1;
    PictureChoices = ahead.PictureChoices;
}

Game2Session::Answered Game2Session::Answer(int32_t i) {
    if (!model_) throw std::logic_error("Game2Session: an answer before the question");
    Answered a;
    // With the right place at 2, taps on 1, 2, 2 give Selected, Selected, Right and no error. The
    // selection outlives a confirmation, so NewQuestion or ClearSelection must come before the
    // next tap, or the same place counts again.
    if (i != selected_) {
        selected_ = i;
        a.pick = Pick::Selected;
    } else if (i == model_->AnswerIndex) {
        ++question_;
        a.pick = Pick::Right;
    } else {
        ++errors_;
        a.pick = Pick::Wrong;
    }
    a.outcome = State();
    return a;
}

int32_t Game2Session::UseSolution() {
    ++errors_;
    // With nothing selected, the next Answer only selects. The error may already have lost the
    // level, which the caller learns from State.
    selected_ = -1;
    return RightAnswerIndex();
}

Game2Session::Outcome Game2Session::State() const {
    // A right last answer wins whatever the errors.
    if (question_ > TaskCount()) return Outcome::Won;
    // With MaxErrors 3, the third error loses.
    if (errors_ >= level_->MaxErrors) return Outcome::Lost;
    return Outcome::Playing;
}

orv::TimeSpan Game2Session::Elapsed(orv::TimeSpan now) const {
    // A zero duration marks a running clock.
    return duration_.ticks != 0 ? duration_ : now - begin_;
}

Game2Session::ClockReading Game2Session::Tick(orv::TimeSpan now) {
    ClockReading r;
    r.elapsed = Elapsed(now);
    // A zero best time means none is set yet; equalling the best is not over.
    r.over = level_->BestTime.ticks != 0 && level_->BestTime < r.elapsed;
    r.justOver = r.over && !bestTimeOver_;
    if (r.over) bestTimeOver_ = true;
    return r;
}

std::optional<Game2LevelsSaveddata> Game2Session::Finish(orv::TimeSpan now) {
    // A call while still playing changes nothing, so this can be polled.
    if (finished_) return std::nullopt;
    const Outcome outcome = State();
    if (outcome == Outcome::Playing) return std::nullopt;
    finished_ = true;
    duration_ = now - begin_;
    if (outcome != Outcome::Won) return std::nullopt;
    Game2Level& level = *level_;
    // A clock set back during play gives no usable time; the win still counts.
    if (duration_.ticks > 0 && (duration_ < level.BestTime || level.BestTime.ticks == 0)) level.BestTime = duration_;
    level.IsDone = true;
    Game2LevelsSaveddata data;
    data.Name = level.Name;
    // This is the better of the old and new times: a 60 s win over a 50 s best saves 50 s.
    data.BestTime = level.BestTime;
    data.IsDone = true;
    return data;
}

}  // namespace orv::game2
