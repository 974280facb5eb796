// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// Decoded or generated sound, owned by the back end.
class SoundClip {
public:
    virtual ~SoundClip() = default;
    std::string name;
    float seconds = 0.0f;
};
using SoundClipPtr = std::shared_ptr<SoundClip>;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Loads a WAV file; the clip carries `name`. Null (and a log line) when it cannot.
    virtual SoundClipPtr LoadClip(const std::string& name, const std::string& path) = 0;
    // A long track (music): read from its file while it plays instead of decoded whole
    // (a minute of CD-quality stereo is 10 MB). One plays at a time; a newer one replaces it.
    virtual SoundClipPtr LoadStream(const std::string& name, const std::string& path) { return LoadClip(name, path); }
    // 16-bit PCM, interleaved when stereo.
    virtual SoundClipPtr CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) = 0;
    // Returns a voice id (>0), or 0 when nothing plays.
    virtual int Play(const SoundClipPtr& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Once a frame: a device may let go of the sound hardware while nothing plays.
    virtual void Tick() {}
    // Every voice holds still (the window is minimised, the page hidden) or goes on.
    virtual void SetPaused(bool) {}
};

}  // namespace orv
