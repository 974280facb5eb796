// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"
#include "shell/ui/Panels.h"

namespace orv {

// The settings panel of the main menu: sound effects on/off, the music choice
// (track 1, track 2, silence), the maker's web page and the credit line.
class SettingsController : public ComponentT<SettingsController, PanelController> {
public:
    const char* TypeName() const override { return "SettingsController"; }
    Button* ButtonSounds = nullptr;   // carries a ButtonToggle
    Button* ButtonMusic = nullptr;    // its child "Image" shows the choice
    Button* ButtonWebPage = nullptr;
    SpritePtr SpriteAudioTrackMute;
    SpritePtr SpriteAudioTrack1;
    SpritePtr SpriteAudioTrack2;

    void UpdateButtonMusicBySett();
    void ButtonMusic_onClick();
    void ButtonToggleSounds_OnValueChanged(bool value);
    void ButtonWebPage_onClick();
    void LocalizeUI() override;
    void References(RefVisitor& visit) override;

protected:
    void WireButtons() override;
};

}  // namespace orv
