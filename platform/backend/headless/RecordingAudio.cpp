/*
 * Stands in for a sound device by keeping a record. Play stores each voice with its end time on a
 * clock set from outside, looping voices count as music, and the rest are listed by name until
 * TakePlayed collects them.
 */
#include "platform/backend/headless/RecordingAudio.h"

#include <cctype>
#include <fstream>

#include "platform/core/Log.h"

namespace orv {

SoundClipPtr RecordingAudio::LoadClip(const std::string& name, const std::string& path) {
    auto c = std::make_shared<SoundClip>();
    c->name = name;
    // Stays in force when the file is missing, shorter than its header or gives a byte rate of 0.
    c->seconds = 0.3f;
    // The data size of a plain 44-byte-header PCM WAV gives the length.
    std::ifstream in(path, std::ios::binary);
    if (!in) Log::Error("Missing sound " + path);
    char h[44];
    if (in.read(h, 44)) {
        auto u32 = [&](int o) { return uint32_t(uint8_t(h[o])) | uint32_t(uint8_t(h[o + 1])) << 8 |
                                       uint32_t(uint8_t(h[o + 2])) << 16 | uint32_t(uint8_t(h[o + 3])) << 24; };
        uint32_t byteRate = u32(28), dataSize = u32(40);
        // 88200 data bytes at 44100 bytes a second give 2 s.
        if (byteRate > 0) c->seconds = static_cast<float>(dataSize) / byteRate;
    }
    return c;
}

SoundClipPtr RecordingAudio::CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) {
    auto c = std::make_shared<SoundClip>();
    c->name = name;
    // pcm counts the samples of all channels together: 88200 samples in stereo at 44100 last 1 s.
    c->seconds = static_cast<float>(pcm.size()) / std::max(channels, 1) / std::max(rate, 1);
    return c;
}

int RecordingAudio::Play(const SoundClipPtr& clip, bool loop, float) {
    if (!clip) return 0;
    int id = next_++;
    voices_[id] = Voice{clip->name, loop, now_ + clip->seconds};
    if (loop) ++musicStarts;
    else played_.push_back(clip->name);
    return id;
}

void RecordingAudio::Stop(int voice) { voices_.erase(voice); }

bool RecordingAudio::IsPlaying(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A finished voice stays in the map until Stop; only the time tells that it is over.
    return it->second.loop || now_ < it->second.ends;
}

std::vector<std::string> RecordingAudio::TakePlayed() {
    auto out = std::move(played_);
    played_.clear();
    return out;
}

int RecordingAudio::PlayingMusic() const {
    for (auto& [id, v] : voices_) {
        if (!v.loop) continue;
        int n = 0;
        // Joins all digits in the name, so "tune12" gives 12; a name without digits gives 0, the
        // same as no music.
        for (char c : v.name)
            if (std::isdigit(static_cast<unsigned char>(c))) n = n * 10 + (c - '0');
        return n;
    }
    return 0;
}

}  // namespace orv
