#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

namespace orv {

// The settings panel of the main menu: sound effects on/off, the music choice
// (track 1, track 2, silence), the maker's web page and the credit line.
class SettingsController : public ComponentT<SettingsController> {
public:
    const char* TypeName() const override { return "SettingsController"; }
    GameObject* PanelBackground = nullptr;
    Button* ButtonClose = nullptr;
    Button* ButtonSounds = nullptr;   // carries a ButtonToggle
    Button* ButtonMusic = nullptr;    // its child "Image" shows the choice
    Button* ButtonWebPage = nullptr;
    SpritePtr SpriteAudioTrackMute;
    SpritePtr SpriteAudioTrack1;
    SpritePtr SpriteAudioTrack2;

    void Start() override;
    void LookAhead() override { if (PanelBackground) PanelBackground->SetActive(false); }
    void ShowPanel();
    void UpdateButtonMusicBySett();
    void ButtonMusic_onClick();
    void ButtonToggleSounds_OnValueChanged(bool value);
    void ButtonClose_onClick();
    void ButtonWebPage_onClick();
    void LocalizeUI();
    void References(RefVisitor& visit) override;
};

}  // namespace orv
