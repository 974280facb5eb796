// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Audio.h"

namespace orv {

// A silent audio device that remembers what was played, for tests and scripts.
class RecordingAudio : public AudioDevice {
public:
    SoundClipPtr LoadClip(const std::string& name, const std::string& path) override;
    SoundClipPtr CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) override;
    int Play(const SoundClipPtr& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetVolume(int voice, float volume) override {}

    // One-shot clips played since the last TakePlayed(), in order: the last kMaxRecorded,
    // after "(N earlier)" when more were played.
    static constexpr std::size_t kMaxRecorded = 1000;
    std::vector<std::string> TakePlayed();
    // The number of the looping music clip that plays ("Music2" -> 2), 0 for none.
    int PlayingMusic() const;
    // How many times music was started (a restart of the same track counts too).
    int musicStarts = 0;
    void SetNow(double seconds) { now_ = seconds; }

private:
    struct Voice { std::string name; bool loop; double ends; };
    std::map<int, Voice> voices_;
    static constexpr std::size_t kMaxVoices = 256;
    std::vector<std::string> played_;
    std::size_t dropped_ = 0;
    int next_ = 1;
    double now_ = 0.0;
};

}  // namespace orv
