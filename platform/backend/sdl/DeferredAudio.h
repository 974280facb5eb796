// SPDX-License-Identifier: MIT
#pragma once
// Internal to the SDL back end: audio that opens late. Opening the sound device
// takes a while, so the window opens it after its first frame is on screen.
// Until Start, clips only remember their file and looping voices (music) wait;
// once started, a waiting voice begins as soon as its file is there.
#include <map>
#include <memory>

#include "platform/backend/sdl/SdlAudio.h"

namespace orv::sdl {

class DeferredAudio : public AudioDevice {
public:
    bool started() const { return inner_ != nullptr; }
    // Opens the mixer (once).
    void Start();
    // Starts the waiting voices whose files have arrived; call once a frame.
    void Poll();

    SoundClipPtr LoadClip(const std::string& name, const std::string& path) override;
    SoundClipPtr LoadStream(const std::string& name, const std::string& path) override;
    SoundClipPtr CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) override;
    int Play(const SoundClipPtr& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Tick() override {
        Poll();
        if (inner_) inner_->Tick();
    }
    void SetPaused(bool paused) override;

private:
    struct Clip : SoundClip {
        std::string path;
        std::vector<int16_t> pcm;
        int channels = 0, rate = 0;
        bool stream = false;
        SoundClipPtr real;  // made by the mixer once started and the file is there
    };
    struct Voice {
        std::shared_ptr<Clip> clip;
        float volume = 1.0f;
        int inner = 0;  // 0 while waiting
    };
    bool Resolve(Clip& c);

    std::unique_ptr<SdlAudio> inner_;
    bool paused_ = false;
    std::map<int, Voice> voices_;
    int next_ = 1;
};

}  // namespace orv::sdl
