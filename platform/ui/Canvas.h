#pragma once
#include "platform/core/GameObject.h"

namespace orv {

// The root of a UI tree: 720 x 1280 reference units, scaled to the window and letterboxed.
class Canvas : public ComponentT<Canvas> {
public:
    static constexpr float kWidth = 720.0f;
    static constexpr float kHeight = 1280.0f;
    const char* TypeName() const override { return "Canvas"; }
    int sortingOrder = 0;
    // Creates a root object with a canvas filling the reference screen.
    static GameObject* CreateRoot(const std::string& name, int sortingOrder = 0);
};

// Clips the drawing and the pointer of its descendants to its rect.
class RectMask2D : public ComponentT<RectMask2D> {
public:
    RectMask2D() { uiRole_ = RoleMask; }
    const char* TypeName() const override { return "RectMask2D"; }
};

}  // namespace orv
