// SPDX-License-Identifier: MIT
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace orv {

void ScrollRect::References(RefVisitor& visit) {
    visit.Optional("content", content);
    visit.Optional("viewport", viewport);
}

static RectTransform* ViewOf(ScrollRect* s) { return s->viewport ? s->viewport : s->rectTransform(); }

// How far the content may move (along y) from where it is: [lo, hi] added to anchoredPosition.
static void Limits(RectTransform* content, RectTransform* view, int axis, float& lo, float& hi) {
    glm::vec2 c[4], v[4];
    content->WorldCorners(c);
    view->WorldCorners(v);
    float cmin = std::min({c[0][axis], c[1][axis], c[2][axis], c[3][axis]});
    float cmax = std::max({c[0][axis], c[1][axis], c[2][axis], c[3][axis]});
    // A list ends at its last shown entry, however tall its content was made: scrolling
    // stops there (a little room stays below it) instead of running into empty space.
    float last = axis == 1 ? cmax : cmin;
    bool any = false;
    for (auto& child : content->gameObject()->children()) {
        if (!child->activeSelf() || !child->rect()) continue;
        glm::vec2 k[4];
        child->rect()->WorldCorners(k);
        for (auto& p : k) last = axis == 1 ? std::min(last, p[axis]) : std::max(last, p[axis]);
        any = true;
    }
    constexpr float kRoomAfterLast = 16.0f;
    if (any) {
        if (axis == 1) cmin = std::max(cmin, last - kRoomAfterLast);
        else cmax = std::min(cmax, last + kRoomAfterLast);
    }
    float vmin = std::min({v[0][axis], v[1][axis], v[2][axis], v[3][axis]});
    float vmax = std::max({v[0][axis], v[1][axis], v[2][axis], v[3][axis]});
    if (cmax - cmin <= vmax - vmin) {
        // Smaller than the view: stick to the top (y) or the left (x).
        float d = axis == 1 ? vmax - cmax : vmin - cmin;
        lo = hi = d;
        return;
    }
    lo = vmax - cmax;  // moving down may go until content top reaches view top
    hi = vmin - cmin;  // moving up until content bottom reaches view bottom
    if (lo > hi) std::swap(lo, hi);
}

void ScrollRect::Clamp() {
    if (!content) return;
    RectTransform* view = ViewOf(this);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float lo, hi;
        Limits(content, view, axis, lo, hi);
        float d = std::clamp(0.0f, lo, hi);
        if (d != 0.0f) {
            content->anchoredPosition[axis] += d;
            content->localPosition[axis] += d;
            velocity_[axis] = 0;
        }
    }
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {0, 0};
    lastMove_ = Time::timeAsDouble();
}

bool ScrollRect::CatchPress() {
    const bool coasting = !dragging_ && inertia && glm::length(velocity_) > kCatchSpeed;
    velocity_ = {0, 0};
    return coasting;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!content) return;
    glm::vec2 d = e.delta;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    content->anchoredPosition += d;
    content->localPosition += glm::vec3(d, 0.0f);
    float dt = std::max(Time::deltaTime(), 1.0f / 240.0f);
    velocity_ = glm::mix(velocity_, d / dt, 0.6f);
    if (glm::length(d) > 0.0f) lastMove_ = Time::timeAsDouble();
    Clamp();
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    // Held still before letting go: the list stays where the finger left it.
    if (Time::timeAsDouble() - lastMove_ > kStillSeconds) velocity_ = {0, 0};
}

void ScrollRect::OnScroll(float wheel) {
    if (!content) return;
    if (vertical) {
        content->anchoredPosition.y -= wheel * scrollSensitivity;
        content->localPosition.y -= wheel * scrollSensitivity;
    } else if (horizontal) {
        content->anchoredPosition.x += wheel * scrollSensitivity;
        content->localPosition.x += wheel * scrollSensitivity;
    }
    velocity_ = {0, 0};
    Clamp();
}

void ScrollRect::Update() {
    if (!content) return;
    if (!dragging_ && inertia && glm::length(velocity_) > 1.0f) {
        float dt = Time::deltaTime();
        glm::vec2 d = velocity_ * dt;
        content->anchoredPosition += d;
        content->localPosition += glm::vec3(d, 0.0f);
        velocity_ *= std::pow(decelerationRate, dt);
        if (glm::length(velocity_) < 1.0f) velocity_ = {0, 0};
    }
    Clamp();
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!content) return 1.0f;
    float lo, hi;
    Limits(content, ViewOf(const_cast<ScrollRect*>(this)), 1, lo, hi);
    if (hi - lo < 1e-3f) return 1.0f;
    return 1.0f - std::clamp(-lo / (hi - lo), 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    if (!content) return;
    float lo, hi;
    Limits(content, ViewOf(this), 1, lo, hi);
    // v = 1: content top at view top (offset lo); v = 0: bottom at bottom (offset hi).
    float d = lo + (hi - lo) * (1.0f - std::clamp(v, 0.0f, 1.0f));
    content->anchoredPosition.y += d;
    content->localPosition.y += d;
}

std::string ScrollRect::Describe() const {
    return content ? "content.y=" + std::to_string(content->anchoredPosition.y) : "no content";
}

}  // namespace orv
