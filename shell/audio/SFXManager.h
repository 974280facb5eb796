// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/core/AudioSource.h"
#include "platform/core/GameObject.h"
#include "shell/audio/AudioClip.h"

namespace orv {

// Plays a sound effect by id on the matching source of its own object ("GOSFXManager"),
// unless the player switched sound effects off.
class SFXManager : public ComponentT<SFXManager> {
public:
    const char* TypeName() const override { return "SFXManager"; }
    std::string Describe() const override;
    // All sound sources of the own object, in their order; one per AudioClip id.
    std::vector<AudioSource*> sfxArr;
    void Start() override;
    void References(RefVisitor& visit) override;
    void PlaySFX(AudioClip audioClip);
private:
    void Collect();
};

}  // namespace orv
