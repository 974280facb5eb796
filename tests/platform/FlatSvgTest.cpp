// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/services/Files.h"
#include "platform/ui/FlatSvg.h"

using namespace orv;

namespace {

// Checks the painter of flat SVG shapes against the renderer's rasteriser. One test parses each
// picture, paints it into a buffer, rasterises the same text at the same size and hands both to
// Compare, whose mean and worst differences must stay within limits. The other gives Parse input
// outside the flat subset and expects refusal, then ends with a plain picture that must be
// accepted.
struct Difference {
    double perChannel = 0;  // mean over every channel of every pixel
    // Catches a single wrong pixel that the mean hides: 200 levels off in one channel of a 200 x
    // 100 picture adds only 200 / 80000 = 0.0025 to perChannel.
    int worst = 0;
};

// The size of b sets how many pixels are read, so a must hold at least as many; b must not be
// empty, since the mean divides by its size.
Difference Compare(const Raster& a, const std::vector<uint32_t>& b) {
    Difference d;
    long total = 0;
    for (size_t i = 0; i < b.size(); ++i)
        for (int shift : {0, 8, 16, 24}) {
            // As drawn: a colour counts by its pixel's alpha.
            auto drawn = [shift](uint32_t p) {
                const int v = int(p >> shift & 255);
                // A colour of 200 at alpha 128 counts as 200 * 128 / 255 = 100, and a fully clear
                // pixel's colour counts as 0 whatever its bits hold. Alpha itself is compared
                // unscaled.
                return shift == 24 ? v : v * int(p >> 24) / 255;
            };
            const int diff = std::abs(drawn(a.argb[i]) - drawn(b[i]));
            total += diff;
            d.worst = std::max(d.worst, diff);
        }
    d.perChannel = double(total) / (double(b.size()) * 4);
    return d;
}

}  // namespace

// A picture of flat shapes painted by code is the picture the SVG rasteriser draws from
// the same text: the same colours and gradients inside, edges that differ a little.
TEST(FlatSvgTest, PaintedFlatPictureMatchesTheSvgRasteriser) {
    HeadlessApp app(64, 64);
    // A file that cannot be read becomes an empty string, which the next line turns into a failure
    // before any case uses it.
    const std::string background = Files::ReadText(std::string(ORVALIS_ASSET_DIR_BUILD) + "/sprites/shell/background.svg").value_or("");
    ASSERT_FALSE(background.empty());
    struct Case { const char* what; std::string svg; int w, h; };
    const std::string open = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50">)~";
    // The view box is 100 x 50, so at 200 x 100 pixels coordinates double: the rectangle at x 10.3
    // starts at 20.6, inside a pixel, and both painters must blend that edge alike.
    const Case cases[] = {
        {"the window's background", background, 360, 640},
        {"the window's background, tall", background, 518, 921},
        {"rectangles over a part of a pixel", open + R"~(<rect x="10.3" y="5.6" width="40.2" height="20.5" fill="#c33"/>)~"
                                              R"~(<rect x="30" y="10" width="60" height="35" fill="#36c" fill-opacity="0.5"/></svg>)~", 200, 100},
        {"a gradient of three stops with opacity",
         open + R"~(<defs><linearGradient id="a" gradientUnits="userSpaceOnUse" x1="0" y1="10" x2="0" y2="40">)~"
                R"~(<stop offset="0" stop-color="#fff"/><stop offset="50%" stop-color="#208040" stop-opacity="0.5"/>)~"
                R"~(<stop offset="1" stop-color="#000080"/></linearGradient></defs>)~"
                R"~(<rect width="100" height="50" fill="url(#a)"/><circle cx="50" cy="25" r="20" fill="#ff0" fill-opacity="0.3"/></svg>)~",
         300, 150},
        {"circles on a clear ground", open + R"~(<circle cx="20" cy="20" r="15" fill="#2a9d8f"/><circle cx="30" cy="30" r="18" fill="#e56b4e" fill-opacity="0.6"/>)~"
                                             R"~(<g fill="#000"></g></svg>)~", 200, 100},
    };
    for (const Case& c : cases) {
        std::optional<FlatSvg> flat = FlatSvg::Parse(c.svg);
        ASSERT_TRUE(flat) << c.what;
        RasterPtr drawn = app.renderer().RasterizeSvgText(c.svg, c.w, c.h);
        ASSERT_TRUE(drawn) << c.what;
        // A raster of another size would pair up the wrong pixels in Compare, or be read past its
        // end, so a mismatch stops the test here.
        ASSERT_EQ(drawn->width, c.w) << c.what;
        ASSERT_EQ(drawn->height, c.h) << c.what;
        // Starts as all zeros, which are clear pixels.
        std::vector<uint32_t> painted(size_t(c.w) * c.h);
        flat->Paint(painted.data(), c.w, c.h);
        const Difference d = Compare(*drawn, painted);
        EXPECT_LT(d.perChannel, 1.0) << c.what;  // edges only, a few levels each
        EXPECT_LE(d.worst, 96) << c.what;        // no pixel of a wrong colour
    }
}

// What the painter cannot draw as the rasteriser would is not taken for flat: such a
// picture stays with the rasteriser.
TEST(FlatSvgTest, AnythingButFlatShapesIsNotFlat) {
    const std::string open = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)~";
    // One feature outside the subset must sink the whole picture: rx, a stroke or a px unit on an
    // otherwise plain rect is enough.
    const char* notFlat[] = {
        R"~(<path d="M0 0 H10 V10 Z" fill="#000"/>)~",
        R"~(<rect width="10" height="10" rx="2" fill="#000"/>)~",
        R"~(<rect width="10" height="10" fill="#000" stroke="#fff"/>)~",
        R"~(<rect width="10" height="10" fill="#000" transform="rotate(10)"/>)~",
        R"~(<circle cx="5" cy="5" r="4" fill="red"/>)~",
        R"~(<circle cx="5" cy="5" r="4" fill="url(#none)"/>)~",
        R"~(<g><rect width="10" height="10"/></g>)~",
        R"~(<defs><linearGradient id="a" x1="0" y1="0" x2="0" y2="1"><stop offset="0"/></linearGradient></defs>)~",
        R"~(<defs><linearGradient id="a" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="10" y2="0"><stop offset="0"/></linearGradient></defs>)~",
        R"~(<rect width="10px" height="10" fill="#000"/>)~",
        R"~(<rect width="10" height="10" fill="#000" fill="#fff"/>)~",
        R"~(<ellipse cx="5" cy="5" rx="4" ry="2"/>)~",
        R"~(<rect width="10" height="10" fill="#000")~",  // cut short
    };
    // The root is closed for each body, so the refusal comes from the body itself. In the one cut
    // short, the rect's tag is still open when </svg> follows.
    for (const char* body : notFlat) EXPECT_FALSE(FlatSvg::Parse(open + body + "</svg>")) << body;
    EXPECT_FALSE(FlatSvg::Parse(R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" transform="scale(2)"></svg>)~"));
    EXPECT_FALSE(FlatSvg::Parse("not a picture"));
    // The same root with a plain rect is accepted, so the root did not cause the refusals above; a
    // comment inside the picture does no harm.
    EXPECT_TRUE(FlatSvg::Parse(open + R"~(<!-- a note --><rect width="10" height="10" fill="#fff"/></svg>)~"));
}
