// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Graphics.h"

namespace orv {

// A rounded panel with a lip: a `lip`-coloured rounded rectangle shows `lipHeight`
// units below a `face`-coloured one of the same corners, in a box of `units`. Painted
// into w x h pixels (unpremultiplied 0xAARRGGBB, rows from the top), antialiased; the
// same picture as the two rounded SVG rectangles, made many times faster than an SVG
// rasteriser makes it (a panel the size of the screen would cost tens of milliseconds).
void PaintRoundedPanel(uint32_t* argb, int w, int h, glm::vec2 units, float radius, Color face, Color lip,
                       float lipHeight);

}  // namespace orv
