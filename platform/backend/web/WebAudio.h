// SPDX-License-Identifier: MIT
#pragma once
// The browser build's sound device: Web Audio through the page's script
// (web-audio.js), so nothing is mixed on the page's thread. The sound context is
// made on the player's first input; until then, and until a file the page makes
// has arrived, looping voices (music) wait and start by themselves, and effects
// are not played.
#include "platform/core/Audio.h"

namespace orv::web {

class WebAudio : public AudioDevice {
public:
    WebAudio();
    SoundClipPtr LoadClip(const std::string& name, const std::string& path) override;
    SoundClipPtr LoadStream(const std::string& name, const std::string& path) override;
    SoundClipPtr CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) override;
    int Play(const SoundClipPtr& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(bool paused) override;
};

}  // namespace orv::web
