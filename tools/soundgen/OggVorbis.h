// SPDX-License-Identifier: MIT
#pragma once

// The music tracks are kept as Ogg Vorbis: a tenth of their size as WAV.

#include <cstdint>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace orv::soundgen {

// A complete Ogg Vorbis file of `pcm` at the given variable-bit-rate quality (-0.1 ... 1.0).
// The same samples give the same bytes. Throws std::runtime_error when the encoder refuses.
std::vector<uint8_t> EncodeOggVorbis(const Pcm& pcm, float quality);

// What the music is stored at: about 100 kbit/s, the synthesized tones stay clean.
inline constexpr float kMusicQuality = 0.3f;

}  // namespace orv::soundgen
