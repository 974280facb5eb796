// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "game1/model/Game1Lattice.h"
#include "game1/model/Game1Solver.h"

namespace orv::game1 {

enum class Game1Difficulty : int32_t { Easy = 0, Medium = 1, Hard = 2 };
const char* Game1DifficultyName(Game1Difficulty d);  // "Easy", "Medium", "Hard"

// xoshiro256** seeded through splitmix64: fixed integer arithmetic, so a seed gives the
// same numbers on every machine and library (no std distributions).
class Game1Random {
public:
    explicit Game1Random(uint64_t seed);
    uint64_t Next();
    // Uniform in 0 ... n - 1 (n > 0), without the bias of a plain remainder.
    uint64_t Below(uint64_t n);
    static uint64_t SplitMix(uint64_t& state);

private:
    uint64_t s_[4];
};

// How hard a figure is to find from its three projections, measured by the solver.
//   score = lines + spare + long - 3 * floor(log2(solutions))
// lines: the lines of the three views, what the player has to match;
// spare: segments that fit every view but are in no figure found first: the depth
//   choices a player has to rule out;
// long: per segment of that figure, 1 for a diagonal, 2 for a longer jump (what a view
//   shows least plainly);
// solutions: figures with these projections (capped): each doubling takes 3 off.
struct Game1Rating {
    int solutions = 0;
    bool capped = false;
    int lines = 0;
    int spare = 0;
    int longSegments = 0;
    int score = 0;
    Game1Difficulty band = Game1Difficulty::Easy;
    uint64_t steps = 0;  // the solver's search steps

    // Scores up to EasyMax are Easy, up to MediumMax Medium, the rest Hard.
    static constexpr int kEasyMax = 13;
    static constexpr int kMediumMax = 20;
    // Generated Hard figures stay at or below this (the hardest built-in task scores 28).
    static constexpr int kGeneratedMax = 34;
    // Solutions counted at most; 64 or more count as 64.
    static constexpr int kSolutionCap = 64;

    static Game1Rating Of(const Game1Projections& projections);
    static Game1Difficulty Band(int score);
};

// Makes figures a player can draw tap by tap: one polyline (sometimes a closed loop) of
// segments without a lattice point inside, no point with more than two segments, no two
// segments crossing or touching, every view showing something, and no spare segment.
// The same seed and difficulty always give the same figure, rated in the difficulty's band.
class Game1Generator {
public:
    static Game1Figure Generate(uint64_t seed, Game1Difficulty difficulty, Game1Rating* rating = nullptr);
    // Figures tried before one fell into the band, for the last Generate on this thread.
    static int LastAttempts();
};

}  // namespace orv::game1
