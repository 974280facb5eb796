/*
 * Fits a remembered window rectangle to the displays present, and reads and writes it through
 * Prefs. Loading returns the stored numbers unchecked; rejecting a size below the minimum,
 * shrinking and re-centring all happen in PlaceOnScreen.
 */
#include "platform/backend/sdl/WindowPlace.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/services/Prefs.h"

namespace orv::sdl {
namespace {

// A piece of the title bar this wide is enough to grab the window and move it.
constexpr int kGrip = 64;
constexpr int kTitleBar = 32;

// Length shared by two half-open spans; zero when they are apart or merely touch.
int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

}  // namespace

std::optional<WindowPlace> PlaceOnScreen(const WindowPlace& saved, const std::vector<DisplayArea>& displays,
                                         int minWidth, int minHeight) {
    if (saved.width < minWidth || saved.height < minHeight || displays.empty()) return std::nullopt;
    WindowPlace p = saved;
    const DisplayArea* on = nullptr;
    // The first display in list order with enough grip wins, even if a later one shows more. At x
    // = 1860 on a 1920 wide display starting at 0, a window overlaps by at most 60 pixels, below
    // kGrip.
    for (const DisplayArea& d : displays) {
        bool grip = Overlap(p.x, p.x + p.width, d.x, d.x + d.width) >= kGrip &&
                    Overlap(p.y, p.y + kTitleBar, d.y, d.y + d.height) > 0;
        if (grip) { on = &d; break; }
    }
    const DisplayArea& d = on ? *on : displays.front();
    // The minimum is applied last, so it wins over a smaller display: minimum 640 on a 600 wide
    // display gives 640.
    p.width = std::max(minWidth, std::min(p.width, d.width));
    p.height = std::max(minHeight, std::min(p.height, d.height));
    if (!on) {
        p.x = d.x + (d.width - p.width) / 2;
        p.y = d.y + (d.height - p.height) / 2;
    } else {
        // A window taller than its display now starts at its top.
        p.y = std::max(d.y, std::min(p.y, d.y + d.height - p.height));
    }
    return p;
}

std::optional<WindowPlace> LoadWindowPlace() {
    // Only the size keys decide whether a place exists; a missing position reads as 0.
    if (!Prefs::HasKey("WindowWidth") || !Prefs::HasKey("WindowHeight")) return std::nullopt;
    WindowPlace p;
    p.x = Prefs::GetInt("WindowX", 0);
    p.y = Prefs::GetInt("WindowY", 0);
    p.width = Prefs::GetInt("WindowWidth", 0);
    p.height = Prefs::GetInt("WindowHeight", 0);
    p.fullscreen = Prefs::GetInt("WindowFullscreen", 0) != 0;
    return p;
}

void SaveWindowPlace(const WindowPlace& p) {
    Prefs::SetInt("WindowX", p.x);
    Prefs::SetInt("WindowY", p.y);
    Prefs::SetInt("WindowWidth", p.width);
    Prefs::SetInt("WindowHeight", p.height);
    Prefs::SetInt("WindowFullscreen", p.fullscreen ? 1 : 0);
    try {
        Prefs::Save();
    } catch (const std::exception& e) {
        // The place is a convenience: the game has closed already.
        Log::Error(std::string("Window place not kept: ") + e.what());
    }
}

}  // namespace orv::sdl
