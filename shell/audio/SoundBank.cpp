// SPDX-License-Identifier: MIT
#include "shell/audio/SoundBank.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/services/Files.h"
#include "platform/services/MusicCache.h"
#include "platform/core/Log.h"

namespace orv {

const char* AudioClipName(AudioClip clip) {
    static const char* names[kAudioClipCount] = {
#define ORV_SOUND_EFFECT(name) #name,
#include "shell/audio/SoundEffects.def"
#undef ORV_SOUND_EFFECT
    };
    int i = static_cast<int>(clip);
    return i >= 0 && i < kAudioClipCount ? names[i] : "";
}

namespace {
struct Bank {
    AudioDevice* device = nullptr;
    std::array<SoundClipPtr, kAudioClipCount> effects;
    std::array<SoundClipPtr, 2> music;
    std::array<std::string, 2> musicFile;  // what each track streams from
};
Bank& B() { static Bank b; return b; }

AudioDevice* CurrentDevice() {
    Engine* e = Engine::Current();
    AudioDevice* d = e ? e->audio() : nullptr;
    auto& b = B();
    // Also true when the device goes away: the cache is then dropped and null is remembered, and
    // the next device starts with empty slots.
    if (d != b.device) {
        // Clips belong to the device that made them.
        b = Bank{};
        b.device = d;
    }
    return d;
}

SoundClipPtr Load(AudioDevice* d, const std::string& name, const std::string& file) {
    // The device says when a file is missing: the browser's arrives after start.
    return d->LoadClip(name, Files::Join(Files::SoundDir(), file));
}
}  // namespace

SoundClipPtr SoundBank::Effect(AudioClip clip) {
    AudioDevice* d = CurrentDevice();
    int i = static_cast<int>(clip);
    if (!d || i < 0 || i >= kAudioClipCount) return nullptr;
    auto& slot = B().effects[i];
    // A slot that is still null after a failed load is tried again on the next call. Trash, for
    // example, loads "sfx_Trash.wav" under the clip name "Trash".
    if (!slot) {
        std::string name = AudioClipName(clip);
        slot = Load(d, name, "sfx_" + name + ".wav");
    }
    return slot;
}

SoundClipPtr SoundBank::Music(int track) {
    AudioDevice* d = CurrentDevice();
    if (!d || track < 1 || track > 2) return nullptr;
    auto& b = B();
    // Music plays from its file: decoded whole, each track would hold 8 MB. The build
    // stores it as Ogg Vorbis, and its WAV copy in the user's cache, once made, is what
    // streams (decoding Vorbis as it plays costs the sound thread several times more);
    // the browser's page makes WAV files.
    const std::string base = "music_" + std::to_string(track);
    const std::string ogg = Files::Join(Files::SoundDir(), base + ".ogg");
    std::string file;
    if (Files::Exists(ogg)) {
        file = MusicCache::WavFor(ogg);
        if (file.empty()) file = ogg;
    } else {
        file = Files::Join(Files::SoundDir(), base + ".wav");
    }
    auto& slot = b.music[track - 1];
    if (!slot || b.musicFile[track - 1] != file) {
        // The device says when a file is missing: the browser's arrives after start.
        slot = d->LoadStream("Music" + std::to_string(track), file);
        b.musicFile[track - 1] = file;
    }
    return slot;
}

}  // namespace orv
