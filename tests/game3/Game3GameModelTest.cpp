// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game3/model/Game3GameModel.h"
#include "platform/services/Random.h"

namespace orv::game3 {

using Dir = Movement::Directions;

namespace {

// Plays back fixed values and records the bounds of every draw, so a test sees
// both which draws were made and in which order.
class ScriptedRandom {
public:
    // The values are handed out as given and not checked against the bounds of the draw, so a
    // script has to hold values that fit.
    explicit ScriptedRandom(std::vector<int> values) : values_(values.begin(), values.end()) {}
    // The returned function holds a pointer to this object and must not be used after it is gone.
    Game3GameModel::RandomRange Source() {
        return [this](int lo, int hi) {
            // Recorded before the check for an empty script, so the draw that ran out is in the
            // list too and the message gives its number.
            calls.emplace_back(lo, hi);
            if (values_.empty()) throw std::runtime_error("script exhausted at draw " + std::to_string(calls.size()));
            int v = values_.front();
            values_.pop_front();
            return v;
        };
    }
    size_t Left() const { return values_.size(); }
    std::vector<std::pair<int, int>> calls;

private:
    std::deque<int> values_;
};

// Replays a model from its start; fails the test on a step outside the grid.
Point Replay(const GameModel& m) {
    // Rows are counted downwards, so Up lowers Y. Cells start at 1, not 0.
    Point p = m.StartPostion;
    for (const Movement& mv : m.MovementsList) {
        switch (mv.Direction) {
            case Dir::Up: p.Y -= mv.Steps; break;
            case Dir::Down: p.Y += mv.Steps; break;
            case Dir::Left: p.X -= mv.Steps; break;
            case Dir::Right: p.X += mv.Steps; break;
        }
        // Checking the landing cell is enough: a move is a straight line between two cells, so if
        // both ends are inside, so is the way between them.
        EXPECT_TRUE(p.X >= 1 && p.X <= m.Cols && p.Y >= 1 && p.Y <= m.Rows)
            << "left the " << m.Cols << " x " << m.Rows << " grid at (" << p.X << "," << p.Y << ")";
    }
    return p;
}

}  // namespace

TEST(Game3GameModelTest, GeneratedModelsKeepTheirInvariantsOverManySeeds) {
    // The 1 x 4 and 4 x 1 grids leave one axis with no room at all, and 2 x 5 would expose swapped
    // rows and columns.
    const std::vector<std::pair<int, int>> grids{{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {1, 4}, {4, 1}, {2, 5}};
    for (auto [rows, cols] : grids) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            // Gives each grid its own sequence, for example 7919 + 25 = 7944 for 2 x 5 with seed
            // 1. The six counts below draw on from the same sequence, so repeating a failure at 40
            // moves means running the smaller counts first.
            orv::Random::Seed(seed * 7919 + static_cast<uint64_t>(rows * 10 + cols));
            for (int count : {0, 1, 2, 5, 17, 40}) {
                SCOPED_TRACE(testing::Message() << rows << "x" << cols << " seed " << seed << " moves " << count);
                GameModel m = Game3GameModel::BuildGameModel(rows, cols, count);
                ASSERT_EQ(m.Rows, rows);
                ASSERT_EQ(m.Cols, cols);
                ASSERT_EQ(m.MovementsCount(), count);
                ASSERT_TRUE(m.StartPostion.X >= 1 && m.StartPostion.X <= cols);
                ASSERT_TRUE(m.StartPostion.Y >= 1 && m.StartPostion.Y <= rows);
                for (const Movement& mv : m.MovementsList) {
                    ASSERT_GE(mv.Steps, 1);
                    ASSERT_GE(static_cast<int>(mv.Direction), 1);
                    ASSERT_LE(static_cast<int>(mv.Direction), 4);
                    // With two cells to a side there is never room for more than one step.
                    if (rows == 2 && cols == 2) {
                        ASSERT_EQ(mv.Steps, 1);
                    }
                }
                // EndPosition is stored apart from the moves, so it is compared with the cell that
                // walking them really reaches.
                EXPECT_EQ(Replay(m), m.EndPosition);
            }
        }
    }
}

TEST(Game3GameModelTest, DefaultSourceIsTheSharedGeneratorInTheSameOrder) {
    orv::Random::Seed(42);
    GameModel a = Game3GameModel::BuildGameModel(7, 7, 40);
    // Both builds draw from the one shared generator; without seeding again the second would carry
    // on where the first stopped and differ.
    orv::Random::Seed(42);
    GameModel b = Game3GameModel::BuildGameModel(7, 7, 40, [](int lo, int hi) { return orv::Random::Range(lo, hi); });
    EXPECT_EQ(a.StartPostion, b.StartPostion);
    EXPECT_EQ(a.EndPosition, b.EndPosition);
    EXPECT_EQ(a.MovementsList, b.MovementsList);
}

TEST(Game3GameModelTest, SevenBySevenMovesStayWithinTheRoomOfTheirDirection) {
    // Over many single moves, every length 1..6 shows up and none exceeds the room.
    orv::Random::Seed(3);
    // Indexed directly by step count: slot 0 stays unused and slot 7 is there to show that no move
    // was that long.
    std::vector<int> seen(8, 0);
    for (int i = 0; i < 2000; ++i) {
        GameModel m = Game3GameModel::BuildGameModel(7, 7, 1);
        ASSERT_EQ(m.MovementsCount(), 1);
        const Movement& mv = m.MovementsList[0];
        // Room is the number of cells between the start and the edge ahead: from column 2 there is
        // 1 to the left and 5 to the right.
        int room = 0;
        switch (mv.Direction) {
            case Dir::Up: room = m.StartPostion.Y - 1; break;
            case Dir::Down: room = 7 - m.StartPostion.Y; break;
            case Dir::Left: room = m.StartPostion.X - 1; break;
            case Dir::Right: room = 7 - m.StartPostion.X; break;
        }
        // Has to be an ASSERT: room is at most 6, so passing it also keeps the index on the next
        // line inside the vector.
        ASSERT_LE(mv.Steps, room);
        ++seen[static_cast<size_t>(mv.Steps)];
    }
    // The fixed seed makes this repeatable, so a length that is missing points to changed draws
    // and not to bad luck.
    for (int s = 1; s <= 6; ++s) EXPECT_GT(seen[static_cast<size_t>(s)], 0) << s;
    EXPECT_EQ(seen[7], 0);
}

namespace {
// One scripted run: script holds the values handed to the generator and draws the bounds it must
// ask for, one pair per value and in the same order.
struct DrawCase {
    const char* name;
    int rows, cols, count;
    std::vector<int> script;
    std::vector<std::pair<int, int>> draws;  // bounds of every draw, in order
    Point start;
    std::vector<Movement> moves;
    Point end;
};
}  // namespace

TEST(Game3GameModelTest, DrawOrderFollowsTheRulesForEachEdgeCase) {
    // The lower bound is included and the upper is not: x7 gives columns 1 to 7, dir the
    // directions 1 to 4, coin 0 or 1. The column is drawn before the row.
    const std::pair<int, int> x7{1, 8}, y7{1, 8}, dir{1, 5}, coin{0, 2};
    // In the scripts 1 is Up, 2 Down, 3 Left and 4 Right. Take "after Right a Left needs coin 0":
    // the start is (2,3), 4 picks Right, and with 5 cells of room the steps come from {1,6}; 3
    // leads to (5,3). Then 3 picks Left, coin 1 refuses it, 3 picks Left again and coin 0 accepts.
    // Now 4 cells are free, so the bounds are {1,5}, and 4 steps end at (1,3).
    const std::vector<DrawCase> cases{
        {"no moves: only the start cell is drawn", 7, 7, 0, {3, 5}, {x7, y7}, {3, 5}, {}, {3, 5}},
        {"negative count behaves like zero", 4, 4, -3, {2, 1}, {{1, 5}, {1, 5}}, {2, 1}, {}, {2, 1}},
        {"top-left corner: Up and Left are dropped without a coin",
         7, 7, 1, {1, 1, 1, 3, 4, 6}, {x7, y7, dir, dir, dir, {1, 7}}, {1, 1}, {{Dir::Right, 6}}, {7, 1}},
        {"first Down counts as a reversal of Up: coin 1 refuses, coin 0 accepts",
         7, 7, 1, {4, 4, 2, 1, 2, 0, 2}, {x7, y7, dir, coin, dir, coin, {1, 4}}, {4, 4}, {{Dir::Down, 2}}, {4, 6}},
        {"the coin is drawn even when the reversal has no room",
         7, 7, 1, {3, 7, 2, 0, 1, 6}, {x7, y7, dir, coin, dir, {1, 7}}, {3, 7}, {{Dir::Up, 6}}, {3, 1}},
        {"after Right a Left needs coin 0",
         7, 7, 2, {2, 3, 4, 3, 3, 1, 3, 0, 4}, {x7, y7, dir, {1, 6}, dir, coin, dir, coin, {1, 5}},
         {2, 3}, {{Dir::Right, 3}, {Dir::Left, 4}}, {1, 3}},
        {"after Right, Down is accepted without a coin",
         7, 7, 2, {2, 3, 4, 3, 2, 4}, {x7, y7, dir, {1, 6}, dir, {1, 5}}, {2, 3}, {{Dir::Right, 3}, {Dir::Down, 4}}, {5, 7}},
        {"the same direction twice is allowed",
         7, 7, 2, {1, 4, 4, 1, 4, 2}, {x7, y7, dir, {1, 7}, dir, {1, 6}}, {1, 4}, {{Dir::Right, 1}, {Dir::Right, 2}}, {4, 4}},
        {"a refused reversal keeps the previous direction: Left again needs no coin",
         7, 7, 2, {4, 4, 3, 1, 4, 1, 3, 2}, {x7, y7, dir, {1, 4}, dir, coin, dir, {1, 3}},
         {4, 4}, {{Dir::Left, 1}, {Dir::Left, 2}}, {1, 4}},
        {"2 x 2: every step count is drawn below 2",
         2, 2, 2, {1, 2, 1, 1, 4, 1}, {{1, 3}, {1, 3}, dir, {1, 2}, dir, {1, 2}}, {1, 2}, {{Dir::Up, 1}, {Dir::Right, 1}}, {2, 1}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom r(c.script);
        GameModel m = Game3GameModel::BuildGameModel(c.rows, c.cols, c.count, r.Source());
        EXPECT_EQ(r.calls, c.draws);
        // Values left over mean fewer draws than planned; too many draws would already have thrown
        // in the source.
        EXPECT_EQ(r.Left(), 0u);
        EXPECT_EQ(m.StartPostion, c.start);
        EXPECT_EQ(m.MovementsList, c.moves);
        EXPECT_EQ(m.EndPosition, c.end);
    }
}

TEST(Game3GameModelTest, GridsWithoutRoomForAMoveAreRefusedInsteadOfLoopingForever) {
    struct Bad { int rows, cols, count; };
    // A 1 x 1 grid is refused only when moves are asked for, while a side of zero or less is
    // refused even with no moves.
    for (Bad b : {Bad{1, 1, 1}, Bad{1, 1, 40}, Bad{0, 5, 1}, Bad{5, 0, 0}, Bad{-1, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << b.rows << "x" << b.cols << " moves " << b.count);
        // With an empty script any draw throws runtime_error, which EXPECT_THROW below would not
        // accept as invalid_argument.
        ScriptedRandom r({});
        EXPECT_THROW(Game3GameModel::BuildGameModel(b.rows, b.cols, b.count, r.Source()), std::invalid_argument);
        EXPECT_TRUE(r.calls.empty()) << "no draw before the check";
    }
    // A single cell with no moves is still a valid (empty) task.
    GameModel m = Game3GameModel::BuildGameModel(1, 1, 0);
    // Needs no seed or script, since a single cell leaves only one possible start.
    EXPECT_EQ(m.StartPostion, (Point{1, 1}));
    EXPECT_EQ(m.EndPosition, (Point{1, 1}));
}

}  // namespace orv::game3
