// SPDX-License-Identifier: MIT
#include "game1/model/Game1CubeCalc.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace orv::game1 {

using Actions = Game1CubeCalc::AnalyseResult::Actions;
using Result = Game1CubeCalc::AnalyseResult;

namespace {

// These builders only describe a step for the visible figure; changing SegmentList and
// SelectedVertex is left to the caller, which has to keep both in line with the steps.
Result Sound(Actions a) { return Result(a); }

Result Selected(Game1VertexNames v) {
    Result r(Actions::SetSelected);
    r.SetSelectedVertex = v;
    return r;
}

Result Deselected(Game1VertexNames v) {
    Result r(Actions::SetDeseleted);
    r.SetDeselectedVertex = v;
    return r;
}

Result Busy(Game1VertexNames v) {
    Result r(Actions::BusyPoint);
    r.BusyPoint = v;
    return r;
}

Result CrossOver(const Game1CubeCalcSegment& s) {
    Result r(Actions::CrossOverSegment);
    r.CrossOverSegmentPoint1 = s.VertexNameA;
    r.CrossOverSegmentPoint2 = s.VertexNameB;
    return r;
}

Result Draw(Game1VertexNames from, Game1VertexNames to) {
    Result r(Actions::DrawLine);
    r.DrawFrom = from;
    r.DrawTo = to;
    return r;
}

Result Remove(Game1VertexNames from, Game1VertexNames to) {
    Result r(Actions::RemoveLine);
    r.RemoveFrom = from;
    r.RemoveTo = to;
    return r;
}

std::string N(Game1VertexNames v) { return Game1VertexNamesHelper::ToString(v); }

// Exact geometry on the lattice's integer coordinates.
using P3 = std::array<long, 3>;
// Whole-number coordinates let the tests below compare with zero exactly, without a tolerance.
P3 Coord(Game1VertexNames v) {
    return {Game1VertexNamesHelper::GetXbyName(v), Game1VertexNamesHelper::GetYbyName(v),
            Game1VertexNamesHelper::GetZbyName(v)};
}
P3 Sub(P3 a, P3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
long Dot(P3 a, P3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 Cross(P3 a, P3 b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
bool IsZero(P3 a) { return a[0] == 0 && a[1] == 0 && a[2] == 0; }

// Whether the new segment p-q meets the kept segment a-b anywhere but at a point that is an
// end of a-b (a shared end, or a used point on the way, which the point rules judge). On
// a hit, `at` is how far along p-q the first shared point lies, as a share of |pq|^2.
bool Crosses(P3 p, P3 q, P3 a, P3 b, double& at) {
    // A zero cross product of d and e means parallel directions, which sends the pair to the
    // one-line test at the end; otherwise the lines meet in one point or not at all.
    const P3 d = Sub(q, p), e = Sub(b, a), r = Sub(a, p);
    const long dd = Dot(d, d);
    const P3 n = Cross(d, e);
    if (!IsZero(n)) {
        // Lines that are not parallel meet only when the offset r lies in the plane of d and e,
        // that is, at right angles to n.
        if (Dot(r, n) != 0) return false;  // skew
        // p + t d = a + u e, t and u as fractions of nn.
        const long nn = Dot(n, n);
        // Crossing both sides of t d - u e = r with e gives t, and with d gives u. For p (0,0,0),
        // q (2,2,0), a (2,0,0), b (0,2,0): n is (0,0,8), nn 64, tn and un both 32, so they meet
        // halfway along each.
        const long tn = Dot(Cross(r, e), n), un = Dot(Cross(r, d), n);
        if (tn < 0 || tn > nn || un < 0 || un > nn) return false;
        // Only the kept segment's ends are exempt. A new segment that starts or stops strictly
        // inside a kept one (tn is 0 or nn) still counts as a hit.
        if (un == 0 || un == nn) return false;  // at an end of the kept segment
        // Scaled by dd to match the dot products used for overlaps below, so that both kinds of
        // hit sort together.
        at = double(tn) / double(nn) * double(dd);
        return true;
    }
    if (!IsZero(Cross(r, d))) return false;  // parallel, apart
    // On one line: they cross when they overlap by more than a point.
    const long s0 = Dot(Sub(a, p), d), s1 = Dot(Sub(b, p), d);
    // Clips the kept segment's span to the new one's, 0 to dd. With p at 0 and q at 2 on an axis,
    // dd is 4: a kept segment from 1 to 2 spans 2 to 4 and overlaps, while one from 2 to 3 gives 4
    // to 4 and only touches.
    const long lo = std::max(std::min(s0, s1), 0L), hi = std::min(std::max(s0, s1), dd);
    if (hi - lo <= 0) return false;
    at = double(lo);
    return true;
}

}  // namespace

const char* Result::ActionName(Actions a) {
    switch (a) {
        case Actions::BusyPoint: return "BusyPoint";
        case Actions::CrossOverSegment: return "CrossOverSegment";
        case Actions::RemoveLine: return "RemoveLine";
        case Actions::DrawLine: return "DrawLine";
        case Actions::Closed: return "Closed";
        case Actions::SetSelected: return "SetSelected";
        case Actions::SetDeseleted: return "SetDeseleted";
        case Actions::SoundSelect: return "SoundSelect";
        case Actions::SoundDeselect: return "SoundDeselect";
        case Actions::SoundError: return "SoundError";
        case Actions::SoundDrawLine: return "SoundDrawLine";
        case Actions::SoundRemoveLine: return "SoundRemoveLine";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::string Result::ToString() const {
    std::string s = ActionName(Action);
    switch (Action) {
        case Actions::BusyPoint: return s + " " + N(BusyPoint);
        case Actions::CrossOverSegment: return s + " " + N(CrossOverSegmentPoint1) + "," + N(CrossOverSegmentPoint2);
        case Actions::RemoveLine: return s + " " + N(RemoveFrom) + ">" + N(RemoveTo);
        case Actions::DrawLine: return s + " " + N(DrawFrom) + ">" + N(DrawTo);
        case Actions::SetSelected: return s + " " + N(SetSelectedVertex);
        case Actions::SetDeseleted: return s + " " + N(SetDeselectedVertex);
        default: return s;
    }
}

// Points go in by rising raw value, because Vertex finds a name at index raw - 1.
Game1CubeCalc::Game1CubeCalc() {
    VertexList.reserve(27);
    for (int raw = 1; raw <= 27; ++raw) VertexList.push_back(Game1CubeCalcVertex{static_cast<Game1VertexNames>(raw)});
}

// Checks the name stored at the index as well as the range, so a reordered VertexList throws
// instead of yielding the wrong point.
const Game1CubeCalcVertex* Game1CubeCalc::Vertex(Game1VertexNames name) const {
    const int raw = static_cast<int>(name);
    if (raw >= 1 && raw <= static_cast<int>(VertexList.size()) && VertexList[raw - 1].VertexName == name)
        return &VertexList[raw - 1];
    throw std::logic_error("No lattice point named " + N(name));
}

int Game1CubeCalc::CountSegmentsAt(Game1VertexNames v) const {
    int n = 0;
    for (const auto& s : SegmentList)
        if (s.Has(v)) ++n;
    return n;
}

// The first tap selects, a second tap on the same point deselects, and a tap on another point
// removes, refuses or draws a line from the selected one. The logical figure is changed here along
// with the steps, so the caller only plays them out.
std::vector<Result> Game1CubeCalc::AnalyseClicked(Game1VertexNames c) {
    const Game1CubeCalcVertex* q = Vertex(c);
    const Game1VertexNames s = SelectedVertex;
    std::vector<Result> out;

    if (s == Game1VertexNames::NoName) {
        out.push_back(Sound(Actions::SoundSelect));
        SelectedVertex = c;
        out.push_back(Selected(c));
        return out;
    }
    if (c == s) {
        out.push_back(Sound(Actions::SoundDeselect));
        SelectedVertex = Game1VertexNames::NoName;
        out.push_back(Deselected(c));
        return out;
    }

    // Throws for an unknown selected point before anything has been changed.
    const Game1CubeCalcVertex* p = Vertex(s);
    ColliderResults r = AnalyseCollisions(p, q);

    // Removal first, so a segment can always be taken away from either end.
    if (r.points.size() == 2) {
        for (const auto& seg : SegmentList) {
            if (!seg.Joins(s, c)) continue;
            out.push_back(Sound(Actions::SoundRemoveLine));
            out.push_back(Remove(s, c));
            // seg refers to an element of SegmentList, so after this call neither it nor the loop
            // may be used again; the return below ensures that.
            RemoveSegment(seg);
            out.push_back(Deselected(s));
            SelectedVertex = c;
            out.push_back(Selected(c));
            return out;
        }
    }

    bool blocked = false;
    if (!r.pointsBetween.empty()) {
        Game1VertexNames between = r.pointsBetween.front()->VertexName;
        // One segment is enough to block here, whereas an end point may have one: passing through
        // adds two, and a point carries at most two.
        if (CountSegmentsAt(between) > 0) {
            out.push_back(Busy(between));
            blocked = true;
        }
    }
    for (const Game1CubeCalcSegment& crossed : r.cylinders) out.push_back(CrossOver(crossed));
    if (!r.cylinders.empty()) blocked = true;
    // A full end point is reported together with both segments that fill it. Checks go on after a
    // block, so one answer can list several obstacles.
    if (CountSegmentsAt(c) >= 2) {
        out.push_back(Busy(c));
        for (const auto& seg : SegmentList)
            if (seg.Has(c)) out.push_back(CrossOver(seg));
        blocked = true;
    }
    if (CountSegmentsAt(s) >= 2) {
        out.push_back(Busy(s));
        for (const auto& seg : SegmentList)
            if (seg.Has(s)) out.push_back(CrossOver(seg));
        blocked = true;
    }

    // A refused tap leaves SegmentList, SelectedVertex and redo_ as they were; the old selection
    // is just announced again.
    if (blocked) {
        out.push_back(Sound(Actions::SoundError));
        out.push_back(Selected(s));
        return out;
    }

    // A new line: what undo took away cannot come back on top of it.
    redo_.clear();
    // A segment through a free point is drawn as two, split there.
    for (size_t j = 0; j + 1 < r.points.size(); ++j) {
        Game1VertexNames from = r.points[j]->VertexName;
        Game1VertexNames to = r.points[j + 1]->VertexName;
        out.push_back(Sound(Actions::SoundDrawLine));
        out.push_back(Draw(from, to));
        KeepNewSegment(from, to);
        out.push_back(Deselected(SelectedVertex));
        SelectedVertex = c;
        out.push_back(Selected(c));
    }
    return out;
}

// Takes back the newest kept segment, so a line split at a free point needs two undos. With no
// segments left it only clears the selection, which redo does not bring back.
std::vector<Result> Game1CubeCalc::DoUndoOperation() {
    std::vector<Result> out;
    const Game1VertexNames s = SelectedVertex;
    if (SegmentList.empty()) {
        if (s != Game1VertexNames::NoName) {
            out.push_back(Sound(Actions::SoundDeselect));
            out.push_back(Deselected(s));
            SelectedVertex = Game1VertexNames::NoName;
        }
        return out;
    }
    // A copy, because the element is erased below while its ends are still needed.
    const Game1CubeCalcSegment last = SegmentList.back();
    out.push_back(Sound(Actions::SoundRemoveLine));
    out.push_back(Remove(last.VertexNameA, last.VertexNameB));
    RemoveSegment(SegmentList.back());
    redo_.push_back(Undone{last, s});
    if (s == Game1VertexNames::NoName) return out;
    // Repeated undo walks a polyline back towards where it was started.
    out.push_back(Deselected(s));
    // With A1-A2 and A2-A3 drawn in that order and A3 selected, one undo selects A2 and the next
    // A1.
    SelectedVertex = last.VertexNameA;
    out.push_back(Selected(last.VertexNameA));
    return out;
}

// Redraws without checking the rules again: a new line empties redo_, and removals by tap only
// free points, so the segment still fits.
std::vector<Result> Game1CubeCalc::DoRedoOperation() {
    std::vector<Result> out;
    if (redo_.empty()) return out;
    const Undone u = redo_.back();
    redo_.pop_back();
    const Game1VertexNames s = SelectedVertex;
    out.push_back(Sound(Actions::SoundDrawLine));
    out.push_back(Draw(u.segment.VertexNameA, u.segment.VertexNameB));
    SegmentList.push_back(Game1CubeCalcSegment{u.segment.VertexNameA, u.segment.VertexNameB});
    // The selection goes back to where undo found it.
    if (u.selected == Game1VertexNames::NoName || u.selected == s) return out;
    // Undo moved the selection to the segment's start, or the player has changed it since; either
    // way it is announced as deselected first.
    if (s != Game1VertexNames::NoName) out.push_back(Deselected(s));
    SelectedVertex = u.selected;
    out.push_back(Selected(u.selected));
    return out;
}

// Expects two different points. The returned vertex pointers refer to VertexList and hold only
// while that list is unchanged.
Game1CubeCalc::ColliderResults Game1CubeCalc::AnalyseCollisions(const Game1CubeCalcVertex* point1,
                                                                const Game1CubeCalcVertex* point2) const {
    ColliderResults r;
    r.firstPoint = point1;
    r.lastPoint = point2;
    const P3 p = Coord(point1->VertexName), q = Coord(point2->VertexName);
    const P3 d = Sub(q, p);
    const long dd = Dot(d, d);
    // Points strictly inside the segment, nearest the first point first.
    for (const Game1CubeCalcVertex& v : VertexList) {
        const P3 w = Sub(Coord(v.VertexName), p);
        const long t = Dot(w, d);
        // A zero cross product puts v on the line, and 0 < t < dd puts it strictly between the
        // ends. From (0,0,0) to (2,2,0), dd is 8 and the midpoint (1,1,0) has t 4.
        if (IsZero(Cross(w, d)) && t > 0 && t < dd) r.pointsBetween.push_back(&v);
    }
    std::sort(r.pointsBetween.begin(), r.pointsBetween.end(), [&](const Game1CubeCalcVertex* a, const Game1CubeCalcVertex* b) {
        return Dot(Sub(Coord(a->VertexName), p), d) < Dot(Sub(Coord(b->VertexName), p), d);
    });
    std::vector<std::pair<double, const Game1CubeCalcSegment*>> crossed;
    for (const Game1CubeCalcSegment& seg : SegmentList) {
        double at = 0.0;
        if (Crosses(p, q, Coord(seg.VertexNameA), Coord(seg.VertexNameB), at)) crossed.emplace_back(at, &seg);
    }
    // Stable, so segments hit at the same distance stay in the order they were drawn.
    std::stable_sort(crossed.begin(), crossed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Copied by value, so the result outlives later changes to SegmentList.
    for (const auto& c : crossed) r.cylinders.push_back(*c.second);
    r.points.push_back(point1);
    r.points.insert(r.points.end(), r.pointsBetween.begin(), r.pointsBetween.end());
    r.points.push_back(point2);
    return r;
}

// Both lookups are made only for their throw, so a bad name never reaches SegmentList. No drawing
// rule is checked here; AnalyseClicked does that first.
void Game1CubeCalc::KeepNewSegment(Game1VertexNames from, Game1VertexNames to) {
    Vertex(from);
    Vertex(to);
    SegmentList.push_back(Game1CubeCalcSegment{from, to});
}

// Direction counts: A-B does not match a kept B-A, so callers pass the segment as it is kept. The
// argument may itself be an element of the list, so it is not read after the erase.
void Game1CubeCalc::RemoveSegment(const Game1CubeCalcSegment& segment) {
    for (auto it = SegmentList.begin(); it != SegmentList.end(); ++it) {
        if (it->VertexNameA != segment.VertexNameA || it->VertexNameB != segment.VertexNameB) continue;
        SegmentList.erase(it);
        return;
    }
    throw std::logic_error("Segment " + N(segment.VertexNameA) + "-" + N(segment.VertexNameB) + " is not kept");
}

// Lists segments in the order kept, such as "selected A2, segments A1-A2".
std::string Game1CubeCalc::Describe() const {
    std::string s = "selected " + N(SelectedVertex) + ", segments";
    for (const auto& seg : SegmentList) s += " " + N(seg.VertexNameA) + "-" + N(seg.VertexNameB);
    return s;
}

}  // namespace orv::game1
