// SPDX-License-Identifier: MIT
#include "platform/ui/Shapes.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// Coverage of a pixel by a rounded box, from the signed distance of its centre.
struct RoundedBox {
    float x0, y0, x1, y1, r;
    float Coverage(float px, float py) const {
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        float qx = std::abs(px - cx) - ((x1 - x0) * 0.5f - r);
        float qy = std::abs(py - cy) - ((y1 - y0) * 0.5f - r);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    }
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void PaintRoundedPanel(uint32_t* argb, int w, int h, glm::vec2 units, float radius, Color face, Color lip,
                       float lipHeight) {
    if (w <= 0 || h <= 0 || units.x <= 0 || units.y <= 0) return;
    const float sx = w / units.x, sy = h / units.y;
    const float r = std::max(0.0f, radius) * std::min(sx, sy);
    const float lipPx = std::max(0.0f, lipHeight) * sy;
    // SVG clamps a corner to half the side; so does the box here.
    auto box = [&](float y0, float y1) {
        return RoundedBox{0.0f, y0, static_cast<float>(w), y1, std::min(r, std::min(static_cast<float>(w), y1 - y0) * 0.5f)};
    };
    const RoundedBox faceBox = box(0.0f, h - lipPx);
    const bool hasLip = lipPx > 0.0f;
    const RoundedBox lipBox = box(lipPx, static_cast<float>(h));
    // Columns near the sides may be partly covered; those between are covered as the middle one is.
    const int edge = std::min(w, static_cast<int>(std::ceil(r)) + 2);
    auto mix = [&](float cf, float cl) -> uint32_t {
        // The face over the lip, source over, unpremultiplied.
        float a = cf + cl * (1.0f - cf);
        if (a <= 0.0f) return 0;
        float wl = cl * (1.0f - cf);
        float rr = (face.r * cf + lip.r * wl) / a, gg = (face.g * cf + lip.g * wl) / a, bb = (face.b * cf + lip.b * wl) / a;
        return uint32_t(Byte(a)) << 24 | uint32_t(Byte(rr)) << 16 | uint32_t(Byte(gg)) << 8 | Byte(bb);
    };
    for (int y = 0; y < h; ++y) {
        const float py = y + 0.5f;
        auto at = [&](int x) {
            const float px = x + 0.5f;
            return mix(faceBox.Coverage(px, py), hasLip ? lipBox.Coverage(px, py) : 0.0f);
        };
        uint32_t* out = argb + static_cast<size_t>(y) * w;
        if (2 * edge >= w) {
            for (int x = 0; x < w; ++x) out[x] = at(x);
            continue;
        }
        for (int x = 0; x < edge; ++x) out[x] = at(x);
        const uint32_t middle = at(w / 2);
        std::fill(out + edge, out + (w - edge), middle);
        for (int x = w - edge; x < w; ++x) out[x] = at(x);
    }
}

}  // namespace orv
