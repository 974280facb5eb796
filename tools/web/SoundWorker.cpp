// SPDX-License-Identifier: MIT
// The browser's sound maker: the page's worker asks for one WAV file at a time
// (effects first, music last) and writes each into the app's sound folder.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "tools/soundgen/Synth.h"

using namespace orv::soundgen;

extern "C" {

// kind 0: effect `id` (0 .. 15), kind 1: music track `id` (1, 2). Returns a malloc'ed
// WAV file and its size in *size, or null.
uint8_t* orv_sound_make(int kind, int id, int* size) {
    *size = 0;
    try {
        const Pcm pcm = kind == 0 ? SynthesizeEffect(static_cast<Effect>(id)) : SynthesizeMusic(id);
        const std::vector<uint8_t> wav = EncodeWav(pcm);
        auto* out = static_cast<uint8_t*>(std::malloc(wav.size()));
        if (!out) return nullptr;
        std::memcpy(out, wav.data(), wav.size());
        *size = static_cast<int>(wav.size());
        return out;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void orv_sound_free(uint8_t* p) { std::free(p); }
}
