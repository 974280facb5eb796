// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"

namespace orv {

// The root of a UI tree: 720 units wide, 1280 high on a 9:16 screen (kHeight) and up to
// 1680 on a taller one (Height()); its children anchored to the top or the bottom follow
// that edge.
class Canvas : public ComponentT<Canvas> {
public:
    static constexpr float kWidth = 720.0f;
    static constexpr float kHeight = 1280.0f;
    static float Height() { return CanvasShape::Height(); }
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
