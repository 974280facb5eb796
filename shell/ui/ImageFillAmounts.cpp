// SPDX-License-Identifier: MIT
#include "shell/ui/ImageFillAmounts.h"

#include <algorithm>
#include <cstdio>

namespace orv {

// Shows a value as a bar's fill and colour: UpdateBar maps it to 0..1 and Evaluate blends the
// colour for that position. Keys must be sorted, as the first one at or beyond t ends the search.
Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        auto& [p1, c1] = keys[i];
        auto& [p0, c0] = keys[i - 1];
        if (t > p1) continue;
        // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
        float f = p1 > p0 ? (t - p0) / (p1 - p0) : 1.0f;
        return {c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
                c0.a + (c1.a - c0.a) * f};
    }
    return keys.back().second;
}

void ImageFillAmounts::Start() {
    barImage = GetComponent<Image>();
    UpdateBar(maxValue);
}

void ImageFillAmounts::UpdateBar(float value) {
    // For the range 20 to 120, 45 gives 0.25 and 150 is clamped to 1; an empty range gives 0
    // instead of dividing by zero.
    float t = maxValue == minValue ? 0.0f : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
    if (!barImage) return;
    barImage->SetColor(colors.Evaluate(t));
    barImage->SetFillAmount(t);
}

std::string ImageFillAmounts::Describe() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "min=%.2f max=%.2f fill=%.3f", minValue, maxValue, barImage ? barImage->fillAmount : 0.0f);
    return buf;
}

}  // namespace orv
