// SPDX-License-Identifier: MIT
#include "platform/core/AudioSource.h"

#include "platform/core/Engine.h"

namespace orv {

// Plays one clip at a time on the current engine's audio device, keeping the voice id between
// calls; 0 means no voice, and without an engine or device no sound call is made.
static AudioDevice* Device() {
    Engine* e = Engine::Current();
    return e ? e->audio() : nullptr;
}

void AudioSource::Play() {
    AudioDevice* d = Device();
    if (!d || !clip) return;
    // The old voice stops first, since its id is about to be overwritten and Stop could no longer
    // reach it.
    if (voice_) d->Stop(voice_);
    voice_ = d->Play(clip, loop, volume);
}

void AudioSource::Stop() {
    AudioDevice* d = Device();
    if (d && voice_) d->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Device();
    return d && voice_ && d->IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
    // Kept even with no voice, so the next Play uses it.
    volume = v;
    if (AudioDevice* d = Device(); d && voice_) d->SetVolume(voice_, v);
}

std::string AudioSource::Describe() const {
    return "clip=" + (clip ? clip->name : std::string("none")) + (loop ? " loop" : "") + (isPlaying() ? " playing" : "");
}

}  // namespace orv
