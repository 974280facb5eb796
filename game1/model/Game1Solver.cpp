// SPDX-License-Identifier: MIT
#include "game1/model/Game1Solver.h"

#include <array>
#include <vector>

namespace orv::game1 {
namespace {

using Set = Game1Lattice::SegmentSet;

// Exact cover with side rules: every line of every view needs a segment that gives it.
// Each step takes the line with the fewest segments left that could give it and tries
// them in turn, each branch leaving out the ones tried before it, so that every figure
// is met exactly once.
class Search {
public:
    // Lists each line of the target with the candidates that give it. A line that no candidate
    // gives is kept with an empty set, so the first Step stops on it and the result has count 0.
    Search(const Game1Projections& target, int cap) : cap_(cap), lattice_(Game1Lattice::Get()) {
        const Set candidates = Game1Solver::Candidates(target);
        for (int v = 0; v < 3; ++v)
            for (int pair = 0; pair < Game1Lattice::kGridPairs; ++pair) {
                if (!((target.views[v] >> pair) & 1u)) continue;
                Line line;
                line.view = v;
                line.pair = pair;
                for (int s = candidates.first(); s >= 0; s = candidates.next(s + 1))
                    if (lattice_.At(s).view[v] == pair) line.givers.set(s);
                lines_.push_back(line);
            }
        start_ = candidates;
    }

    Game1Solution Run() {
        // A cap of 0 or less searches nothing: count and steps stay 0 and capped stays false.
        if (cap_ > 0) Step(start_, Set{}, std::array<uint64_t, 3>{});
        return result_;
    }

private:
    struct Line {
        int view = 0, pair = 0;
        Set givers;
    };

    bool Done() const { return result_.count >= cap_; }

    // `open` is a copy because the loop below strikes segments from it. Counts and steps gather in
    // result_, across all branches.
    void Step(Set open, const Set& chosen, const std::array<uint64_t, 3>& shown) {
        ++result_.steps;
        const Line* best = nullptr;
        int fewest = 1 << 30;
        for (const Line& line : lines_) {
            if ((shown[line.view] >> line.pair) & 1u) continue;
            int n = (open & line.givers).count();
            // Lines already shown were passed over, so one uncovered line without an open giver
            // ends the branch at once.
            if (n == 0) return;  // a line nothing can give any more
            if (n < fewest) {
                fewest = n;
                best = &line;
            }
        }
        if (!best) {
            // A later segment may have made an earlier one spare, so the test waits for the
            // complete set. An empty target has no lines and counts one figure, the empty set.
            if (!Game1Solver::WithoutSpareSegment(chosen)) return;
            if (result_.count == 0) result_.first = chosen;
            ++result_.count;
            // Set as soon as the cap is reached, even if nothing more exists: two figures under
            // cap 2 also give capped. One figure is proven the only one by count 1 with capped
            // false, which needs a cap of at least 2.
            if (Done()) result_.capped = true;
            return;
        }
        const Set givers = open & best->givers;
        for (int s = givers.first(); s >= 0; s = givers.next(s + 1)) {
            const Game1Lattice::Segment& seg = lattice_.At(s);
            Set nextChosen = chosen;
            nextChosen.set(s);
            // The chosen segment needs no removal of its own: its lines are marked shown below, so
            // it gives no uncovered line any more.
            Set nextOpen = open.Without(lattice_.Conflicts(s));
            // Two chosen segments fill a point, so everything else that ends there closes.
            for (int p : {int(seg.a), int(seg.b)})
                if ((nextChosen & lattice_.Incident(p)).count() >= 2) nextOpen = nextOpen.Without(lattice_.Incident(p));
            std::array<uint64_t, 3> nextShown = shown;
            for (int v = 0; v < 3; ++v)
                if (seg.view[v] >= 0) nextShown[v] |= uint64_t{1} << seg.view[v];
            Step(nextOpen, nextChosen, nextShown);
            if (Done()) return;
            // With givers 3 and 8, the first branch finds the figures holding 3, the second those
            // holding 8 but not 3. Without this, a figure holding both could count twice.
            open.reset(s);
        }
    }

    int cap_;
    const Game1Lattice& lattice_;
    std::vector<Line> lines_;
    Set start_;
    Game1Solution result_;
};

}  // namespace

// A negative pair means the segment is seen end on and draws no line in that view, so it cannot
// rule the segment out there.
Set Game1Solver::Candidates(const Game1Projections& target) {
    const Game1Lattice& lattice = Game1Lattice::Get();
    Set out;
    for (int s = 0; s < Game1Lattice::kSegments; ++s) {
        bool fits = true;
        for (int v = 0; v < 3 && fits; ++v) {
            int pair = lattice.At(s).view[v];
            fits = pair < 0 || ((target.views[v] >> pair) & 1u);
        }
        if (fits) out.set(s);
    }
    return out;
}

// Counts the givers of every line first, then looks for a segment whose lines all have another
// giver. The empty set passes.
bool Game1Solver::WithoutSpareSegment(const Set& segments) {
    const Game1Lattice& lattice = Game1Lattice::Get();
    std::array<std::array<uint8_t, Game1Lattice::kGridPairs>, 3> givers{};
    for (int s = segments.first(); s >= 0; s = segments.next(s + 1))
        for (int v = 0; v < 3; ++v)
            if (int pair = lattice.At(s).view[v]; pair >= 0) ++givers[v][pair];
    for (int s = segments.first(); s >= 0; s = segments.next(s + 1)) {
        bool needed = false;
        for (int v = 0; v < 3 && !needed; ++v)
            if (int pair = lattice.At(s).view[v]; pair >= 0) needed = givers[v][pair] == 1;
        if (!needed) return false;
    }
    return true;
}

// Each call needs a fresh Search, since count and steps add up inside it.
Game1Solution Game1Solver::Solve(const Game1Projections& target, int cap) { return Search(target, cap).Run(); }

}  // namespace orv::game1
