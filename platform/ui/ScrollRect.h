// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace orv {

// Content dragged or wheeled inside a viewport, kept inside it.
class ScrollRect : public ComponentT<ScrollRect>, public PointerHandler {
public:
    const char* TypeName() const override { return "ScrollRect"; }
    std::string Describe() const override;
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 60.0f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    void References(RefVisitor& visit) override;
    void Update() override;

    bool HandlesDrag() const override { return true; }
    bool DragCancelsClick() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(float wheel) override;
    bool CatchPress() override;
    // Coasting faster than this (canvas units a second) a press catches the list.
    static constexpr float kCatchSpeed = 40.0f;
    // A drag held this still for this long before release does not coast.
    static constexpr float kStillSeconds = 0.08f;
    // Keeps the content inside the viewport (called by the layout pass too).
    void Clamp();
    // 1 at the top, 0 at the bottom.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
private:
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    double lastMove_ = 0.0;  // game time of the drag's last movement
};

}  // namespace orv
