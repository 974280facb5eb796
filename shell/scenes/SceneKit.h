#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"
#include <glm/glm.hpp>

namespace orv { class BackKeyHandler; }

// What every scene of the app carries, for the shell's scenes and the games' alike.
namespace orv::scenes {


// The app-lifetime sound object "GOGlobalManager" (GlobalManager and the two music
// sources) with "GOSFXManager" below it (SFXManager and sixteen effect sources in
// AudioClip order). The first scene's copy lives for the run; a later copy removes itself.
GameObject* AddSoundObjects();

// "GOBackKey": the Escape / Back key of this screen; `back` is the screen's back button
// (unset: "PanelUp/ButtonClose").
BackKeyHandler* AddBackKey(Button* back = nullptr);

// "GOAdverts" with a BannerGame and/or the scene's one InterstitialGame.
GameObject* AddAdverts(bool banner, bool interstitial);

// A selection screen's scrolling list: "ScrollLevels" (masked, dragged and wheeled)
// from `top` down to just above the banner, holding "PanelLevelsContent", a one-column
// grid of `entrySize` cells growing downwards. Returns the content object.
GameObject* AddEntryList(GameObject* canvas, float top, glm::vec2 entrySize);

}  // namespace orv::scenes
