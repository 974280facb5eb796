// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Graphics.h"

namespace orv {
namespace {

bool Whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// Fullscreen on a wide (or very tall) screen: the column's edges beside the bars lie on
// whole pixels, so no half-covered pixel shows as a seam; across the other way it still
// covers the screen, cropping under a pixel at each side.
TEST(ScreenMapping, TheColumnsEdgesBesideBarsFallOnWholePixels) {
    struct Case { int w, h; };
    for (Case c : {Case{1920, 1080}, Case{1366, 768}, Case{1280, 1024}, Case{2560, 1440}, Case{1440, 900},
                   Case{1080, 2700}, Case{720, 1900}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const ScreenMapping m = ScreenMapping::For(c.w, c.h);
        const float width = CanvasShape::kWidth * m.scale, height = m.height * m.scale;
        if (width < c.w - 1.0f) {
            EXPECT_TRUE(Whole(m.ox)) << m.ox;
            EXPECT_TRUE(Whole(m.ox + width)) << m.ox + width;
            EXPECT_GE(height, c.h - 1e-3f);
            EXPECT_LT(height, c.h + 2.0f);
            EXPECT_LE(m.oy, 0.0f);
        }
        if (height < c.h - 1.0f) {
            EXPECT_TRUE(Whole(m.oy)) << m.oy;
            EXPECT_TRUE(Whole(m.oy + height)) << m.oy + height;
            EXPECT_GE(width, c.w - 1e-3f);
            EXPECT_LT(width, c.w + 2.0f);
        }
    }
    // A window of the canvas's own shape is mapped as it was.
    const ScreenMapping exact = ScreenMapping::For(720, 1280);
    EXPECT_FLOAT_EQ(exact.scale, 1.0f);
    EXPECT_FLOAT_EQ(exact.ox, 0.0f);
    EXPECT_FLOAT_EQ(exact.oy, 0.0f);
}

}  // namespace
}  // namespace orv
