#include "platform/world/DepthRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

struct Target {
    int w, h;                    // in samples
    float ox, oy, scale;         // output pixel -> sample: (p - o) * scale
    std::vector<uint8_t> rgba;   // straight alpha
    std::vector<float> depth;    // nearness; -inf where nothing was drawn
};

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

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
    const uint8_t cr = Byte(col.r), cg = Byte(col.g), cb = Byte(col.b);
    const float al = std::clamp(col.a, 0.0f, 1.0f);
    // Each edge function is linear along a row, so the samples inside lie in one span; it is
    // found in double with a margin wider than the float tests' rounding, and the exact tests
    // below still decide every sample, which keeps the picture the same as testing the box.
    const double sign = area > 0 ? 1.0 : -1.0;
    const double reach = std::max({double(std::abs(a.x)), double(std::abs(a.y)), double(std::abs(b.x)),
                                   double(std::abs(b.y)), double(std::abs(c.x)), double(std::abs(c.y)), double(t.w),
                                   double(t.h)});
    const double slack = 1e-5 * reach * reach;
    const glm::vec2* edges[3][2] = {{&b, &c}, {&c, &a}, {&a, &b}};
    for (int y = y0; y <= y1; ++y) {
        float py = y + 0.5f;
        int lo = x0, hi = x1;
        for (const auto& e : edges) {
            const glm::vec2 &p = *e[0], &q = *e[1];
            // s * (A + B * X) >= 0 for the sample centre X.
            double A = sign * (double(p.x) * (double(q.y) - py) - (double(p.y) - py) * double(q.x));
            double B = sign * (double(p.y) - double(q.y));
            if (std::abs(B) < 1e-6) {
                if (A < -slack) lo = hi + 1;
                continue;
            }
            double cut = -A / B, m = 1.0 + slack / std::abs(B);
            if (B > 0) {
                double v = std::ceil(cut - m - 0.5);
                if (v > lo) lo = v > hi ? hi + 1 : int(v);
            } else {
                double v = std::floor(cut + m - 0.5);
                if (v < hi) hi = v < lo ? lo - 1 : int(v);
            }
        }
        const float cyp = c.y - py, byp = b.y - py, ayp = a.y - py;
        float* depthRow = &t.depth[size_t(y) * t.w];
        uint8_t* rgbaRow = &t.rgba[size_t(y) * t.w * 4];
        for (int x = lo; x <= hi; ++x) {
            float pxf = x + 0.5f;
            // Barycentric weights; a sample on an edge belongs to both triangles that share it.
            float w0 = ((b.x - pxf) * cyp - byp * (c.x - pxf)) * inv;
            float w1 = ((c.x - pxf) * ayp - cyp * (a.x - pxf)) * inv;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            float z = w0 * za + w1 * zb + w2 * zc;
            if (z <= depthRow[x]) continue;
            uint8_t* d = &rgbaRow[size_t(x) * 4];
            if constexpr (Opaque) {
                depthRow[x] = z;
                d[0] = cr; d[1] = cg; d[2] = cb; d[3] = 255;
            } else {
                float da = d[3] / 255.0f, oa = al + da * (1.0f - al);
                if (oa <= 0.0f) continue;
                float kd = da * (1.0f - al) / oa, ks = al / oa;
                d[0] = uint8_t(cr * ks + d[0] * kd + 0.5f);
                d[1] = uint8_t(cg * ks + d[1] * kd + 0.5f);
                d[2] = uint8_t(cb * ks + d[2] * kd + 0.5f);
                d[3] = Byte(oa);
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
    t.rgba.assign(size_t(t.w) * t.h * 4, 0);
    t.depth.assign(size_t(t.w) * t.h, -std::numeric_limits<float>::infinity());
    for (const DepthTri& tri : opaque) Fill<true>(t, pixels, nearness, tri);
    for (const DepthTri& tri : translucentFarToNear) Fill<false>(t, pixels, nearness, tri);
    // Average the samples of each pixel weighted by their alpha, then store straight alpha.
    const float n = 1.0f / float(k * k);
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x) {
            unsigned sum[3] = {0, 0, 0}, alpha = 0;
            for (int sy = 0; sy < k; ++sy) {
                const uint8_t* row = &t.rgba[(size_t(y * k + sy) * t.w + size_t(x * k)) * 4];
                for (int sx = 0; sx < k; ++sx) {
                    const uint8_t* p = row + sx * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += unsigned(p[c]) * p[3];
                    alpha += p[3];
                }
            }
            if (alpha == 0) continue;
            uint8_t* o = &out[(size_t(y) * region.w + x) * 4];
            for (int c = 0; c < 3; ++c) o[c] = uint8_t((sum[c] + alpha / 2) / alpha);
            o[3] = uint8_t(std::min(255.0f, alpha * n + 0.5f));
        }
    return out;
}

}  // namespace orv
