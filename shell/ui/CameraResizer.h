#pragma once
#include "platform/core/GameObject.h"

namespace orv {

// Keeps the visible width of an orthographic scene at horizontalResolution pixels
// (100 pixels per world unit) whatever the shape of the screen.
class CameraResizer : public ComponentT<CameraResizer> {
public:
    const char* TypeName() const override { return "CameraResizer"; }
    float horizontalResolution = 720.0f;
    void Start() override { Resize(); }
    void Update() override { Resize(); }
    void Resize();
};

}  // namespace orv
