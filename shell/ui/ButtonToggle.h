// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

namespace orv {

// An on/off button: a click flips the state, raises OnValueChanged and shows the
// matching picture. The button's own press tint is switched off.
class ButtonToggle : public ComponentT<ButtonToggle> {
public:
    const char* TypeName() const override { return "ButtonToggle"; }
    std::string Describe() const override { return std::string("isOn=") + (isOn ? "yes" : "no"); }

    Image* targetImage = nullptr;
    SpritePtr onSprite;
    SpritePtr offSprite;
    bool isOn = false;
    Event<bool> OnValueChanged;
    Button* button = nullptr;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    // Sets the state without raising the event.
    void Initialize(bool value);
    void OnClick();
    void UpdateValue(bool notifySubscribers);

    void Start() override;
    void References(RefVisitor& visit) override;
    ButtonToggle() = default;
    // A copy keeps no subscribers.
    ButtonToggle(const ButtonToggle& o);
};

}  // namespace orv
