// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace orv {

struct PointerEvent {
    glm::vec2 position{0.0f};  // canvas units, y up
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
};

// A component that takes pointer events from the UI event system.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesClick() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    // Dragging by this handler cancels a click on a button below it (scroll views).
    virtual bool DragCancelsClick() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(float) {}
    virtual bool HandlesScroll() const { return false; }
    // A press on it while it moves by itself (a list coasting): it stops, and true says
    // the press only caught it, so it is no click on what lies under the finger.
    virtual bool CatchPress() { return false; }
};

class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None, ColorTint };
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    Transition transition = Transition::ColorTint;
    Graphic* targetGraphic = nullptr;
    Color pressedTint{0.82f, 0.82f, 0.86f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed = false;
    float cornerRadius = 0.0f;  // of its face, in its own units: the focus ring follows it
    void References(RefVisitor& visit) override { visit.Optional("targetGraphic", targetGraphic); }
    void Awake() override;
    void OnPointerDown(const PointerEvent&) override { pressed = true; ApplyTint(); }
    void OnPointerUp(const PointerEvent&) override { pressed = false; ApplyTint(); }
    void ApplyTint();
protected:
    bool interactable_ = true;
};

class Button : public ComponentT<Button, Selectable> {
public:
    const char* TypeName() const override { return "Button"; }
    std::string Describe() const override;
    Event<> onClick;
    bool HandlesClick() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;
    // The clone keeps no listeners: a template's clicks are wired after Instantiate.
    Button() = default;
    Button(const Button& o) : ComponentT<Button, Selectable>(o), onClick() {}
};

class Slider : public ComponentT<Slider, Selectable> {
public:
    const char* TypeName() const override { return "Slider"; }
    std::string Describe() const override;
    // Writing the range fields does not move the rects; call UpdateVisuals or a setter afterwards.
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // Either rect may be null. The fill is anchored from 0 to the normalized value, the handle at
    // that value.
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Event<float> onValueChanged;
    Slider() = default;
    Slider(const Slider& o) : ComponentT<Slider, Selectable>(o), onValueChanged() {}

    float value() const { return value_; }
    void SetValue(float v);                 // clamps, rounds, notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void References(RefVisitor& visit) override;

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void UpdateVisuals();
private:
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 p);
    // Both setters pass it through Clamp before storing it.
    float value_ = 0.0f;
};

}  // namespace orv
