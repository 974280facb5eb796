// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "platform/world/DepthRaster.h"

using namespace orv;

namespace {

// The two vertex arrays run in parallel, and the triangles hold indices into both. A larger
// nearness is closer to the viewer.
struct Scene {
    std::vector<glm::vec2> pixels;
    std::vector<float> nearness;
    std::vector<DepthTri> opaque, translucent;
};

// Adding a half before the cast rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The clamp
// comes first because converting an out-of-range float to a byte is undefined.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The plain form: every sample of every triangle's box tested, one buffer for the region.
// With `corners`, an opaque sample takes its corners' colours by its weights.
std::vector<uint8_t> Reference(const PixelRect& region, int k, const Scene& sc, const std::vector<Color>* corners = nullptr) {
    const int w = region.w * k, h = region.h * k;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
    std::vector<float> depth(size_t(w) * h, -std::numeric_limits<float>::infinity());
    auto fill = [&](const DepthTri& tri, bool opaque) {
        const glm::vec2 o(float(region.x), float(region.y));
        glm::vec2 a = (sc.pixels[tri.i0] - o) * float(k), b = (sc.pixels[tri.i1] - o) * float(k),
                  c = (sc.pixels[tri.i2] - o) * float(k);
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-12f) return;
        float inv = 1.0f / area;
        int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        const float al = std::clamp(tri.color.a, 0.0f, 1.0f);
        const uint8_t col[3] = {Byte(tri.color.r), Byte(tri.color.g), Byte(tri.color.b)};
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) * inv;
                float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) * inv;
                float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                float z = w0 * sc.nearness[tri.i0] + w1 * sc.nearness[tri.i1] + w2 * sc.nearness[tri.i2];
                size_t i = size_t(y) * w + x;
                if (z <= depth[i]) continue;
                uint8_t* d = &rgba[i * 4];
                if (opaque) {
                    depth[i] = z;
                    d[0] = col[0]; d[1] = col[1]; d[2] = col[2]; d[3] = 255;
                    if (corners) {
                        const Color &ca = (*corners)[tri.i0], &cb = (*corners)[tri.i1], &cc = (*corners)[tri.i2];
                        auto mix = [&](float a, float b, float c) {
                            return uint8_t(std::clamp(w0 * a + w1 * b + w2 * c, 0.0f, 1.0f) * 255.0f + 0.5f);
                        };
                        d[0] = mix(ca.r, cb.r, cc.r);
                        d[1] = mix(ca.g, cb.g, cc.g);
                        d[2] = mix(ca.b, cb.b, cc.b);
                    }
                } else {
                    float da = d[3] / 255.0f, oa = al + da * (1.0f - al);
                    if (oa <= 0.0f) continue;
                    float kd = da * (1.0f - al) / oa, ks = al / oa;
                    for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t(col[ch] * ks + d[ch] * kd + 0.5f);
                    d[3] = Byte(oa);
                }
            }
    };
    for (const DepthTri& t : sc.opaque) fill(t, true);
    for (const DepthTri& t : sc.translucent) fill(t, false);
    std::vector<uint8_t> out(size_t(region.w) * region.h * 4, 0);
    const float n = 1.0f / float(k * k);
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x) {
            unsigned sum[3] = {0, 0, 0}, alpha = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) {
                    const uint8_t* p = &rgba[((size_t(y) * k + sy) * w + size_t(x) * k + sx) * 4];
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += unsigned(p[ch]) * p[3];
                    alpha += p[3];
                }
            if (alpha == 0) continue;
            uint8_t* o = &out[(size_t(y) * region.w + x) * 4];
            for (int ch = 0; ch < 3; ++ch) o[ch] = uint8_t((sum[ch] + alpha / 2) / alpha);
            o[3] = uint8_t(std::min(255.0f, alpha * n + 0.5f));
        }
    return out;
}

// Random triangles of three kinds: anywhere near the region, long slivers (as thin lines
// and rods give), and huge ones reaching far outside; some translucent, some sharing edges.
Scene RandomScene(std::mt19937& g, float extent) {
    Scene sc;
    std::uniform_real_distribution<float> pos(-30.0f, extent + 30.0f), far(-4000.0f, 4000.0f), unit(0.0f, 1.0f),
        z(0.1f, 1.0f);
    const int n = 1 + int(g() % 60);
    for (int i = 0; i < n; ++i) {
        const int base = int(sc.pixels.size());
        switch (g() % 4) {
        case 0: {
            glm::vec2 p{pos(g), pos(g)}, q{pos(g), pos(g)};
            // The third corner lies within a pixel of the second on each axis, which makes the
            // sliver.
            sc.pixels.insert(sc.pixels.end(), {p, q, q + glm::vec2(unit(g) * 2 - 1, unit(g) * 2 - 1)});
            break;
        }
        case 1:
            for (int j = 0; j < 3; ++j) sc.pixels.push_back({far(g), far(g)});
            break;
        case 2:
            if (base >= 3) {  // shares an edge with the one before, as neighbours in a mesh do
                // Repeats the first and last corners of the triangle before as new vertices: the
                // positions match exactly, but each copy gets a nearness of its own below.
                sc.pixels.insert(sc.pixels.end(), {sc.pixels[base - 3], sc.pixels[base - 1], {pos(g), pos(g)}});
                break;
            }
            [[fallthrough]];
        default:
            for (int j = 0; j < 3; ++j) sc.pixels.push_back({pos(g), pos(g)});
        }
        for (int j = 0; j < 3; ++j) sc.nearness.push_back(z(g));
        // About one triangle in four draws a random alpha; the rest are opaque.
        Color c{unit(g), unit(g), unit(g), g() % 4 == 0 ? unit(g) : 1.0f};
        (c.a >= 0.999f ? sc.opaque : sc.translucent).push_back(DepthTri{base, base + 1, base + 2, c});
    }
    return sc;
}

}  // namespace

// The tiled rasteriser with its row spans draws exactly what testing every sample of every
// triangle's box draws, at one, two and three samples a side, over regions of one tile and
// of many; and one rasteriser drawing picture after picture leaves nothing of the one before.
TEST(DepthRaster, DrawsExactlyWhatTestingEverySampleDraws) {
    // A fixed seed keeps the scenes the same from run to run, so a failure named by the trace can
    // be repeated.
    std::mt19937 g(7);
    // Kept across all sizes and sample counts, so leftovers from a larger picture would show up in
    // a smaller one.
    DepthRaster reused;
    for (int k : {1, 2, 3})
        for (int size : {40, 300}) {
            for (int run = 0; run < 60; ++run) {
                SCOPED_TRACE(::testing::Message() << "samples " << k << " size " << size << " run " << run);
                PixelRect region{int(g() % 50), int(g() % 50), 1 + int(g() % size), 1 + int(g() % size)};
                Scene sc = RandomScene(g, float(size));
                std::vector<uint8_t> want = Reference(region, k, sc);
                ASSERT_EQ(RasterizeWithDepth(region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent), want);
                ASSERT_EQ(reused.Draw(region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent), want);
            }
        }
    EXPECT_GT(reused.HeldBytes(), 0u);
    reused.Release();
    EXPECT_EQ(reused.HeldBytes(), 0u);
}

// Two triangles that share an edge leave no sample of their square uncovered, and the
// nearer of two overlapping squares wins whichever is drawn first.
TEST(DepthRaster, SharedEdgesCloseAndTheNearerSquareWins) {
    for (bool nearFirst : {true, false}) {
        Scene sc;
        auto square = [&](glm::vec2 lo, glm::vec2 hi, float z, Color c) {
            int b = int(sc.pixels.size());
            // The corners go round the square, and both triangles use the diagonal from the first
            // to the third.
            sc.pixels.insert(sc.pixels.end(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
            sc.nearness.insert(sc.nearness.end(), 4, z);
            sc.opaque.push_back({b, b + 1, b + 2, c});
            sc.opaque.push_back({b, b + 2, b + 3, c});
        };
        const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
        if (nearFirst) {
            square({2.3f, 1.7f}, {30.1f, 25.9f}, 0.9f, red);
            square({10.0f, 10.0f}, {40.0f, 40.0f}, 0.2f, blue);
        } else {
            square({10.0f, 10.0f}, {40.0f, 40.0f}, 0.2f, blue);
            square({2.3f, 1.7f}, {30.1f, 25.9f}, 0.9f, red);
        }
        std::vector<uint8_t> px = RasterizeWithDepth({0, 0, 48, 48}, 2, sc.pixels, sc.nearness, sc.opaque, {});
        auto at = [&](int x, int y) { return &px[(size_t(y) * 48 + x) * 4]; };
        // These pixels lie wholly inside the red square, so alpha reaches 255 only if all four
        // samples of each are covered, those along the diagonal included.
        for (int y = 3; y < 25; ++y)
            for (int x = 3; x < 29; ++x) ASSERT_EQ(at(x, y)[3], 255) << x << "," << y;
        EXPECT_EQ(at(20, 20)[0], 255);  // inside both: the red one is nearer
        EXPECT_EQ(at(35, 35)[2], 255);
        EXPECT_EQ(at(45, 5)[3], 0);
    }
}

// With a colour at each corner, every sample of an opaque triangle takes its corners'
// colours by its weights (translucent ones keep their own); a triangle whose corners all
// have its own colour draws exactly as without corners.
TEST(DepthRaster, BlendedCornersColourEachSampleByItsWeights) {
    std::mt19937 g(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    DepthRaster r;
    for (int k : {1, 2})
        for (int run = 0; run < 30; ++run) {
            SCOPED_TRACE(::testing::Message() << "samples " << k << " run " << run);
            PixelRect region{int(g() % 30), int(g() % 30), 1 + int(g() % 200), 1 + int(g() % 200)};
            Scene sc = RandomScene(g, 200.0f);
            std::vector<Color> own(sc.pixels.size()), mixed(sc.pixels.size());
            for (const auto* list : {&sc.opaque, &sc.translucent})
                for (const DepthTri& t : *list)
                    for (int i : {t.i0, t.i1, t.i2}) own[size_t(i)] = t.color;
            for (Color& c : mixed) c = {unit(g), unit(g), unit(g), 1.0f};
            ASSERT_EQ(r.Draw(region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent, &own), Reference(region, k, sc));
            const std::vector<uint8_t> want = Reference(region, k, sc, &mixed);
            const std::vector<uint8_t> got = r.Draw(region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent, &mixed);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_LE(std::abs(int(got[i]) - int(want[i])), 1) << "byte " << i;  // float rounding of the blend
            // Blue first, the same picture.
            std::vector<uint8_t> bgra(got.size());
            DepthTarget to;
            to.data = bgra.data();
            to.pitch = size_t(region.w) * 4;
            to.bgra = true;
            r.DrawInto(to, region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent, &mixed);
            for (size_t i = 0; i < got.size(); i += 4)
                ASSERT_TRUE(bgra[i] == got[i + 2] && bgra[i + 1] == got[i + 1] && bgra[i + 2] == got[i] && bgra[i + 3] == got[i + 3])
                    << "pixel " << i / 4;
        }
}

// Drawn into memory of its own over a solid colour, in either byte order, every pixel is
// solid and is the picture laid over that colour; the bytes past each row stay as they were.
TEST(DepthRaster, OverASolidColourEveryPixelIsThePictureLaidOverIt) {
    std::mt19937 g(11);
    DepthRaster r;
    const std::array<uint8_t, 3> under{200, 180, 40};
    for (int k : {1, 2})
        for (bool bgra : {false, true})
            for (int run = 0; run < 20; ++run) {
                SCOPED_TRACE(::testing::Message() << "samples " << k << (bgra ? " bgra" : " rgba") << " run " << run);
                PixelRect region{int(g() % 50), int(g() % 50), 1 + int(g() % 300), 1 + int(g() % 300)};
                Scene sc = RandomScene(g, 300.0f);
                const std::vector<uint8_t> plain = RasterizeWithDepth(region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent);
                const size_t pitch = size_t(region.w) * 4 + 12;
                std::vector<uint8_t> mem(pitch * region.h, 0x5a);
                DepthTarget to;
                to.data = mem.data();
                to.pitch = pitch;
                to.bgra = bgra;
                to.under = under;
                r.DrawInto(to, region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent);
                for (int y = 0; y < region.h; ++y) {
                    for (int x = 0; x < region.w; ++x) {
                        const uint8_t* p = &plain[(size_t(y) * region.w + x) * 4];
                        const uint8_t* o = &mem[y * pitch + size_t(x) * 4];
                        ASSERT_EQ(o[3], 255) << x << "," << y;
                        for (int c = 0; c < 3; ++c) {
                            const float want = (p[c] * p[3] + under[c] * (255.0f - p[3])) / 255.0f;
                            ASSERT_NEAR(o[bgra ? 2 - c : c], want, 2.0f) << x << "," << y << " channel " << c;
                        }
                    }
                    for (size_t b = size_t(region.w) * 4; b < pitch; ++b) ASSERT_EQ(mem[y * pitch + b], 0x5a);
                }
            }
}

// Set up a few triangles at a time and drawn a tile at a time, with blended corners or
// not, the picture is the one drawn whole.
TEST(DepthRaster, InPartsAndTilesThePictureIsTheWholeOne) {
    std::mt19937 g(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    DepthRaster whole, parts;
    for (int k : {1, 2})
        for (bool blend : {false, true})
            for (int run = 0; run < 8; ++run) {
                SCOPED_TRACE(::testing::Message() << "samples " << k << " blend " << blend << " run " << run);
                PixelRect region{int(g() % 30), int(g() % 30), 1 + int(g() % 300), 1 + int(g() % 300)};
                Scene sc = RandomScene(g, 300.0f);
                std::vector<Color> mixed(sc.pixels.size());
                for (Color& c : mixed) c = {unit(g), unit(g), unit(g), 1.0f};
                const std::vector<Color>* corners = blend ? &mixed : nullptr;
                const std::vector<uint8_t> want =
                    whole.Draw(region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent, corners);
                std::vector<uint8_t> got(want.size(), 0xab);
                DepthTarget to;
                to.data = got.data();
                to.pitch = size_t(region.w) * 4;
                const size_t step = 1 + g() % 9;
                size_t first = 0;
                while (!parts.BeginPart(to, region, k, sc.pixels, sc.nearness, sc.opaque, sc.translucent, corners,
                                        first, step))
                    first += step;
                for (int t = 0; t < parts.Tiles(); ++t) parts.DrawTiles(t, t + 1);
                ASSERT_EQ(got, want);
            }
}
