// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>

namespace orv::sdl {

// The loop's timing decisions, apart from the clock and the window so they can be checked alone.
struct PacingState {
    bool presentNeeded = false;      // the last frame drew something new
    double secondsUntilWake = 1e9;   // until the next waiting routine wakes
    bool hasActiveRoutines = false;  // some routine runs every frame
    bool settling = false;           // a loaded scene is made ready in slices
};

// How long to wait for an event before the next frame, in milliseconds (0: only poll).
// Right after a drawn frame the next one follows at once; at rest the wait reaches
// up to the next routine wake-up, so an idle window draws nothing and costs nothing.
int EventWaitMs(const PacingState& s);

// The frame time given to the engine for `elapsed` wall seconds.
float FrameSeconds(double elapsed);

// How long to sleep after presenting a frame that took `spent`: without vsync the
// loop keeps to about 60 frames a second.
std::chrono::microseconds PresentSleep(bool vsync, std::chrono::microseconds spent);

}  // namespace orv::sdl
