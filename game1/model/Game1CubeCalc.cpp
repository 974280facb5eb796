/*
 * Decides what a tap or an undo does to the figure on the lattice and reports it as ordered steps.
 * A tap selects or deselects a point, or casts a ray from the selected point to the tapped one and
 * then removes, refuses or draws. The ray meets the cylinders that KeepNewSegment makes, so
 * SegmentList and those objects have to change together, and RemoveSegment drops both.
 * SelectedVertex carries the state from one call to the next. CollectVertexList must run before
 * the first tap, because tapped names are looked up in VertexList.
 */
#include "game1/model/Game1CubeCalc.h"

#include <stdexcept>

#include "platform/world/Mesh.h"
#include "platform/world/Physics.h"

namespace orv::game1 {

using Actions = Game1CubeCalc::AnalyseResult::Actions;
using Result = Game1CubeCalc::AnalyseResult;

namespace {

// A sound step carries no point, so the action alone is the whole step.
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
    // Reached only by a number cast to Actions that is no member; with no default above, a
    // compiler can warn when a new action lacks its case.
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

// Replaces the whole list, so a second run does not double the points.
void Game1CubeCalc::CollectVertexList() {
    VertexList = gameObject()->GetComponentsInChildren<Game1CubeCalcVertex>();
    // The ray cast compares hit objects with GObject; do not depend on the points' Start.
    for (auto* v : VertexList) v->GObject = v->gameObject();
}

Game1CubeCalcVertex* Game1CubeCalc::Vertex(Game1VertexNames name) const {
    for (auto* v : VertexList)
        if (v->VertexName == name) return v;
    throw std::logic_error("No analysis point named " + N(name));
}

// The result refers into SegmentList and holds only until a segment is added or removed.
const Game1CubeCalcSegment& Game1CubeCalc::SegmentOfCylinder(const GameObject* cylinder) const {
    for (const auto& s : SegmentList)
        if (s.Cylinder == cylinder) return s;
    throw std::logic_error("The ray met a capsule that is no kept segment: " + cylinder->Path());
}

int Game1CubeCalc::CountSegmentsAt(Game1VertexNames v) const {
    int n = 0;
    for (const auto& s : SegmentList)
        if (s.Has(v)) ++n;
    return n;
}

std::vector<Result> Game1CubeCalc::AnalyseClicked(Game1VertexNames c) {
    // Looked up before anything else, even when the tap only selects, so an unknown name throws
    // while the selection and the segments are still untouched.
    Game1CubeCalcVertex* q = Vertex(c);
    // A copy, because SelectedVertex moves on below while the steps still need the old point.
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

    Game1CubeCalcVertex* p = Vertex(s);
    ColliderResults r = AnalyseCollisions(p, q);

    // Removal first, so a segment can always be taken away from either end.
    if (r.points.size() == 2) {
        // The ray runs along the segment's own capsule, so the crossing test further down would
        // refuse this tap if it came first.
        for (const auto& seg : SegmentList) {
            if (!seg.Joins(s, c)) continue;
            out.push_back(Sound(Actions::SoundRemoveLine));
            out.push_back(Remove(s, c));
            // This erases from the list being looped over, so neither seg nor the loop may be used
            // afterwards; the branch goes straight to its return.
            RemoveSegment(seg);
            out.push_back(Deselected(s));
            SelectedVertex = c;
            out.push_back(Selected(c));
            return out;
        }
    }

    bool blocked = false;
    // One segment is enough to make a point in between busy, while an end point may already have
    // one. A free point in between does not block, and the line is split there.
    if (!r.pointsBetween.empty()) {
        Game1VertexNames between = r.pointsBetween.front()->VertexName;
        if (CountSegmentsAt(between) > 0) {
            out.push_back(Busy(between));
            blocked = true;
        }
    }
    for (GameObject* cylinder : r.cylinders) out.push_back(CrossOver(SegmentOfCylinder(cylinder)));
    if (!r.cylinders.empty()) blocked = true;
    // A point takes at most two segments, one in and one out, so figures drawn by taps are open
    // chains or loops and never branch.
    if (CountSegmentsAt(c) >= 2) {
        // The segments that fill the point are reported too, without a check for repeats: from A1
        // to A3 with A2-A3 kept and A3 full, A2-A3 comes once from the ray and once from here.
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

    // All reasons are gathered before this single error sound. Nothing was drawn and
    // SelectedVertex still holds s, which the last step states again.
    if (blocked) {
        out.push_back(Sound(Actions::SoundError));
        out.push_back(Selected(s));
        return out;
    }

    // A segment through a free point is drawn as two, split there.
    for (size_t j = 0; j + 1 < r.points.size(); ++j) {
        // With A2 free, a tap from A1 to A3 has the points A1, A2, A3 and keeps A1-A2 and then
        // A2-A3, so one tap may need two undos.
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

std::vector<Result> Game1CubeCalc::DoUndoOperation() {
    std::vector<Result> out;
    const Game1VertexNames s = SelectedVertex;
    // With no segment left, undo clears the selection; with none of that either, the answer is
    // empty.
    if (SegmentList.empty()) {
        if (s != Game1VertexNames::NoName) {
            out.push_back(Sound(Actions::SoundDeselect));
            out.push_back(Deselected(s));
            SelectedVertex = Game1VertexNames::NoName;
        }
        return out;
    }
    // A copy, since RemoveSegment erases the element while its names are still needed. After A1>A2
    // and A2>A3 the first undo selects A2, the second A1, and a third deselects A1.
    const Game1CubeCalcSegment last = SegmentList.back();
    out.push_back(Sound(Actions::SoundRemoveLine));
    out.push_back(Remove(last.VertexNameA, last.VertexNameB));
    RemoveSegment(SegmentList.back());
    if (s == Game1VertexNames::NoName) return out;
    // Repeated undo walks a polyline back towards where it was started.
    out.push_back(Deselected(s));
    SelectedVertex = last.VertexNameA;
    out.push_back(Selected(last.VertexNameA));
    return out;
}

Game1CubeCalc::ColliderResults Game1CubeCalc::AnalyseCollisions(Game1CubeCalcVertex* point1,
                                                                Game1CubeCalcVertex* point2) const {
    ColliderResults r;
    r.firstPoint = point1;
    r.lastPoint = point2;
    const glm::vec3 p1 = point1->gameObject()->transform()->WorldPosition();
    const glm::vec3 p2 = point2->gameObject()->transform()->WorldPosition();
    // The ray is as long as the distance between the points, so nothing behind point2 is reported.
    for (const RaycastHit& hit : Physics::RaycastAll(p1, p2 - p1, glm::length(p2 - p1))) {
        if (dynamic_cast<const SphereCollider*>(hit.collider)) {
            // The end spheres are skipped here and added by hand after the loop, so they appear
            // exactly once whether or not the ray reports them. This relies on GObject having been
            // set.
            if (hit.gameObject == point1->GObject || hit.gameObject == point2->GObject) continue;
            auto* v = hit.gameObject->GetComponent<Game1CubeCalcVertex>();
            if (!v) throw std::logic_error("The ray met a sphere that is no analysis point: " + hit.gameObject->Path());
            r.points.push_back(v);
            r.pointsBetween.push_back(v);
        } else if (dynamic_cast<const CapsuleCollider*>(hit.collider)) {
            r.cylinders.push_back(hit.gameObject);
        }
    }
    // Three points per axis leave room for at most one point between two others on a straight
    // line, so the order of the hits does not disturb the order of points.
    r.points.insert(r.points.begin(), point1);
    r.points.push_back(point2);
    return r;
}

// Makes no check against the rules; the caller has done that. Both lookups come before the
// cylinder is created, so an unknown name leaves no stray object behind.
void Game1CubeCalc::KeepNewSegment(Game1VertexNames from, Game1VertexNames to) {
    Transform* a = Vertex(from)->gameObject()->transform();
    Transform* b = Vertex(to)->gameObject()->transform();
    GameObject* cylinder = CreatePrimitive(PrimitiveType::Cylinder, gameObject());
    cylinder->SetName("Cylinder_" + N(from) + "_" + N(to));
    cylinder->SetLayer(gameObject()->layer());
    const glm::vec3 wa = a->WorldPosition();
    const glm::vec3 wb = b->WorldPosition();
    // Centred halfway and with its up axis turned along the segment, because the y scale below
    // sets the length.
    cylinder->transform()->SetWorldPosition((wa + wb) * 0.5f);
    cylinder->transform()->SetUp(wb - wa);
    // Trimmed 0.05 at each end, so that segments meeting at a point miss each other's capsule.
    const float d = glm::distance(a->localPosition, b->localPosition);
    // For points 1 apart the y scale is 0.5 - 0.05 = 0.45.
    cylinder->transform()->localScale = glm::vec3(0.03f, d * 0.5f - 0.05f, 0.02f);
    // Appending keeps the newest segment last, which is the one undo takes.
    SegmentList.push_back(Game1CubeCalcSegment{from, to, cylinder});
}

// Finds the segment by its address or, for a copy, by its cylinder. The argument may refer into
// the list, so it must not be read once the element is erased.
void Game1CubeCalc::RemoveSegment(const Game1CubeCalcSegment& segment) {
    for (auto it = SegmentList.begin(); it != SegmentList.end(); ++it) {
        if (&*it != &segment && it->Cylinder != segment.Cylinder) continue;
        // Saved first, because the erase below ends the element that holds the pointer.
        GameObject* cylinder = it->Cylinder;
        SegmentList.erase(it);
        // Rays skip an object being destroyed, so the next tap no longer meets it.
        if (cylinder) GameObject::Destroy(cylinder);
        return;
    }
    throw std::logic_error("Segment " + N(segment.VertexNameA) + "-" + N(segment.VertexNameB) + " is not kept");
}

std::string Game1CubeCalc::Describe() const {
    std::string s = "selected " + N(SelectedVertex) + ", segments";
    for (const auto& seg : SegmentList) s += " " + N(seg.VertexNameA) + "-" + N(seg.VertexNameB);
    return s;
}

// Object pointers are translated through the map, so that a copy does not go on using the objects
// of its source; names are plain values and need no change.
void Game1CubeCalc::RemapReferences(const CloneMap& map) {
    for (auto*& v : VertexList) v = map.Map(v);
    for (auto& seg : SegmentList) seg.Cylinder = map.Map(seg.Cylinder);
}

}  // namespace orv::game1
