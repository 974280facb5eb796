// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace orv::game3 {

// The bottom panel's slider: it glides up by one unit for each move shown.
class Game3GameControllerPanelDown : public orv::ComponentT<Game3GameControllerPanelDown> {
public:
    const char* TypeName() const override { return "Game3GameControllerPanelDown"; }
    std::string Describe() const override;

    orv::Slider* SliderLocation = nullptr;
    bool doMoving = false;
    float valueTo = 0.0f;
    float speed = 0.0f;  // slider units per second

    // Range 0..movementsCount; one unit takes a third of the step time.
    void InitCtrl(int movementsCount, float stepTimeSec);
    void SetMovementIndex(int value);
    void Update() override;
    void References(orv::RefVisitor& visit) override { visit("SliderLocation", SliderLocation); }
};

}  // namespace orv::game3
