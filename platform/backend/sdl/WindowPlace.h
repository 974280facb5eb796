// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <vector>

namespace orv::sdl {

// Where the window was, kept between runs in the key-value store. x, y are the window's
// own (client) corner; frameLeft, frameTop the window manager's frame around it (the
// title bar is in frameTop), as SDL reports its border sizes.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    int frameLeft = 0, frameTop = 0;
    bool positioned = true;  // false: the corner was not readable, the window is centred
    bool operator==(const WindowPlace&) const = default;
};

struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;  // usable bounds of one display
};

// The saved place as it can be used with today's displays, in 64-bit arithmetic (any int
// values are safe). The size never exceeds the display it lands on and never falls below
// the minimum. A window at least half on a display with its title bar on it stays where
// it was; one less than half on any display, or one that had to shrink, is brought wholly
// onto the nearest one; an
// unreadable corner is centred on the first display. Nothing when the saved size is unusable.
std::optional<WindowPlace> PlaceOnScreen(const WindowPlace& saved, const std::vector<DisplayArea>& displays,
                                         int minWidth, int minHeight);

// The key-value store's copy ("WindowX", "WindowY", "WindowWidth", "WindowHeight",
// "WindowFullscreen", "WindowFrameLeft", "WindowFrameTop"); nothing before the first run saved one.
std::optional<WindowPlace> LoadWindowPlace();
void SaveWindowPlace(const WindowPlace& p);

}  // namespace orv::sdl
