/*
 * Keeps one focused button for keyboard play and draws a ring around it. HandleInput turns keys
 * into moves or clicks, PrepareFrame then checks that the button can still be reached and copies
 * its corners to ring_, and Render draws from that copy. Every move picks from a fresh list by
 * Candidates, because panels, scrolling and scene changes can alter it between calls. The focused
 * pointers may outlive their button, so Valid has to pass before focused_ is dereferenced.
 */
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
    Color color = Color::RGB(0xe9a23b);
    Color edge = Color::RGB(0x26324a);
    float width = 5.0f;
    float gap = 4.0f;
};
RingStyle& Style() { static RingStyle s; return s; }

// The button a tap on this graphic would click, if it is one.
Button* ClickTarget(GameObject* o) {
    // Climbs from the graphic to its ancestors and stops at the first active click handler. If
    // that is not a Button the result is null, since the handler would take the tap before a
    // button further up.
    for (; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->IsActiveAndEnabled() && h->HandlesClick()) return dynamic_cast<Button*>(c.get());
        }
    }
    return nullptr;
}

bool CoversCanvas(const UISystem::Item& it) {
    glm::vec2 lo = it.corners[0], hi = it.corners[0];
    for (auto& c : it.corners) { lo = glm::min(lo, c); hi = glm::max(hi, c); }
    // A 3% tolerance on each side: the box must reach from x 21.6 or less to 698.4 or more, and
    // from y 38.4 or less to 1241.6 or more.
    return lo.x <= Canvas::kWidth * 0.03f && hi.x >= Canvas::kWidth * 0.97f && lo.y <= Canvas::kHeight * 0.03f &&
           hi.y >= Canvas::kHeight * 0.97f;
}

glm::vec2 Center(const glm::vec2 c[4]) { return (c[0] + c[2]) * 0.5f; }

bool ReadsBefore(glm::vec2 a, glm::vec2 b) {
    // Heights are rounded to bands of 8 units so that slightly uneven buttons count as one row: y
    // 640 and 643 both give 80 and are then ordered by x.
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
    // Searches from the top-most item down. With ten items and a backdrop at index 6, only items 7
    // to 9 are considered; without a backdrop first stays 0.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].graphic->raycastTarget && CoversCanvas(items[i])) { first = i + 1; break; }
    }
    for (size_t i = first; i < items.size(); ++i) {
        const auto& it = items[i];
        if (!it.graphic->raycastTarget) continue;
        Button* b = ClickTarget(it.graphic->gameObject());
        if (!b || !b->interactable()) continue;
        auto known = std::find_if(out.begin(), out.end(), [b](const Candidate& c) { return c.button == b; });
        // Several graphics can lead to the same button, which gets one entry. The corners of its
        // own graphic replace those of a child found earlier, so the ring fits the button itself.
        bool own = it.graphic->gameObject() == b->gameObject();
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
    // A list reads as one block where its viewport is, then inside itself.
    for (auto& c : out) {
        c.group = c.center;
        auto* sr = c.button->gameObject()->GetComponentInParent<ScrollRect>();
        if (!sr || !sr->viewport) continue;
        // Buttons of one list get the same group, the viewport's upper left corner, and so stay
        // together in the order. If the viewport has no item of its own, the button's centre
        // stands.
        for (auto& it : items)
            if (it.graphic->gameObject() == sr->viewport->gameObject()) { c.group = it.corners[1]; break; }
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.group != b.group) return ReadsBefore(a.group, b.group);
        return ReadsBefore(a.center, b.center);
    });
    return out;
}

bool FocusSystem::Valid(const std::vector<Candidate>& cs) const {
    Engine* e = Engine::Current();
    // The liveness test comes first: a destroyed button must fail here whatever the list holds.
    if (!focused_ || !e || !e->IsAlive(focusedComp_)) return false;
    return std::any_of(cs.begin(), cs.end(), [this](const Candidate& c) { return c.button == focused_; });
}

void FocusSystem::MoveTo(const Candidate& c) {
    focused_ = c.button;
    focusedComp_ = c.button;
    // Only Step gets here with the ring hidden; the other callers require it to be showing
    // already.
    shown_ = true;
    // A list entry out of view scrolls in.
    auto* sr = c.button->gameObject()->GetComponentInParent<ScrollRect>();
    if (!sr || !sr->content || !sr->viewport || !sr->vertical) return;
    Engine* e = Engine::Current();
    auto* ui = e ? e->GetSystem<UISystem>() : nullptr;
    if (!ui) return;
    float top = -1e9f, bottom = 1e9f;
    for (auto& it : ui->BuildItems())
        if (it.graphic->gameObject() == sr->viewport->gameObject())
            for (auto& p : it.corners) top = std::max(top, p.y), bottom = std::min(bottom, p.y);
    // If the viewport was not among the items, top and bottom keep their start values and nothing
    // scrolls.
    if (top < bottom) return;
    float hi = -1e9f, lo = 1e9f;
    for (auto& p : c.corners) hi = std::max(hi, p.y), lo = std::min(lo, p.y);
    float shift = 0.0f;
    // The 8 units are a margin. With a viewport from 200 to 1000, a button from 150 to 230 gives a
    // shift of 58 and lands at 208; one reaching up to 1040 gives -48.
    if (lo < bottom) shift = bottom - lo + 8.0f;
    else if (hi > top) shift = top - hi - 8.0f;
    if (shift == 0.0f) return;
    sr->content->anchoredPosition.y += shift;
    sr->Clamp();
    // Laid out again at once, so corners read later in the same frame are those after the scroll.
    ui->Layout();
}

void FocusSystem::Step(int dir) {
    auto cs = Candidates();
    if (cs.empty()) return;
    auto it = std::find_if(cs.begin(), cs.end(), [this](const Candidate& c) { return c.button == focused_; });
    // With no usable position, Tab starts at the first button and Shift+Tab at the last.
    if (!shown_ || it == cs.end()) {
        MoveTo(dir > 0 ? cs.front() : cs.back());
        return;
    }
    // Adding the size keeps the dividend from going negative: from index 0 of 5, a step of -1
    // gives 4.
    long i = (it - cs.begin() + dir + static_cast<long>(cs.size())) % static_cast<long>(cs.size());
    MoveTo(cs[i]);
}

bool FocusSystem::Arrow(glm::vec2 dir) {
    if (!shown_) return false;
    auto cs = Candidates();
    if (!Valid(cs)) return false;
    GameObject* parent = focused_->gameObject()->parent();
    if (!parent || !parent->GetComponent<LayoutGroup>()) return false;
    glm::vec2 from{0.0f};
    for (auto& c : cs)
        if (c.button == focused_) from = c.center;
    const Candidate* best = nullptr;
    float bestScore = 0.0f;
    for (auto& c : cs) {
        if (c.button == focused_ || c.button->gameObject()->parent() != parent) continue;
        glm::vec2 d = c.center - from;
        float along = glm::dot(d, dir);
        // Skips buttons that are level with the focused one or behind it in the pressed direction.
        if (along <= 1.0f) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance counts double. Going right, a button 100 ahead scores 100 and beats
        // one 60 ahead but 40 off the line, which scores 140.
        float score = along + 2.0f * across;
        if (!best || score < bestScore) best = &c, bestScore = score;
    }
    if (best) MoveTo(*best);
    return true;  // inside a list the arrows are the list's, even at its end
}

void FocusSystem::Focus(Button* b) {
    if (!shown_ || !b) return;
    for (auto& c : Candidates())
        if (c.button == b) return MoveTo(c);
}

void FocusSystem::HandleInput(const InputFrame& in) {
    Engine* e = Engine::Current();
    // Handled before the keys, so a Tab in the same frame starts again from an end of the list.
    if (in.pointerPressed || !in.touches.empty()) {
        shown_ = false;
        focused_ = nullptr;
        focusedComp_ = nullptr;
    }
    if (in.keysPressed.empty() || !e) return;
    std::vector<std::string> used;
    // Used keys are collected and consumed after the loop, so ConsumeKey does not run while
    // keysPressed is being walked. A key that did nothing here is not consumed.
    for (const std::string& k : in.keysPressed) {
        if (k == "Tab") Step(+1), used.push_back(k);
        else if (k == "Shift+Tab") Step(-1), used.push_back(k);
        else if (k == "Left" || k == "Right" || k == "Up" || k == "Down") {
            glm::vec2 dir = k == "Left" ? glm::vec2(-1, 0) : k == "Right" ? glm::vec2(1, 0) : k == "Up" ? glm::vec2(0, 1) : glm::vec2(0, -1);
            if (Arrow(dir)) used.push_back(k);
        } else if (k == "Return" || k == "Keypad Enter" || k == "Space") {
            if (!shown_ || !Valid(Candidates())) continue;
            used.push_back(k);
            Button* b = focused_;
            // The click may open a panel or move the ring, so a later key in this frame fetches
            // its candidates anew.
            b->OnPointerClick(PointerEvent{});
        }
    }
    for (auto& k : used) e->ConsumeKey(k);
}

void FocusSystem::PrepareFrame() {
    uint64_t h = 0;
    if (shown_) {
        // Each frame sees what is in view; what the list holds out of view only when that
        // is where the ring is.
        auto cs = Candidates(false);
        if (!Valid(cs)) cs = Candidates();
        if (!Valid(cs)) {
            // The layer changed under the ring (a panel opened, a scene loaded): its first button.
            focused_ = nullptr;
            focusedComp_ = nullptr;
            // MoveTo may have scrolled a list, so the corners are fetched again before they are
            // copied.
            if (!cs.empty()) MoveTo(cs.front()), cs = Candidates();
        }
        for (auto& c : cs)
            if (c.button == focused_) std::copy(c.corners, c.corners + 4, ring_);
        // The signature covers the button and the exact bits of its corners, so it follows focus
        // changes and movement. It is 0 without a ring.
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
    glm::vec2 ux = ring_[3] - ring_[0], uy = ring_[1] - ring_[0];
    // A button with no width or height has no direction to normalize, so no ring is drawn.
    if (glm::length(ux) < 1e-3f || glm::length(uy) < 1e-3f) return;
    ux = glm::normalize(ux);
    uy = glm::normalize(uy);
    // Pushes each corner out by d along the button's own axes, so the ring follows a rotated
    // button.
    auto grow = [&](float d, glm::vec2 out[4]) {
        out[0] = ring_[0] - ux * d - uy * d;
        out[1] = ring_[1] - ux * d + uy * d;
        out[2] = ring_[2] + ux * d + uy * d;
        out[3] = ring_[3] + ux * d - uy * d;
    };
    auto frame = [&](float from, float to, const Color& col) {
        glm::vec2 inner[4], outer[4];
        grow(from, inner);
        grow(to, outer);
        Vertex v[8];
        for (int i = 0; i < 4; ++i) {
            // Outer corners go to 0 to 3 and inner ones to 4 to 7; the index table depends on this
            // order.
            v[i] = Vertex{m.ToPixels(outer[i]), col, {0, 0}};
            v[4 + i] = Vertex{m.ToPixels(inner[i]), col, {0, 0}};
        }
        // Four strips between the outer and the inner quad.
        static const int idx[24] = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
        r.DrawTriangles(nullptr, v, 8, idx, 24);
    };
    // Clears any clip left by earlier drawing, which could cut the ring off.
    r.SetClip(std::nullopt);
    // The three frames touch without overlapping. With gap 4 and width 5 they cover 2 to 4, 4 to 9
    // and 9 to 11.5 units outside the button.
    frame(st.gap - 2.0f, st.gap, st.edge);
    frame(st.gap, st.gap + st.width, st.color);
    frame(st.gap + st.width, st.gap + st.width + 2.5f, st.edge);
}

void FocusSystem::OnSceneUnload() {
    // The ring stays on for a keyboard player and lands on the new screen's first button.
    focused_ = nullptr;
    // With no focused button, Valid fails in the next PrepareFrame, which then picks the new one.
    focusedComp_ = nullptr;
}

}  // namespace orv
