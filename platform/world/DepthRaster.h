#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Graphics.h"

namespace orv {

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
// nothing covers stay transparent.
std::vector<uint8_t> RasterizeWithDepth(const PixelRect& region, int samples, const std::vector<glm::vec2>& pixels,
                                        const std::vector<float>& nearness, const std::vector<DepthTri>& opaque,
                                        const std::vector<DepthTri>& translucentFarToNear);

}  // namespace orv
