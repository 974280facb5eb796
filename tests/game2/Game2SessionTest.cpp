// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game2/model/Game2Context.h"
#include "game2/model/Game2Session.h"
#include "platform/core/Log.h"
#include "platform/services/Random.h"

namespace orv::game2 {
namespace {

using Pick = Game2Session::Pick;
using Outcome = Game2Session::Outcome;

// Two flippable elements: four variants at the most.
Game2ModelBuilder Builder() {
    return Game2ModelBuilder::WithSchemaText(
        "<schemas><schema key=\"two\"><divGroup><div canFlip='1'/><div canFlip='1'/></divGroup></schema></schemas>");
}

Game2LevelPtr Level(int tasks, int maxErrors, TimeSpan best = {}) {
    auto level = std::make_shared<Game2Level>();
    level->Name = "test_level";
    level->MaxErrors = maxErrors;
    level->BestTime = best;
    for (int i = 0; i < tasks; ++i) level->Tasks.push_back({"two", 4});
    return level;
}

TimeSpan Seconds(double s) { return TimeSpan::FromSeconds(s); }

// Taps written as letters: r / w select the right / a wrong answer, R / W tap the
// selected one again (or select and confirm when nothing matching is selected), S the
// solution. Each step gives what the tap did, as "s", "R", "W", and then the state.
struct Play {
    Game2Session session;
    std::string picks;

    explicit Play(Game2LevelPtr level) : session(std::move(level), Builder()) {
        session.Begin(Seconds(100));
        session.NewQuestion();
    }
    int Wrong() const { return session.RightAnswerIndex() == 0 ? 1 : 0; }
    void Tap(int i) {
        const Pick p = session.Answer(i).pick;
        picks += p == Pick::Selected ? 's' : p == Pick::Right ? 'R' : 'W';
        // After a right answer the screen draws the next question, after a wrong one
        // it clears the selection, each once its pause is over.
        if (p == Pick::Right && session.State() == Outcome::Playing) session.NewQuestion();
        if (p == Pick::Wrong && session.State() == Outcome::Playing) session.ClearSelection();
    }
    void Taps(const std::string& taps) {
        for (char c : taps) {
            switch (c) {
                case 'r': Tap(session.RightAnswerIndex()); break;
                case 'w': Tap(Wrong()); break;
                case 'R': if (session.Selected() != session.RightAnswerIndex()) Tap(session.RightAnswerIndex());
                          Tap(session.RightAnswerIndex()); break;
                case 'W': if (session.Selected() != Wrong()) Tap(Wrong());
                          Tap(Wrong()); break;
                case 'S': session.UseSolution(); picks += 'S'; break;
            }
        }
    }
};

TEST(Game2SessionTest, TapsDecideTheRunAsTheScreenShowsIt) {
    Log::SetQuiet(true);
    struct Case {
        const char* name;
        int tasks, maxErrors;
        const char* taps;
        const char* picks;
        int question, errors, shown, selected;  // selected: -1, or 1 for "the right one"
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"one tap only selects", 3, 3, "r", "s", 1, 0, 1, 1, Outcome::Playing},
        {"a second answer moves the selection", 3, 3, "wr", "ss", 1, 0, 1, 1, Outcome::Playing},
        {"the selected one tapped again is judged", 3, 3, "R", "sR", 2, 0, 2, -1, Outcome::Playing},
        {"a wrong confirmation is an error, same question", 3, 3, "W", "sW", 1, 1, 1, -1, Outcome::Playing},
        {"the same wrong answer may be picked again", 3, 3, "WW", "sWsW", 1, 2, 1, -1, Outcome::Playing},
        {"the last right answer wins", 2, 3, "RR", "sRsR", 3, 0, 2, 1, Outcome::Won},
        {"errors below the limit do not stop a win", 2, 3, "WWRR", "sWsWsRsR", 3, 2, 2, 1, Outcome::Won},
        {"the error limit loses", 3, 3, "WWW", "sWsWsW", 1, 3, 1, 0, Outcome::Lost},
        {"the solution costs an error and clears the selection", 3, 3, "rS", "sS", 1, 1, 1, -1, Outcome::Playing},
        {"the solution can reach the limit", 3, 2, "WS", "sWS", 1, 2, 1, -1, Outcome::Lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random::Seed(5);
        Play run(Level(c.tasks, c.maxErrors));
        run.Taps(c.taps);
        EXPECT_EQ(run.picks, c.picks);
        EXPECT_EQ(run.session.CurrentQuestion(), c.question);
        EXPECT_EQ(run.session.CurrentErrors(), c.errors);
        EXPECT_EQ(run.session.ShownQuestion(), c.shown);
        const int selected = run.session.Selected();
        if (c.selected < 0) EXPECT_EQ(selected, -1);
        else if (c.selected == 0) EXPECT_EQ(selected, run.Wrong());
        else EXPECT_EQ(selected, run.session.RightAnswerIndex());
        EXPECT_EQ(run.session.State(), c.outcome);
    }
}

TEST(Game2SessionTest, TheClockAndTheRecordOfAWin) {
    Log::SetQuiet(true);
    struct Case {
        const char* name;
        double best;       // 0: none yet
        bool win;
        double endsAt;     // seconds after the start
        std::optional<double> saved;  // the record's best time, when a record is made
        double newBest;
    };
    const std::vector<Case> cases = {
        {"a first win stores its time", 0, true, 30, 30, 30},
        {"a faster win stores the new time", 40, true, 30, 30, 30},
        {"a slower win keeps the old time", 20, true, 30, 20, 20},
        {"a clock set back gives no time, the win counts", 20, true, -5, 20, 20},
        {"a loss saves nothing", 20, false, 10, std::nullopt, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random::Seed(3);
        Play run(Level(1, 1, Seconds(c.best)));
        run.Taps(c.win ? "R" : "W");
        ASSERT_NE(run.session.State(), Outcome::Playing);
        EXPECT_EQ(run.session.Duration(), TimeSpan{});  // the clock runs until the end check
        const auto record = run.session.Finish(Seconds(100 + c.endsAt));
        ASSERT_EQ(record.has_value(), c.saved.has_value());
        if (record) {
            EXPECT_EQ(record->Name, "test_level");
            EXPECT_TRUE(record->IsDone);
            EXPECT_EQ(record->BestTime, Seconds(*c.saved));
            EXPECT_TRUE(run.session.Level().IsDone);
        }
        EXPECT_EQ(run.session.Level().BestTime, Seconds(c.newBest));
        EXPECT_EQ(run.session.Duration(), Seconds(c.endsAt));
        // Once: a later end check (or closing the app) neither saves nor moves the clock.
        EXPECT_FALSE(run.session.Finish(Seconds(500)).has_value());
        EXPECT_EQ(run.session.Tick(Seconds(500)).elapsed, Seconds(c.endsAt));
    }
}

TEST(Game2SessionTest, TheBestTimeIsPassedOnce) {
    Play run(Level(3, 3, Seconds(40)));
    struct Step { double at; bool over, justOver; };
    for (const Step& s : std::vector<Step>{{10, false, false}, {40, false, false}, {40.01, true, true}, {60, true, false}}) {
        SCOPED_TRACE(s.at);
        const auto clock = run.session.Tick(Seconds(100 + s.at));
        EXPECT_EQ(clock.elapsed, Seconds(s.at));
        EXPECT_EQ(clock.over, s.over);
        EXPECT_EQ(clock.justOver, s.justOver);
    }
    Play none(Level(3, 3));
    EXPECT_FALSE(none.session.Tick(Seconds(10'000)).over);  // no best time: never over
    EXPECT_FALSE(run.session.Finish(Seconds(200)).has_value());  // nothing decided yet
}

TEST(Game2SessionTest, APreparedRunIsTakenOnceForItsOwnLevel) {
    Log::SetQuiet(true);
    Game2Context context;
    auto ahead = std::make_shared<Game2Session>(Level(3, 3), Builder());
    ahead->NewQuestion();
    ahead->PictureChoices = {{"flower1", 2}};
    context.Prepared = ahead;

    EXPECT_EQ(context.TakePrepared("other_level"), nullptr);
    ASSERT_EQ(context.TakePrepared("test_level"), ahead);
    EXPECT_EQ(context.TakePrepared("test_level"), nullptr);

    // The screen's own level object, with the question and pictures drawn ahead.
    Game2Session run(Level(3, 3, Seconds(9)), Builder());
    EXPECT_FALSE(run.HasQuestion());
    run.TakeQuestionOf(*ahead);
    ASSERT_TRUE(run.HasQuestion());
    EXPECT_EQ(run.Question(), ahead->Question());
    EXPECT_EQ(run.PictureChoices, ahead->PictureChoices);
    EXPECT_EQ(run.Level().BestTime, Seconds(9));
}

}  // namespace
}  // namespace orv::game2
