// SPDX-License-Identifier: MIT
#include "platform/world/DepthRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Workers.h"

namespace orv {
namespace {

// A tile of 128 x 64 samples keeps its colour and depth (64 KB) in the cache while every
// triangle over it is drawn.
constexpr int kTileSamplesX = 128, kTileSamplesY = 64;

uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The triangle in sample space, its weights and its row limits; false when it covers nothing.
bool Prepare(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, int w, int h, DepthRaster::Setup& s) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-12f) return false;
    s.inv = 1.0f / area;
    // Bounded while still float, so that far-off (or not-a-number) corners make no huge ints.
    auto within = [](float v, int n) { return v >= -1.0f ? (v <= float(n) ? v : float(n)) : -1.0f; };
    s.x0 = std::max(0, int(std::floor(within(std::min({a.x, b.x, c.x}), w))));
    s.x1 = std::min(w - 1, int(std::ceil(within(std::max({a.x, b.x, c.x}), w))));
    s.y0 = std::max(0, int(std::floor(within(std::min({a.y, b.y, c.y}), h))));
    s.y1 = std::min(h - 1, int(std::ceil(within(std::max({a.y, b.y, c.y}), h))));
    if (s.x0 > s.x1 || s.y0 > s.y1) return false;
    s.ax = a.x; s.ay = a.y; s.bx = b.x; s.by = b.y; s.cx = c.x; s.cy = c.y;
    // Each edge function is linear along a row, so the samples inside lie in one span; it is
    // found in double with a margin wider than the float tests' rounding, and the exact tests
    // still decide every sample, which keeps the picture the same as testing the box. Where
    // an edge limits a row is linear in the row's centre py: A(py) = A0 + Ay * py with B
    // fixed, so the limit is k0 + k1 * py with the margin folded in.
    const double sign = area > 0 ? 1.0 : -1.0;
    const double reach = std::max({double(std::abs(a.x)), double(std::abs(a.y)), double(std::abs(b.x)),
                                   double(std::abs(b.y)), double(std::abs(c.x)), double(std::abs(c.y)), double(w),
                                   double(h)});
    s.slack = 1e-5 * reach * reach;
    const glm::vec2* ends[3][2] = {{&b, &c}, {&c, &a}, {&a, &b}};
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 &p = *ends[i][0], &q = *ends[i][1];
        // s * (A + B * X) >= 0 for the sample centre X.
        const double A0 = sign * (double(p.x) * double(q.y) - double(p.y) * double(q.x));
        const double Ay = sign * (double(q.x) - double(p.x));
        const double B = sign * (double(p.y) - double(q.y));
        if (std::abs(B) < 1e-6) {
            s.edges[i] = {0, A0, Ay};
            continue;
        }
        const double m = 1.0 + s.slack / std::abs(B);
        s.edges[i] = B > 0 ? DepthRaster::Edge{1, -A0 / B - m - 0.5, -Ay / B}
                           : DepthRaster::Edge{-1, -A0 / B + m - 0.5, -Ay / B};
    }
    return true;
}

// A solid sample's word from colour bytes (0..255, already in the target's order).
[[gnu::always_inline]] inline uint32_t SolidWord(float r, float g, float b) {
    const uint32_t R = uint32_t(int(std::clamp(r, 0.0f, 255.0f) + 0.5f)), G = uint32_t(int(std::clamp(g, 0.0f, 255.0f) + 0.5f)),
                   B = uint32_t(int(std::clamp(b, 0.0f, 255.0f) + 0.5f));
    if constexpr (std::endian::native == std::endian::little) return R | G << 8 | B << 16 | 0xff000000u;
    else return R << 24 | G << 16 | B << 8 | 0xffu;
}

// The triangle's samples inside one tile (tile-local buffers of `stride` samples a row).
// Smooth (opaque only): each sample's colour blended from the corners' by its weights.
template <bool Opaque, bool Smooth = false>
[[gnu::always_inline]] inline void Fill(const DepthRaster::Setup& s, const DepthRaster::Shade* shade, int tx0, int tx1,
                                        int ty0, int ty1, float* depth, uint32_t* color, int stride) {
    const int ya = std::max(s.y0, ty0), yb = std::min(s.y1, ty1);
    const double left = std::max(s.x0, tx0), right = std::min(s.x1, tx1);
    const float ax = s.ax, bx = s.bx, cx = s.cx, inv = s.inv, za = s.za, zb = s.zb, zc = s.zc;
    for (int y = ya; y <= yb; ++y) {
        const float py = y + 0.5f;
        double L = left, H = right;
        for (const DepthRaster::Edge& e : s.edges) {
            const double v = e.k0 + e.k1 * py;
            if (e.kind > 0) L = std::max(L, std::ceil(v));
            else if (e.kind < 0) H = std::min(H, std::floor(v));
            else if (v < -s.slack) L = H + 1;
        }
        if (!(L <= H)) continue;
        const int lo = int(L), n = int(H) - lo + 1;
        const float cyp = s.cy - py, byp = s.by - py, ayp = s.ay - py;
        float* __restrict depthRow = depth + size_t(y - ty0) * stride + (lo - tx0);
        uint32_t* __restrict colorRow = color + size_t(y - ty0) * stride + (lo - tx0);
        if constexpr (Opaque) {
            // Branch-free, so the compiler can test several samples at once; the weights are
            // computed exactly as one sample at a time would.
            // Whole groups of four: the rows have room past the tile, and a sample past the
            // span is tested but written back unchanged, which spares a tail loop per row.
            [[maybe_unused]] const uint32_t word = s.word;
            const int groups = (n + 3) & ~3;
            for (int i = 0; i < groups; ++i) {
                const float pxf = float(lo + i) + 0.5f;
                // Barycentric weights; a sample on an edge belongs to both triangles that share it.
                const float w0 = ((bx - pxf) * cyp - byp * (cx - pxf)) * inv;
                const float w1 = ((cx - pxf) * ayp - cyp * (ax - pxf)) * inv;
                const float w2 = 1.0f - w0 - w1;
                const float z = w0 * za + w1 * zb + w2 * zc;
                const float d = depthRow[i];
                const bool hit = (i < n) & (w0 >= 0.0f) & (w1 >= 0.0f) & (w2 >= 0.0f) & (z > d);
                depthRow[i] = hit ? z : d;
                if constexpr (Smooth) {
                    const float* c = shade->c;
                    const float* da = shade->da;
                    const float* db = shade->db;
                    const uint32_t blended = SolidWord(c[0] + w0 * da[0] + w1 * db[0], c[1] + w0 * da[1] + w1 * db[1],
                                                       c[2] + w0 * da[2] + w1 * db[2]);
                    colorRow[i] = hit ? blended : colorRow[i];
                } else {
                    colorRow[i] = hit ? word : colorRow[i];
                }
            }
        } else {
            const float al = s.alpha;
            for (int i = 0; i < n; ++i) {
                const float pxf = float(lo + i) + 0.5f;
                const float w0 = ((bx - pxf) * cyp - byp * (cx - pxf)) * inv;
                const float w1 = ((cx - pxf) * ayp - cyp * (ax - pxf)) * inv;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float z = w0 * za + w1 * zb + w2 * zc;
                if (z <= depthRow[i]) continue;
                uint8_t* d = reinterpret_cast<uint8_t*>(colorRow + i);
                float da = d[3] / 255.0f, oa = al + da * (1.0f - al);
                if (oa <= 0.0f) continue;
                float kd = da * (1.0f - al) / oa, ks = al / oa;
                d[0] = uint8_t(s.r * ks + d[0] * kd + 0.5f);
                d[1] = uint8_t(s.g * ks + d[1] * kd + 0.5f);
                d[2] = uint8_t(s.b * ks + d[2] * kd + 0.5f);
                d[3] = Byte(oa);
            }
        }
    }
}

// Where the processor has wider vector units, the tile's work is compiled for them as
// well and the wider form picked at load time: the same operations on each sample, so the
// same picture, in fewer steps.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
#define ORV_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define ORV_WIDE_VECTORS
#endif

// A tile's triangles, in drawing order.
ORV_WIDE_VECTORS
void FillTile(const DepthRaster::Setup* setups, const uint32_t* list, uint32_t n, int x0, int x1, int y0, int y1,
              float* depth, uint32_t* color, int stride) {
    for (uint32_t j = 0; j < n; ++j) {
        const DepthRaster::Setup& s = setups[list[j]];
        if (s.opaque) Fill<true>(s, nullptr, x0, x1, y0, y1, depth, color, stride);
        else Fill<false>(s, nullptr, x0, x1, y0, y1, depth, color, stride);
    }
}

// The same with the opaque triangles' corner colours blended; apart, so that the flat
// form, drawn in every frame of a motion, stays as lean as it was.
ORV_WIDE_VECTORS
void FillTileSmooth(const DepthRaster::Setup* setups, const DepthRaster::Shade* shades, const uint32_t* list, uint32_t n,
                    int x0, int x1, int y0, int y1, float* depth, uint32_t* color, int stride) {
    for (uint32_t j = 0; j < n; ++j) {
        const uint32_t i = list[j];
        const DepthRaster::Setup& s = setups[i];
        if (s.blends) Fill<true, true>(s, shades + i, x0, x1, y0, y1, depth, color, stride);
        else if (s.opaque) Fill<true>(s, nullptr, x0, x1, y0, y1, depth, color, stride);
        else Fill<false>(s, nullptr, x0, x1, y0, y1, depth, color, stride);
    }
}

// One output pixel from n samples: colours averaged by their alpha, straight alpha out.
inline void Average(const uint8_t* const* s, int n, float perSample, uint8_t* o) {
    unsigned sum[3] = {0, 0, 0}, alpha = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned a = s[i][3];
        sum[0] += s[i][0] * a;
        sum[1] += s[i][1] * a;
        sum[2] += s[i][2] * a;
        alpha += a;
    }
    if (alpha == 0) {
        std::memset(o, 0, 4);
        return;
    }
    for (int c = 0; c < 3; ++c) o[c] = uint8_t((sum[c] + alpha / 2) / alpha);
    o[3] = uint8_t(std::min(255.0f, alpha * perSample + 0.5f));
}

// A tile's samples (`stride` a row) into pw x ph output pixels (`outStride` bytes a row).
void Downsample(const uint32_t* color, int stride, int k, int pw, int ph, bool blended, uint8_t* out,
                size_t outStride) {
    if (k == 1) {
        // One sample a pixel is the picture itself; only a blend can leave colour without alpha.
        for (int y = 0; y < ph; ++y) {
            uint8_t* o = out + y * outStride;
            std::memcpy(o, color + size_t(y) * stride, size_t(pw) * 4);
            if (blended)
                for (int x = 0; x < pw; ++x)
                    if (o[x * 4 + 3] == 0) std::memset(o + x * 4, 0, 4);
        }
        return;
    }
    if (k == 2) {
        for (int y = 0; y < ph; ++y) {
            const uint8_t* r0 = reinterpret_cast<const uint8_t*>(color + size_t(2 * y) * stride);
            const uint8_t* r1 = r0 + size_t(stride) * 4;
            uint8_t* o = out + y * outStride;
            for (int x = 0; x < pw; ++x, o += 4) {
                const uint8_t* s[4] = {r0 + 8 * x, r0 + 8 * x + 4, r1 + 8 * x, r1 + 8 * x + 4};
                const unsigned a0 = s[0][3], a1 = s[1][3], a2 = s[2][3], a3 = s[3][3];
                if ((a0 | a1 | a2 | a3) == 0) {
                    std::memset(o, 0, 4);
                    continue;
                }
                if ((a0 & a1 & a2 & a3) == 255) {
                    // All four solid: the weighted average reduces to a rounded plain one.
                    for (int c = 0; c < 3; ++c)
                        o[c] = uint8_t((unsigned(s[0][c]) + s[1][c] + s[2][c] + s[3][c] + 2) >> 2);
                    o[3] = 255;
                    continue;
                }
                Average(s, 4, 0.25f, o);
            }
        }
        return;
    }
    std::vector<const uint8_t*> s(size_t(k) * k);
    const float perSample = 1.0f / float(k * k);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx)
                    s[size_t(sy) * k + sx] =
                        reinterpret_cast<const uint8_t*>(color + size_t(y * k + sy) * stride + size_t(x) * k + sx);
            Average(s.data(), k * k, perSample, out + y * outStride + size_t(x) * 4);
        }
}

}  // namespace

const std::vector<uint8_t>& DepthRaster::Draw(const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
                                              const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
                                              const std::vector<DepthTri>& translucentFarToNear,
                                              const std::vector<Color>* corners) {
    const int w = std::max(region.w, 0), h = std::max(region.h, 0);
    out_.resize(size_t(w) * h * 4);
    DepthTarget to;
    to.data = out_.data();
    to.pitch = size_t(w) * 4;
    DrawInto(to, region, samples, pixels, nearness, opaque, translucentFarToNear, corners);
    return out_;
}

void DepthRaster::DrawInto(const DepthTarget& to, const PixelRect& region, int samples,
                           const std::vector<glm::vec2>& pixels, const std::vector<float>& nearness,
                           const std::vector<DepthTri>& opaque, const std::vector<DepthTri>& translucentFarToNear,
                           const std::vector<Color>* corners) {
    Begin(to, region, samples, pixels, nearness, opaque, translucentFarToNear, corners);
    DrawRows(0, Rows());
}

void DepthRaster::Begin(const DepthTarget& to, const PixelRect& region, int samples,
                        const std::vector<glm::vec2>& pixels, const std::vector<float>& nearness,
                        const std::vector<DepthTri>& opaque, const std::vector<DepthTri>& translucentFarToNear,
                        const std::vector<Color>* corners) {
    BeginPart(to, region, samples, pixels, nearness, opaque, translucentFarToNear, corners, 0,
              opaque.size() + translucentFarToNear.size());
}

bool DepthRaster::BeginPart(const DepthTarget& to, const PixelRect& region, int samples,
                            const std::vector<glm::vec2>& pixels, const std::vector<float>& nearness,
                            const std::vector<DepthTri>& opaque, const std::vector<DepthTri>& translucentFarToNear,
                            const std::vector<Color>* corners, size_t first, size_t count) {
    job_ = Job{};
    const int w = std::max(region.w, 0), h = std::max(region.h, 0);
    if (w == 0 || h == 0) return true;
    const size_t total = opaque.size() + translucentFarToNear.size();
    const size_t end = std::min(total, first + count);
    // Red and blue trade places for a target that keeps blue first; the rest is the same.
    auto word = [&](uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        const uint8_t bytes[4] = {to.bgra ? b : r, g, to.bgra ? r : b, a};
        uint32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    };
    // What a sample holds before anything is drawn on it: the colour under the picture, or nothing.
    const uint32_t clearWord = to.under ? word((*to.under)[0], (*to.under)[1], (*to.under)[2], 255) : 0u;
    const int k = std::max(samples, 1);
    const int tw = w * k, th = h * k;
    const glm::vec2 origin(float(region.x), float(region.y));
    const float scale = float(k);

    // Every triangle set up once, opaque ones first, in the order given.
    if (first == 0) {
        setups_.clear();
        shades_.clear();
    }
    const bool smooth = corners && corners->size() >= pixels.size();
    // A colour's bytes in the target's order, unrounded.
    auto bytes = [&](const Color& c, float out[3]) {
        out[0] = std::clamp(to.bgra ? c.b : c.r, 0.0f, 1.0f) * 255.0f;
        out[1] = std::clamp(c.g, 0.0f, 1.0f) * 255.0f;
        out[2] = std::clamp(to.bgra ? c.r : c.b, 0.0f, 1.0f) * 255.0f;
    };
    for (size_t at = first; at < end; ++at) {
        const int pass = at < opaque.size() ? 0 : 1;
        const DepthTri& tri = pass == 0 ? opaque[at] : translucentFarToNear[at - opaque.size()];
        // Set up in place: copying a set-up just written into the list cost about as much
        // as the rest of the set-up.
        Setup& s = setups_.emplace_back();
        glm::vec2 a = (pixels[tri.i0] - origin) * scale;
        glm::vec2 b = (pixels[tri.i1] - origin) * scale;
        glm::vec2 c = (pixels[tri.i2] - origin) * scale;
        if (!Prepare(a, b, c, tw, th, s)) {
            setups_.pop_back();
            continue;
        }
        s.za = nearness[tri.i0];
        s.zb = nearness[tri.i1];
        s.zc = nearness[tri.i2];
        s.r = Byte(to.bgra ? tri.color.b : tri.color.r);
        s.g = Byte(tri.color.g);
        s.b = Byte(to.bgra ? tri.color.r : tri.color.b);
        const uint8_t solid[4] = {s.r, s.g, s.b, 255};
        std::memcpy(&s.word, solid, 4);
        s.opaque = pass == 0;
        s.alpha = std::clamp(tri.color.a, 0.0f, 1.0f);
        s.blends = false;
        if (smooth) {
            // One colour at all three corners (unlit, lines) is drawn flat, which is cheaper.
            Shade sh{};
            if (pass == 0) {
                float a[3], b[3];
                bytes((*corners)[tri.i0], a);
                bytes((*corners)[tri.i1], b);
                bytes((*corners)[tri.i2], sh.c);
                for (int ch = 0; ch < 3; ++ch) {
                    sh.da[ch] = a[ch] - sh.c[ch];
                    sh.db[ch] = b[ch] - sh.c[ch];
                    s.blends = s.blends || sh.da[ch] != 0.0f || sh.db[ch] != 0.0f;
                }
            }
            shades_.push_back(sh);
        }
    }
    if (end < total) return false;
    // Over a solid colour every sample is solid already.
    const bool blended = !translucentFarToNear.empty() && !to.under;

    // Tiles a whole number of pixels a side; each lists its triangles in drawing order.
    const int tpx = std::max(1, kTileSamplesX / k), tpy = std::max(1, kTileSamplesY / k);
    const int tsx = tpx * k, tsy = tpy * k;
    const int stride = tsx + 4;
    const int ntx = (tw + tsx - 1) / tsx, nty = (th + tsy - 1) / tsy;
    binStart_.assign(size_t(ntx) * nty + 1, 0);
    for (const Setup& s : setups_)
        for (int ty = s.y0 / tsy; ty <= s.y1 / tsy; ++ty)
            for (int tx = s.x0 / tsx; tx <= s.x1 / tsx; ++tx) ++binStart_[size_t(ty) * ntx + tx + 1];
    for (size_t i = 1; i < binStart_.size(); ++i) binStart_[i] += binStart_[i - 1];
    binned_.resize(binStart_.back());
    binNext_.assign(binStart_.begin(), binStart_.end() - 1);
    for (uint32_t i = 0; i < setups_.size(); ++i) {
        const Setup& s = setups_[i];
        for (int ty = s.y0 / tsy; ty <= s.y1 / tsy; ++ty)
            for (int tx = s.x0 / tsx; tx <= s.x1 / tsx; ++tx) binned_[binNext_[size_t(ty) * ntx + tx]++] = i;
    }

    job_ = Job{to, k, tw, th, tsx, tsy, stride, ntx, nty, clearWord, blended, smooth};
    return true;
}

// Tiles [tx0, tx1) of the row of tiles ty.
void DepthRaster::TileRow(int ty, int tx0, int tx1, std::vector<uint32_t>& color, std::vector<float>& depth) {
    const Job& j = job_;
    const DepthTarget& to = j.to;
    const int k = j.k, tw = j.tw, th = j.th, tsx = j.tsx, tsy = j.tsy, stride = j.stride, ntx = j.ntx;
    const uint32_t clearWord = j.clearWord;
    const bool blended = j.blended;
    color.resize(size_t(stride) * tsy);
    depth.resize(size_t(stride) * tsy);
    for (int tx = tx0; tx < tx1; ++tx) {
        const uint32_t from = binStart_[size_t(ty) * ntx + tx], until = binStart_[size_t(ty) * ntx + tx + 1];
        const int x0 = tx * tsx, y0 = ty * tsy;
        const int x1 = std::min(tw, x0 + tsx) - 1, y1 = std::min(th, y0 + tsy) - 1;
        const int px0 = x0 / k, py0 = y0 / k;
        if (from == until) {
            // Nothing here: the picture shows what is under it.
            for (int y = py0; y <= y1 / k; ++y)
                std::fill_n(reinterpret_cast<uint32_t*>(to.data + size_t(y) * to.pitch) + px0, (x1 - x0 + 1) / k,
                            clearWord);
            continue;
        }
        for (int y = 0; y <= y1 - y0; ++y) {
            std::fill_n(color.data() + size_t(y) * stride, x1 - x0 + 1, clearWord);
            std::fill_n(depth.data() + size_t(y) * stride, x1 - x0 + 1, -std::numeric_limits<float>::infinity());
        }
        if (j.smooth)
            FillTileSmooth(setups_.data(), shades_.data(), binned_.data() + from, until - from, x0, x1, y0, y1,
                           depth.data(), color.data(), stride);
        else
            FillTile(setups_.data(), binned_.data() + from, until - from, x0, x1, y0, y1, depth.data(), color.data(),
                     stride);
        Downsample(color.data(), stride, k, (x1 - x0 + 1) / k, (y1 - y0 + 1) / k, blended,
                   to.data + size_t(py0) * to.pitch + size_t(px0) * 4, to.pitch);
    }
}

void DepthRaster::DrawTiles(int first, int end) {
    const int ntx = job_.ntx;
    first = std::max(first, 0);
    end = std::min(end, Tiles());
    while (first < end) {
        const int ty = first / ntx, tx = first % ntx, stop = std::min(end - ty * ntx, ntx);
        TileRow(ty, tx, stop, color_, depth_);
        first = ty * ntx + stop;
    }
}

void DepthRaster::DrawRows(int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, job_.nty);
    if (first >= end) return;
    const int nty = end - first, ntx = job_.ntx;
    // Rows of tiles side by side on the helper threads: each writes only its own part of
    // the picture, in tile memory of the thread's own (kept for the next picture).
    auto row = [&](int ty, std::vector<uint32_t>& color, std::vector<float>& depth) {
        TileRow(ty, 0, ntx, color, depth);
    };
    // A small picture is not worth waking the helpers for.
    if (nty < 2 || binned_.size() < 64 || WorkerThreads() < 2) {
        for (int ty = first; ty < end; ++ty) row(ty, color_, depth_);
        return;
    }
    ParallelFor(size_t(nty), [&](size_t ty) {
        thread_local std::vector<uint32_t> color;
        thread_local std::vector<float> depth;
        row(first + int(ty), color, depth);
    });
}

void DepthRaster::Release() {
    job_ = Job{};
    std::vector<Setup>().swap(setups_);
    std::vector<Shade>().swap(shades_);
    std::vector<uint32_t>().swap(binStart_);
    std::vector<uint32_t>().swap(binNext_);
    std::vector<uint32_t>().swap(binned_);
    std::vector<uint32_t>().swap(color_);
    std::vector<float>().swap(depth_);
    std::vector<uint8_t>().swap(out_);
}

size_t DepthRaster::HeldBytes() const {
    return setups_.capacity() * sizeof(Setup) + shades_.capacity() * sizeof(Shade) +
           (binStart_.capacity() + binNext_.capacity() + binned_.capacity() + color_.capacity()) * 4 +
           depth_.capacity() * sizeof(float) + out_.capacity();
}

std::vector<uint8_t> RasterizeWithDepth(const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
                                        const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
                                        const std::vector<DepthTri>& translucentFarToNear,
                                        const std::vector<Color>* corners) {
    DepthRaster r;
    return r.Draw(region, samples, pixels, nearness, opaque, translucentFarToNear, corners);
}

}  // namespace orv
