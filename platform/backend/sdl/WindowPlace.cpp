// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/WindowPlace.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include "platform/core/Log.h"
#include "platform/services/Prefs.h"

namespace orv::sdl {
namespace {

using i64 = std::int64_t;

// Without a frame (client-side decorations, or not known) the title bar is the window's top.
constexpr i64 kTitleBar = 32;
// A frame larger than this is not a frame: a damaged value.
constexpr int kMaxFrame = 256;

struct Rect {
    i64 x0, y0, x1, y1;
    i64 Width() const { return x1 - x0; }
    i64 Height() const { return y1 - y0; }
};

Rect Of(const DisplayArea& d) { return {d.x, d.y, i64{d.x} + d.width, i64{d.y} + d.height}; }

i64 Overlap(i64 a0, i64 a1, i64 b0, i64 b1) { return std::max<i64>(0, std::min(a1, b1) - std::max(a0, b0)); }
i64 OverlapArea(const Rect& a, const Rect& b) { return Overlap(a.x0, a.x1, b.x0, b.x1) * Overlap(a.y0, a.y1, b.y0, b.y1); }

// How far apart two rectangles are (0 when they touch or overlap), along x plus along y:
// each is below 2^34, so nothing overflows.
i64 Gap(const Rect& a, const Rect& b) {
    const i64 dx = std::max<i64>({0, b.x0 - a.x1, a.x0 - b.x1});
    const i64 dy = std::max<i64>({0, b.y0 - a.y1, a.y0 - b.y1});
    return dx + dy;
}

int ClampFrame(int v) { return std::clamp(v, 0, kMaxFrame); }

}  // namespace

std::optional<WindowPlace> PlaceOnScreen(const WindowPlace& saved, const std::vector<DisplayArea>& displays,
                                         int minWidth, int minHeight) {
    if (saved.width < minWidth || saved.height < minHeight) return std::nullopt;
    std::vector<Rect> areas;
    // A display reaching past the int range cannot hold a window's corner: not a real one.
    for (const DisplayArea& d : displays)
        if (d.width > 0 && d.height > 0 && Of(d).x1 <= std::numeric_limits<int>::max() &&
            Of(d).y1 <= std::numeric_limits<int>::max())
            areas.push_back(Of(d));
    if (areas.empty()) return std::nullopt;

    WindowPlace p = saved;
    p.frameLeft = ClampFrame(saved.frameLeft);
    p.frameTop = ClampFrame(saved.frameTop);
    const i64 fl = p.frameLeft, ft = p.frameTop;
    i64 x = saved.x, y = saved.y, w = saved.width, h = saved.height;

    auto fit = [&](const Rect& d) {
        w = std::clamp<i64>(w, minWidth, std::max<i64>(minWidth, d.Width()));
        h = std::clamp<i64>(h, minHeight, std::max<i64>(minHeight, d.Height() - ft));
    };
    // Wholly on d, frame included, where it fits; a window larger than d starts at its top left.
    auto bringOnto = [&](const Rect& d) {
        fit(d);
        x = std::max(d.x0 + std::min(fl, d.Width() - w), std::min(x, d.x1 - w - fl));
        y = std::max(d.y0 + std::min(ft, d.Height() - h), std::min(y, d.y1 - h));
    };

    if (!saved.positioned) {
        const Rect& d = areas.front();
        fit(d);
        x = d.x0 + (d.Width() - w) / 2;
        y = d.y0 + (d.Height() - h) / 2;
    } else {
        // The display holding most of the window; with none, the nearest one.
        const Rect window{x, y, x + w, y + h};
        std::size_t best = 0;
        i64 bestArea = -1, bestGap = std::numeric_limits<i64>::max();
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const i64 a = OverlapArea(window, areas[i]), g = Gap(window, areas[i]);
            if (a > bestArea || (a == bestArea && a == 0 && g < bestGap)) {
                best = i;
                bestArea = a;
                bestGap = g;
            }
        }
        const Rect& d = areas[best];
        const i64 w0 = w, h0 = h;
        fit(d);
        // A window that had to shrink to fit comes wholly onto the display.
        const bool shrunk = w != w0 || h != h0;
        const Rect sized{x, y, x + w, y + h};
        const Rect title = ft > 0 ? Rect{x - fl, y - ft, x + w + fl, y} : Rect{x, y, x + w, y + kTitleBar};
        const bool halfOn = OverlapArea(sized, d) >= (w * h + 1) / 2;
        const bool titleOn = title.y0 >= d.y0 && title.y1 <= d.y1 && 2 * Overlap(title.x0, title.x1, d.x0, d.x1) >= title.Width();
        if (shrunk || !halfOn || !titleOn) bringOnto(d);
    }
    // Every value now lies on a display or is a clamped size: within int.
    p.x = static_cast<int>(x);
    p.y = static_cast<int>(y);
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    p.positioned = true;
    return p;
}

std::optional<WindowPlace> LoadWindowPlace() {
    if (!Prefs::HasKey("WindowWidth") || !Prefs::HasKey("WindowHeight")) return std::nullopt;
    WindowPlace p;
    // A value the store could not read is not there: the window is then centred.
    p.positioned = Prefs::HasKey("WindowX") && Prefs::HasKey("WindowY");
    p.x = Prefs::GetInt("WindowX", 0);
    p.y = Prefs::GetInt("WindowY", 0);
    p.width = Prefs::GetInt("WindowWidth", 0);
    p.height = Prefs::GetInt("WindowHeight", 0);
    p.fullscreen = Prefs::GetInt("WindowFullscreen", 0) != 0;
    p.frameLeft = ClampFrame(Prefs::GetInt("WindowFrameLeft", 0));
    p.frameTop = ClampFrame(Prefs::GetInt("WindowFrameTop", 0));
    return p;
}

void SaveWindowPlace(const WindowPlace& p) {
    Prefs::SetInt("WindowX", p.x);
    Prefs::SetInt("WindowY", p.y);
    Prefs::SetInt("WindowWidth", p.width);
    Prefs::SetInt("WindowHeight", p.height);
    Prefs::SetInt("WindowFullscreen", p.fullscreen ? 1 : 0);
    Prefs::SetInt("WindowFrameLeft", p.frameLeft);
    Prefs::SetInt("WindowFrameTop", p.frameTop);
    try {
        Prefs::Save();
    } catch (const std::exception& e) {
        // The place is a convenience: the game has closed already.
        Log::Error(std::string("Window place not kept: ") + e.what());
    }
}

}  // namespace orv::sdl
