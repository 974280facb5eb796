// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game1/model/Game1CubeCalc.h"

namespace orv::game1 {
namespace {

using V = Game1VertexNames;
using Result = Game1CubeCalc::AnalyseResult;
using Actions = Result::Actions;

// Exact lattice geometry in integers, independent of the ray cast.
struct P3 {
    long x, y, z;
};
// Longs keep every step exact, so the tests for zero further down need no tolerance.
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
long Dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Zero exactly when the two vectors are parallel or one of them is zero; the helpers below use it
// as their test for "on one line".
P3 Cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
bool IsZero(P3 a) { return a.x == 0 && a.y == 0 && a.z == 0; }
// Neighbouring points lie one step apart on each axis, so differences between two points stay
// within -2 to 2.
P3 Coord(V v) {
    return {Game1VertexNamesHelper::GetXbyName(v), Game1VertexNamesHelper::GetYbyName(v),
            Game1VertexNamesHelper::GetZbyName(v)};
}

// A zero cross product puts p on the line through a and b. Then t runs from 0 at a to Dot(d, d) at
// b: for d = (2,0,0) the midpoint gives t = 2 of 4 and counts, while the ends give 0 and 4 and do
// not.
bool StrictlyInside(P3 a, P3 b, P3 p) {
    P3 d = b - a, r = p - a;
    if (!IsZero(Cross(d, r))) return false;
    long t = Dot(r, d);
    return t > 0 && t < Dot(d, d);
}

// Two segments conflict when they share any point other than one common end.
bool Conflict(P3 a1, P3 a2, P3 b1, P3 b2) {
    P3 d1 = a2 - a1, d2 = b2 - b1, r = b1 - a1;
    // The common normal of both segments; it is zero when they are parallel, and that case is
    // handled after this block.
    P3 n = Cross(d1, d2);
    if (!IsZero(n)) {
        if (Dot(r, n) != 0) return false;  // skew
        // The meeting point's position along each segment is kept multiplied by den, so 0 to den
        // stands for 0 to 1 and nothing is divided. For A2-A4 against A1-A5, den is 4 and both tn
        // and un are 2: they cross halfway along each.
        long den = Dot(n, n);
        long tn = Dot(Cross(r, d2), n);
        long un = Dot(Cross(r, d1), n);
        if (tn < 0 || tn > den || un < 0 || un > den) return false;
        // Only a meeting at an end of both is allowed, as at a polyline's joint. For A1-A3 against
        // A2-B2 the point is an end of the second but halfway along the first, so it is a
        // conflict.
        bool tEnd = tn == 0 || tn == den, uEnd = un == 0 || un == den;
        return !(tEnd && uEnd);
    }
    if (!IsZero(Cross(r, d1))) return false;  // parallel, apart
    long len = Dot(d1, d1);
    // On one common line, the first segment covers 0 to len and the second s0 to s1, in either
    // order. A1-A3 with A2-A3 has len 4 and covers 2 to 4, an overlap of 2, so they conflict.
    // A1-A2 with A2-A3 has len 1 and covers 1 to 2, an overlap of 0, so they only touch.
    long s0 = Dot(b1 - a1, d1), s1 = Dot(b2 - a1, d1);
    return std::min(std::max(s0, s1), len) - std::max(std::min(s0, s1), 0L) > 0;
}

// A point field that a record does not use holds NoName, so comparing this count with what the
// action needs exposes a field filled by mistake.
int FieldsSet(const Result& r) {
    int n = 0;
    for (V v : {r.BusyPoint, r.CrossOverSegmentPoint1, r.CrossOverSegmentPoint2, r.DrawFrom, r.DrawTo,
                r.RemoveFrom, r.RemoveTo, r.SetSelectedVertex, r.SetDeselectedVertex})
        if (v != V::NoName) ++n;
    return n;
}

// The random test below rests on Conflict, so each of its branches is first pinned by hand-picked
// segments.
TEST(Game1CubeCalcProperty, ConflictHelperAgreesWithKnownCases) {
    auto c = [](const char* a, const char* b, const char* p, const char* q) {
        return Conflict(Coord(Game1VertexNamesHelper::Parse(a)), Coord(Game1VertexNamesHelper::Parse(b)),
                        Coord(Game1VertexNamesHelper::Parse(p)), Coord(Game1VertexNamesHelper::Parse(q)));
    };
    EXPECT_TRUE(c("A2", "A4", "A1", "A5"));   // crossing face diagonals
    EXPECT_TRUE(c("A1", "A3", "A2", "B2"));   // T: an end inside the other
    EXPECT_TRUE(c("A1", "A3", "A2", "A3"));   // collinear overlap
    EXPECT_TRUE(c("A1", "A2", "A2", "A1"));   // the same segment
    EXPECT_FALSE(c("A1", "A2", "A2", "A3"));  // collinear, one common end
    EXPECT_FALSE(c("A1", "A2", "A1", "A4"));  // common end
    EXPECT_FALSE(c("A1", "A5", "B2", "B4"));  // parallel planes
    EXPECT_FALSE(c("A1", "C9", "A3", "C3"));  // skew
}

// Random taps and undos: whatever the player does, the kept figure obeys the drawing
// rules, and the records, played out in order, rebuild exactly that figure and selection.
TEST(Game1CubeCalcProperty, RandomTapsKeepTheFigureValid) {
    auto calc = std::make_unique<Game1CubeCalc>();
    // Counts records of each kind over all seeds, for the check at the end that no kind of answer
    // was missed.
    std::map<Actions, int> seen;

    for (unsigned seed = 1; seed <= 120; ++seed) {
        // The seed is the run's number, so a failure repeats exactly and the trace's seed and step
        // are enough to find it.
        std::mt19937 rng(seed);
        // Loops over a copy because RemoveSegment changes the list itself. One calculator serves
        // all seeds, and the figure must start empty like the shadow.
        for (auto seg : std::vector<Game1CubeCalcSegment>(calc->SegmentList)) calc->RemoveSegment(seg);
        calc->SelectedVertex = V::NoName;
        std::vector<std::pair<V, V>> shadow;  // the visible figure's segments, in order
        std::set<V> shadowSelected;
        std::vector<V> history;

        for (int step = 0; step < 80; ++step) {
            std::vector<Result> records;
            V tapped = V::NoName;
            // One step in ten is an undo, one in twelve of the others a redo, and the remaining
            // 82.5 % are taps.
            if (rng() % 10 == 0) {
                records = calc->DoUndoOperation();
            } else if (rng() % 12 == 0) {
                records = calc->DoRedoOperation();
            } else {
                // Mostly near the selection, so that polylines grow and meet.
                tapped = static_cast<V>(1 + rng() % 27);
                // Two thirds of the taps made with a selection look for a point within one step on
                // every axis. The selected point itself qualifies, which gives deselections; if 20
                // tries find none, the first random point stays.
                if (calc->SelectedVertex != V::NoName && rng() % 3 != 0) {
                    P3 s = Coord(calc->SelectedVertex);
                    for (int tries = 0; tries < 20; ++tries) {
                        V cand = static_cast<V>(1 + rng() % 27);
                        P3 d = Coord(cand) - s;
                        if (std::abs(d.x) <= 1 && std::abs(d.y) <= 1 && std::abs(d.z) <= 1) {
                            tapped = cand;
                            break;
                        }
                    }
                }
                records = calc->AnalyseClicked(tapped);
            }
            history.push_back(tapped);
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));

            for (const auto& r : records) {
                ++seen[r.Action];
                // No tap, undo or redo may ever answer with Closed.
                ASSERT_NE(r.Action, Actions::Closed);
                switch (r.Action) {
                    case Actions::DrawLine: shadow.emplace_back(r.DrawFrom, r.DrawTo); break;
                    case Actions::RemoveLine: {
                        auto it = std::find_if(shadow.begin(), shadow.end(), [&](auto& s) {
                            // A removal runs from the selected point to the tapped one, which may
                            // be opposite to the way the line was drawn, so both directions match.
                            return (s.first == r.RemoveFrom && s.second == r.RemoveTo) ||
                                   (s.first == r.RemoveTo && s.second == r.RemoveFrom);
                        });
                        ASSERT_NE(it, shadow.end()) << "removing a segment that is not drawn";
                        shadow.erase(it);
                        break;
                    }
                    // A set, because a record may select a point that is already selected: a
                    // refused tap does so, and so does the second half of a split line.
                    case Actions::SetSelected: shadowSelected.insert(r.SetSelectedVertex); break;
                    case Actions::SetDeseleted: shadowSelected.erase(r.SetDeselectedVertex); break;
                    default: break;
                }
                // One point for a busy, selected or deselected point, two for anything about a
                // segment, none for sounds.
                int owned = (r.Action == Actions::BusyPoint || r.Action == Actions::SetSelected ||
                             r.Action == Actions::SetDeseleted) ? 1
                            : (r.Action == Actions::CrossOverSegment || r.Action == Actions::DrawLine ||
                               r.Action == Actions::RemoveLine) ? 2 : 0;
                ASSERT_EQ(FieldsSet(r), owned) << r.ToString();
            }

            const auto& segs = calc->SegmentList;
            // Sizes first, so the loop cannot index past the shorter list. Order and direction
            // must match too, not just the set of segments.
            ASSERT_EQ(shadow.size(), segs.size());
            for (size_t i = 0; i < segs.size(); ++i) {
                ASSERT_EQ(shadow[i].first, segs[i].VertexNameA);
                ASSERT_EQ(shadow[i].second, segs[i].VertexNameB);
            }
            std::set<V> expectSelected;
            if (calc->SelectedVertex != V::NoName) expectSelected.insert(calc->SelectedVertex);
            ASSERT_EQ(shadowSelected, expectSelected);

            std::map<V, int> degree;
            for (const auto& s : segs) {
                // Neither Conflict nor StrictlyInside would notice a segment of zero length: both
                // return false for it.
                ASSERT_NE(s.VertexNameA, s.VertexNameB);
                // At most two segments per point means the figure has no branches, only open
                // polylines and closed loops.
                ASSERT_LE(++degree[s.VertexNameA], 2) << Game1VertexNamesHelper::ToString(s.VertexNameA);
                ASSERT_LE(++degree[s.VertexNameB], 2) << Game1VertexNamesHelper::ToString(s.VertexNameB);
            }
            for (size_t i = 0; i < segs.size(); ++i) {
                P3 a = Coord(segs[i].VertexNameA), b = Coord(segs[i].VertexNameB);
                // Free points on the way are split off, used ones refuse: no point stays inside.
                for (int raw = 1; raw <= 27; ++raw)
                    ASSERT_FALSE(StrictlyInside(a, b, Coord(static_cast<V>(raw))))
                        << calc->Describe() << " through " << Game1VertexNamesHelper::ToString(static_cast<V>(raw));
                // Starting at i + 1 tests each pair once and never a segment against itself, which
                // would always conflict.
                for (size_t j = i + 1; j < segs.size(); ++j)
                    ASSERT_FALSE(Conflict(a, b, Coord(segs[j].VertexNameA), Coord(segs[j].VertexNameB)))
                        << calc->Describe();
            }
        }
    }
    // The sequences reached every kind of answer.
    for (Actions a : {Actions::BusyPoint, Actions::CrossOverSegment, Actions::RemoveLine, Actions::DrawLine,
                      Actions::SetSelected, Actions::SetDeseleted, Actions::SoundSelect, Actions::SoundDeselect,
                      Actions::SoundError, Actions::SoundDrawLine, Actions::SoundRemoveLine})
        EXPECT_GT(seen[a], 20) << Result::ActionName(a);
}

}  // namespace
}  // namespace orv::game1
