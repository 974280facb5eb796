// SPDX-License-Identifier: MIT
#include "platform/backend/headless/RecordingAudio.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace orv {

SoundClipPtr RecordingAudio::LoadClip(const std::string& name, const std::string& path) {
    auto c = std::make_shared<SoundClip>();
    c->name = name;
    c->seconds = 0.3f;
    // The data size of a plain 44-byte-header PCM WAV gives the length.
    std::ifstream in(path, std::ios::binary);
    // A run that makes no sound files (a script in the browser's page) records the
    // effects by name all the same.
    static const bool noFiles = std::getenv("ORVALIS_NO_SOUND_FILES") != nullptr;
    if (!in && !noFiles) Log::Error("Missing sound " + path);
    char h[44];
    if (in.read(h, 44)) {
        auto u32 = [&](int o) { return uint32_t(uint8_t(h[o])) | uint32_t(uint8_t(h[o + 1])) << 8 |
                                       uint32_t(uint8_t(h[o + 2])) << 16 | uint32_t(uint8_t(h[o + 3])) << 24; };
        uint32_t byteRate = u32(28), dataSize = u32(40);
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
    // Ended one-shots are forgotten, so a long run keeps only what may still be asked about.
    if (voices_.size() >= kMaxVoices) std::erase_if(voices_, [&](const auto& v) { return !v.second.loop && now_ >= v.second.ends; });
    voices_[id] = Voice{clip->name, loop, now_ + clip->seconds};
    if (loop) {
        ++musicStarts;
    } else {
        played_.push_back(clip->name);
        if (played_.size() >= 2 * kMaxRecorded) {
            dropped_ += played_.size() - kMaxRecorded;
            played_.erase(played_.begin(), played_.end() - kMaxRecorded);
        }
    }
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
    std::vector<std::string> out;
    if (played_.size() > kMaxRecorded) {
        dropped_ += played_.size() - kMaxRecorded;
        played_.erase(played_.begin(), played_.end() - kMaxRecorded);
    }
    // Never the same as a list of names: an expectation over a dropped part fails.
    if (dropped_ > 0) out.push_back("(" + std::to_string(dropped_) + " earlier)");
    out.insert(out.end(), std::make_move_iterator(played_.begin()), std::make_move_iterator(played_.end()));
    played_.clear();
    dropped_ = 0;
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
