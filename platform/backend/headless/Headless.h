// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "platform/backend/headless/RecordingAudio.h"
#include "platform/core/Engine.h"
#include "platform/world/Systems.h"

namespace orv {

// The engine with no window: software drawing into memory, a recording sound sink,
// fixed frame times and input given by code.
class HeadlessApp {
public:
    explicit HeadlessApp(int width = 720, int height = 1280);
    ~HeadlessApp();
    Engine& engine() { return *run_.engine; }
    RecordingAudio& audio() { return *run_.audio; }
    Renderer& renderer() { return *run_.renderer; }

    // One frame of `dt` seconds with the input gathered since the last frame.
    void Step(float dt = 1.0f / 60.0f);
    // Input in canvas units, origin bottom left.
    void PointerDown(glm::vec2 p);
    void PointerMove(glm::vec2 p);
    void PointerUp(glm::vec2 p);
    void Wheel(float dy);
    // The fingers down in the next frame, with their movement in it (a pinch).
    void Touches(const std::vector<Touch>& touches);
    void Key(const std::string& name);
    void RequestQuit();
    // Draws the current frame and writes it as PNG.
    bool Screenshot(const std::string& path);

private:
    EngineRun<Renderer, RecordingAudio> run_;
    InputFrame pending_;
    glm::vec2 pointer_{0.0f};
    bool held_ = false;
};

}  // namespace orv
