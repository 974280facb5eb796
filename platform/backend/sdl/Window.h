// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>

namespace orv {

struct WindowOptions {
    std::string title = "Orvalis";
    // Runs once the engine exists: register scenes, load the first one.
    std::function<void()> start;
    // Stop after this many seconds (0: run until closed); used by measurements.
    double runSeconds = 0.0;
    // Refuse SDL's screenless drivers (offscreen, dummy): exit 2 with a message.
    bool requireDisplay = false;
};

// Opens the window and runs the frame loop until the player closes it. Returns the exit code.
int RunWindow(const WindowOptions& opts);

}  // namespace orv
