// SPDX-License-Identifier: MIT
#include "platform/backend/web/WebAudio.h"

#include <algorithm>

// web-audio.js
extern "C" {
// Clips and voices cross to the script as plain int handles and flags as 0 or 1; C linkage carries
// no argument types, so a mismatch with the script would not show at link time.
void orv_audio_init();
int orv_audio_clip(const char* path, int stream);
int orv_audio_pcm(const int16_t* pcm, int count, int channels, int rate);
void orv_audio_forget(int clip);
int orv_audio_play(int clip, int loop, float volume);
void orv_audio_stop(int voice);
int orv_audio_playing(int voice);
void orv_audio_volume(int voice, float volume);
void orv_audio_hold(int on);
}

namespace orv::web {

namespace {
struct WebClip : SoundClip {
    int id = 0;
    // Runs when the last shared_ptr goes, so an id must belong to one WebClip only: a copy would
    // forget it twice.
    ~WebClip() override { orv_audio_forget(id); }
};

SoundClipPtr Make(const std::string& name, int id) {
    auto c = std::make_shared<WebClip>();
    c->name = name;
    c->id = id;
    return c;
}

float Volume(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

WebAudio::WebAudio() { orv_audio_init(); }

SoundClipPtr WebAudio::LoadClip(const std::string& name, const std::string& path) {
    return Make(name, orv_audio_clip(path.c_str(), 0));
}

SoundClipPtr WebAudio::LoadStream(const std::string& name, const std::string& path) {
    // Differs from LoadClip only in the stream flag.
    return Make(name, orv_audio_clip(path.c_str(), 1));
}

SoundClipPtr WebAudio::CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) {
    // Keeps the division below from a zero divisor; Play answers the null clip with 0.
    if (channels < 1 || rate < 1) return nullptr;
    SoundClipPtr c = Make(name, orv_audio_pcm(pcm.data(), static_cast<int>(pcm.size()), channels, rate));
    // The size counts samples of all channels together: 44100 samples in 2 channels at 44100 Hz
    // last 0.5 seconds.
    c->seconds = static_cast<float>(pcm.size()) / channels / rate;
    return c;
}

int WebAudio::Play(const SoundClipPtr& clip, bool loop, float volume) {
    // Null for an empty pointer and for another kind of SoundClip alike, so neither reaches the
    // script.
    auto* c = dynamic_cast<WebClip*>(clip.get());
    return c ? orv_audio_play(c->id, loop ? 1 : 0, Volume(volume)) : 0;
}

void WebAudio::Stop(int voice) { orv_audio_stop(voice); }

bool WebAudio::IsPlaying(int voice) { return orv_audio_playing(voice) != 0; }

void WebAudio::SetVolume(int voice, float volume) { orv_audio_volume(voice, Volume(volume)); }

void WebAudio::SetPaused(bool paused) { orv_audio_hold(paused ? 1 : 0); }

}  // namespace orv::web
