// SPDX-License-Identifier: MIT
#include "game1/model/Game1Generator.h"

#include <bit>
#include <stdexcept>

namespace orv::game1 {

// Makes random polyline figures of a wanted difficulty by trial and rejection, and rates figures
// from their three projections. Generate seeds one Game1Random from seed and difficulty, lets Walk
// draw candidate polylines from it, and keeps the first whose views all show something, that has
// no spare segment and whose rating falls in the wanted band. Each trial goes on with the same
// random stream, so a change in the number or order of draws changes the figures that seeds give.
const char* Game1DifficultyName(Game1Difficulty d) {
    switch (d) {
        case Game1Difficulty::Easy: return "Easy";
        case Game1Difficulty::Medium: return "Medium";
        case Game1Difficulty::Hard: return "Hard";
    }
    return "?";
}

uint64_t Game1Random::SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

Game1Random::Game1Random(uint64_t seed) {
    // SplitMix moves the local seed on each time, so the four words come from four different
    // states and cannot all be zero, a state xoshiro would never leave.
    for (uint64_t& s : s_) s = SplitMix(seed);
}

uint64_t Game1Random::Next() {
    const uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
}

uint64_t Game1Random::Below(uint64_t n) {
    if (n == 0) throw std::invalid_argument("Game1Random::Below(0)");
    // Draws under the largest multiple of n are uniform once taken modulo n.
    const uint64_t threshold = (0 - n) % n;
    for (;;) {
        uint64_t r = Next();
        // The threshold is 2^64 mod n, as 0 - n wraps. For n = 10 it is 6: draws 0 to 5 are thrown
        // away, and the count of those left is a multiple of 10.
        if (r >= threshold) return r % n;
    }
}

Game1Rating Game1Rating::Of(const Game1Projections& projections) {
    const Game1Lattice& lattice = Game1Lattice::Get();
    Game1Solution solved = Game1Solver::Solve(projections, kSolutionCap);
    Game1Rating r;
    r.solutions = solved.count;
    r.capped = solved.capped;
    r.steps = solved.steps;
    for (uint64_t view : projections.views) r.lines += std::popcount(view);
    r.spare = Game1Solver::Candidates(projections).count() - solved.first.count();
    for (int s = solved.first.first(); s >= 0; s = solved.first.next(s + 1)) {
        const int l2 = lattice.At(s).length2;
        r.longSegments += l2 >= 5 ? 2 : l2 >= 2 ? 1 : 0;
    }
    // Floor of log2: 1 solution gives 0, 5 give 2, 64 give 6 and so 18 points off. Without the
    // test, a count of 0 would give -1 and raise the score.
    const int halvings = solved.count > 0 ? std::bit_width(static_cast<unsigned>(solved.count)) - 1 : 0;
    r.score = r.lines + r.spare + r.longSegments - 3 * halvings;
    r.band = Band(r.score);
    return r;
}

Game1Difficulty Game1Rating::Band(int score) {
    if (score <= kEasyMax) return Game1Difficulty::Easy;
    if (score <= kMediumMax) return Game1Difficulty::Medium;
    return Game1Difficulty::Hard;
}

namespace {

struct Shape {
    int minSegments, maxSegments;
    // Weights of a next step by its kind: along an axis, a diagonal, a longer jump.
    int axis, diagonal, jump;
    int closePercent;  // how often a loop is closed when it can be
};

Shape ShapeOf(Game1Difficulty d) {
    switch (d) {
        case Game1Difficulty::Easy: return {3, 6, 6, 2, 0, 15};
        case Game1Difficulty::Medium: return {5, 9, 4, 3, 1, 20};
        case Game1Difficulty::Hard: return {7, 11, 3, 3, 2, 25};
    }
    throw std::invalid_argument("Unknown difficulty");
}

thread_local int lastAttempts = 0;

// One random polyline of the shape; empty when the walk got stuck too early.
Game1Figure Walk(Game1Random& rng, const Shape& shape) {
    const Game1Lattice& lattice = Game1Lattice::Get();
    const int length = shape.minSegments + static_cast<int>(rng.Below(shape.maxSegments - shape.minSegments + 1));
    Game1Figure f;
    f.points.push_back(static_cast<int>(rng.Below(Game1Lattice::kPoints)));
    uint32_t used = 1u << f.points[0];
    Game1Lattice::SegmentSet drawn;
    while (f.SegmentCount() < length) {
        const int at = f.points.back();
        int options[Game1Lattice::kPoints], weights[Game1Lattice::kPoints], n = 0, total = 0;
        for (int q = 0; q < Game1Lattice::kPoints; ++q) {
            if ((used >> q) & 1u) continue;
            const int s = lattice.Index(at, q);
            // Used points are skipped above, so no point gets a third segment; here steps with a
            // lattice point inside and steps that cross or touch a drawn segment go too.
            if (s < 0 || (drawn & lattice.Conflicts(s)).any()) continue;
            const int l2 = lattice.At(s).length2;
            const int w = l2 == 1 ? shape.axis : l2 <= 3 ? shape.diagonal : shape.jump;
            if (w == 0) continue;
            options[n] = q;
            weights[n++] = w;
            total += w;
        }
        // A dead end; the walk still counts when it has reached minSegments.
        if (n == 0) break;
        // Weighted choice: with weights 6, 2, 6 a draw of 7 loses 6, leaves 1 and takes the second
        // option. The draw is below the total, so k stays below n.
        int pick = static_cast<int>(rng.Below(total)), k = 0;
        while (pick >= weights[k]) pick -= weights[k++];
        drawn.set(lattice.Index(at, options[k]));
        used |= 1u << options[k];
        f.points.push_back(options[k]);
    }
    if (f.SegmentCount() < shape.minSegments) return {};
    if (f.SegmentCount() >= 2 && static_cast<int>(rng.Below(100)) < shape.closePercent) {
        const int s = lattice.Index(f.points.back(), f.points.front());
        if (s >= 0 && (drawn & lattice.Conflicts(s)).none()) f.points.push_back(f.points.front());
    }
    return f;
}

}  // namespace

Game1Figure Game1Generator::Generate(uint64_t seed, Game1Difficulty difficulty, Game1Rating* rating) {
    const Shape shape = ShapeOf(difficulty);
    uint64_t mixed = seed;
    // The factor differs by difficulty, so a seed starts a different stream for each; the + 1
    // keeps it from vanishing for Easy.
    Game1Random rng(Game1Random::SplitMix(mixed) ^ (0x5851f42d4c957f2dull * (static_cast<uint64_t>(difficulty) + 1)));
    for (int attempt = 1; attempt <= 100000; ++attempt) {
        Game1Figure f = Walk(rng, shape);
        if (f.points.empty()) continue;
        const Game1Lattice::SegmentSet segments = f.SegmentSet();
        const Game1Projections views = Game1Projections::OfSegments(segments);
        if (views.views[0] == 0 || views.views[1] == 0 || views.views[2] == 0) continue;
        if (!Game1Solver::WithoutSpareSegment(segments)) continue;
        Game1Rating r = Game1Rating::Of(views);
        // The upper limit matters only for Hard, whose scores start at 21; the other bands end at
        // 20 or below.
        if (r.band != difficulty || r.score > Game1Rating::kGeneratedMax) continue;
        lastAttempts = attempt;
        if (rating) *rating = r;
        return f;
    }
    throw std::logic_error(std::string("No ") + Game1DifficultyName(difficulty) + " figure for seed " +
                           std::to_string(seed));
}

int Game1Generator::LastAttempts() { return lastAttempts; }

}  // namespace orv::game1
