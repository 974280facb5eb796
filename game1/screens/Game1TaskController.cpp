// SPDX-License-Identifier: MIT
#include "game1/screens/Game1TaskController.h"

#include <stdexcept>

#include "game1/screens/Game1ScreenCommon.h"
#include "platform/world/Layers.h"
#include "platform/world/Mesh.h"

namespace orv::game1 {

namespace {

// Turns a chain of 3D points into three flat line drawings and compares the player's figure with
// them. Start collects and hides the grid points of each view, then SetTask projects every pair of
// neighbouring task points into the three views, records the distinct segments per view and draws
// a rod for each. The IsCorrect methods project the player's segments in the same way and compare
// them with those recorded lists, so their answer has meaning only after Start.
std::vector<Game1TaskVertex*> CollectGridPoints(GameObject* view) {
    // A missing view gives an empty list, so the first GridPoint look-up in it throws.
    return view ? view->GetComponentsInChildren<Game1TaskVertex>() : std::vector<Game1TaskVertex*>{};
}

// A name that the view lacks means the scene and the projection disagree. It throws instead of
// returning null because the callers use the result unchecked.
Game1TaskVertex* GridPoint(const std::vector<Game1TaskVertex*>& list, Game1TaskVertexNames name, const char* label) {
    for (Game1TaskVertex* v : list)
        if (v->VertexName == name) return v;
    throw std::logic_error(std::string("View ") + label + " has no grid point " +
                           Game1TaskVertexNamesHelper::ToString(name));
}

bool Holds(const std::vector<Game1TaskSegment>& list, Game1TaskVertexNames a, Game1TaskVertexNames b) {
    for (const Game1TaskSegment& s : list)
        if (s.Matches(a, b)) return true;
    return false;
}

// The numbers 0, 1 and 2 stand for X0, Y0 and Z0, in the same order as the arrays in SetTask and
// the view chosen in GetCopySegmentListForOneAxis; the three places must stay in step.
Game1TaskVertexNames Project(int view, int32_t x, int32_t y, int32_t z) {
    switch (view) {
        case 0: return Game1TaskVertexNamesHelper::GetNameByXYZ_X0(x, y, z);
        case 1: return Game1TaskVertexNamesHelper::GetNameByXYZ_Y0(x, y, z);
        default: return Game1TaskVertexNamesHelper::GetNameByXYZ_Z0(x, y, z);
    }
}

}  // namespace

void Game1TaskController::Start() {
    VertexListX0 = CollectGridPoints(ViewObjectX0);
    VertexListY0 = CollectGridPoints(ViewObjectY0);
    VertexListZ0 = CollectGridPoints(ViewObjectZ0);
    // All grid points start hidden; BuildAndDrawCylindersAndPoints shows just the ones that a
    // segment touches.
    for (auto* list : {&VertexListX0, &VertexListY0, &VertexListZ0})
        for (Game1TaskVertex* v : *list) v->gameObject()->SetActive(false);
    // A segment left over from before would make Holds report it as present, and SetTask would
    // then draw no rod for it.
    SegmentListX0.clear();
    SegmentListY0.clear();
    SegmentListZ0.clear();
    SetTask(CurrentTask());
}

// Expects grid points collected and segment lists emptied, as Start leaves them: the method itself
// only adds to the lists.
void Game1TaskController::SetTask(std::shared_ptr<Game1Task> t) {
    task = std::move(t);
    if (!task || task->CountOfPoints() < 2) throw std::invalid_argument("In the task must be min 2 points.");
    GameObject* views[3] = {ViewObjectX0, ViewObjectY0, ViewObjectZ0};
    const std::vector<Game1TaskVertex*>* grids[3] = {&VertexListX0, &VertexListY0, &VertexListZ0};
    std::vector<Game1TaskSegment>* lists[3] = {&SegmentListX0, &SegmentListY0, &SegmentListZ0};
    const char* labels[3] = {"X0", "Y0", "Z0"};
    // Neighbouring points form the segments, so 4 points give the pairs 0-1, 1-2 and 2-3.
    for (int i = 0; i + 1 < task->CountOfPoints(); ++i) {
        const Game1TaskPoint& a = task->PointsList[i];
        const Game1TaskPoint& b = task->PointsList[i + 1];
        for (int v = 0; v < 3; ++v) {
            Game1TaskVertexNames p = Project(v, a.X, a.Y, a.Z);
            Game1TaskVertexNames q = Project(v, b.X, b.Y, b.Z);
            // Both ends are looked up before the skip below, so a missing grid point is reported
            // even when the segment is not drawn in this view.
            Game1TaskVertex* from = GridPoint(*grids[v], p, labels[v]);
            Game1TaskVertex* to = GridPoint(*grids[v], q, labels[v]);
            // A segment seen end-on shrinks to one point, which has no length or direction for a
            // rod. Segments lying behind one another share a projection and are recorded once.
            if (p == q || Holds(*lists[v], p, q)) continue;
            lists[v]->emplace_back(p, q);
            // The rod goes under the view itself when it has no such child.
            GameObject* parent = views[v] ? views[v]->FindChild("ViewObjectPoints") : nullptr;
            BuildAndDrawCylindersAndPoints(labels[v], parent ? parent : views[v], from, to);
        }
    }
}

void Game1TaskController::BuildAndDrawCylindersAndPoints(const std::string& label, GameObject* parent,
                                                         Game1TaskVertex* from, Game1TaskVertex* to) {
    Game1Resources* res = Game1Resources::Find();
    MaterialPtr m = res ? res->MaterialTaskLine : nullptr;
    for (Game1TaskVertex* v : {from, to}) {
        v->gameObject()->SetActive(true);
        if (auto* r = v->GetComponent<MeshRenderer>()) r->material = m;
    }
    // A rod without a collider: the views take no taps.
    GameObject* c = GameObject::Create("CylinderTask_" + label + "_" + Game1TaskVertexNamesHelper::ToString(from->VertexName) +
                                           "_" + Game1TaskVertexNamesHelper::ToString(to->VertexName),
                                       parent);
    c->AddComponent<MeshRenderer>(Mesh::Cylinder(), m);
    // Position and direction are set in world space, while the length is measured in local space
    // because it goes into localScale.
    glm::vec3 a = from->transform()->WorldPosition();
    glm::vec3 b = to->transform()->WorldPosition();
    c->transform()->SetWorldPosition((a + b) * 0.5f);
    c->transform()->SetUp(b - a);
    float d = glm::length(to->transform()->localPosition - from->transform()->localPosition);
    // Half the length goes into Y, as suits a cylinder mesh two units tall: a distance of 3 gives
    // a scale of 1.5.
    c->transform()->localScale = {0.1f, d * 0.5f, 0.1f};
    int layer = Layers::NameToLayer("TaskLayer");
    // An unknown layer name comes back negative and falls back to the default layer.
    c->SetLayer(layer < 0 ? Layers::Default : layer);
}

std::vector<Game1TaskSegment> Game1TaskController::GetCopySegmentListForOneAxis(
    const std::vector<Game1SegmentItemPtr>& segments, bool x, bool y, bool z) {
    std::vector<Game1TaskSegment> out;
    // The first flag set wins, in the order x, y, z; with none set the result is empty.
    int view = x ? 0 : y ? 1 : z ? 2 : -1;
    if (view < 0) return out;
    for (const Game1SegmentItemPtr& s : segments) {
        // Items lacking an end cannot be projected and are left out of the comparison.
        if (!s || !s->Vertex1 || !s->Vertex2) continue;
        Game1VertexNames n1 = s->Vertex1->VertexName, n2 = s->Vertex2->VertexName;
        Game1TaskVertexNames a = Project(view, Game1VertexNamesHelper::GetXbyName(n1), Game1VertexNamesHelper::GetYbyName(n1),
                                         Game1VertexNamesHelper::GetZbyName(n1));
        Game1TaskVertexNames b = Project(view, Game1VertexNamesHelper::GetXbyName(n2), Game1VertexNamesHelper::GetYbyName(n2),
                                         Game1VertexNamesHelper::GetZbyName(n2));
        // This must drop the same cases as SetTask, end-on segments and repeats, or a right figure
        // would have surplus entries in SameSegments.
        if (a == b || Holds(out, a, b)) continue;
        out.emplace_back(a, b);
    }
    return out;
}

// Both lists are taken by value because matching uses them up. Each match removes one entry from
// either side, so repeats count: one AB against two ABs leaves an entry over and gives false.
bool Game1TaskController::SameSegments(std::vector<Game1TaskSegment> player, std::vector<Game1TaskSegment> taskSegments) {
    // The loop runs over a copy, since erasing from the list being walked would invalidate its
    // iterators.
    std::vector<Game1TaskSegment> copy = player;
    for (const Game1TaskSegment& s : copy) {
        for (size_t i = 0; i < taskSegments.size(); ++i) {
            if (taskSegments[i].Matches(s.NameA, s.NameB)) {
                taskSegments.erase(taskSegments.begin() + static_cast<long>(i));
                for (size_t j = 0; j < player.size(); ++j)
                    if (player[j].NameA == s.NameA && player[j].NameB == s.NameB) {
                        player.erase(player.begin() + static_cast<long>(j));
                        break;
                    }
                break;
            }
        }
    }
    // An entry left in the first list is a segment too many, and one left in the second is a
    // segment still missing.
    return player.empty() && taskSegments.empty();
}

// The single flag has to name the same view as the list beside it; the same holds for the two
// methods below.
bool Game1TaskController::IsCorrectX0(const std::vector<Game1SegmentItemPtr>& segments) const {
    return SameSegments(GetCopySegmentListForOneAxis(segments, true, false, false), SegmentListX0);
}
bool Game1TaskController::IsCorrectY0(const std::vector<Game1SegmentItemPtr>& segments) const {
    return SameSegments(GetCopySegmentListForOneAxis(segments, false, true, false), SegmentListY0);
}
bool Game1TaskController::IsCorrectZ0(const std::vector<Game1SegmentItemPtr>& segments) const {
    return SameSegments(GetCopySegmentListForOneAxis(segments, false, false, true), SegmentListZ0);
}

std::string Game1TaskController::Describe() const {
    return "task=" + (task ? task->TaskName : std::string("none")) + " X0=" + std::to_string(SegmentListX0.size()) +
           " Y0=" + std::to_string(SegmentListY0.size()) + " Z0=" + std::to_string(SegmentListZ0.size());
}

void Game1TaskController::References(RefVisitor& visit) {
    visit("ViewObjectX0", ViewObjectX0);
    visit("ViewObjectY0", ViewObjectY0);
    visit("ViewObjectZ0", ViewObjectZ0);
}

// Copied pointers would still lead to the grid points of the source object. Start collects the
// clone's own ones and also resets the segment lists.
void Game1TaskController::OnCloned() {
    VertexListX0.clear();
    VertexListY0.clear();
    VertexListZ0.clear();
}

}  // namespace orv::game1
