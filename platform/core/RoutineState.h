// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "platform/core/Routine.h"

namespace orv {

class Component;

// The engine's record of one started routine.
struct RoutineState {
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;        // the innermost routine that is waiting
    double wake = 0.0;           // game time at which it may resume
    uint64_t readyFrame = 0;     // first frame in which it may resume
    bool running = false;
    bool finished = false;
    bool killRequested = false;
};

}  // namespace orv
