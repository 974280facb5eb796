// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Audio.h"
#include "platform/core/GameObject.h"

namespace orv {

// A sound source on an object: plays its clip from the start, stops, loops.
class AudioSource : public ComponentT<AudioSource> {
public:
    const char* TypeName() const override { return "AudioSource"; }
    std::string Describe() const override;
    SoundClipPtr clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;
    void Awake() override { if (playOnAwake) Play(); }
    void OnDestroy() override { Stop(); }
    void OnDisable() override { Stop(); }
    void Play();
    void Stop();
    bool isPlaying() const;
    void SetVolume(float v);
    AudioSource() = default;
    AudioSource(const AudioSource& o) : ComponentT<AudioSource>(o), voice_(0) {}
private:
    int voice_ = 0;
};

}  // namespace orv
