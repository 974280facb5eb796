// SPDX-License-Identifier: MIT
#include "game3/screens/Game3GameControllerPanelDown.h"

#include <cstdio>

#include "platform/core/Engine.h"

namespace orv::game3 {

using namespace orv;

// Glides the slider toward a target: InitCtrl sets range and speed for a task, SetMovementIndex
// names the target, and Update moves the value each frame until it arrives.
void Game3GameControllerPanelDown::InitCtrl(int movementsCount, float stepTimeSec) {
    if (SliderLocation) {
        SliderLocation->minValue = 0.0f;
        SliderLocation->maxValue = static_cast<float>(movementsCount);
        SliderLocation->UpdateVisuals();
    }
    // A step time of 0.6 s gives 5 units per second, so one unit takes 0.2 s. The step time must
    // not be zero.
    speed = 3.0f / stepTimeSec;
}

void Game3GameControllerPanelDown::SetMovementIndex(int value) {
    valueTo = static_cast<float>(value);
    doMoving = true;
}

void Game3GameControllerPanelDown::Update() {
    // doMoving stays set until an update finds the target reached.
    if (!doMoving || !SliderLocation) return;
    float v = SliderLocation->value();
    if (v < valueTo) {
        SliderLocation->SetValue(v + speed * Time::deltaTime());
    } else {
        // Overshoot and a lower target both end exactly on the target.
        SliderLocation->SetValue(valueTo);
        doMoving = false;
    }
}

std::string Game3GameControllerPanelDown::Describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "value=%g to=%g moving=%s", SliderLocation ? SliderLocation->value() : 0.0f, valueTo,
                  doMoving ? "yes" : "no");
    return buf;
}

}  // namespace orv::game3
