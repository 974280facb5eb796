#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

// What every scene of the app carries, for the shell's scenes and the games' alike.
namespace orv::scenes {


// The app-lifetime sound object "GOGlobalManager" (GlobalManager and the two music
// sources) with "GOSFXManager" below it (SFXManager and sixteen effect sources in
// AudioClip order). The first scene's copy lives for the run; a later copy removes itself.
GameObject* AddSoundObjects();

// "GOBackKey": the Escape / Back key of this screen; `back` is the screen's back button
// (unset: "PanelUp/ButtonClose").
void AddBackKey(Button* back = nullptr);

// "GOAdverts" with a BannerGame and/or the scene's one InterstitialGame.
GameObject* AddAdverts(bool banner, bool interstitial);

}  // namespace orv::scenes
