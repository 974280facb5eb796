// SPDX-License-Identifier: MIT
#pragma once
// Internal to the SDL back end.
#include <SDL_mixer.h>

#include <map>

#include "platform/core/Audio.h"

namespace orv::sdl {

struct MixerLibrary;

class MixClip : public SoundClip {
public:
    ~MixClip() override;
    Mix_Chunk* chunk = nullptr;  // decoded whole (effects)
    Mix_Music* music = nullptr;  // read from its file as it plays
    size_t bytes = 0;            // of decoded sound
};

class SdlAudio : public AudioDevice {
public:
    // Opens the mixer; without an audio device the app runs silent.
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return ok_; }
    SoundClipPtr LoadClip(const std::string& name, const std::string& path) override;
    SoundClipPtr LoadStream(const std::string& name, const std::string& path) override;
    SoundClipPtr CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) override;
    int Play(const SoundClipPtr& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetVolume(int voice, float volume) override;
    // Closes the device once nothing has played for kSleepSeconds: an open device mixes
    // silence all the time. The next sound opens it again, in the frame that plays it.
    void Tick() override;
    static constexpr double kSleepSeconds = 2.0;
    void SetSleepSeconds(double s) { sleepSeconds_ = s; }
    // Whether the device is open now (for tests and measurements).
    bool awake() const { return open_; }
    void SetPaused(bool paused) override;
    // Decoded sound held by all clips alive (for measurements).
    static size_t DecodedBytes();
private:
    bool Open();
    void Sleep();
    // Something may play: stay awake until `seconds` from now and a while after.
    void BusyFor(double seconds);
    // A streamed voice has channel -1 and its music.
    struct Voice { int channel; Mix_Chunk* chunk; Mix_Music* music = nullptr; };
    bool Playing(const Voice& v) const;
    const MixerLibrary* mix_ = nullptr;  // null: silent
    Mix_Music* music_ = nullptr;  // the stream last started
    std::map<int, Voice> voices_;
    int next_ = 1;
    bool ok_ = false;    // the mixer can play (a device was found)
    bool open_ = false;  // the device is open now
    int freq_ = 44100, channels_ = 2;
    uint16_t format_ = AUDIO_S16SYS;
    double busyUntil_ = 0;  // seconds on the steady clock
    double sleepSeconds_ = kSleepSeconds;
    double retryAt_ = 0;
    int timer_ = 0;         // wakes the loop when the device may sleep
};

}  // namespace orv::sdl
