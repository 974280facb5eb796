// SPDX-License-Identifier: MIT
#pragma once

// The app's sound effects and music are synthesized by this code rather than
// shipped as recordings. Everything here is pure computation: the same build
// gives the same samples, bit for bit, on every run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::soundgen {

inline constexpr int kSampleRate = 44100;

// One id per sound-effect source, from the game's own list: the ids, the names and so
// the file names are the game's AudioClip ones (Click1 = 0 ... BestTimeOver = 15).
enum class Effect : int {
#define ORV_SOUND_EFFECT(name) name,
#include "shell/audio/SoundEffects.def"
#undef ORV_SOUND_EFFECT
};
inline constexpr int kEffectCount = 0
#define ORV_SOUND_EFFECT(name) +1
#include "shell/audio/SoundEffects.def"
#undef ORV_SOUND_EFFECT
    ;
inline constexpr int kMusicTrackCount = 2;

// 16-bit PCM; samples are interleaved when there is more than one channel.
struct Pcm {
    int channels = 1;
    int sampleRate = kSampleRate;
    std::vector<int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
    int16_t At(std::size_t frame, int channel = 0) const { return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]; }
};

// Throws std::out_of_range for an id outside 0 ... kEffectCount - 1.
std::string_view EffectName(Effect effect);
std::string EffectFileName(Effect effect);   // "sfx_Click1.wav"
std::string MusicFileName(int track);         // "music_1.ogg" (Ogg Vorbis)

// Mono, under three seconds, faded in and out, peaks near -3 dBFS.
Pcm SynthesizeEffect(Effect effect);

// Track 1 or 2 (throws std::out_of_range otherwise): stereo, a whole number of
// bars long, and seamless when played in a loop.
Pcm SynthesizeMusic(int track);

// A complete RIFF/WAVE file (PCM, 16 bit, little endian).
std::vector<uint8_t> EncodeWav(const Pcm& pcm);

}  // namespace orv::soundgen
