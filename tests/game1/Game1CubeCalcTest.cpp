// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game1/model/Game1CubeCalc.h"

namespace orv::game1 {
namespace {

using V = Game1VertexNames;
using Result = Game1CubeCalc::AnalyseResult;
using Actions = Result::Actions;

// Also reads "NoName", which the table uses for no selection.
V Name(const std::string& s) { return Game1VertexNamesHelper::Parse(s); }

// An empty string gives no words, so a table row with "" keeps no segment.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// How many of the nine point fields a record sets, and how many its action owns.
int FieldsSet(const Result& r) {
    int n = 0;
    for (V v : {r.BusyPoint, r.CrossOverSegmentPoint1, r.CrossOverSegmentPoint2, r.DrawFrom, r.DrawTo,
                r.RemoveFrom, r.RemoveTo, r.SetSelectedVertex, r.SetDeselectedVertex})
        if (v != V::NoName) ++n;
    return n;
}
// Sounds, and any action not listed, own no point field.
int FieldsOwned(Actions a) {
    switch (a) {
        case Actions::BusyPoint: case Actions::SetSelected: case Actions::SetDeseleted: return 1;
        case Actions::CrossOverSegment: case Actions::DrawLine: case Actions::RemoveLine: return 2;
        default: return 0;
    }
}

// Records as text; a record that sets a field of another action shows up as "!stray".
std::vector<std::string> Texts(const std::vector<Result>& list) {
    std::vector<std::string> out;
    for (const auto& r : list)
        out.push_back(r.ToString() + (FieldsSet(r) == FieldsOwned(r.Action) ? "" : " !stray"));
    return out;
}

// The rules alone: no engine, no scene.
class Game1CubeCalcTest : public ::testing::Test {
protected:

    // "A1>A2 B2>B3": kept segments, each drawn from its first point.
    void Keep(const std::string& segments) {
        // Hands the segments straight to the calculator without analysing a tap, so a test can
        // start from a figure without going through the selections that would draw it.
        for (const auto& w : Words(segments)) {
            // Every word needs its '>': without one, npos + 1 wraps to 0 and the whole word would
            // name both ends.
            auto gt = w.find('>');
            calc->KeepNewSegment(Name(w.substr(0, gt)), Name(w.substr(gt + 1)));
        }
    }
    // Written in list order, each from its first point, so comparing this text also checks the
    // order and direction of the kept segments.
    std::string Segments() const {
        std::string s;
        for (const auto& seg : calc->SegmentList)
            s += (s.empty() ? "" : " ") + Game1VertexNamesHelper::ToString(seg.VertexNameA) + ">" +
                 Game1VertexNamesHelper::ToString(seg.VertexNameB);
        return s;
    }
    std::string Selected() const { return Game1VertexNamesHelper::ToString(calc->SelectedVertex); }
    std::vector<std::string> Tap(const std::string& name) { return Texts(calc->AnalyseClicked(Name(name))); }
    std::vector<std::string> Undo() { return Texts(calc->DoUndoOperation()); }
    // Taps the points one after another from nothing selected; every tap must draw.
    void DrawPolyline(const std::string& points) {
        // The records are dropped, so the calling test checks the figure afterwards. With nothing
        // selected the first point is only selected: "C7 C8 C9 B9 A9" gives four segments. With A1
        // selected beforehand, "A2 A3" gives two.
        for (const auto& p : Words(points)) Tap(p);
    }

    std::vector<std::string> Redo() { return Texts(calc->DoRedoOperation()); }

    // The test framework builds a new fixture for each test, so every test starts with no segments
    // and no selection.
    std::unique_ptr<Game1CubeCalc> calc = std::make_unique<Game1CubeCalc>();
};

// One row of the table: the figure and selection before a tap, the exact records it must answer
// with, in order, and the figure and selection it must leave.
struct TapCase {
    const char* what;
    const char* segments;  // kept before the tap
    const char* selected;  // "NoName" for none
    const char* tap;
    std::vector<std::string> records;
    const char* segmentsAfter;
    const char* selectedAfter;
};

// Every refused row ends with SoundError and a SetSelected of the point already selected, and
// leaves figure and selection as they were. A split line moves the selection to the tapped point
// with its first half, so the second half deselects and reselects that same point. Crossings are
// listed by distance from the selected point, not in the order kept. Removing a line works even
// from a point that already has two.
TEST_F(Game1CubeCalcTest, TapTable) {
    const TapCase cases[] = {
        {"select", "", "NoName", "B5", {"SoundSelect", "SetSelected B5"}, "", "B5"},
        {"select with a figure", "A1>A2", "NoName", "A2", {"SoundSelect", "SetSelected A2"}, "A1>A2", "A2"},
        {"deselect", "", "B5", "B5", {"SoundDeselect", "SetDeseleted B5"}, "", "NoName"},
        {"draw", "", "A1", "A2",
         {"SoundDrawLine", "DrawLine A1>A2", "SetDeseleted A1", "SetSelected A2"}, "A1>A2", "A2"},
        {"remove from the end it was drawn to", "A1>A2", "A2", "A1",
         {"SoundRemoveLine", "RemoveLine A2>A1", "SetDeseleted A2", "SetSelected A1"}, "", "A1"},
        {"remove from the end it was drawn from", "A1>A2", "A1", "A2",
         {"SoundRemoveLine", "RemoveLine A1>A2", "SetDeseleted A1", "SetSelected A2"}, "", "A2"},
        {"split at a free point", "", "A1", "A3",
         {"SoundDrawLine", "DrawLine A1>A2", "SetDeseleted A1", "SetSelected A3",
          "SoundDrawLine", "DrawLine A2>A3", "SetDeseleted A3", "SetSelected A3"},
         "A1>A2 A2>A3", "A3"},
        {"split on a space diagonal", "", "A1", "C9",
         {"SoundDrawLine", "DrawLine A1>B5", "SetDeseleted A1", "SetSelected C9",
          "SoundDrawLine", "DrawLine B5>C9", "SetDeseleted C9", "SetSelected C9"},
         "A1>B5 B5>C9", "C9"},
        {"long jump without a point between", "", "C1", "A8",
         {"SoundDrawLine", "DrawLine C1>A8", "SetDeseleted C1", "SetSelected A8"}, "C1>A8", "A8"},
        {"used point between", "A2>B2", "A1", "A3", {"BusyPoint A2", "SoundError", "SetSelected A1"}, "A2>B2", "A1"},
        {"crossing face diagonals", "A2>A4", "A1", "A5",
         {"CrossOverSegment A2,A4", "SoundError", "SetSelected A1"}, "A2>A4", "A1"},
        {"two crossings, nearest first", "A3>A5 A2>A4", "A1", "A6",
         {"CrossOverSegment A2,A4", "CrossOverSegment A3,A5", "SoundError", "SetSelected A1"}, "A3>A5 A2>A4", "A1"},
        {"along a kept segment past its end", "A1>A2", "A1", "A3",
         {"BusyPoint A2", "CrossOverSegment A1,A2", "SoundError", "SetSelected A1"}, "A1>A2", "A1"},
        {"tapped point has two segments", "B1>B2 B2>B3", "A2", "B2",
         {"BusyPoint B2", "CrossOverSegment B1,B2", "CrossOverSegment B2,B3", "SoundError", "SetSelected A2"},
         "B1>B2 B2>B3", "A2"},
        {"used point between and full tapped point", "A2>B2 A3>B3 A3>A6", "A1", "A3",
         {"BusyPoint A2", "BusyPoint A3", "CrossOverSegment A3,B3", "CrossOverSegment A3,A6", "SoundError",
          "SetSelected A1"},
         "A2>B2 A3>B3 A3>A6", "A1"},
        {"middle of a polyline selected", "A1>A2 A2>A3", "A2", "B2",
         {"BusyPoint A2", "CrossOverSegment A1,A2", "CrossOverSegment A2,A3", "SoundError", "SetSelected A2"},
         "A1>A2 A2>A3", "A2"},
        {"middle of a polyline removes towards a neighbour", "A1>A2 A2>A3", "A2", "A3",
         {"SoundRemoveLine", "RemoveLine A2>A3", "SetDeseleted A2", "SetSelected A3"}, "A1>A2", "A3"},
        {"both ends full", "A1>A2 A2>A3 B1>B2 B2>B3", "A2", "B2",
         {"BusyPoint B2", "CrossOverSegment B1,B2", "CrossOverSegment B2,B3", "BusyPoint A2",
          "CrossOverSegment A1,A2", "CrossOverSegment A2,A3", "SoundError", "SetSelected A2"},
         "A1>A2 A2>A3 B1>B2 B2>B3", "A2"},
        // Every test in its order: used point between, crossed segment, tapped point full, selected point full.
        {"all four refusals", "A5>B5 A2>A4 A1>B1 A1>B2 A9>B9 A9>B8", "A1", "A9",
         {"BusyPoint A5", "CrossOverSegment A2,A4", "BusyPoint A9", "CrossOverSegment A9,B9",
          "CrossOverSegment A9,B8", "BusyPoint A1", "CrossOverSegment A1,B1", "CrossOverSegment A1,B2",
          "SoundError", "SetSelected A1"},
         "A5>B5 A2>A4 A1>B1 A1>B2 A9>B9 A9>B8", "A1"},
        {"close a loop", "A1>A2 A2>A5 A5>A4", "A4", "A1",
         {"SoundDrawLine", "DrawLine A4>A1", "SetDeseleted A4", "SetSelected A1"}, "A1>A2 A2>A5 A5>A4 A4>A1", "A1"},
        {"segments ending at both points do not block", "A1>A2 B2>B1", "A1", "B1",
         {"SoundDrawLine", "DrawLine A1>B1", "SetDeseleted A1", "SetSelected B1"}, "A1>A2 B2>B1 A1>B1", "B1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one calculator, so the previous row's figure has to go first; the loop
        // runs over a copy because removing changes the list.
        for (auto seg : std::vector<Game1CubeCalcSegment>(calc->SegmentList)) calc->RemoveSegment(seg);
        Keep(c.segments);
        // Set directly, so that no select or deselect records come before the tap under test.
        calc->SelectedVertex = Name(c.selected);
        // The tap must come first: the two checks after it read the state it leaves.
        EXPECT_EQ(Tap(c.tap), c.records);
        EXPECT_EQ(Segments(), c.segmentsAfter);
        EXPECT_EQ(Selected(), c.selectedAfter);
    }
}

TEST_F(Game1CubeCalcTest, PolylineIsDrawnTapByTap) {
    EXPECT_EQ(Tap("A1"), (std::vector<std::string>{"SoundSelect", "SetSelected A1"}));
    DrawPolyline("A2 A5 A4");
    EXPECT_EQ(Segments(), "A1>A2 A2>A5 A5>A4");
    EXPECT_EQ(Selected(), "A4");
    // Closing the loop is an ordinary draw; then both ends carry two segments.
    EXPECT_EQ(Tap("A1"), (std::vector<std::string>{"SoundDrawLine", "DrawLine A4>A1", "SetDeseleted A4",
                                                    "SetSelected A1"}));
    // A1 now carries A1>A2 and A4>A1, so a third line from it is refused. Both segments are named,
    // in the order they were kept.
    EXPECT_EQ(Tap("B1"), (std::vector<std::string>{"BusyPoint A1", "CrossOverSegment A1,A2",
                                                    "CrossOverSegment A4,A1", "SoundError", "SetSelected A1"}));
    EXPECT_EQ(Segments(), "A1>A2 A2>A5 A5>A4 A4>A1");
}

TEST_F(Game1CubeCalcTest, UndoWalksAPolylineBack) {
    // With no segment and no selection there is nothing to take back, and the answer is an empty
    // list, not an error.
    EXPECT_TRUE(Undo().empty());
    // With a selection but no segments, undo clears the selection.
    calc->SelectedVertex = V::B5;
    EXPECT_EQ(Undo(), (std::vector<std::string>{"SoundDeselect", "SetDeseleted B5"}));
    EXPECT_EQ(Selected(), "NoName");

    calc->SelectedVertex = V::A1;
    // One tap, but A2 lies on the way, so two segments are kept and each needs its own undo. The
    // first undo therefore selects A2, a point that was never tapped.
    Tap("A3");
    EXPECT_EQ(Undo(), (std::vector<std::string>{"SoundRemoveLine", "RemoveLine A2>A3", "SetDeseleted A3",
                                                 "SetSelected A2"}));
    EXPECT_EQ(Undo(), (std::vector<std::string>{"SoundRemoveLine", "RemoveLine A1>A2", "SetDeseleted A2",
                                                 "SetSelected A1"}));
    EXPECT_EQ(Segments(), "");
    // The lines are gone but A1 is still selected, so one more undo clears that, and only the next
    // finds nothing.
    EXPECT_EQ(Undo(), (std::vector<std::string>{"SoundDeselect", "SetDeseleted A1"}));
    EXPECT_TRUE(Undo().empty());

    // A longer polyline walks back to where it started, whatever is selected meanwhile.
    DrawPolyline("C7 C8 C9 B9 A9");
    Tap("A9");  // deselect
    Tap("C8");  // select a point in the middle
    std::vector<std::string> walk;
    // Ends only because each undo removes a segment. The first takes B9>A9 and selects B9 although
    // C8 was selected; the others follow the line back to C7.
    while (!calc->SegmentList.empty()) {
        Undo();
        walk.push_back(Selected());
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"B9", "C9", "C8", "C7"}));
}

TEST_F(Game1CubeCalcTest, UndoWithoutSelectionRemovesTheNewestSegmentOnly) {
    Keep("A1>A2 C1>C2");
    // With nothing selected, no SetSelected follows the removal, so the selection does not jump to
    // C1.
    EXPECT_EQ(Undo(), (std::vector<std::string>{"SoundRemoveLine", "RemoveLine C1>C2"}));
    EXPECT_EQ(Selected(), "NoName");
    EXPECT_EQ(Segments(), "A1>A2");
}

TEST_F(Game1CubeCalcTest, UndoNeverRestoresARemovedSegment) {
    calc->SelectedVertex = V::A1;
    DrawPolyline("A2 A3");
    // A3 is selected at this point, so tapping its neighbour A2 removes the line between them and
    // selects A2.
    Tap("A2");  // removes A2-A3
    EXPECT_EQ(Segments(), "A1>A2");
    // Undo takes the newest segment still kept, A1>A2; it does not reverse the removal made by the
    // tap.
    EXPECT_EQ(Undo(), (std::vector<std::string>{"SoundRemoveLine", "RemoveLine A1>A2", "SetDeseleted A2",
                                                 "SetSelected A1"}));
    EXPECT_EQ(Segments(), "");
}

TEST_F(Game1CubeCalcTest, CollisionsBetweenTwoPoints) {
    // Gives the address of the calculator's own entry, since the results below are compared by
    // pointer and a copy of the point would never match.
    auto point = [&](V v) {
        for (const auto& p : calc->VertexList)
            if (p.VertexName == v) return &p;
        // The cast gives both returns the same type, which a lambda with a deduced return type
        // requires.
        return static_cast<const Game1CubeCalcVertex*>(nullptr);
    };
    ASSERT_EQ(calc->VertexList.size(), 27u);
    Keep("A2>A4");
    // The way from A1 to A9 crosses A2-A4 halfway to A5 and then runs through A5, so one call has
    // both a point and a segment to report.
    auto r = calc->AnalyseCollisions(point(V::A1), point(V::A9));
    EXPECT_EQ(r.firstPoint, point(V::A1));
    EXPECT_EQ(r.lastPoint, point(V::A9));
    // Stops the test on a wrong size, because the next line reads element 0.
    ASSERT_EQ(r.pointsBetween.size(), 1u);
    EXPECT_EQ(r.pointsBetween[0], point(V::A5));
    // The full list holds both ends as well, in order from the first point to the last.
    EXPECT_EQ(r.points, (std::vector<const Game1CubeCalcVertex*>{point(V::A1), point(V::A5), point(V::A9)}));
    ASSERT_EQ(r.cylinders.size(), 1u);
    EXPECT_TRUE(r.cylinders[0].Joins(V::A2, V::A4));

    // The kept A2-A4 ends at A2, yet it is not reported: touching a segment at the tapped point is
    // no collision.
    auto r2 = calc->AnalyseTwoPoints(point(V::C7), point(V::A2));
    EXPECT_TRUE(r2.pointsBetween.empty());
    EXPECT_TRUE(r2.cylinders.empty());
    EXPECT_EQ(r2.points, (std::vector<const Game1CubeCalcVertex*>{point(V::C7), point(V::A2)}));

    // Exactly the points on a segment count as between, for every pair of points.
    for (const auto& pa : calc->VertexList)
        for (const auto& pb : calc->VertexList) {
            const Game1CubeCalcVertex *a = &pa, *b = &pb;
            if (a == b) continue;
            // Coordinates differ by at most 2 per axis, so the midpoint is the only lattice point
            // that can lie between, and only if all three differences are even. A1 to C9 differs
            // by 2 on each axis and passes B5; A1 to A2 differs by 1 and passes nothing. Comparing
            // with 0 also works for negative differences, where -1 % 2 is -1.
            bool midpointOnLattice = (a->X() - b->X()) % 2 == 0 && (a->Y() - b->Y()) % 2 == 0 &&
                                     (a->Z() - b->Z()) % 2 == 0;
            auto between = calc->AnalyseCollisions(a, b).pointsBetween;
            ASSERT_EQ(between.size(), midpointOnLattice ? 1u : 0u) << a->Describe() << "-" << b->Describe();
            if (midpointOnLattice) {
                // The midpoint is compared doubled, which keeps the check in whole numbers.
                EXPECT_EQ(between[0]->X() * 2, a->X() + b->X());
                EXPECT_EQ(between[0]->Y() * 2, a->Y() + b->Y());
                EXPECT_EQ(between[0]->Z() * 2, a->Z() + b->Z());
            }
        }
}

TEST_F(Game1CubeCalcTest, NamesWithoutAPointAreErrors) {
    EXPECT_THROW(calc->AnalyseClicked(V::NoName), std::logic_error);
    // The points are numbered 1 to 27, so 28 is the first value past the end.
    EXPECT_THROW(calc->AnalyseClicked(static_cast<V>(28)), std::logic_error);
    EXPECT_EQ(Selected(), "NoName");

    // Here the tapped A1 is a real point and the selection is not, so the selection has to be
    // looked up and refused as well.
    calc->SelectedVertex = static_cast<V>(40);
    EXPECT_THROW(calc->AnalyseClicked(V::A1), std::logic_error);
    // One good end is not enough, and the failed call must not leave a half-made segment in the
    // list, as the next line checks.
    EXPECT_THROW(calc->KeepNewSegment(V::A1, V::NoName), std::logic_error);
    EXPECT_TRUE(calc->SegmentList.empty());
}

// Redo brings back what undo took, newest undo first, with the selection undo found;
// a new line ends it, while removing, selecting and deselecting do not.
TEST_F(Game1CubeCalcTest, RedoBringsBackWhatUndoTookUntilANewLine) {
    EXPECT_TRUE(Redo().empty());
    calc->SelectedVertex = V::A1;
    DrawPolyline("A2 A5");
    // Two undos take A2>A5 and then A1>A2, leaving A1 selected with two lines waiting to come
    // back.
    Undo();
    Undo();
    EXPECT_EQ(Selected(), "A1");
    // A1>A2 was undone last, so it returns first. Each redo also moves the selection along its
    // line, ready for the next one.
    EXPECT_EQ(Redo(), (std::vector<std::string>{"SoundDrawLine", "DrawLine A1>A2", "SetDeseleted A1", "SetSelected A2"}));
    EXPECT_EQ(Redo(), (std::vector<std::string>{"SoundDrawLine", "DrawLine A2>A5", "SetDeseleted A2", "SetSelected A5"}));
    EXPECT_EQ(Segments(), "A1>A2 A2>A5");
    // Both lines are back, so nothing is left to redo.
    EXPECT_TRUE(Redo().empty());

    // Without a selection at the undo, redo leaves the selection alone.
    Tap("A5");  // deselect
    // Nothing is selected when this undo takes A2>A5, so its redo draws the line without any
    // select or deselect record and C9 stays selected.
    Undo();
    Tap("C9");  // select elsewhere
    EXPECT_EQ(Redo(), (std::vector<std::string>{"SoundDrawLine", "DrawLine A2>A5"}));
    EXPECT_EQ(Selected(), "C9");

    // Removing a line by tap keeps what can come back; a new line drops it.
    Tap("C9");
    // C9 has just been deselected, so these two undos remove A2>A5 and A1>A2 without touching the
    // selection, and both could still come back.
    Undo();
    Undo();
    // Only selects B5, as nothing is selected; the next tap is the one that draws.
    Tap("B5");
    Tap("B6");  // a new line
    // B5>B6 has dropped both waiting lines, so redo answers with nothing and the figure keeps only
    // the new line.
    EXPECT_TRUE(Redo().empty());
    EXPECT_EQ(Segments(), "B5>B6");
}

}  // namespace
}  // namespace orv::game1
