// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/FramePacing.h"

#include <algorithm>

namespace orv::sdl {

int EventWaitMs(const PacingState& s) {
    if (s.presentNeeded || s.settling) return 0;
    // At rest nothing is due: sleep until input (a minute at most, a bound for the int).
    int waitMs = static_cast<int>(std::clamp(s.secondsUntilWake * 1000.0, 0.0, 60000.0));
    if (s.hasActiveRoutines && s.secondsUntilWake < 0.02) waitMs = 16;
    return std::max(waitMs, 8);
}

float FrameSeconds(double elapsed) {
    // Longer than the longest idle wait, so game time keeps up with the clock;
    // still bounded, so a stalled window does not jump far ahead.
    return static_cast<float>(std::clamp(elapsed, 0.0, 0.25));
}

std::chrono::microseconds PresentSleep(bool vsync, std::chrono::microseconds spent) {
    constexpr std::chrono::microseconds frame(16600);
    if (vsync || spent >= frame) return std::chrono::microseconds(0);
    return frame - spent;
}

}  // namespace orv::sdl
