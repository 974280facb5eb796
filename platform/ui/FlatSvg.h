// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/SvgRoot.h"

namespace orv {

// A picture of flat shapes only, read from its SVG text: rectangles (without rounded
// corners) and circles, each filled with a colour or a vertical linear gradient in user
// space, under a fill opacity. Painted by code many times faster than the SVG rasteriser
// draws it, which matters for a picture the size of the window. A text with anything
// else in it (a path, a stroke, a transform, a group with children) is not flat.
class FlatSvg {
public:
    static std::optional<FlatSvg> Parse(const std::string& svg);
    // Into w x h pixels (unpremultiplied 0xAARRGGBB, rows from the top), the view box
    // stretched to them; antialiased. From any thread.
    void Paint(uint32_t* argb, int w, int h) const { PaintRows(argb, w, h, 0, h); }
    // Only rows [y0, y1) of the same picture (argb still points at its first row).
    void PaintRows(uint32_t* argb, int w, int h, int y0, int y1) const;
    // Width / height of the view box.
    float Aspect() const { return box_[3] > 0 ? box_[2] / box_[3] : 1.0f; }

    struct Stop {
        float offset;
        float r, g, b, a;  // 0..1, unpremultiplied
    };
    struct Shape {
        bool circle = false;
        float x = 0, y = 0, w = 0, h = 0;  // a rectangle; a circle: centre x, y and radius w
        std::vector<Stop> stops;           // one: a plain colour
        float y1 = 0, y2 = 0;              // where a gradient runs, top to bottom
    };

private:
    SvgViewBox box_{0, 0, 0, 0};
    std::vector<Shape> shapes_;
};

}  // namespace orv
