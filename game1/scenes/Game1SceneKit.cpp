// SPDX-License-Identifier: MIT
#include <map>

#include "game1/scenes/Game1SceneBuilders.h"
#include "platform/ui/RectTransform.h"

namespace orv::game1::scenes {

using namespace orv::style;

namespace {

// Draws the frame artwork as SVG text and turns it into sprites. FrameSprite builds a cache key
// from its arguments, and the lambda handed to the cache writes two layers from RoundRectPath
// outlines, a lip and a face, both pierced by the same hole. The outline starts after the top left
// corner and runs clockwise: a 100 by 50 box at the origin with radius 10 goes from (10, 0) right
// to (90, 0), then round to (100, 10).
std::string RoundRectPath(float x, float y, float w, float h, float r) {
    auto n = [](float v) { return SvgNumber(v, 1); };
    const std::string arc = "A" + n(r) + " " + n(r) + " 0 0 1 ";
    return "M" + n(x + r) + " " + n(y) + " H" + n(x + w - r) + " " + arc + n(x + w) + " " + n(y + r) + " V" +
           n(y + h - r) + " " + arc + n(x + w - r) + " " + n(y + h) + " H" + n(x + r) + " " + arc + n(x) + " " +
           n(y + h - r) + " V" + n(y + r) + " " + arc + n(x + r) + " " + n(y) + " Z ";
}

}  // namespace

SpritePtr Game1Picture(const std::string& name) { return Picture("sprites/game1/" + name + ".svg"); }

SpritePtr FrameSprite(glm::vec2 size, glm::vec4 hole, float radius, float holeRadius, Color face, Color lip,
                      float lipHeight) {
    auto n = [](float v) { return SvgNumber(v, 0); };
    // A new parameter that changes the drawing must join this key too, or differing frames would
    // share one entry.
    const std::string key = "g1frame-" + n(size.x) + "x" + n(size.y) + "-" + n(hole.x) + "," + n(hole.y) + "," +
                            n(hole.z) + "," + n(hole.w) + "-" + n(radius) + "-" + n(holeRadius) + "-" + HexColor(face) +
                            "-" + HexColor(lip) + "-" + n(lipHeight);
    return PictureCache::Get().Memo(key, [&] {
        std::string holePath = RoundRectPath(hole.x, hole.y, hole.z, hole.w, holeRadius);
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(int(size.x)) + "\" height=\"" +
                          std::to_string(int(size.y)) + "\" viewBox=\"0 0 " + std::to_string(int(size.x)) + " " +
                          std::to_string(int(size.y)) + "\">";
        // The hole runs the same way round as the outline, so the even-odd rule is what leaves it
        // open. With height 100 and lip 8, the lip layer spans 8 to 100 and the face 0 to 92,
        // leaving 8 units of lip showing below.
        svg += "<path fill-rule=\"evenodd\" fill=\"" + HexColor(lip) + "\" d=\"" +
               RoundRectPath(0, lipHeight, size.x, size.y - lipHeight, radius) + holePath + "\"/>";
        svg += "<path fill-rule=\"evenodd\" fill=\"" + HexColor(face) + "\" d=\"" +
               RoundRectPath(0, 0, size.x, size.y - lipHeight, radius) + holePath + "\"/>";
        svg += "</svg>";
        return orv::Sprite::FromSvg(key, svg);
    });
}

}  // namespace orv::game1::scenes
