// SPDX-License-Identifier: MIT
#include "game1/screens/Game1LatticeInput.h"

#include "game1/screens/Game1Controller.h"
#include "game1/screens/Game1CubeVertexMatrix.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/ui/UISystem.h"
#include "platform/world/Camera.h"

namespace orv::game1 {

float Game1LatticeInput::SlopUnits() {
    float perMm = Input::Frame().unitsPerMm;
    return kSlopMillimetres * (perMm > 0.0f ? perMm : kDefaultUnitsPerMm);
}

bool Game1LatticeInput::OnFigure(glm::vec2 p) const {
    if (Engine* e = Engine::Current())
        if (UISystem* ui = e->GetSystem<UISystem>())
            if (ui->HitTest(p)) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    Rect r = cam->PixelRect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

void Game1LatticeInput::Update() {
    const InputFrame& in = Input::Frame();

    // Two fingers: pinch and move together; no tap comes of the press any more.
    if (in.touches.size() == 2 && (press_ != Press::None || OnFigure(in.touches[0].position))) {
        const Touch& t0 = in.touches[0];
        const Touch& t1 = in.touches[1];
        glm::vec2 c0 = ((t0.position - t0.delta) + (t1.position - t1.delta)) * 0.5f;
        glm::vec2 c1 = (t0.position + t1.position) * 0.5f;
        float before = glm::length((t0.position - t0.delta) - (t1.position - t1.delta));
        float now = glm::length(t0.position - t1.position);
        press_ = Press::Fingers;
        if (Zoom && before >= 1.0f) {
            // The scale follows the fingers' distance, about the point between them.
            float s = Zoom->transform()->localScale.x;
            Zoom->ZoomAt(s * (now / before - 1.0f), c0);
            Zoom->Pan(c1 - c0);
        }
        return;
    }
    // The wheel zooms wherever the pointer is; over the figure, about the cursor.
    if (in.wheel != 0.0f && Zoom) {
        if (OnFigure(in.pointer)) Zoom->ZoomAt(in.wheel * Zoom->wheelStep, in.pointer);
        else Zoom->Zoom(in.wheel * Zoom->wheelStep);
    }
    if (in.secondaryHeld && Zoom && in.pointerDelta != glm::vec2(0.0f))
        Zoom->Pan(in.pointerDelta);

    if (in.pointerPressed && press_ == Press::None && OnFigure(in.pointer)) {
        press_ = Press::Held;
        start_ = in.pointer;
    }
    if (press_ == Press::Held && glm::length(in.pointer - start_) > SlopUnits()) {
        // From here on a turn, counted from where the press began.
        press_ = Press::Turning;
        if (Rotation) Rotation->Turn(in.pointer - start_);
    } else if (press_ == Press::Turning && Rotation) {
        Rotation->Turn(in.pointerDelta);
    }
    if (!in.pointerHeld && press_ != Press::None) {
        if (press_ == Press::Held && Matrix)
            if (Game1CubeVertex* v = Matrix->PointAt(start_)) Matrix->Vertex_Clicked(v);
        // A finger left from a pinch ends the gesture only when all are up.
        if (press_ != Press::Fingers || in.touches.empty()) press_ = Press::None;
    }
}

std::string Game1LatticeInput::Describe() const {
    switch (press_) {
        case Press::None: return "idle";
        case Press::Held: return "pressed";
        case Press::Turning: return "turning";
        case Press::Fingers: return "fingers";
    }
    return "";
}

void Game1LatticeInput::References(RefVisitor& visit) {
    visit("Matrix", Matrix);
    visit("Rotation", Rotation);
    visit("Zoom", Zoom);
}

}  // namespace orv::game1
