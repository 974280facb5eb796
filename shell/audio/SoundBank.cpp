#include "shell/audio/SoundBank.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/services/Files.h"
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
};
Bank& B() { static Bank b; return b; }

AudioDevice* CurrentDevice() {
    Engine* e = Engine::Current();
    AudioDevice* d = e ? e->audio() : nullptr;
    auto& b = B();
    if (d != b.device) {
        // Clips belong to the device that made them.
        b = Bank{};
        b.device = d;
    }
    return d;
}

SoundClipPtr Load(AudioDevice* d, const std::string& name, const std::string& file, bool stream = false) {
    // The device says when a file is missing: the browser's arrives after start.
    std::string path = Files::Join(Files::SoundDir(), file);
    return stream ? d->LoadStream(name, path) : d->LoadClip(name, path);
}
}  // namespace

SoundClipPtr SoundBank::Effect(AudioClip clip) {
    AudioDevice* d = CurrentDevice();
    int i = static_cast<int>(clip);
    if (!d || i < 0 || i >= kAudioClipCount) return nullptr;
    auto& slot = B().effects[i];
    if (!slot) {
        std::string name = AudioClipName(clip);
        slot = Load(d, name, "sfx_" + name + ".wav");
    }
    return slot;
}

SoundClipPtr SoundBank::Music(int track) {
    AudioDevice* d = CurrentDevice();
    if (!d || track < 1 || track > 2) return nullptr;
    auto& slot = B().music[track - 1];
    // Music plays from its file: decoded whole, each track would hold 8 MB. The build
    // stores it as Ogg Vorbis; the browser's page makes WAV files.
    if (!slot) {
        const std::string base = "music_" + std::to_string(track);
        const bool ogg = Files::Exists(Files::Join(Files::SoundDir(), base + ".ogg"));
        slot = Load(d, "Music" + std::to_string(track), base + (ogg ? ".ogg" : ".wav"), true);
    }
    return slot;
}

}  // namespace orv
