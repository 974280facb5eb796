// SPDX-License-Identifier: MIT
#include "shell/ui/ButtonToggle.h"

namespace orv {

// Holds an on/off state and shows it as one of two pictures, with clicks and setters both ending
// in UpdateValue. A copy takes over the state and pictures, but its button stays null until its
// own Start finds one and adds the click listener.
ButtonToggle::ButtonToggle(const ButtonToggle& o)
    : ComponentT<ButtonToggle>(o), targetImage(o.targetImage), onSprite(o.onSprite), offSprite(o.offSprite),
      isOn(o.isOn), button(nullptr) {}

void ButtonToggle::Start() {
    button = GetComponent<Button>();
    if (!button) return;
    button->transition = Selectable::Transition::None;
    button->ApplyTint();
    button->onClick.AddListener([this] { OnClick(); });
}

void ButtonToggle::References(RefVisitor& visit) {
    visit("targetImage", targetImage);
    visit("button", button);
}

void ButtonToggle::Initialize(bool value) {
    isOn = value;
    UpdateValue(false);
}

void ButtonToggle::SetIsOn(bool value) {
    isOn = value;
    UpdateValue(true);
}

void ButtonToggle::OnClick() {
    isOn = !isOn;
    UpdateValue(true);
}

void ButtonToggle::UpdateValue(bool notifySubscribers) {
    // Subscribers run before the picture is chosen, so if one changes isOn, the picture follows
    // the final state.
    if (notifySubscribers && OnValueChanged.Count() > 0) OnValueChanged.Invoke(isOn);
    if (targetImage) targetImage->SetSprite(isOn ? onSprite : offSprite);
}

}  // namespace orv
