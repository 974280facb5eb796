// SPDX-License-Identifier: MIT
#include "shell/audio/GlobalManager.h"

#include "platform/core/AudioSource.h"
#include "platform/core/Log.h"
#include "shell/audio/SFXManager.h"
#include "shell/audio/SoundBank.h"
#include "shell/settings/SettingsModel.h"

namespace orv {

// Keeps one music player alive from scene to scene and passes sound effects on to the effect
// object. The first copy to wake claims the static pointer and starts the track chosen in the
// settings; PlaySFX later goes through that pointer to reach the SFXManager. Either link may be
// absent, which ends in a log line.
GlobalManager* GlobalManager::instance = nullptr;

void GlobalManager::Awake() {
    if (instance == nullptr) {
        instance = this;
    } else if (instance != this) {
        GameObject::Destroy(gameObject());
        // Leaves before the music call, so a surplus copy does not start a second track over the
        // one already playing.
        return;
    }
    GameObject::DontDestroyOnLoad(gameObject());
    UpdatePlayMusicBySettings();
}

void GlobalManager::OnDestroy() {
    // A surplus copy is destroyed too, and must not clear the pointer to the survivor.
    if (instance == this) instance = nullptr;
}

SFXManager* GlobalManager::GetSFXManager() const {
    GameObject* o = gameObject()->FindDescendant("GOSFXManager");
    if (!o || o->destroyed()) o = GameObject::Find("GOSFXManager");
    return o ? o->GetComponent<SFXManager>() : nullptr;
}

void GlobalManager::UpdatePlayMusicBySettings() {
    std::vector<AudioSource*> sources;
    for (auto& c : gameObject()->components())
        if (auto* s = dynamic_cast<AudioSource*>(c.get())) sources.push_back(s);
    for (AudioSource* s : sources) s->Stop();
    int track = SettingsModel::Instance().PlayMusicInt();
    // Only 0..2 is ever written; anything else is played as silence.
    if (track <= 0 || track > static_cast<int>(sources.size())) return;
    // Tracks count from 1, sources from 0: track 2 plays sources[1].
    AudioSource* s = sources[track - 1];
    // Asked each time: a track made ready for plain streaming since is taken up.
    s->clip = SoundBank::Music(track);
    s->Play();
}

std::string GlobalManager::Describe() const {
    return std::string("instance=") + (instance == this ? "yes" : "no");
}

void PlaySFX(AudioClip clip) {
    SFXManager* m = GlobalManager::instance ? GlobalManager::instance->GetSFXManager() : nullptr;
    if (!m) {
        Log::Error(std::string("No sound manager in this scene for ") + AudioClipName(clip));
        return;
    }
    m->PlaySFX(clip);
}

}  // namespace orv
