// SPDX-License-Identifier: MIT
#include "game1/model/Game1Lattice.h"

#include <algorithm>
#include <stdexcept>

namespace orv::game1 {
namespace {

// Exact integer geometry of the 27 lattice points, their segments and the three flat views. The
// lattice table is built once: it numbers each point pair without a lattice point inside, stores
// the grid pair it shows in each view, and marks which segments conflict. Projections and figures
// then look these numbers up, so the geometric tests run only while the table is built. Segment
// numbers follow the order in which the constructor visits the point pairs.
struct V3 {
    long x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
long Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
bool IsZero(V3 a) { return a.x == 0 && a.y == 0 && a.z == 0; }

V3 Pos(int p) { return {Game1Lattice::Coord(p, 0), Game1Lattice::Coord(p, 1), Game1Lattice::Coord(p, 2)}; }

// Whether two segments share a point other than one common end.
bool Conflict(V3 a1, V3 a2, V3 b1, V3 b2) {
    V3 d1 = a2 - a1, d2 = b2 - b1, r = b1 - a1;
    V3 n = Cross(d1, d2);
    if (!IsZero(n)) {
        if (Dot(r, n) != 0) return false;  // skew
        // The lines meet at a1 + t * d1 = b1 + u * d2 with t = tn / den and u = un / den, kept as
        // fractions to stay in whole numbers. The diagonals of a unit square give tn = un = 2 and
        // den = 4: they cross halfway, a conflict.
        long den = Dot(n, n);
        long tn = Dot(Cross(r, d2), n);
        long un = Dot(Cross(r, d1), n);
        if (tn < 0 || tn > den || un < 0 || un > den) return false;
        bool tEnd = tn == 0 || tn == den, uEnd = un == 0 || un == den;
        // Both at an end is a common end, which is allowed; one at an end and the other inside is
        // a touch.
        return !(tEnd && uEnd);
    }
    if (!IsZero(Cross(r, d1))) return false;  // parallel, apart
    long len = Dot(d1, d1);
    long s0 = Dot(b1 - a1, d1), s1 = Dot(b2 - a1, d1);
    // The overlap measured along d1: a unit segment from 0 to 1 and one from 1 to 2 give 0, so
    // segments in line that share just an end are no conflict.
    return std::min(std::max(s0, s1), len) - std::max(std::min(s0, s1), 0L) > 0;
}

bool HasPointInside(int a, int b) {
    V3 d = Pos(b) - Pos(a);
    // Differences are at most 2, so a lattice point inside can only be the middle one, and that
    // one exists when all three are even.
    return d.x % 2 == 0 && d.y % 2 == 0 && d.z % 2 == 0;
}

}  // namespace

// Undoes the numbering of 9 per letter and 3 per row: point 14 gives X 1, Y 2 and Z 1, point 0
// gives X 2, Y 0 and Z 2.
int Game1Lattice::Coord(int p, int axis) {
    switch (axis) {
        case 0: return 2 - p / 9;         // the letter: A 2, B 1, C 0
        case 1: return (p % 9) % 3;       // the digit's column
        default: return 2 - (p % 9) / 3;  // the digit's row, Z 2 at the top
    }
}

int Game1Lattice::GridPoint(int p, int view) { return GridPoint(Coord(p, 0), Coord(p, 1), Coord(p, 2), view); }

int Game1Lattice::GridPoint(int x, int y, int z, int view) {
    if (x < 0 || x > 2 || y < 0 || y > 2 || z < 0 || z > 2) return -1;
    int c = 0, r = 0;
    // Each view drops one axis. The point (2, 0, 2) lands on grid point 0 in views 0 and 1, and on
    // 6 in view 2.
    switch (view) {
        case 0: c = y; r = 2 - z; break;
        case 1: c = 2 - x; r = 2 - z; break;
        default: c = y; r = x; break;
    }
    return c + 3 * r;
}

int Game1Lattice::GridPair(int g, int h) {
    if (g == h) return -1;
    // Sorted, so both orders give one number: (1,2) is 8 + 0 = 8, and (7,8) is 56 - 21 = 35, the
    // last.
    if (g > h) std::swap(g, h);
    // Pairs (0,1) ... (0,8), (1,2) ... (7,8).
    return g * 8 - g * (g - 1) / 2 + (h - g - 1);
}

std::pair<int, int> Game1Lattice::GridPairEnds(int pair) {
    for (int g = 0; g < 9; ++g)
        for (int h = g + 1; h < 9; ++h)
            if (GridPair(g, h) == pair) return {g, h};
    throw std::out_of_range("No grid pair " + std::to_string(pair));
}

const Game1Lattice& Game1Lattice::Get() {
    static const Game1Lattice lattice;
    return lattice;
}

Game1Lattice::Game1Lattice() {
    // 0 is a real segment number, so pairs without one need -1.
    for (auto& row : index_) row.fill(-1);
    int n = 0;
    for (int a = 0; a < kPoints; ++a)
        for (int b = a + 1; b < kPoints; ++b) {
            if (HasPointInside(a, b)) continue;
            if (n >= kSegments) throw std::logic_error("More lattice segments than numbered");
            Segment& s = segments_[n];
            s.a = static_cast<uint8_t>(a);
            s.b = static_cast<uint8_t>(b);
            for (int v = 0; v < 3; ++v) s.view[v] = static_cast<int8_t>(GridPair(GridPoint(a, v), GridPoint(b, v)));
            V3 d = Pos(b) - Pos(a);
            s.length2 = static_cast<uint8_t>(Dot(d, d));
            index_[a][b] = index_[b][a] = static_cast<int16_t>(n);
            incident_[a].set(n);
            incident_[b].set(n);
            ++n;
        }
    if (n != kSegments) throw std::logic_error("Fewer lattice segments than numbered");
    for (int i = 0; i < kSegments; ++i) {
        // A segment counts as in conflict with itself; Game1FollowsDrawingRules has to take it out
        // again.
        conflicts_[i].set(i);
        for (int j = i + 1; j < kSegments; ++j) {
            const Segment &s = segments_[i], &t = segments_[j];
            if (Conflict(Pos(s.a), Pos(s.b), Pos(t.a), Pos(t.b))) {
                conflicts_[i].set(j);
                conflicts_[j].set(i);
            }
        }
    }
}

Game1Projections Game1Projections::OfTask(const Game1Task& task) {
    Game1Projections out;
    for (size_t i = 0; i + 1 < task.PointsList.size(); ++i) {
        const Game1TaskPoint &p = task.PointsList[i], &q = task.PointsList[i + 1];
        for (int v = 0; v < 3; ++v) {
            int g = Game1Lattice::GridPoint(p.X, p.Y, p.Z, v), h = Game1Lattice::GridPoint(q.X, q.Y, q.Z, v);
            if (g < 0 || h < 0) throw std::invalid_argument("A task point lies outside the lattice");
            // Bits are merged, so lines that fall together in a view count once.
            if (int pair = Game1Lattice::GridPair(g, h); pair >= 0) out.views[v] |= uint64_t{1} << pair;
        }
    }
    return out;
}

Game1Projections Game1Projections::OfSegments(const Game1Lattice::SegmentSet& segments) {
    const Game1Lattice& lattice = Game1Lattice::Get();
    Game1Projections out;
    for (int s = segments.first(); s >= 0; s = segments.next(s + 1)) {
        for (int v = 0; v < 3; ++v)
            if (int pair = lattice.At(s).view[v]; pair >= 0) out.views[v] |= uint64_t{1} << pair;
    }
    return out;
}

std::vector<int> Game1Figure::Segments() const {
    std::vector<int> out;
    for (size_t i = 0; i + 1 < points.size(); ++i) out.push_back(Game1Lattice::Get().Index(points[i], points[i + 1]));
    return out;
}

Game1Lattice::SegmentSet Game1Figure::SegmentSet() const {
    Game1Lattice::SegmentSet set;
    // Steps of -1 are left out and repeats merge, so the set can be smaller than the list.
    for (int s : Segments())
        if (s >= 0) set.set(s);
    return set;
}

std::string Game1Figure::ToString() const {
    std::string out;
    for (int p : points) {
        if (!out.empty()) out += ' ';
        out += Game1VertexNamesHelper::ToString(Game1Lattice::NameOf(p));
    }
    return out;
}

Game1Task Game1Figure::ToTask(const std::string& name) const {
    Game1Task task;
    task.TaskName = name;
    task.DisplayName = name;
    for (int p : points)
        task.PointsList.emplace_back(Game1VertexNamesHelper::ToString(Game1Lattice::NameOf(p)), Game1Lattice::Coord(p, 0),
                                     Game1Lattice::Coord(p, 1), Game1Lattice::Coord(p, 2));
    return task;
}

Game1Figure Game1Figure::OfTask(const Game1Task& task) {
    Game1Figure f;
    // Reads the names, while Game1Projections::OfTask reads the coordinates; the two must agree in
    // a task.
    for (const Game1TaskPoint& p : task.PointsList) f.points.push_back(Game1Lattice::PointOf(Game1VertexNamesHelper::Parse(p.Name)));
    return f;
}

bool Game1FollowsDrawingRules(const Game1Lattice::SegmentSet& segments) {
    const Game1Lattice& lattice = Game1Lattice::Get();
    for (int p = 0; p < Game1Lattice::kPoints; ++p)
        if ((segments & lattice.Incident(p)).count() > 2) return false;
    for (int s = segments.first(); s >= 0; s = segments.next(s + 1)) {
        Game1Lattice::SegmentSet others = segments & lattice.Conflicts(s);
        others.reset(s);
        if (others.any()) return false;
    }
    return true;
}

}  // namespace orv::game1
