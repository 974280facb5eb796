// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "game3/model/Game3Settings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Panels.h"

namespace orv::game3 {

// The game-3 settings panel of the level selection: speed and display of the moves, three
// presets; it edits a copy and writes it only on "Save".
class Game3LevelsControllerSettings : public orv::ComponentT<Game3LevelsControllerSettings, orv::PanelController> {
public:
    const char* TypeName() const override { return "Game3LevelsControllerSettings"; }
    std::string Describe() const override;

    orv::Button* ButtonOK = nullptr;
    orv::Button* ButtonEasy = nullptr;
    orv::Button* ButtonMedium = nullptr;
    orv::Button* ButtonHard = nullptr;
    orv::Text* TextShowStepTime = nullptr;
    orv::Text* TextShowStepTimeValue = nullptr;
    orv::Slider* SliderShowStepTime = nullptr;  // 1..3, whole numbers
    orv::Text* TextArrows = nullptr;
    orv::Text* TextArrowsValue = nullptr;
    orv::Slider* SliderArrows = nullptr;        // 1..2, whole numbers

    Game3Settings settsData;
    // Set while the panel writes its own sliders, so that their change events are ignored.
    bool isUpdateAllControlsValues = false;

    // Loads the settings into the panel's copy and shows it.
    void ShowPanel();
    void LocalizeUI() override;
    void UpdateControlsValues();
    void UpdateControlsValuesByField(const std::string& field);
    // The preset the settings now equal shows as chosen.
    void MarkChosenPreset();

    void ButtonOK_onClick();
    void ButtonEasy_onClick();
    void ButtonMedium_onClick();
    void ButtonHard_onClick();
    void SliderShowStepTime_onValueChanged(float value);
    void SliderArrows_onValueChanged(float value);

    void References(orv::RefVisitor& visit) override;

protected:
    void WireButtons() override;
};

}  // namespace orv::game3
