// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game3/model/Game3Session.h"
#include "platform/services/Random.h"

namespace orv::game3 {
namespace {

using Verdict = Game3Session::Verdict;

// Builds level data whose values follow from the number: level 1 gets a field of 2 and unlocks at
// task 7, level 2 a field of 3 and unlocks at task 10. Level 1 comes out open even when open is
// false, so a test that needs a closed level must use number 2 or higher.
Game3LevelData Level(int nr, bool open = false, int best = 0) {
    Game3LevelData l;
    l.LevelNr = nr;
    l.FieldSize = nr + 1;
    l.StepsFrom = 1;
    // Seconds per step: 2.0 at task 1, 0.1 less for each further task, and not below 0.5. The
    // step-time test's expected values are worked out from these three.
    l.ShowStepTimeSecFrom = 2.0f;
    l.ShowStepTimeChangeOver = 0.1f;
    l.ShowStepTimeMinValue = 0.5f;
    l.NextLevelAfterStep = nr == 1 ? 7 : 10;
    l.IsOpen = open || nr == 1;
    l.BestResult = best;
    return l;
}

// Goes on from task to task until task n is on the board.
void ReachTask(Game3Session& s, int n) {
    // The first path comes before any NextTask. The loop only moves forward, so for n = 1 it adds
    // nothing.
    s.NewPath();
    while (s.TaskNr() < n) s.NextTask();
}

// Gives the verdict as text, so that a failed comparison prints a word instead of an enumerator's
// bytes.
const char* Name(Verdict v) { return v == Verdict::Right ? "right" : v == Verdict::Unlocks ? "unlocks" : "wrong"; }

TEST(Game3SessionTest, ATapIsJudgedAgainstTheTaskAndTheUnlockingStep) {
    struct Case {
        const char* name;
        int level;
        bool nextOpen;
        bool hasNext;
        int task;
        bool right;
        const char* verdict;
        std::optional<int> unlocked;
    };
    // An unlock needs a right tap, a next level that is still closed, and a task equal to the
    // unlocking step. Tasks 6 and 8 sit on either side of step 7: judging with >= instead of ==
    // would fail the row for task 8.
    const std::vector<Case> cases = {
        {"level 1, task 7 with level 2 closed unlocks it", 1, false, true, 7, true, "unlocks", 2},
        {"level 1, task 7 with level 2 open leads on", 1, true, true, 7, true, "right", std::nullopt},
        {"the unlocking step is an equality", 1, false, true, 8, true, "right", std::nullopt},
        {"before the step a right tap only leads on", 1, false, true, 6, true, "right", std::nullopt},
        {"level 2 unlocks at task 10", 2, false, true, 10, true, "unlocks", 3},
        {"the last level has no next level", 6, false, false, 10, true, "right", std::nullopt},
        {"a wrong tap unlocks nothing", 1, false, true, 7, false, "wrong", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random::Seed(11);
        std::optional<Game3LevelData> next;
        if (c.hasNext) next = Level(c.level + 1, c.nextOpen);
        Game3Session s(Level(c.level), next);
        ReachTask(s, c.task);
        ASSERT_EQ(s.Path().MovementsCount(), c.task);  // one move more per task
        // Path positions count from 1, while Judge takes cells counted from 0. The right cell is
        // therefore end.X - 1, and end.X % Cols is its neighbour: with 2 columns, end.X = 1 gives
        // cell 1 and end.X = 2 wraps to cell 0.
        const Point end = s.Path().EndPosition;
        // A wrong cell: the one beside the end, on the board.
        const int x = c.right ? end.X - 1 : (end.X % s.Path().Cols), y = end.Y - 1;
        const auto judged = s.Judge(x, y);
        EXPECT_STREQ(Name(judged.verdict), c.verdict);
        EXPECT_EQ(judged.unlocked, c.unlocked);
        if (c.hasNext) {
            // Judge also opens the next level held by the session, so the change shows here
            // without reading the table again.
            EXPECT_EQ(s.NextLevel()->IsOpen, c.nextOpen || c.unlocked.has_value());
        }
        // A second right tap on the same task no longer unlocks.
        if (c.unlocked) {
            // The first tap left the next level open, so the same cell at the same task is now
            // plainly Right.
            EXPECT_EQ(s.Judge(x, y).verdict, Verdict::Right);
        }
    }
}

TEST(Game3SessionTest, TheResultBeatsOnlyTheBestOfEarlierGames) {
    struct Case {
        int savedBest, task;
        std::optional<int> save;
    };
    // The result is the tasks solved before the one on the board.
    for (const Case& c : std::vector<Case>{{0, 1, std::nullopt},
                                           {2, 5, 4},
                                           {1, 4, 3},
                                           {5, 4, std::nullopt},
                                           {3, 4, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << "best " << c.savedBest << ", task " << c.task);
        Random::Seed(2);
        Game3Session s(Level(2, true, c.savedBest), std::nullopt);
        ReachTask(s, c.task);
        EXPECT_EQ(s.Result(), c.task - 1);
        // Only a strictly higher result is offered for saving: a best of 2 at task 5 gives 4,
        // while a best of 3 at task 4 is a tie and gives nothing.
        EXPECT_EQ(s.BestToSave(), c.save);
        EXPECT_EQ(s.Level().BestResult, c.savedBest);  // never raised in memory
    }
}

TEST(Game3SessionTest, TheChosenLevelTheNextOneAndTheStepTimes) {
    const std::vector<Game3LevelData> table = {Level(1, true, 4), Level(2, false, 6), Level(3)};
    Game3Context context;
    Game3Session first = Game3Session::Open(context, table);
    EXPECT_EQ(first.Level().LevelNr, 1);  // nothing chosen: the first level
    ASSERT_TRUE(first.NextLevel());
    EXPECT_EQ(first.NextLevel()->LevelNr, 2);

    // Chosen with a best of 2; a game since saved 6: judged against 6.
    context.LevelData = Level(2, true, 2);
    // The context settles which level is chosen, but its best result is a stale copy; the table's
    // entry with the same number supplies the 6.
    Game3Session second = Game3Session::Open(context, table);
    EXPECT_EQ(second.Level().BestResult, 6);
    EXPECT_EQ(Game3Session::ChosenLevel(context, table).BestResult, 6);
    context.LevelData = Level(3, true, 0);
    // Level 3 is the last entry of the table, so nothing follows it.
    EXPECT_FALSE(Game3Session::Open(context, table).NextLevel());

    // Before its first path the board is empty, the fly in the top left corner.
    EXPECT_EQ(second.Path().Cols, 3);
    EXPECT_EQ(second.Path().MovementsCount(), 0);
    EXPECT_EQ(second.Path().StartPostion, (Point{1, 1}));

    struct Step { int task; float factor, seconds; };
    // The seconds are max(2.0 - 0.1 * (task - 1), 0.5) times the factor: task 5 at 1.3 gives 1.6 *
    // 1.3 = 2.08, and task 16 has just come down to 0.5.
    for (const Step& st : std::vector<Step>{{1, 1.0f, 2.0f}, {1, 0.7f, 1.4f}, {5, 1.3f, 2.08f}, {16, 1.0f, 0.5f}}) {
        SCOPED_TRACE(st.task);
        Random::Seed(1);
        Game3Session run(Level(3, true), std::nullopt);
        ReachTask(run, st.task);
        EXPECT_FLOAT_EQ(run.StepTime(st.factor), st.seconds);
    }
}

TEST(Game3SessionTest, TheCornersReplayThePath) {
    for (int seed = 1; seed <= 20; ++seed) {
        Random::Seed(static_cast<uint64_t>(seed));
        Game3Session s(Level(5, true), std::nullopt);
        // Gives tasks 1 to 6, so paths of one to six moves: seed 5 plays task 6, seed 6 is back at
        // task 1.
        ReachTask(s, 1 + seed % 6);
        const std::vector<Point> corners = s.Corners();
        // One corner for the start and one after each move. A mismatch ends the test, because
        // front and back need a list that is not empty.
        ASSERT_EQ(corners.size(), s.Path().MovementsList.size() + 1);
        EXPECT_EQ(corners.front(), (Point{s.Path().StartPostion.X - 1, s.Path().StartPostion.Y - 1}));
        EXPECT_EQ(corners.back(), (Point{s.Path().EndPosition.X - 1, s.Path().EndPosition.Y - 1}));
        for (size_t i = 1; i < corners.size(); ++i) {
            const Point a = corners[i - 1], b = corners[i];
            // The != works as an exclusive or: exactly one coordinate changes, which rules out a
            // diagonal move and also one that stays in place.
            EXPECT_TRUE((a.X == b.X) != (a.Y == b.Y)) << "a move runs along one axis";
            EXPECT_TRUE(b.X >= 0 && b.Y >= 0 && b.X < s.Path().Cols && b.Y < s.Path().Rows);
        }
    }
}

}  // namespace
}  // namespace orv::game3
