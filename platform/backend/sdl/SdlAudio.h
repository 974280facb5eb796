#pragma once
// Internal to the SDL back end.
#include <SDL_mixer.h>

#include <map>

#include "platform/core/Audio.h"

namespace orv::sdl {

class MixClip : public SoundClip {
public:
    ~MixClip() override { if (chunk) Mix_FreeChunk(chunk); }
    Mix_Chunk* chunk = nullptr;
};

class SdlAudio : public AudioDevice {
public:
    // Opens the mixer; without an audio device the app runs silent.
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return ok_; }
    SoundClipPtr LoadClip(const std::string& name, const std::string& path) override;
    SoundClipPtr CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) override;
    int Play(const SoundClipPtr& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetVolume(int voice, float volume) override;
private:
    struct Voice { int channel; Mix_Chunk* chunk; };
    std::map<int, Voice> voices_;
    int next_ = 1;
    bool ok_ = false;
};

}  // namespace orv::sdl
