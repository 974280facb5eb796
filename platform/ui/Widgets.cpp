// SPDX-License-Identifier: MIT
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Focus.h"
#include "platform/ui/RectTransform.h"

namespace orv {

// Turns pointer input and value changes into the look and the callbacks of the interactive
// widgets. State changes are recorded first and then shown by one tint routine that writes to the
// target graphic. A slider sends presses, drags and direct sets through the same clamp, moves the
// anchors of its parts, and only then tells its listeners.
void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // Dropped here so that enabling the widget again does not bring back the tint of an old press.
    if (!v) pressed = false;
    ApplyTint();
}

// Works the tint out afresh, starting from white, so a former tint is cleared. Disabled is tested
// before pressed and wins.
void Selectable::ApplyTint() {
    if (!targetGraphic) return;
    Color t = Color::White();
    if (transition == Transition::ColorTint) {
        if (!interactable_) t = disabledTint;
        else if (pressed) t = pressedTint;
    }
    if (!(targetGraphic->tint == t)) {
        targetGraphic->tint = t;
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    // HandlesClick stays true while the button is disabled, so the click has to be refused here.
    if (!interactable_ || !IsActiveAndEnabled()) return;
    Guarded(("Click " + gameObject()->name()).c_str(), [this] { onClick.Invoke(); });
}

std::string Button::Describe() const {
    auto* focus = FocusSystem::Current();
    return std::string("interactable=") + (interactable_ ? "yes" : "no") + " listeners=" + std::to_string(onClick.Count()) +
           (focus && focus->focused() == this ? " focused=yes" : "");
}

// The limits may come in either order; std::clamp needs the lower one first.
float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping and rounding: with whole numbers, 2.2 on a slider at 2 notifies
    // nobody. The parts are still placed again, as the limits may have changed.
    if (v == value_) { UpdateVisuals(); return; }
    value_ = v;
    UpdateVisuals();
    Guarded("Slider", [this] { onValueChanged.Invoke(value_); });
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Reversed limits work too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::References(RefVisitor& visit) {
    Selectable::References(visit);
    visit.Optional("fillRect", fillRect);
    visit.Optional("handleRect", handleRect);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {n, 1};
    }
    if (handleRect) {
        // Both x anchors sit at n, so the handle moves without stretching, while the fill spans 0
        // to n.
        handleRect->anchorMin = {n, 0};
        handleRect->anchorMax = {n, 1};
    }
}

void Slider::SetFromPointer(glm::vec2 p) {
    if (!interactable_) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    glm::vec2 local = rt->CanvasToLocal(p);
    const Rect& r = rt->rect();
    if (r.width <= 0) return;
    float n = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    // With limits 0 and 10, a press a quarter along the rect gives 2.5, before SetValue rounds it
    // if asked.
    SetValue(minValue + n * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

std::string Slider::Describe() const {
    return "value=" + std::to_string(value_) + " min=" + std::to_string(minValue) + " max=" + std::to_string(maxValue);
}

}  // namespace orv
