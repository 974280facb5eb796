// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game2/model/Game2Level.h"
#include "game2/model/Game2Model.h"
#include "game2/model/Game2ModelBuilder.h"
#include "platform/core/Clock.h"

namespace orv::game2 {

// One run of a level of game 2: the question being asked, the errors, the selected
// answer, the clock against the best time and the outcome. The play screen turns taps
// into calls here and shows what they return; it keeps no rule of its own.
class Game2Session {
public:
    // What a tap on an answer did: it only selected it, or it confirmed it.
    enum class Pick { Selected, Right, Wrong };
    enum class Outcome { Playing, Won, Lost };
    struct Answered {
        Pick pick = Pick::Selected;
        Outcome outcome = Outcome::Playing;
    };
    // The clock of one frame: the time to show, whether the best time is passed, and
    // whether this is the first frame it is.
    struct ClockReading {
        orv::TimeSpan elapsed;
        bool over = false;
        bool justOver = false;
    };

    explicit Game2Session(Game2LevelPtr level, Game2ModelBuilder builder = {});

    const Game2Level& Level() const { return *level_; }
    const Game2LevelPtr& LevelPtr() const { return level_; }
    int32_t TaskCount() const { return static_cast<int32_t>(level_->Tasks.size()); }
    // From 1; one more than the number of tasks once the last one is answered.
    int32_t CurrentQuestion() const { return question_; }
    int32_t CurrentErrors() const { return errors_; }
    // The question number the dashboard shows: the last one once all are answered.
    int32_t ShownQuestion() const { return question_ > TaskCount() ? question_ - 1 : question_; }
    // The selected answer's place, or -1.
    int32_t Selected() const { return selected_; }

    // The clock starts; a session prepared ahead keeps the question it drew.
    void Begin(orv::TimeSpan now);
    // Draws the variants of the current question, nothing selected.
    const Game2Model& NewQuestion();
    // The current question is drawn (the one shown may be the last answered one's).
    bool HasQuestion() const { return model_ && modelFor_ == question_; }
    const std::shared_ptr<const Game2Model>& Question() const { return model_; }
    // Takes the first question that another run of the same level drew ahead.
    void TakeQuestionOf(const Game2Session& ahead);
    int32_t RightAnswerIndex() const { return model_ ? model_->AnswerIndex : -1; }
    // The picture each family-and-index key got in this question, by its place in the
    // family: a question drawn ahead opens with the same pictures.
    std::map<std::string, int32_t> PictureChoices;

    // A tap on the answer at place i: a first tap selects it, a tap on the selected
    // answer confirms it, right or wrong.
    Answered Answer(int32_t i);
    // After a wrong answer's pause: the player picks again.
    void ClearSelection() { selected_ = -1; }
    // The solution costs an error and clears the selection; the right place is returned
    // so that the screen can select it.
    int32_t UseSolution();
    Outcome State() const;

    ClockReading Tick(orv::TimeSpan now);
    // Ends the run once it is decided: the clock stops at now (the first call only) and
    // a won level takes its time as best when faster; the record to save comes back
    // from the first call after a win, and never again.
    std::optional<Game2LevelsSaveddata> Finish(orv::TimeSpan now);
    // Zero while the level runs, the final time once it has ended.
    orv::TimeSpan Duration() const { return duration_; }

private:
    orv::TimeSpan Elapsed(orv::TimeSpan now) const;

    Game2LevelPtr level_;
    Game2ModelBuilder builder_;
    std::shared_ptr<const Game2Model> model_;
    int32_t modelFor_ = 0;
    int32_t question_ = 1;
    int32_t errors_ = 0;
    int32_t selected_ = -1;
    orv::TimeSpan begin_;
    orv::TimeSpan duration_;
    bool finished_ = false;
    bool bestTimeOver_ = false;
};

}  // namespace orv::game2
