#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace orv::sdl {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("No audio: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Error(std::string("No audio: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(32);
    ok_ = true;
}

SdlAudio::~SdlAudio() {
    if (ok_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
}

SoundClipPtr SdlAudio::LoadClip(const std::string& name, const std::string& path) {
    auto c = std::make_shared<MixClip>();
    c->name = name;
    if (!ok_) return c;  // silent clip: the app still runs without a sound card
    c->chunk = Mix_LoadWAV(path.c_str());
    if (!c->chunk) {
        Log::Error("Cannot load sound " + path + ": " + Mix_GetError());
        return c;
    }
    int freq = 44100, channels = 2;
    Uint16 fmt;
    Mix_QuerySpec(&freq, &fmt, &channels);
    c->seconds = static_cast<float>(c->chunk->alen) / (freq * channels * 2);
    return c;
}

SoundClipPtr SdlAudio::CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) {
    auto c = std::make_shared<MixClip>();
    c->name = name;
    c->seconds = static_cast<float>(pcm.size()) / channels / rate;
    if (!ok_) return c;
    // Convert to the device format once.
    SDL_AudioCVT cvt;
    int freq = 44100, devCh = 2;
    Uint16 fmt = AUDIO_S16SYS;
    Mix_QuerySpec(&freq, &fmt, &devCh);
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(channels), rate, fmt, Uint8(devCh), freq) < 0) return c;
    cvt.len = static_cast<int>(pcm.size() * 2);
    std::vector<Uint8> buf(static_cast<size_t>(cvt.len) * std::max(1, cvt.len_mult));
    std::memcpy(buf.data(), pcm.data(), cvt.len);
    cvt.buf = buf.data();
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    int outLen = cvt.needed ? cvt.len_cvt : cvt.len;
    Uint8* mem = static_cast<Uint8*>(SDL_malloc(outLen));
    std::memcpy(mem, buf.data(), outLen);
    c->chunk = Mix_QuickLoad_RAW(mem, outLen);
    if (c->chunk) c->chunk->allocated = 1;
    return c;
}

int SdlAudio::Play(const SoundClipPtr& clip, bool loop, float volume) {
    auto* c = dynamic_cast<MixClip*>(clip.get());
    if (!ok_ || !c || !c->chunk) return 0;
    int ch = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    if (ch < 0) return 0;
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Forget voices that a newer one replaced on the same channel.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second.channel == ch ? voices_.erase(it) : std::next(it);
    int id = next_++;
    voices_[id] = Voice{ch, c->chunk};
    return id;
}

void SdlAudio::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk)
        Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

bool SdlAudio::IsPlaying(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk;
}

void SdlAudio::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) Mix_Volume(it->second.channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace orv::sdl
