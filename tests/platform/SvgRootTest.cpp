// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/ui/SvgRoot.h"

namespace orv {
namespace {

TEST(SvgRootTest, RootDeclaredAnewKeepsEverythingElse) {
    struct Case { const char* svg; const char* expected; };
    const Case cases[] = {
        // The four attributes go wherever they stood; the others and the content stay.
        {R"(<svg xmlns="x" width="10" height='20' viewBox="0 0 1 2" preserveAspectRatio="xMinYMin"><g width="3"/></svg>)",
         R"(<svg width="40" height="12.5" viewBox="-1.5 0.25 3 4.5" preserveAspectRatio="none" xmlns="x"    ><g width="3"/></svg>)"},
        // A longer name ending in one of them is not one of them.
        {R"(<?xml version="1.0"?><svg data-width="7" width = "7">x</svg>)",
         R"(<?xml version="1.0"?><svg width="40" height="12.5" viewBox="-1.5 0.25 3 4.5" preserveAspectRatio="none" data-width="7" >x</svg>)"},
        // An empty root stays empty.
        {R"(<svg/>)", R"(<svg width="40" height="12.5" viewBox="-1.5 0.25 3 4.5" preserveAspectRatio="none"/>)"},
        // An element whose name only starts like the root is not it.
        {R"(<svgx/><svg>a</svg>)",
         R"(<svgx/><svg width="40" height="12.5" viewBox="-1.5 0.25 3 4.5" preserveAspectRatio="none">a</svg>)"},
        {R"(<html></html>)", ""},
        {R"(<svg width="1")", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SvgWithRoot(c.svg, 40.0f, 12.5f, {-1.5f, 0.25f, 3.0f, 4.5f}), c.expected) << c.svg;
}

TEST(SvgRootTest, NumbersReadBackAsThemselves) {
    for (float v : {0.1f, 1.0f / 3.0f, 123456.789f, -2.5e-7f, 1e20f}) {
        const std::string svg = SvgWithRoot("<svg></svg>", v, v, {v, v, v, v});
        EXPECT_EQ(std::stof(SvgRootAttribute(svg, "width")), v) << svg;
        auto box = ParseSvgViewBox(SvgRootAttribute(svg, "viewBox"));
        ASSERT_TRUE(box) << svg;
        EXPECT_EQ(*box, (SvgViewBox{v, v, v, v})) << svg;
    }
}

TEST(SvgRootTest, ViewBoxNeedsFourNumbers) {
    EXPECT_EQ(ParseSvgViewBox(" -4,-4, 30,60"), (SvgViewBox{-4.0f, -4.0f, 30.0f, 60.0f}));
    EXPECT_EQ(ParseSvgViewBox("0\t0\n1.5 2 9"), (SvgViewBox{0.0f, 0.0f, 1.5f, 2.0f}));
    for (const char* bad : {"", "0 0 1", "0 0 a 1"}) EXPECT_FALSE(ParseSvgViewBox(bad)) << bad;
}

}  // namespace
}  // namespace orv
