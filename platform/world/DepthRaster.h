// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/Graphics.h"

namespace orv {

// Where a picture goes: rows `pitch` bytes apart, 4 bytes a pixel, red first or (`bgra`)
// blue first. With `under`, the solid colour (red, green, blue) the picture lies over: it
// is drawn over it, and every pixel comes out solid.
struct DepthTarget {
    uint8_t* data = nullptr;
    size_t pitch = 0;
    bool bgra = false;
    std::optional<std::array<uint8_t, 3>> under;
};

// One triangle for the depth rasteriser: corners index the pixel and nearness arrays.
struct DepthTri {
    int i0, i1, i2;
    Color color;
};

// Draws triangles into an RGBA8 picture of `region` (output pixels) with a per-pixel depth
// test, so what is in front hides what is behind whatever the triangles' sizes and order.
// `nearness` grows towards the camera and must be linear in screen space (1/z for a
// perspective camera, -z for an orthographic one). Opaque triangles write depth; the
// translucent ones, given far to near, blend over what is in front of them. Each output
// pixel averages `samples` x `samples` samples, which smooths the edges. Pixels that
// nothing covers stay transparent. With `corners` (a colour per pixel entry), the opaque
// triangles blend their corners' colours across them instead of showing one colour each:
// curved surfaces then look round, at the cost of a little more work per sample.
//
// The picture is drawn tile by tile, each tile's samples small enough to stay in the
// cache; one rasteriser keeps its working memory from one picture to the next, so a
// picture drawn every frame allocates nothing. Release gives it back.
class DepthRaster {
public:
    // The picture (region.w x region.h RGBA, straight alpha), valid until the next Draw.
    const std::vector<uint8_t>& Draw(const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
                                     const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
                                     const std::vector<DepthTri>& translucentFarToNear,
                                     const std::vector<Color>* corners = nullptr);
    // The same picture written into `to`, every pixel of the region.
    void DrawInto(const DepthTarget& to, const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
                  const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
                  const std::vector<DepthTri>& translucentFarToNear, const std::vector<Color>* corners = nullptr);
    // The same in steps: Begin sets the triangles up, then each DrawRows draws rows of
    // tiles [first, end) of the Rows() there are. `to` and what it points at must last
    // until the last rows are drawn; the inputs need not.
    void Begin(const DepthTarget& to, const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
               const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
               const std::vector<DepthTri>& translucentFarToNear, const std::vector<Color>* corners = nullptr);
    // Begin in parts: triangles [first, first + count) of the opaque ones followed by the
    // translucent ones are set up, onto those of the parts before; true once all are and
    // the rows can be drawn. Each part takes the same arguments.
    bool BeginPart(const DepthTarget& to, const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
                   const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
                   const std::vector<DepthTri>& translucentFarToNear, const std::vector<Color>* corners, size_t first,
                   size_t count);
    int Rows() const { return job_.nty; }
    void DrawRows(int first, int end);
    // Finer steps: tiles [first, end) of the Tiles() there are, row by row.
    int Tiles() const { return job_.nty * job_.ntx; }
    void DrawTiles(int first, int end);
    void Release();
    // Bytes kept between pictures.
    size_t HeldBytes() const;

    // Working data of one triangle, set up once and used by every tile it reaches.
    struct Edge {
        int kind;  // 1: limits a row from the left, -1: from the right, 0: flat (the row is in or out)
        double k0, k1;
    };
    struct Setup {
        float ax, ay, bx, by, cx, cy;  // corners in samples
        float inv, za, zb, zc;
        double slack;
        Edge edges[3];
        int x0, x1, y0, y1;  // sample bounds
        uint32_t word;       // the opaque colour
        uint8_t r, g, b;
        bool opaque;
        bool blends;  // its corners' colours differ (set only when they are blended)
        float alpha;
    };
    // An opaque triangle's colour across it, in bytes as stored: c + wa * (a - c) + wb * (b - c).
    struct Shade {
        float c[3], da[3], db[3];
    };

private:
    // What Begin worked out for the rows.
    struct Job {
        DepthTarget to;
        int k = 1, tw = 0, th = 0, tsx = 0, tsy = 0, stride = 0, ntx = 0, nty = 0;
        uint32_t clearWord = 0;
        bool blended = false;
        bool smooth = false;  // shades_ holds each triangle's blend
    };
    Job job_;
    void TileRow(int ty, int tx0, int tx1, std::vector<uint32_t>& color, std::vector<float>& depth);
    std::vector<Setup> setups_;
    std::vector<Shade> shades_;  // beside setups_, when the corners' colours are blended
    std::vector<uint32_t> binStart_, binNext_, binned_;  // per tile, its triangles in drawing order
    std::vector<uint32_t> color_;  // one tile's samples, RGBA bytes in memory order
    std::vector<float> depth_;     // one tile's nearness; -inf where nothing was drawn
    std::vector<uint8_t> out_;
};

// The same with working memory of its own for one picture.
std::vector<uint8_t> RasterizeWithDepth(const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
                                        const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
                                        const std::vector<DepthTri>& translucentFarToNear,
                                        const std::vector<Color>* corners = nullptr);

}  // namespace orv
