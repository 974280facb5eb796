// SPDX-License-Identifier: MIT
#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"

namespace orv {
namespace {

// A light band inside a dark edge: it reads on light and on coloured faces alike.
struct RingStyle {
    // Both colours and both lengths can be replaced by SetRingStyle; the lengths are canvas units,
    // since Render adds them to the outline before mapping it to pixels.
    Color color = Color::RGB(0xe9a23b);
    Color edge = Color::RGB(0x26324a);
    float width = 5.0f;
    float gap = 4.0f;
};
RingStyle& Style() { static RingStyle s; return s; }

// The button a tap on this graphic would click, if it is one.
Button* ClickTarget(GameObject* o) {
    // Climbs through the ancestors, so a label inside a button finds that button. The first
    // enabled handler that takes clicks ends the climb; if it is not a Button, the cast gives
    // null.
    for (; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->IsActiveAndEnabled() && h->HandlesClick()) return dynamic_cast<Button*>(c.get());
        }
    }
    return nullptr;
}

// Tests the bounding box with 3% slack: on a canvas 1000 units high it must reach down to 30 and
// up to 970.
bool CoversCanvas(const UISystem::Item& it) {
    glm::vec2 lo = it.corners[0], hi = it.corners[0];
    for (auto& c : it.corners) { lo = glm::min(lo, c); hi = glm::max(hi, c); }
    return lo.x <= Canvas::kWidth * 0.03f && hi.x >= Canvas::kWidth * 0.97f && lo.y <= Canvas::Height() * 0.03f &&
           hi.y >= Canvas::Height() * 0.97f;
}

glm::vec2 Center(const glm::vec2 c[4]) { return (c[0] + c[2]) * 0.5f; }

float b_width(const FocusSystem::Candidate& c) { return glm::length(c.corners[3] - c.corners[0]); }

bool e_alive(const Component* c) {
    Engine* e = Engine::Current();
    return c && e && e->IsAlive(c);
}

// Heights are rounded to steps of 8 so that a small misalignment does not split a row: 93 and 99
// both give 12, while 85 gives 11 and reads later.
bool ReadsBefore(glm::vec2 a, glm::vec2 b) {
    float ra = std::round(a.y / 8.0f), rb = std::round(b.y / 8.0f);
    if (ra != rb) return ra > rb;  // y grows upwards
    return a.x < b.x - 0.5f;
}

void Mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; }

}  // namespace

void FocusSystem::SetRingStyle(const Color& color, const Color& edge, float width, float gap) {
    Style() = RingStyle{color, edge, width, gap};
}

FocusSystem* FocusSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<FocusSystem>() : nullptr;
}

std::vector<FocusSystem::Candidate> FocusSystem::Candidates(bool whole) const {
    std::vector<Candidate> out;
    Engine* e = Engine::Current();
    auto* ui = e ? e->GetSystem<UISystem>() : nullptr;
    if (!ui) return out;
    const auto& items = ui->BuildItems(whole);
    size_t first = 0;
    // Finds the last full-screen raycast target and starts just after it, so neither the cover nor
    // what comes before it is offered. Without a cover, first stays 0.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].graphic->raycastTarget && CoversCanvas(items[i])) { first = i + 1; break; }
    }
    for (size_t i = first; i < items.size(); ++i) {
        const auto& it = items[i];
        if (!it.graphic->raycastTarget) continue;
        Button* b = ClickTarget(it.graphic->gameObject());
        if (!b || !b->interactable()) continue;
        auto known = std::find_if(out.begin(), out.end(), [b](const Candidate& c) { return c.button == b; });
        bool own = it.graphic->gameObject() == b->gameObject();
        // Several graphics can lead to one button, which gets one candidate. The graphic on the
        // button's own object replaces the corners taken from another, so the ring surrounds the
        // face and not a label.
        if (known != out.end()) {
            if (own) {
                std::copy(it.corners, it.corners + 4, known->corners);
                known->center = Center(it.corners);
            }
            continue;
        }
        Candidate c{b, {it.corners[0], it.corners[1], it.corners[2], it.corners[3]}, Center(it.corners), {}};
        out.push_back(c);
    }
    for (auto& c : out) {
        float w = b_width(c);
        float local = c.button->gameObject()->rect() ? c.button->gameObject()->rect()->size().x : 0.0f;
        // Scales the radius from the button's local units to its drawn width: 12 on a face 200
        // wide drawn 100 wide gives 6.
        c.radius = local > 0.0f ? c.button->cornerRadius * w / local : 0.0f;
    }
    // A list reads as one block where its viewport is, then inside itself.
    for (auto& c : out) {
        c.group = c.center;
        auto* sr = c.button->gameObject()->GetComponentInParent<ScrollRect>();
        if (!sr || !sr->viewport) continue;
        for (auto& it : items)
            if (it.graphic->gameObject() == sr->viewport->gameObject()) { c.group = it.corners[1]; break; }
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.group != b.group) return ReadsBefore(a.group, b.group);
        return ReadsBefore(a.center, b.center);
    });
    return out;
}

// Asks the engine about focusedComp_ first and then compares addresses only, so a destroyed button
// is not dereferenced here. Being alive is not enough: a button under a newly opened panel is no
// longer a candidate.
bool FocusSystem::Valid(const std::vector<Candidate>& cs) const {
    Engine* e = Engine::Current();
    if (!focused_ || !e || !e->IsAlive(focusedComp_)) return false;
    return std::any_of(cs.begin(), cs.end(), [this](const Candidate& c) { return c.button == focused_; });
}

// Lower wins: the preferred button, a FocusFirst's own rank, an ordinary button, then the one
// named ButtonClose. A FocusFirst rank below -1 would beat the preferred button.
int FocusSystem::Rank(const Button* b) const {
    Engine* e = Engine::Current();
    if (b == preferred_ && e && e->IsAlive(preferredComp_)) return -1;
    if (auto* f = b->gameObject()->GetComponent<FocusFirst>(); f && f->enabled()) return f->rank;
    return b->gameObject()->name() == "ButtonClose" ? 1000 : 100;  // back last
}

// Takes the lowest rank, the earliest in reading order on a tie, but returns to left_ if that is a
// candidate of the same rank. An empty list gives 0, which is no valid index, so callers check for
// it first.
size_t FocusSystem::Landing(const std::vector<Candidate>& cs) const {
    Engine* e = Engine::Current();
    size_t best = 0;
    int bestRank = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        int r = Rank(cs[i].button);
        if (i == 0 || r < bestRank) best = i, bestRank = r;
    }
    if (left_ && e && e->IsAlive(leftComp_))
        for (size_t i = 0; i < cs.size(); ++i)
            if (cs[i].button == left_ && Rank(left_) == bestRank) return i;
    return best;
}

void FocusSystem::Prefer(Button* b) {
    preferred_ = b;
    preferredComp_ = b;
}

void FocusSystem::MoveTo(const Candidate& c) {
    focused_ = c.button;
    focusedComp_ = c.button;
    shown_ = true;
    // A list entry out of view scrolls in.
    auto* sr = c.button->gameObject()->GetComponentInParent<ScrollRect>();
    if (!sr || !sr->content || !sr->viewport || !sr->vertical) return;
    Engine* e = Engine::Current();
    auto* ui = e ? e->GetSystem<UISystem>() : nullptr;
    if (!ui) return;
    // The limits start crossed, so a viewport without an item leaves top below bottom and nothing
    // scrolls.
    float top = -1e9f, bottom = 1e9f;
    for (auto& it : ui->BuildItems())
        if (it.graphic->gameObject() == sr->viewport->gameObject())
            for (auto& p : it.corners) top = std::max(top, p.y), bottom = std::min(bottom, p.y);
    if (top < bottom) return;
    float hi = -1e9f, lo = 1e9f;
    for (auto& p : c.corners) hi = std::max(hi, p.y), lo = std::min(lo, p.y);
    float shift = 0.0f;
    // A positive shift raises the content. With the viewport's bottom at 100 and the button's at
    // 60 the shift is 48, which puts the button 8 units inside.
    if (lo < bottom) shift = bottom - lo + 8.0f;
    else if (hi > top) shift = top - hi - 8.0f;
    if (shift == 0.0f) return;
    sr->content->anchoredPosition.y += shift;
    sr->Clamp();
    // PrepareFrame reads the corners again right after a move, so they must already include the
    // scroll.
    ui->Layout();
}

void FocusSystem::Step(int dir) {
    auto cs = Candidates();
    if (cs.empty()) return;
    auto it = std::find_if(cs.begin(), cs.end(), [this](const Candidate& c) { return c.button == focused_; });
    if (!shown_ || it == cs.end()) {
        MoveTo(dir > 0 ? cs[Landing(cs)] : cs.back());
        return;
    }
    // Adding the size keeps the remainder from going negative: with 5 buttons, a step back from 0
    // gives (0 - 1 + 5) % 5 = 4.
    long i = (it - cs.begin() + dir + static_cast<long>(cs.size())) % static_cast<long>(cs.size());
    MoveTo(cs[i]);
}

// The result says whether the key was used; on false HandleInput does not consume it.
bool FocusSystem::Arrow(glm::vec2 dir) {
    if (!shown_) return false;
    auto cs = Candidates();
    if (!Valid(cs)) return false;
    GameObject* parent = focused_->gameObject()->parent();
    const bool column = focused_->gameObject()->GetComponent<FocusArrows>() != nullptr;
    if (!parent || (!column && !parent->GetComponent<LayoutGroup>())) return false;
    glm::vec2 from{0.0f};
    for (auto& c : cs)
        if (c.button == focused_) from = c.center;
    const Candidate* best = nullptr;
    float bestScore = 0.0f;
    for (auto& c : cs) {
        if (c.button == focused_ || c.button->gameObject()->parent() != parent) continue;
        if (column && !c.button->gameObject()->GetComponent<FocusArrows>()) continue;
        glm::vec2 d = c.center - from;
        float along = glm::dot(d, dir);
        if (along <= 1.0f) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance counts double: a button straight ahead at 100 scores 100 and beats one
        // 60 ahead and 40 aside, which scores 140.
        float score = along + 2.0f * across;
        if (!best || score < bestScore) best = &c, bestScore = score;
    }
    if (best) MoveTo(*best);
    return true;  // inside a list the arrows are the list's, even at its end
}

void FocusSystem::Hide() {
    shown_ = false;
    focused_ = nullptr;
    focusedComp_ = nullptr;
}

void FocusSystem::Focus(Button* b) {
    if (!shown_ || !b) return;
    for (auto& c : Candidates())
        if (c.button == b) return MoveTo(c);
}

void FocusSystem::HandleInput(const InputFrame& in) {
    Engine* e = Engine::Current();
    // Handled before the keys, so a Tab in the same frame starts from a hidden ring and shows it
    // again.
    if (in.pointerPressed || !in.touches.empty()) {
        shown_ = false;
        focused_ = nullptr;
        focusedComp_ = nullptr;
    }
    if (in.keysPressed.empty() || !e) return;
    std::vector<std::string> used;
    for (const std::string& k : in.keysPressed) {
        if (k == "Tab") Step(+1), used.push_back(k);
        else if (k == "Shift+Tab") Step(-1), used.push_back(k);
        else if (k == "Left" || k == "Right" || k == "Up" || k == "Down") {
            glm::vec2 dir = k == "Left" ? glm::vec2(-1, 0) : k == "Right" ? glm::vec2(1, 0) : k == "Up" ? glm::vec2(0, 1) : glm::vec2(0, -1);
            if (Arrow(dir)) used.push_back(k);
        } else if (k == "Return" || k == "Keypad Enter" || k == "Space") {
            // Checked for each press, because an earlier key in this loop may have clicked
            // something that changed the layer.
            if (!shown_ || !Valid(Candidates())) continue;
            used.push_back(k);
            Button* b = focused_;
            b->OnPointerClick(PointerEvent{});
        }
    }
    for (auto& k : used) e->ConsumeKey(k);
}

// Confirms the focus or lands it anew, then copies the button's corners and radius for Render. The
// signature mixes the button's address with the exact bits of the corners, and is zero when no
// button has the ring.
void FocusSystem::PrepareFrame() {
    uint64_t h = 0;
    if (shown_) {
        // Each frame sees what is in view; what the list holds out of view only when that
        // is where the ring is.
        auto cs = Candidates(false);
        if (!Valid(cs)) cs = Candidates();
        if (!Valid(cs)) {
            // The layer changed under the ring (a panel opened, a scene loaded): where it lands.
            if (focused_ && e_alive(focusedComp_)) left_ = focused_, leftComp_ = focusedComp_;
            focused_ = nullptr;
            focusedComp_ = nullptr;
            // MoveTo may scroll the list, so the candidates are read again. With nothing to land
            // on, shown_ stays true and a later frame tries again.
            if (!cs.empty()) MoveTo(cs[Landing(cs)]), cs = Candidates();
        }
        for (auto& c : cs)
            if (c.button == focused_) std::copy(c.corners, c.corners + 4, ring_), ringRadius_ = c.radius;
        if (focused_) {
            h = 0xcbf29ce484222325ULL;
            Mix(h, reinterpret_cast<uintptr_t>(focused_));
            for (auto& p : ring_) {
                uint32_t u[2];
                std::memcpy(u, &p, sizeof u);
                Mix(h, uint64_t(u[0]) << 32 | u[1]);
            }
        }
    }
    signature_ = h;
}

void FocusSystem::Render(Renderer& r) {
    if (!shown_ || !focused_) return;
    const RingStyle& st = Style();
    ScreenMapping m = ScreenMapping::For(r.OutputWidth(), r.OutputHeight());
    // Corner 0 is the origin, corner 1 lies up the face and corner 3 along it, so the ring follows
    // a rotated button.
    glm::vec2 ux = ring_[3] - ring_[0], uy = ring_[1] - ring_[0];
    const float w = glm::length(ux), h = glm::length(uy);
    if (w < 1e-3f || h < 1e-3f) return;
    ux /= w;
    uy /= h;
    const float radius = std::clamp(ringRadius_, 0.0f, std::min(w, h) * 0.5f);
    // The button's outline pushed out by d, its rounded corners following: the same
    // number of points at every distance, corner by corner around the face.
    constexpr int kArc = 8;
    constexpr int kPoints = 4 * (kArc + 1);
    auto outline = [&](float d, glm::vec2 out[kPoints]) {
        const glm::vec2 centres[4] = {{radius, radius}, {radius, h - radius}, {w - radius, h - radius}, {w - radius, radius}};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k <= kArc; ++k) {
                // Each corner sweeps a quarter turn clockwise, the first from 270 to 180 degrees,
                // the next from 180 to 90, so the points join up around the face.
                float a = glm::radians(270.0f - 90.0f * c - 90.0f * k / kArc);
                glm::vec2 p = centres[c] + (radius + d) * glm::vec2(std::cos(a), std::sin(a));
                // On a square face the nine points of a corner coincide, pushed out by d along
                // both axes, which keeps the bands square.
                if (radius <= 0.0f) p = centres[c] + d * glm::vec2(c >= 2 ? 1.0f : -1.0f, c == 1 || c == 2 ? 1.0f : -1.0f);
                out[c * (kArc + 1) + k] = ring_[0] + ux * p.x + uy * p.y;
            }
    };
    auto frame = [&](float from, float to, const Color& col) {
        glm::vec2 inner[kPoints], outer[kPoints];
        outline(from, inner);
        outline(to, outer);
        Vertex v[2 * kPoints];
        int idx[6 * kPoints];
        // Outer points fill the first half of v, inner ones the second. Two triangles span each
        // segment, and j wraps from 35 to 0 to close the band.
        for (int i = 0; i < kPoints; ++i) {
            v[i] = Vertex{m.ToPixels(outer[i]), col, {0, 0}};
            v[kPoints + i] = Vertex{m.ToPixels(inner[i]), col, {0, 0}};
            int j = (i + 1) % kPoints;
            int q[6] = {i, j, kPoints + j, i, kPoints + j, kPoints + i};
            std::copy(q, q + 6, idx + 6 * i);
        }
        r.DrawTriangles(nullptr, v, 2 * kPoints, idx, 6 * kPoints);
    };
    r.SetClip(std::nullopt);
    // With the default gap 4 and width 5 the bands run from 2 to 4, 4 to 9 and 9 to 11.5 units
    // outside the face.
    frame(st.gap - 2.0f, st.gap, st.edge);
    frame(st.gap, st.gap + st.width, st.color);
    frame(st.gap + st.width, st.gap + st.width + 2.5f, st.edge);
}

// Drops every remembered button, left_ included, so the old scene has no say in where the next
// PrepareFrame lands the ring.
void FocusSystem::OnSceneUnload() {
    // The ring stays on for a keyboard player and lands on the new screen's main action.
    focused_ = nullptr;
    focusedComp_ = nullptr;
    preferred_ = left_ = nullptr;
    preferredComp_ = leftComp_ = nullptr;
}

}  // namespace orv
