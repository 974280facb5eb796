// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "game1/model/Game1Lattice.h"

namespace orv::game1 {

// What the solver found for three projections.
struct Game1Solution {
    // Figures found, at most the cap asked for.
    int count = 0;
    // The search stopped at the cap: there may be more.
    bool capped = false;
    // The first figure found (empty when there is none).
    Game1Lattice::SegmentSet first;
    // Search steps taken, to see what a rating costs.
    uint64_t steps = 0;
};

// Finds the figures that have given projections. A figure is a set of lattice segments that
// a player can draw (no point with more than two segments, no two segments crossing,
// touching or overlapping) whose projections equal the given ones, view by view, as the
// answer check compares them. Only figures without a spare segment count: one whose
// every segment is the only one giving some line of some view. A spare segment changes
// nothing a player sees, so it makes no new answer.
class Game1Solver {
public:
    static Game1Solution Solve(const Game1Projections& target, int cap);
    // The segments whose every projection is a line of the target (or shrinks to a grid
    // point): the only ones a figure with these projections can hold.
    static Game1Lattice::SegmentSet Candidates(const Game1Projections& target);
    // Whether no segment of the set can be taken away without changing a view.
    static bool WithoutSpareSegment(const Game1Lattice::SegmentSet& segments);
};

}  // namespace orv::game1
