// SPDX-License-Identifier: MIT
#include "game3/screens/Game3LevelsControllerSettings.h"

#include <cmath>

#include "game3/model/Game3SettingsService.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"
#include "shell/ui/SaveNotice.h"
#include "shell/ui/Style.h"

namespace orv::game3 {

using namespace orv;

namespace {

using Speed = Game3Settings::ShowStepTimeFactorTypes;
using Display = Game3Settings::DisplayArrowTypes;

}  // namespace

// Each widget is wired on its own, so a scene that leaves one out still gets working handlers for
// the rest. The slider handlers run for changes the player makes and for values the panel writes
// itself; isUpdateAllControlsValues tells the two apart during a full refresh.
void Game3LevelsControllerSettings::WireButtons() {
    if (ButtonOK) ButtonOK->onClick.AddListener([this] { ButtonOK_onClick(); });
    if (ButtonEasy) ButtonEasy->onClick.AddListener([this] { ButtonEasy_onClick(); });
    if (ButtonMedium) ButtonMedium->onClick.AddListener([this] { ButtonMedium_onClick(); });
    if (ButtonHard) ButtonHard->onClick.AddListener([this] { ButtonHard_onClick(); });
    if (SliderShowStepTime)
        SliderShowStepTime->onValueChanged.AddListener([this](float v) { SliderShowStepTime_onValueChanged(v); });
    if (SliderArrows) SliderArrows->onValueChanged.AddListener([this](float v) { SliderArrows_onValueChanged(v); });
}

// The copy is loaded again on each showing, so changes left without "Save" the last time are
// dropped here. The load must come first, because UpdateControlsValues reads settsData, and the
// controls are filled before the base class shows the panel.
void Game3LevelsControllerSettings::ShowPanel() {
    settsData = Game3SettingsService().LoadGameSettings();
    UpdateControlsValues();
    PanelController::ShowPanel();
}

// Writes the fixed labels only. The value names beside the sliders depend on the settings and are
// written by UpdateControlsValuesByField.
void Game3LevelsControllerSettings::LocalizeUI() {
    ui::SetCaption(ButtonEasy, ResMngr::SelectString("Easy", "Leicht", "Легко"));
    ui::SetCaption(ButtonMedium, ResMngr::SelectString("Middle", "Mittel", "Средний"));
    ui::SetCaption(ButtonHard, ResMngr::SelectString("Difficult", "Schwer", "Трудный"));
    ui::SetText(TextShowStepTime, ResMngr::SelectString("Game speed:", "Spielgeschwindigkeit:", "Скорость игры:"));
    ui::SetText(TextArrows, ResMngr::SelectString("Direction display as", "Richtungsanzeige als", "Направление в виде"));
    ui::SetCaption(ButtonOK, ResMngr::SelectString("Save", "Speichern", "Сохранить"));
    // The panel's title says what the button that opens it says.
    if (PanelBackground)
        if (GameObject* o = PanelBackground->FindDescendant("TextSettingsTitle"))
            if (auto* t = o->GetComponent<Text>())
                t->SetText(ResMngr::SelectString("Settings", "Einstellungen", "Настройки"));
}

void Game3LevelsControllerSettings::UpdateControlsValues() {
    // Writing a slider can raise its change event. With the flag set the handlers return at once,
    // so filling the first slider cannot write settsData or start a nested refresh before the
    // second is filled.
    isUpdateAllControlsValues = true;
    try {
        UpdateControlsValuesByField("ShowStepTime");
        UpdateControlsValuesByField("Arrows");
    } catch (...) {
        // The flag must be cleared on an exception too, or both sliders would ignore the player
        // from then on.
        isUpdateAllControlsValues = false;
        throw;
    }
    isUpdateAllControlsValues = false;
}

// Carries one setting from settsData to its slider and value label, then marks the presets again.
// A field name other than these two changes no slider and only reaches MarkChosenPreset.
void Game3LevelsControllerSettings::UpdateControlsValuesByField(const std::string& field) {
    if (field == "ShowStepTime") {
        int position = 0;
        std::string name;
        // These positions must mirror the cases in SliderShowStepTime_onValueChanged: 3 becomes
        // Fast there and Fast becomes 3 here. If the two tables differed, the slider would jump
        // away from where the player put it.
        switch (settsData.ShowStepTimeFactorType) {
            case Speed::Slow: position = 1; name = ResMngr::SelectString("Slow", "Langsam", "медленно"); break;
            case Speed::Normal: position = 2; name = ResMngr::SelectString("Normal", "Normal", "обычная"); break;
            case Speed::Fast: position = 3; name = ResMngr::SelectString("Fast", "Schnell", "быстро"); break;
        }
        // Position 0 means the stored value matched no case; the slider, the label and the preset
        // marks then stay as they were.
        if (position == 0) return;
        if (SliderShowStepTime) SliderShowStepTime->SetValue(static_cast<float>(position));
        ui::SetText(TextShowStepTimeValue, name);
    } else if (field == "Arrows") {
        int position = 0;
        std::string name;
        switch (settsData.DisplayArrowType) {
            case Display::Symbols: position = 1; name = ResMngr::SelectString("Arrows", "Pfeilsymbole", "стрелки"); break;
            case Display::Text: position = 2; name = ResMngr::SelectString("Text", "Text", "текст"); break;
        }
        if (position == 0) return;
        if (SliderArrows) SliderArrows->SetValue(static_cast<float>(position));
        ui::SetText(TextArrowsValue, name);
    }
    // Runs after either field, so moving a single slider can mark a preset as chosen or take the
    // mark away.
    MarkChosenPreset();
}

// Compares both settings with each preset instead of remembering which button was pressed, so a
// preset also lights up when the sliders are moved to its values by hand. When none matches, all
// three buttons are drawn as Soft.
void Game3LevelsControllerSettings::MarkChosenPreset() {
    const Game3SettingsService presets;
    const std::pair<Button*, Game3Settings> choices[] = {
        {ButtonEasy, presets.GetEasySettings()}, {ButtonMedium, presets.GetMediumSettings()}, {ButtonHard, presets.GetHardSettings()}};
    for (const auto& [button, p] : choices) {
        const bool chosen = p.ShowStepTimeFactorType == settsData.ShowStepTimeFactorType && p.DisplayArrowType == settsData.DisplayArrowType;
        style::SetButtonKind(button, chosen ? style::ButtonKind::Primary : style::ButtonKind::Soft);
    }
}

void Game3LevelsControllerSettings::SliderShowStepTime_onValueChanged(float value) {
    if (isUpdateAllControlsValues) return;
    // The fraction is cut off, so 2.9 counts as 2 and selects Normal. A number outside 1 to 3
    // keeps the present setting, and the refresh below moves the slider back to that setting's
    // position.
    switch (static_cast<int>(std::trunc(value))) {
        case 3: settsData.ShowStepTimeFactorType = Speed::Fast; break;
        case 2: settsData.ShowStepTimeFactorType = Speed::Normal; break;
        case 1: settsData.ShowStepTimeFactorType = Speed::Slow; break;
        default: break;
    }
    UpdateControlsValuesByField("ShowStepTime");
}

void Game3LevelsControllerSettings::SliderArrows_onValueChanged(float value) {
    if (isUpdateAllControlsValues) return;
    // Same scheme with two positions: 1.7 is cut to 1 and selects Symbols.
    switch (static_cast<int>(std::trunc(value))) {
        case 2: settsData.DisplayArrowType = Display::Text; break;
        case 1: settsData.DisplayArrowType = Display::Symbols; break;
        default: break;
    }
    UpdateControlsValuesByField("Arrows");
}

// A preset replaces the whole copy and refreshes both sliders. Nothing is stored until
// ButtonOK_onClick.
void Game3LevelsControllerSettings::ButtonEasy_onClick() {
    settsData = Game3SettingsService().GetEasySettings();
    UpdateControlsValues();
}

void Game3LevelsControllerSettings::ButtonMedium_onClick() {
    settsData = Game3SettingsService().GetMediumSettings();
    UpdateControlsValues();
}

void Game3LevelsControllerSettings::ButtonHard_onClick() {
    settsData = Game3SettingsService().GetHardSettings();
    UpdateControlsValues();
}

void Game3LevelsControllerSettings::ButtonOK_onClick() {
    PlaySFX(AudioClip::Click2);
    // This is the one place where the panel's copy is stored. The panel is hidden once Try
    // returns, and no result of the save is looked at here.
    SaveNotice::Try([this] { Game3SettingsService().Save(settsData); });
    ui::SetActive(PanelBackground, false);
}

std::string Game3LevelsControllerSettings::Describe() const {
    // These are the underlying numbers of the enums, not the slider positions.
    return "speed=" + std::to_string(static_cast<int>(settsData.ShowStepTimeFactorType)) +
           " display=" + std::to_string(static_cast<int>(settsData.DisplayArrowType));
}

// The base class lists its own references first. The settings copy and the flag are plain values
// and are left out; the widget pointers of this class are all listed.
void Game3LevelsControllerSettings::References(RefVisitor& visit) {
    PanelController::References(visit);
    visit("ButtonOK", ButtonOK);
    visit("ButtonEasy", ButtonEasy);
    visit("ButtonMedium", ButtonMedium);
    visit("ButtonHard", ButtonHard);
    visit("TextShowStepTime", TextShowStepTime);
    visit("TextShowStepTimeValue", TextShowStepTimeValue);
    visit("SliderShowStepTime", SliderShowStepTime);
    visit("TextArrows", TextArrows);
    visit("TextArrowsValue", TextArrowsValue);
    visit("SliderArrows", SliderArrows);
}

}  // namespace orv::game3
