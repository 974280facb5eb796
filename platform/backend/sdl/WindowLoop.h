// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>

#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/WindowPlace.h"

struct SDL_Window;

namespace orv {
class Engine;
namespace sdl {
class SdlRenderer;

// The window's frame loop, one pass at a time, so a host that drives frames itself
// (a browser's animation frames) can call Iterate instead of looping.
class WindowLoop {
public:
    WindowLoop(SDL_Window* window, SdlRenderer& renderer, Engine& engine, bool vsync, double runSeconds);
    // Waits for input or the next routine wake-up (when `mayWait`), runs one engine
    // frame and presents it if it changed. False once the app should stop.
    // F11 and Alt+Enter toggle fullscreen on the way.
    bool Iterate(bool mayWait = true);
    // Where the window is now, as the next run should open it.
    WindowPlace Place();

private:
    SDL_Window* window_;
    SdlRenderer& renderer_;
    Engine& engine_;
    bool vsync_;
    double runSeconds_;
    PointerState ptr_;
    WindowPlace place_;
    std::chrono::steady_clock::time_point last_, began_;
};

}  // namespace sdl
}  // namespace orv
