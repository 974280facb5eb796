// SPDX-License-Identifier: MIT
#include "game1/screens/Game1CubeVertexMatrix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game1/screens/Game1Controller.h"
#include "game1/screens/Game1ScreenCommon.h"
#include "game1/screens/Game1TaskController.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/UISystem.h"
#include "platform/world/Camera.h"
#include "platform/world/Layers.h"
#include "platform/world/Physics.h"
#include "shell/audio/GlobalManager.h"

namespace orv::game1 {

using Actions = Game1CubeCalc::AnalyseResult::Actions;

// Shows the figure of segments between the cube's points and judges it against the task. Clicks,
// undo and redo go to the rules object, whose answer is a list of actions played here as sounds
// and timed routines. The rules keep their own segment list, while the one here follows as the
// routines run, so the two can differ for a few frames. When a player's routine ends, it regroups
// and recolours the segments and checks the three views, and the play screen hears of a change
// between solved and unsolved. Showing the solution ends clicks and judging.
void Game1CubeVertexMatrix::Start() {
    VertexList = gameObject()->GetComponentsInChildren<Game1CubeVertex>();
    // Has to come before the first check, which throws when no task controller has been found.
    InitForIsTaskCorrect();
    UpdateHasSolutionAndTaskButtonsAreCorrect();
}

namespace {

// Distance along a ray (unit direction) to where it enters a ball; false when it misses.
bool RayBall(const Ray& ray, glm::vec3 centre, float radius, float& t) {
    glm::vec3 oc = centre - ray.origin;
    float along = glm::dot(oc, ray.direction);
    // Pythagoras gives the squared distance from the centre to the ray's line. For a centre 5
    // ahead and 0.3 aside, that is 25.09 - 25 = 0.09; with radius 0.5 the ray enters at 5 -
    // sqrt(0.25 - 0.09) = 4.6.
    float d2 = glm::dot(oc, oc) - along * along;
    if (d2 > radius * radius) return false;
    t = along - std::sqrt(radius * radius - d2);
    // A ball behind the origin, or one that the ray starts in, gives a negative distance and
    // counts as a miss. t has been written by then, so callers may use it only when the result is
    // true.
    return t >= 0.0f;
}

// The same for a rod: a capsule around the segment a-b.
bool RayRod(const Ray& ray, glm::vec3 a, glm::vec3 b, float radius, float& t) {
    glm::vec3 u = b - a, w = ray.origin - a;
    float uu = glm::dot(u, u), ud = glm::dot(u, ray.direction), uw = glm::dot(u, w), dw = glm::dot(ray.direction, w);
    // The squared length of the part of the segment that lies across the ray. It is zero when the
    // two are parallel or the ends coincide; the division is then skipped and end a is used.
    float den = uu - ud * ud;
    // Closest points of the ray's line and the segment, then the entry in front of them.
    float s = den > 1e-9f ? std::clamp((uw - ud * dw) / den, 0.0f, 1.0f) : 0.0f;
    // For a rod from x = -1 to x = 1 and a ray along z at x = 0.5, s is 3/4 and q lies at x = 0.5.
    // The rod is then tested as a ball at q, so on a slanted ray the distance is that ball's and
    // not exactly the capsule's.
    glm::vec3 q = a + u * s;
    return RayBall(ray, q, radius, t);
}

}  // namespace

Game1CubeVertex* Game1CubeVertexMatrix::PointAt(glm::vec2 at) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Ray ray = cam->ScreenPointToRay(at);
    // The world scale includes the zoom, so the radii grow with the figure. One axis is enough
    // because zooming keeps the three equal.
    const float scale = transform()->LossyScale().x;
    Game1CubeVertex* best = nullptr;
    float bestT = Physics::kInfinity;
    for (Game1CubeVertex* v : VertexList) {
        if (!v->gameObject()->activeInHierarchy()) continue;
        float t;
        // Keeps the nearest ball that the ray enters. bestT carries over to the rods below, so a
        // rod counts only if it lies in front of that point.
        if (RayBall(ray, v->transform()->WorldPosition(), 0.5f * kRestScale * scale, t) && t < bestT) {
            bestT = t;
            best = v;
        }
    }
    // The rules' own figure: a rod on its way out is no longer in the way.
    bool rodHit = false;
    for (const Game1CubeCalcSegment& seg : calc_.SegmentList) {
        float t;
        if (RayRod(ray, VertexByName(seg.VertexNameA)->transform()->WorldPosition(),
                   VertexByName(seg.VertexNameB)->transform()->WorldPosition(), 0.5f * kRodThickness * scale, t) &&
            t < bestT) {
            bestT = t;
            rodHit = true;
        }
    }
    // A rod in front swallows the tap: neither the point behind it nor one near the finger is
    // chosen. The search by screen distance is left for taps that hit nothing.
    if (rodHit) return nullptr;
    return best ? best : NearestOnScreen(cam, at);
}

Game1CubeVertex* Game1CubeVertexMatrix::NearestOnScreen(Camera* cam, glm::vec2 at) const {
    Game1CubeVertex* best = nullptr;
    float bestDistance = kFingerRadius;
    for (Game1CubeVertex* v : VertexList) {
        if (!v->gameObject()->activeInHierarchy()) continue;
        glm::vec3 p = cam->WorldToScreenPoint(v->transform()->WorldPosition());
        // A point behind the camera still projects to some place on the screen and could be taken
        // for a near one, so it is skipped.
        if (p.z <= 0.0f) continue;
        float distance = glm::length(glm::vec2(p) - at);
        // The search starts from kFingerRadius and the comparison is strict, so a point exactly
        // that far away is not chosen, and of two equally near points the earlier in the list is
        // kept.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = v;
        }
    }
    return best;
}

void Game1CubeVertexMatrix::Vertex_Clicked(Game1CubeVertex* sender) {
    if (!sender || solutionViaHint) return;
    DoOperationByAnalysedData(calc_.AnalyseClicked(sender->VertexName));
}

void Game1CubeVertexMatrix::ButtonUndo_onClick() { DoOperationByAnalysedData(calc_.DoUndoOperation()); }

void Game1CubeVertexMatrix::Redo() {
    if (solutionViaHint) return;
    DoOperationByAnalysedData(calc_.DoRedoOperation());
}

// Throws instead of returning null, so callers use the result unchecked. The list is filled in
// Start, and before that no name can be found.
Game1CubeVertex* Game1CubeVertexMatrix::VertexByName(Game1VertexNames name) const {
    for (Game1CubeVertex* v : VertexList)
        if (v->VertexName == name) return v;
    throw std::logic_error("No visible point " + Game1VertexNamesHelper::ToString(name));
}

void Game1CubeVertexMatrix::DoOperationByAnalysedData(const std::vector<Game1CubeCalc::AnalyseResult>& list) {
    // Each routine gets its own copy, which holds nothing but this object and so stays usable
    // after this method has returned. The flag is read when the routine ends, not when it starts,
    // so routines still running when the solution is asked for finish without judging the figure.
    UpdateAction U = [this] {
        // Once the solution shows, the figure is no longer the player's to judge.
        if (solutionViaHint) return;
        UpdateColorsByGrouppedElements();
        UpdateHasSolutionAndTaskButtonsAreCorrect();
    };
    // The routines are started one after another without waiting, so the animations of one list
    // overlap. An empty list does nothing.
    for (const Game1CubeCalc::AnalyseResult& r : list) {
        switch (r.Action) {
            case Actions::SoundSelect: PlaySFX(AudioClip::CubeSelect); break;
            case Actions::SoundDeselect: PlaySFX(AudioClip::CubeDeselect); break;
            case Actions::SoundError: PlaySFX(AudioClip::CubeError); break;
            case Actions::SoundDrawLine: PlaySFX(AudioClip::CubeDrawLine); break;
            case Actions::SoundRemoveLine: PlaySFX(AudioClip::CubeRemoveLine); break;
            case Actions::SetSelected: StartRoutine(SetSelected(VertexByName(r.SetSelectedVertex), true, U)); break;
            case Actions::SetDeseleted: StartRoutine(SetSelected(VertexByName(r.SetDeselectedVertex), false, U)); break;
            case Actions::DrawLine:
                StartRoutine(BuildCylinderBetweenPointsTestToEdit(VertexByName(r.DrawFrom), VertexByName(r.DrawTo), U));
                break;
            case Actions::RemoveLine:
                StartRoutine(RemoveCylinderBetweenPointsTestToEdit(VertexByName(r.RemoveFrom), VertexByName(r.RemoveTo), U));
                break;
            case Actions::BusyPoint: StartRoutine(ShowBusyAnimation(VertexByName(r.BusyPoint), U)); break;
            case Actions::CrossOverSegment:
                StartRoutine(ShowCrossOverSegment(VertexByName(r.CrossOverSegmentPoint1),
                                                  VertexByName(r.CrossOverSegmentPoint2), U));
                break;
            case Actions::Closed: break;
        }
    }
}

// ---- grouping, colours, the check ----

void Game1CubeVertexMatrix::UpdateColorsByGrouppedElements() {
    // The list is a copy that the walk uses up, but its items are shared, so the group numbers
    // land in the real segments.
    std::vector<Game1SegmentItemPtr> work = SegmentList;
    auto takeFirstWith = [&](Game1VertexNames name) -> Game1SegmentItemPtr {
        for (const Game1SegmentItemPtr& s : work)
            if (s->Vertex1->VertexName == name || s->Vertex2->VertexName == name) return s;
        return nullptr;
    };
    int32_t g = 0;
    while (!work.empty()) {
        Game1SegmentItemPtr first = work.front();
        // The first walk leaves the starting segment by its second point, the other by its first,
        // so a chain is followed both ways from wherever it was entered. For A-B, B-C, D-E the
        // first walk takes A-B and B-C, the second finds nothing more at A, and D-E becomes group
        // 1.
        for (int walk = 0; walk < 2; ++walk) {
            Game1VertexNames name = walk == 0 ? first->Vertex1->VertexName : first->Vertex2->VertexName;
            Game1SegmentItemPtr item = first;
            while (item) {
                // Removing the segment before looking for the next one is what ends the walk, also
                // on a closed loop. On the second walk the starting segment is already gone and
                // this does nothing.
                work.erase(std::remove(work.begin(), work.end(), item), work.end());
                item->GroupIndex = g;
                item->Vertex1->SetGroupIndex(g);
                item->Vertex2->SetGroupIndex(g);
                name = item->Vertex1->VertexName == name ? item->Vertex2->VertexName : item->Vertex1->VertexName;
                // One segment is followed at each point, which presumes that no more than two meet
                // there. A third would be left over for a later group.
                item = takeFirstWith(name);
            }
        }
        // Numbers follow the order of SegmentList, so removing the first chain moves the later
        // ones down by one and changes the number that picks their material.
        ++g;
    }
    Game1Resources* res = Game1Resources::Find();
    // The group numbers are already set on segments and points here; without the resources only
    // the rods' materials stay as they were.
    if (!res) return;
    for (const Game1SegmentItemPtr& s : SegmentList)
        if (s->Cylinder)
            if (auto* r = s->Cylinder->GetComponent<MeshRenderer>()) r->material = res->GetMaterialUsedByGroupIndex(s->GroupIndex);
}

void Game1CubeVertexMatrix::InitForIsTaskCorrect() {
    taskController = GameObject::FindObjectOfType<Game1TaskController>(true);
    goImageOkX = GameObject::Find("ButtonViewX/ImageOK");
    goImageOkY = GameObject::Find("ButtonViewY/ImageOK");
    goImageOkZ = GameObject::Find("ButtonViewZ/ImageOK");
}

void Game1CubeVertexMatrix::UpdateHasSolutionAndTaskButtonsAreCorrect() {
    if (!taskController) throw std::logic_error("The scene has no Game1TaskController");
    bool x = taskController->IsCorrectX0(SegmentList);
    bool y = taskController->IsCorrectY0(SegmentList);
    bool z = taskController->IsCorrectZ0(SegmentList);
    auto* controller = GameObject::FindObjectOfType<Game1Controller>(true);
    // The play screen is told of changes only, by comparison with the last result. A further check
    // on a figure that is still right reports nothing, while the marks on the three view buttons
    // are set each time, each for its own view.
    if (x && y && z) {
        if (!oldValueHasSolution) {
            oldValueHasSolution = true;
            if (controller) controller->SetSolutionFound();
        }
    } else if (oldValueHasSolution) {
        oldValueHasSolution = false;
        if (controller) controller->SetSolutionLost();
    }
    if (goImageOkX) goImageOkX->SetActive(x);
    if (goImageOkY) goImageOkY->SetActive(y);
    if (goImageOkZ) goImageOkZ->SetActive(z);
}

// ---- the solution ----

void Game1CubeVertexMatrix::ShowSolution() {
    // Set first, so that a routine already under way does not judge the figure while it is being
    // replaced.
    solutionViaHint = true;
    for (const Game1SegmentItemPtr& s : SegmentList) {
        if (s->Cylinder) GameObject::Destroy(s->Cylinder);
        // Routines under way may still hold this item and test the pointer after each wait; a null
        // tells them that the rod is gone.
        s->Cylinder = nullptr;
    }
    for (Game1CubeVertex* v : VertexList) v->ResetPoint();
    std::shared_ptr<Game1Task> task = CurrentTask();
    if (!task) return;
    // Neighbouring points are joined, so four points give three rods. Adding to i instead of
    // subtracting from the unsigned size keeps an empty list from wrapping round. No update action
    // is passed, so these rods are not judged.
    for (size_t i = 0; i + 1 < task->PointsList.size(); ++i) {
        Game1CubeVertex* a = VertexByName(Game1VertexNamesHelper::Parse(task->PointsList[i].Name));
        Game1CubeVertex* b = VertexByName(Game1VertexNamesHelper::Parse(task->PointsList[i + 1].Name));
        StartRoutine(BuildCylinderBetweenPointsTestToEdit(a, b));
    }
}

// ---- timed routines ----

Routine Game1CubeVertexMatrix::Pulse(Game1CubeVertex* vertex, float from, float to) {
    // t is the share of the phase that has passed, so the pulse lasts equally long at different
    // frame rates. The loop tests at its end, so the starting size is shown for at least one frame
    // even if that frame outlasts the phase.
    float t = 0.0f;
    do {
        vertex->transform()->localScale = glm::vec3(from + (to - from) * std::min(t, 1.0f));
        co_await NextFrame();
        t += Time::deltaTime() / kPhaseSeconds;
    } while (t < 1.0f);
}

// The item is taken by value, which keeps it alive across the waits even when it has left
// SegmentList. Its rod may be destroyed meanwhile, so it is tested again in each frame.
Routine Game1CubeVertexMatrix::ScaleTo(Game1SegmentItemPtr item, glm::vec3 from, glm::vec3 to) {
    float t = 0.0f;
    do {
        if (item->Cylinder) item->Cylinder->transform()->localScale = from + (to - from) * std::min(t, 1.0f);
        co_await NextFrame();
        t += Time::deltaTime() / kPhaseSeconds;
    } while (t < 1.0f);
}

Routine Game1CubeVertexMatrix::SetSelected(Game1CubeVertex* vertex, bool selectedOrNot, UpdateAction updateAction) {
    co_await Pulse(vertex, kRestScale, kPulseScale);
    // The state changes between the two halves, at the turning point of the pulse.
    vertex->SetSelected(selectedOrNot);
    co_await Pulse(vertex, kPulseScale, kRestScale);
    if (updateAction) updateAction();
}

Routine Game1CubeVertexMatrix::SetUsed(Game1CubeVertex* vertex, bool isUsed, UpdateAction updateAction) {
    co_await Pulse(vertex, kRestScale, kPulseScale);
    vertex->SetUsed(isUsed);
    co_await Pulse(vertex, kPulseScale, kRestScale);
    if (updateAction) updateAction();
}

Routine Game1CubeVertexMatrix::ShowBusyAnimation(Game1CubeVertex* vertex, UpdateAction updateAction) {
    // The busy state covers both halves of the pulse, and is cleared before the update runs.
    vertex->SetBusy(true);
    co_await Pulse(vertex, kRestScale, kPulseScale);
    co_await Pulse(vertex, kPulseScale, kRestScale);
    vertex->SetBusy(false);
    if (updateAction) updateAction();
}

Routine Game1CubeVertexMatrix::BuildCylinderBetweenPointsTestToEdit(Game1CubeVertex* vertex1, Game1CubeVertex* vertex2,
                                                                    UpdateAction updateAction) {
    // Started and not awaited, so the rod appears while its two points are still pulsing.
    StartRoutine(SetUsed(vertex1, true));
    StartRoutine(SetUsed(vertex2, true));
    Game1Resources* res = Game1Resources::Find();
    MaterialPtr used = res ? res->MaterialUsedDefault : nullptr;

    GameObject* c = CreatePrimitive(PrimitiveType::Cylinder, gameObject());
    c->SetName("Cylinder_" + Game1VertexNamesHelper::ToString(vertex1->VertexName) + "_" +
               Game1VertexNamesHelper::ToString(vertex2->VertexName));
    c->SetLayer(gameObject()->layer());
    c->GetComponent<MeshRenderer>()->material = used;
    glm::vec3 a = vertex1->transform()->WorldPosition();
    glm::vec3 b = vertex2->transform()->WorldPosition();
    c->transform()->SetWorldPosition((a + b) * 0.5f);
    c->transform()->SetUp(b - a);
    // The length is measured in the figure's own space, because the rod is its child and takes on
    // its zoom. The world distance used for placing would count the zoom twice.
    float d = glm::length(vertex2->transform()->localPosition - vertex1->transform()->localPosition);
    // Half the distance fits a cylinder that is two units tall at scale 1: points 2 apart give a y
    // scale of 1.
    c->transform()->localScale = {kRodThickness, d * 0.5f, kRodThickness};
    for (Game1CubeVertex* v : {vertex1, vertex2})
        if (auto* r = v->GetComponent<MeshRenderer>()) r->material = used;

    auto item = std::make_shared<Game1SegmentItem>();
    item->Cylinder = c;
    item->OriginalScale = c->transform()->localScale;
    item->Vertex1 = vertex1;
    item->Vertex2 = vertex2;
    // The segment is listed before this routine's first wait, and the update runs one frame later
    // without waiting for the points' pulses to end.
    SegmentList.push_back(item);

    co_await NextFrame();
    if (updateAction) updateAction();
}

Routine Game1CubeVertexMatrix::RemoveCylinderBetweenPointsTestToEdit(Game1CubeVertex* vertex1, Game1CubeVertex* vertex2,
                                                                     UpdateAction updateAction) {
    Game1SegmentItemPtr item;
    // The two points may come in the opposite order to that in which the segment was drawn, so
    // both orders are accepted. Finding neither means that the rules and the drawn figure
    // disagree, and the routine throws.
    for (const Game1SegmentItemPtr& s : SegmentList)
        if ((s->Vertex1 == vertex1 && s->Vertex2 == vertex2) || (s->Vertex1 == vertex2 && s->Vertex2 == vertex1)) {
            item = s;
            break;
        }
    if (!item) throw std::logic_error("Segment not found => error in app logic");
    vertex1->SetBusy(true);
    vertex2->SetBusy(true);
    Game1Resources* res = Game1Resources::Find();
    if (item->Cylinder && res)
        if (auto* r = item->Cylinder->GetComponent<MeshRenderer>()) r->material = res->MaterialBusyPoint;
    glm::vec3 s = item->Cylinder ? item->Cylinder->transform()->localScale : item->OriginalScale;
    // The rod thickens by 0.1 while its length scale shrinks to its old thickness, so it draws
    // together at its middle. The segment stays in SegmentList meanwhile, and a check made during
    // the animation still counts it.
    co_await ScaleTo(item, s, {s.x + 0.1f, s.x, s.z + 0.1f});

    SegmentList.erase(std::remove(SegmentList.begin(), SegmentList.end(), item), SegmentList.end());
    if (item->Cylinder) GameObject::Destroy(item->Cylinder);
    item->Cylinder = nullptr;
    vertex1->SetBusy(false);
    vertex2->SetBusy(false);
    for (Game1CubeVertex* v : {vertex1, vertex2}) {
        // Counted after the erase, or the removed segment would keep its own points in use. Taking
        // A-B out of A-B, B-C frees A, while B stays used.
        bool stillUsed = std::any_of(SegmentList.begin(), SegmentList.end(),
                                     [v](const Game1SegmentItemPtr& o) { return o->Vertex1 == v || o->Vertex2 == v; });
        v->SetUsed(stillUsed);
    }
    if (updateAction) updateAction();
}

Routine Game1CubeVertexMatrix::ShowCrossOverSegment(Game1CubeVertex* vertex1, Game1CubeVertex* vertex2,
                                                    UpdateAction updateAction) {
    Game1SegmentItemPtr item;
    for (const Game1SegmentItemPtr& s : SegmentList)
        if (s->Vertex1 == vertex1 && s->Vertex2 == vertex2) {
            item = s;
            break;
        }
    if (!item)
        for (const Game1SegmentItemPtr& s : SegmentList)
            if (s->Vertex1 == vertex2 && s->Vertex2 == vertex1) {
                item = s;
                break;
            }
    if (!item) throw std::logic_error("Segment not found => error in app logic");
    Game1Resources* res = Game1Resources::Find();
    // The references are to locals of this coroutine, which live on across its waits, so the
    // function can be used again after the animation.
    auto give = [&](const MaterialPtr& m) {
        if (item->Cylinder && res)
            if (auto* r = item->Cylinder->GetComponent<MeshRenderer>()) r->material = m;
    };
    give(res ? res->MaterialBusyPoint : nullptr);
    glm::vec3 s = item->Cylinder ? item->Cylinder->transform()->localScale : item->OriginalScale;
    glm::vec3 thick{s.x + 0.1f, s.x, s.z + 0.1f};
    co_await ScaleTo(item, s, thick);
    co_await ScaleTo(item, thick, s);
    // ScaleTo stops when its time is up without writing the end value, so the last size shown
    // falls a little short. Setting the stored scale keeps repeated crossings from changing the
    // rod bit by bit.
    if (item->Cylinder) item->Cylinder->transform()->localScale = item->OriginalScale;
    give(res ? res->MaterialCrossOverSegment : nullptr);
    if (updateAction) updateAction();
}

std::string Game1CubeVertexMatrix::Describe() const {
    std::string s = "segments=" + std::to_string(SegmentList.size());
    // Each segment is written as its two point names and, after the slash, its group number.
    for (const Game1SegmentItemPtr& i : SegmentList)
        s += " " + Game1VertexNamesHelper::ToString(i->Vertex1->VertexName) + "-" +
             Game1VertexNamesHelper::ToString(i->Vertex2->VertexName) + "/" + std::to_string(i->GroupIndex);
    if (solutionViaHint) s += " solution";
    if (oldValueHasSolution) s += " solved";
    return s;
}

void Game1CubeVertexMatrix::OnCloned() {
    // The copied pointers lead to the original's points, rods and marks. The copy drops them, and
    // its own Start collects the points and the scene's objects again.
    VertexList.clear();
    SegmentList.clear();
    taskController = nullptr;
    goImageOkX = goImageOkY = goImageOkZ = nullptr;
}

}  // namespace orv::game1
