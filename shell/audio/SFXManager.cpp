// SPDX-License-Identifier: MIT
#include "shell/audio/SFXManager.h"

#include "platform/core/Log.h"
#include "shell/settings/SettingsModel.h"

namespace orv {

// Turns an effect id into a position in the list of sound sources on its own object and plays the
// source there. The list is gathered in Start, or by an earlier PlaySFX, and is emptied first so
// that gathering twice leaves no duplicates.
void SFXManager::Collect() {
    sfxArr.clear();
    for (auto& c : gameObject()->components())
        if (auto* s = dynamic_cast<AudioSource*>(c.get())) sfxArr.push_back(s);
}

void SFXManager::Start() { Collect(); }

void SFXManager::References(RefVisitor& visit) {
    visit("sfxArr", sfxArr);
}

void SFXManager::PlaySFX(AudioClip audioClip) {
    if (!SettingsModel::Instance().SoundEffects()) return;
    // A screen may play a sound in its own Start, before ours ran.
    if (sfxArr.empty()) Collect();
    int i = static_cast<int>(audioClip);
    // With 16 sources, ids 0 to 15 pass.
    if (i < 0 || i >= static_cast<int>(sfxArr.size())) {
        Log::Error("No sound source for effect " + std::to_string(i) + " on " + gameObject()->name());
        return;
    }
    sfxArr[i]->Play();
}

std::string SFXManager::Describe() const { return "sources=" + std::to_string(sfxArr.size()); }

}  // namespace orv
