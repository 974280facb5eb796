// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "game1/model/Game1Task.h"
#include "game1/model/Game1VertexNames.h"

namespace orv::game1 {

// Exact integer geometry of the 3 x 3 x 3 lattice, for the figure generator and the solver.
// Points are numbered 0 ... 26 (the Game1VertexNames value minus one). A segment that a
// player can keep never has a lattice point inside it (the tap analysis splits such a
// segment there), so only those segments are numbered: 302 of the 351 pairs.
// A set of lattice segments (numbers 0 ... 301) as five words; the same on every library.
struct Game1SegmentSet {
    std::array<uint64_t, 5> w{};

    bool test(int i) const { return (w[i >> 6] >> (i & 63)) & 1u; }
    void set(int i) { w[i >> 6] |= uint64_t{1} << (i & 63); }
    void reset(int i) { w[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
    int count() const {
        int n = 0;
        for (uint64_t x : w) n += std::popcount(x);
        return n;
    }
    bool any() const { return (w[0] | w[1] | w[2] | w[3] | w[4]) != 0; }
    bool none() const { return !any(); }
    // The smallest member at or after i, -1 when there is none.
    int next(int i) const {
        for (int k = i >> 6; k < 5; ++k) {
            uint64_t x = w[k];
            if (k == (i >> 6)) x &= ~uint64_t{0} << (i & 63);
            if (x) return k * 64 + std::countr_zero(x);
        }
        return -1;
    }
    int first() const { return next(0); }
    Game1SegmentSet operator&(const Game1SegmentSet& o) const {
        Game1SegmentSet r;
        for (int k = 0; k < 5; ++k) r.w[k] = w[k] & o.w[k];
        return r;
    }
    Game1SegmentSet operator|(const Game1SegmentSet& o) const {
        Game1SegmentSet r;
        for (int k = 0; k < 5; ++k) r.w[k] = w[k] | o.w[k];
        return r;
    }
    // Members of this set that are not in o.
    Game1SegmentSet Without(const Game1SegmentSet& o) const {
        Game1SegmentSet r;
        for (int k = 0; k < 5; ++k) r.w[k] = w[k] & ~o.w[k];
        return r;
    }
    bool operator==(const Game1SegmentSet&) const = default;
};

class Game1Lattice {
public:
    static constexpr int kPoints = 27;
    static constexpr int kSegments = 302;
    // Unordered pairs of the nine grid points of a view, numbered 0 ... 35.
    static constexpr int kGridPairs = 36;
    using SegmentSet = Game1SegmentSet;

    struct Segment {
        uint8_t a = 0, b = 0;          // points, a < b
        std::array<int8_t, 3> view{};  // grid pair in X0, Y0, Z0; -1 where it shrinks to a grid point
        uint8_t length2 = 0;           // squared length in lattice steps: 1, 2, 3, 5, 6 or 9
    };

    static const Game1Lattice& Get();

    const Segment& At(int s) const { return segments_[s]; }
    // The segment joining two points, or -1 when a lattice point lies inside it (or a == b).
    int Index(int a, int b) const { return index_[a][b]; }
    // Segments that may not be kept beside s: they share a point other than one common end
    // (a crossing, a touch, an overlap), and s itself.
    const SegmentSet& Conflicts(int s) const { return conflicts_[s]; }
    // Segments with p as an end.
    const SegmentSet& Incident(int p) const { return incident_[p]; }

    static int Coord(int p, int axis);  // axis 0 X, 1 Y, 2 Z
    // The grid point (0 ... 8, P1 is 0) of a lattice point in a view (0 X0, 1 Y0, 2 Z0).
    static int GridPoint(int p, int view);
    // The same from coordinates; -1 when one lies outside 0 ... 2.
    static int GridPoint(int x, int y, int z, int view);
    // The pair number of two different grid points; -1 for the same one.
    static int GridPair(int g, int h);
    static std::pair<int, int> GridPairEnds(int pair);

    static int PointOf(Game1VertexNames name) { return static_cast<int>(name) - 1; }
    static Game1VertexNames NameOf(int p) { return static_cast<Game1VertexNames>(p + 1); }

private:
    Game1Lattice();
    std::array<Segment, kSegments> segments_{};
    std::array<std::array<int16_t, kPoints>, kPoints> index_{};
    std::array<SegmentSet, kSegments> conflicts_{};
    std::array<SegmentSet, kPoints> incident_{};
};

// The three projections as the answer check sees them: per view, the set of grid segments
// (bit = grid pair), segments that shrink to a grid point left out.
struct Game1Projections {
    std::array<uint64_t, 3> views{};

    static Game1Projections OfTask(const Game1Task& task);
    static Game1Projections OfSegments(const Game1Lattice::SegmentSet& segments);
    bool operator==(const Game1Projections&) const = default;
};

// A polyline of lattice points in drawing order; a last point equal to the first closes it.
struct Game1Figure {
    std::vector<int> points;

    bool Closed() const { return points.size() > 2 && points.front() == points.back(); }
    int SegmentCount() const { return points.empty() ? 0 : static_cast<int>(points.size()) - 1; }
    // The segment numbers, in drawing order (-1 for a step with a lattice point inside).
    std::vector<int> Segments() const;
    Game1Lattice::SegmentSet SegmentSet() const;
    // "A7 B5 C3".
    std::string ToString() const;
    Game1Task ToTask(const std::string& name) const;
    static Game1Figure OfTask(const Game1Task& task);
};

// Whether a set of segments obeys the drawing rules: no point with more than two segments
// and no two segments in conflict (crossing, touching inside or overlapping).
bool Game1FollowsDrawingRules(const Game1Lattice::SegmentSet& segments);

}  // namespace orv::game1
