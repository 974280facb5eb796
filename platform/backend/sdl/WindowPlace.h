#pragma once
#include <optional>
#include <vector>

namespace orv::sdl {

// Where the window was, kept between runs in the key-value store.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};

struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;  // usable bounds of one display
};

// The saved place as it can be used with today's displays: unchanged when enough of
// its top edge (where the title bar is) lies on a display; otherwise the same size,
// centred on the first display. The size never exceeds the display it lands on and
// never falls below the window's minimum. Nothing when the saved size is unusable.
std::optional<WindowPlace> PlaceOnScreen(const WindowPlace& saved, const std::vector<DisplayArea>& displays,
                                         int minWidth, int minHeight);

// The key-value store's copy ("WindowX", "WindowY", "WindowWidth", "WindowHeight",
// "WindowFullscreen"); nothing before the first run saved one.
std::optional<WindowPlace> LoadWindowPlace();
void SaveWindowPlace(const WindowPlace& p);

}  // namespace orv::sdl
