// SPDX-License-Identifier: MIT
#include "platform/backend/headless/Headless.h"

#include "platform/backend/sdl/Software.h"
#include "platform/world/Systems.h"

namespace orv {

// Runs the engine without a window on input given by code. The input calls gather into pending_,
// and Step hands that over as one frame and starts an empty one, so whatever comes between two
// steps arrives together. Pointer position and held state outlast the frame.
HeadlessApp::HeadlessApp(int width, int height)
    : run_(sdl::CreateSoftwareRenderer(width, height), std::make_unique<RecordingAudio>()) {
    run_.engine->renderEnabled = false;  // drawn on request only
}

HeadlessApp::~HeadlessApp() = default;

void HeadlessApp::Step(float dt) {
    InputFrame in = pending_;
    pending_ = InputFrame{};
    in.pointer = pointer_;
    in.pointerHeld = held_;
    // A release wins for this frame, even when a new press has set held_ again.
    if (in.pointerReleased) in.pointerHeld = false;
    run_.audio->SetNow(run_.engine->timeD() + dt);
    run_.engine->Frame(dt, in);
}

void HeadlessApp::PointerDown(glm::vec2 p) {
    // Movements add up until the next Step: 0 to 10 to 15 gives 15.
    pending_.pointerDelta += p - pointer_;
    pointer_ = p;
    held_ = true;
    pending_.pointerPressed = true;
    pending_.any = true;
}

void HeadlessApp::PointerMove(glm::vec2 p) {
    pending_.pointerDelta += p - pointer_;
    pointer_ = p;
    pending_.any = pending_.any || held_;
}

void HeadlessApp::PointerUp(glm::vec2 p) {
    pending_.pointerDelta += p - pointer_;
    pointer_ = p;
    held_ = false;
    pending_.pointerReleased = true;
    pending_.any = true;
}

void HeadlessApp::Wheel(float dy) {
    pending_.wheel += dy;
    pending_.any = true;
}

void HeadlessApp::Touches(const std::vector<Touch>& touches) {
    pending_.touches = touches;
    pending_.any = true;
}

void HeadlessApp::Key(const std::string& name) {
    pending_.keysPressed.insert(name);
    pending_.any = true;
}

void HeadlessApp::RequestQuit() {
    pending_.quitRequested = true;
    pending_.any = true;
}

bool HeadlessApp::Screenshot(const std::string& path) {
    // Frames are stepped without drawing, so the picture has to be drawn before saving.
    run_.engine->RenderNow();
    return run_.renderer->SavePng(path);
}

}  // namespace orv
