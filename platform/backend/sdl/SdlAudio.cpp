// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/Chatter.h"
#include "platform/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/backend/sdl/Libraries.h"
#include "platform/core/Log.h"

namespace orv::sdl {

namespace {
size_t g_decoded = 0;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// An event that only wakes a waiting loop, so its next frame can close the device.
Uint32 WakeEvent() {
    static Uint32 type = SDL_RegisterEvents(1);
    return type;
}
Uint32 PushWake(Uint32, void*) {
    SDL_Event e{};
    e.type = WakeEvent();
    if (e.type != static_cast<Uint32>(-1)) SDL_PushEvent(&e);
    return 0;
}
}

MixClip::~MixClip() {
    // A clip holds decoded sound only when the mixer was there to make it.
    if (chunk) Mixer()->FreeChunk(chunk);
    if (music) Mixer()->FreeMusic(music);
    // Takes back what loading added; streams and silent clips have 0 bytes.
    g_decoded -= bytes;
}

size_t SdlAudio::DecodedBytes() { return g_decoded; }

SdlAudio::SdlAudio() {
    mix_ = Mixer();
    if (!mix_) return;  // silent: the reason is logged
    WakeEvent();
    if (!Open()) return;
    // Clips are made for the format the device took; it opens again with that one.
    mix_->QuerySpec(&freq_, &format_, &channels_);
    ok_ = true;
    BusyFor(0);
}

SdlAudio::~SdlAudio() {
    if (timer_) SDL_RemoveTimer(timer_);
    if (open_) {
        mix_->HaltMusic();
        mix_->HaltChannel(-1);
        mix_->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::Open() {
    // A device gone while asleep is looked for again only every few seconds.
    if (Now() < retryAt_) return false;
    bool opened = false;
    {
        // A machine without a sound card makes the sound system print a page of lines.
        Chatter quiet("sound");
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && mix_->OpenAudio(freq_, format_, channels_, 1024) == 0;
    }
    if (!opened) {
        Log::Warning(std::string("No sound device (") + SDL_GetError() + "): the game plays without sound");
        // Without a device, SDL's audio system would go on looking for one several times a second.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        retryAt_ = Now() + 5.0;
        return false;
    }
    mix_->AllocateChannels(32);
    open_ = true;
    return true;
}

void SdlAudio::Sleep() {
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    std::erase_if(voices_, [](const auto& v) { return v.second.music == nullptr; });
}

void SdlAudio::BusyFor(double seconds) {
    const double until = Now() + seconds;
    if (until <= busyUntil_) return;
    busyUntil_ = until;
    if (timer_) SDL_RemoveTimer(timer_);
    timer_ = SDL_AddTimer(static_cast<Uint32>((seconds + sleepSeconds_) * 1000.0) + 20, PushWake, nullptr);
}

void SdlAudio::Tick() {
    if (!open_ || Now() < busyUntil_ + sleepSeconds_) return;
    // Music keeps the device awake until it is stopped (which starts the countdown), so
    // nothing wakes the loop while it plays.
    if (mix_->PlayingMusic()) return;
    if (mix_->Playing(-1) > 0) {
        BusyFor(0.5);  // a sound longer than its clip said: looked at again later
        return;
    }
    Sleep();
}

SoundClipPtr SdlAudio::LoadClip(const std::string& name, const std::string& path) {
    auto c = std::make_shared<MixClip>();
    c->name = name;
    if (!ok_ || (!open_ && !Open())) return c;  // silent clip: the app still runs without a sound card
    BusyFor(0);
    Mix_Chunk* loaded = mix_->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!loaded) {
        Log::Error("Cannot load sound " + path + ": " + SDL_GetError());
        return c;
    }
    // The loader hands over its whole conversion buffer (up to four times the sound for
    // a mono file): keep only the sound.
    auto* mem = static_cast<Uint8*>(SDL_malloc(loaded->alen));
    if (mem && (c->chunk = mix_->QuickLoad_RAW(mem, loaded->alen))) {
        std::memcpy(mem, loaded->abuf, loaded->alen);
        c->chunk->allocated = 1;
        mix_->FreeChunk(loaded);
    } else {
        SDL_free(mem);
        c->chunk = loaded;
    }
    int freq = 44100, channels = 2;
    Uint16 fmt;
    mix_->QuerySpec(&freq, &fmt, &channels);
    c->seconds = static_cast<float>(c->chunk->alen) / (freq * channels * 2);
    c->bytes = c->chunk->alen;
    g_decoded += c->bytes;
    return c;
}

SoundClipPtr SdlAudio::LoadStream(const std::string& name, const std::string& path) {
    auto c = std::make_shared<MixClip>();
    c->name = name;
    if (!ok_ || (!open_ && !Open())) return c;
    BusyFor(0);
    c->music = mix_->LoadMUS(path.c_str());
    if (!c->music) {
        Log::Error("Cannot load music " + path + ": " + SDL_GetError());
        return c;
    }
    double d = mix_->MusicDuration(c->music);
    c->seconds = d > 0 ? static_cast<float>(d) : 0.0f;
    return c;
}

SoundClipPtr SdlAudio::CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) {
    auto c = std::make_shared<MixClip>();
    c->name = name;
    c->seconds = static_cast<float>(pcm.size()) / channels / rate;
    if (!ok_ || (!open_ && !Open())) return c;
    BusyFor(0);
    // Convert to the device format once.
    SDL_AudioCVT cvt;
    int freq = 44100, devCh = 2;
    Uint16 fmt = AUDIO_S16SYS;
    mix_->QuerySpec(&freq, &fmt, &devCh);
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(channels), rate, fmt, Uint8(devCh), freq) < 0) return c;
    cvt.len = static_cast<int>(pcm.size() * 2);
    std::vector<Uint8> buf(static_cast<size_t>(cvt.len) * std::max(1, cvt.len_mult));
    std::memcpy(buf.data(), pcm.data(), cvt.len);
    cvt.buf = buf.data();
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    int outLen = cvt.needed ? cvt.len_cvt : cvt.len;
    Uint8* mem = static_cast<Uint8*>(SDL_malloc(outLen));
    std::memcpy(mem, buf.data(), outLen);
    c->chunk = mix_->QuickLoad_RAW(mem, outLen);
    if (c->chunk) {
        c->chunk->allocated = 1;
        c->bytes = c->chunk->alen;
        g_decoded += c->bytes;
    } else SDL_free(mem);
    return c;
}

int SdlAudio::Play(const SoundClipPtr& clip, bool loop, float volume) {
    auto* c = dynamic_cast<MixClip*>(clip.get());
    if (!ok_ || !c || (!c->music && !c->chunk)) return 0;
    if (!open_ && !Open()) return 0;
    BusyFor(loop ? 0.0 : c->seconds);
    if (c->music) {
        if (mix_->PlayMusic(c->music, loop ? -1 : 1) != 0) return 0;
        mix_->VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        music_ = c->music;
        // The stream that played before has stopped.
        std::erase_if(voices_, [](const auto& v) { return v.second.music != nullptr; });
        int id = next_++;
        voices_[id] = Voice{-1, nullptr, c->music};
        return id;
    }
    if (!c->chunk) return 0;
    int ch = mix_->PlayChannelTimed(-1, c->chunk, loop ? -1 : 0, -1);
    if (ch < 0) return 0;
    mix_->Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Forget voices that a newer one replaced on the same channel.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second.channel == ch ? voices_.erase(it) : std::next(it);
    int id = next_++;
    voices_[id] = Voice{ch, c->chunk};
    return id;
}

bool SdlAudio::Playing(const Voice& v) const {
    if (!open_) return false;
    if (v.music) return mix_->PlayingMusic() && music_ == v.music;
    return mix_->Playing(v.channel) && mix_->GetChunk(v.channel) == v.chunk;
}

void SdlAudio::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (Playing(it->second)) {
        if (it->second.music) mix_->HaltMusic();
        else mix_->HaltChannel(it->second.channel);
        BusyFor(0);  // the countdown to sleep starts now
    }
    voices_.erase(it);
}

// A finished voice is not erased here; it stays in the map until Stop, or until a newer voice
// takes its channel or the music slot.
bool SdlAudio::IsPlaying(int voice) {
    auto it = voices_.find(voice);
    return it != voices_.end() && Playing(it->second);
}

void SdlAudio::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    int v = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    if (!open_) return;
    if (it->second.music) {
        if (Playing(it->second)) mix_->VolumeMusic(v);
    } else mix_->Volume(it->second.channel, v);
}

}  // namespace orv::sdl

namespace orv::sdl {

void SdlAudio::SetPaused(bool paused) {
    if (!mix_) return;
    if (paused) {
        mix_->Pause(-1);
        mix_->PauseMusic();
    } else {
        mix_->Resume(-1);
        mix_->ResumeMusic();
    }
}

}  // namespace orv::sdl
