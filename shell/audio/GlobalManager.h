// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "shell/audio/AudioClip.h"

namespace orv {

class SFXManager;

// Lives for the whole run on the object that carries the music (track 1 is its first
// sound source, track 2 the second). Each scene brings a copy so that it can start on
// its own; a copy that finds the first one already there removes itself.
class GlobalManager : public ComponentT<GlobalManager> {
public:
    static GlobalManager* instance;

    const char* TypeName() const override { return "GlobalManager"; }
    std::string Describe() const override;
    void Awake() override;
    void OnDestroy() override;

    // The SFXManager of the scene object "GOSFXManager".
    SFXManager* GetSFXManager() const;
    // Stops every music source, then plays the one PlayMusicInt names (none for 0).
    void UpdatePlayMusicBySettings();
};

// GlobalManager::instance->GetSFXManager()->PlaySFX(clip), with a log line instead of a
// crash in a scene that lacks them.
void PlaySFX(AudioClip clip);

}  // namespace orv
