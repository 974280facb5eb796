// SPDX-License-Identifier: MIT
#pragma once
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace orv {

// Colour keys along 0..1, blended linearly between neighbours.
struct Gradient {
    std::vector<std::pair<float, Color>> keys;  // sorted by position
    Color Evaluate(float t) const;
};

// A picture used as a bar: its fill and colour show a value between minValue and maxValue.
class ImageFillAmounts : public ComponentT<ImageFillAmounts> {
public:
    const char* TypeName() const override { return "ImageFillAmounts"; }
    std::string Describe() const override;
    Image* barImage = nullptr;
    Gradient colors;
    float maxValue = 1.0f;
    float minValue = 0.0f;
    void Start() override;
    void UpdateBar(float value);
    void References(orv::RefVisitor& visit) override { visit("barImage", barImage); }
};

}  // namespace orv
