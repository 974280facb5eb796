// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shell/ui/Style.h"

namespace orv::test {
namespace {

using namespace orv::style;

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(const Color& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A caption reads on its face: at least 3:1, the least for bold captions, on every kind
// of button (Pellow's amber was 2.2:1 under white).
TEST(Style, EveryButtonCaptionStandsOutFromItsFace) {
    for (ButtonKind k : {ButtonKind::Primary, ButtonKind::Secondary, ButtonKind::Soft, ButtonKind::Game1,
                         ButtonKind::Game2, ButtonKind::Game3, ButtonKind::Success, ButtonKind::Danger,
                         ButtonKind::OnTitleBar}) {
        SCOPED_TRACE(static_cast<int>(k));
        EXPECT_GE(Contrast(CaptionColor(k), FaceColor(k)), 3.0);
    }
}

}  // namespace
}  // namespace orv::test
