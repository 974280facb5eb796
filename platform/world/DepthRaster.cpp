#include "platform/world/DepthRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

struct Target {
    int w, h;                  // in samples
    float ox, oy, scale;       // output pixel -> sample: (p - o) * scale
    std::vector<float> rgba;   // premultiplied
    std::vector<float> depth;  // nearness; -inf where nothing was drawn
};

template <bool Opaque>
void Fill(Target& t, const std::vector<glm::vec2>& px, const std::vector<float>& nearness, const DepthTri& tri) {
    glm::vec2 a = (px[tri.i0] - glm::vec2(t.ox, t.oy)) * t.scale;
    glm::vec2 b = (px[tri.i1] - glm::vec2(t.ox, t.oy)) * t.scale;
    glm::vec2 c = (px[tri.i2] - glm::vec2(t.ox, t.oy)) * t.scale;
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-12f) return;
    float inv = 1.0f / area;
    int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(t.w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(t.h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    if (x0 > x1 || y0 > y1) return;
    float za = nearness[tri.i0], zb = nearness[tri.i1], zc = nearness[tri.i2];
    const Color& col = tri.color;
    float al = std::clamp(col.a, 0.0f, 1.0f);
    float pr = col.r * al, pg = col.g * al, pb = col.b * al;
    for (int y = y0; y <= y1; ++y) {
        float py = y + 0.5f;
        for (int x = x0; x <= x1; ++x) {
            float pxf = x + 0.5f;
            // Barycentric weights; a sample on an edge belongs to both triangles that share it.
            float w0 = ((b.x - pxf) * (c.y - py) - (b.y - py) * (c.x - pxf)) * inv;
            float w1 = ((c.x - pxf) * (a.y - py) - (c.y - py) * (a.x - pxf)) * inv;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            float z = w0 * za + w1 * zb + w2 * zc;
            size_t i = size_t(y) * t.w + x;
            if (z <= t.depth[i]) continue;
            float* d = &t.rgba[i * 4];
            if constexpr (Opaque) {
                t.depth[i] = z;
                d[0] = col.r; d[1] = col.g; d[2] = col.b; d[3] = 1.0f;
            } else {
                float k = 1.0f - al;
                d[0] = pr + d[0] * k; d[1] = pg + d[1] * k; d[2] = pb + d[2] * k; d[3] = al + d[3] * k;
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> RasterizeWithDepth(const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
                                        const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
                                        const std::vector<DepthTri>& translucentFarToNear) {
    std::vector<uint8_t> out(size_t(std::max(region.w, 0)) * std::max(region.h, 0) * 4, 0);
    if (region.w <= 0 || region.h <= 0) return out;
    int k = std::max(samples, 1);
    Target t{region.w * k, region.h * k, float(region.x), float(region.y), float(k), {}, {}};
    t.rgba.assign(size_t(t.w) * t.h * 4, 0.0f);
    t.depth.assign(size_t(t.w) * t.h, -std::numeric_limits<float>::infinity());
    for (const DepthTri& tri : opaque) Fill<true>(t, pixels, nearness, tri);
    for (const DepthTri& tri : translucentFarToNear) Fill<false>(t, pixels, nearness, tri);
    // Average the samples of each pixel (premultiplied), then store straight alpha.
    const float n = 1.0f / float(k * k);
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < k; ++sy) {
                const float* row = &t.rgba[(size_t(y * k + sy) * t.w + size_t(x * k)) * 4];
                for (int sx = 0; sx < k; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
            }
            float a = sum[3] * n;
            uint8_t* o = &out[(size_t(y) * region.w + x) * 4];
            if (a <= 0.0f) continue;
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::clamp(sum[c] / sum[3], 0.0f, 1.0f) * 255.0f + 0.5f);
            o[3] = uint8_t(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return out;
}

}  // namespace orv
