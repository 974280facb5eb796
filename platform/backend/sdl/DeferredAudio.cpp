// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/DeferredAudio.h"

#include <algorithm>

#include "platform/services/Files.h"

namespace orv::sdl {

// Stands between callers and the real mixer, giving out clips and voice ids of its own and tying
// them to the mixer's once it exists. Resolve makes the mixer's clip behind one of ours, at load
// time if it can and otherwise when Play or Poll asks again. A voice whose inner id is 0 is
// waiting, and Poll turns it into a playing one.
void DeferredAudio::Start() {
    if (inner_) return;
    inner_ = std::make_unique<SdlAudio>();
    if (paused_) inner_->SetPaused(true);
    Poll();
}

// SdlAudio's loaders return a clip even when loading fails, so real stays null only while there is
// no mixer or no file, and just those cases are tried again.
bool DeferredAudio::Resolve(Clip& c) {
    if (c.real) return true;
    if (!inner_) return false;
    if (!c.pcm.empty()) c.real = inner_->CreateClip(c.name, c.pcm, c.channels, c.rate);
    else if (Files::Exists(c.path))
        c.real = c.stream ? inner_->LoadStream(c.name, c.path) : inner_->LoadClip(c.name, c.path);
    if (c.real) c.seconds = c.real->seconds;
    return c.real != nullptr;
}

void DeferredAudio::Poll() {
    if (!inner_) return;
    // Only loops are ever kept waiting, hence the fixed true. If the mixer answers 0, the voice
    // stays waiting and the next Poll tries again.
    for (auto& [id, v] : voices_)
        if (v.inner == 0 && Resolve(*v.clip)) v.inner = inner_->Play(v.clip->real, true, v.volume);
}

SoundClipPtr DeferredAudio::LoadClip(const std::string& name, const std::string& path) {
    auto c = std::make_shared<Clip>();
    c->name = name;
    c->path = path;
    Resolve(*c);
    return c;
}

SoundClipPtr DeferredAudio::LoadStream(const std::string& name, const std::string& path) {
    auto c = std::make_shared<Clip>();
    c->name = name;
    c->path = path;
    c->stream = true;
    Resolve(*c);
    return c;
}

SoundClipPtr DeferredAudio::CreateClip(const std::string& name, const std::vector<int16_t>& pcm, int channels, int rate) {
    auto c = std::make_shared<Clip>();
    c->name = name;
    c->pcm = pcm;
    c->channels = channels;
    c->rate = rate;
    // The samples of all channels are counted: 88200 of them in 2 channels at 44100 make 1 second.
    // The lower bound of 1 avoids a division by zero.
    c->seconds = static_cast<float>(pcm.size()) / std::max(channels, 1) / std::max(rate, 1);
    Resolve(*c);
    return c;
}

int DeferredAudio::Play(const SoundClipPtr& clip, bool loop, float volume) {
    auto c = std::dynamic_pointer_cast<Clip>(clip);
    // Null or a clip of another class ends here. 0 can mean failure because next_ counts from 1.
    if (!c) return 0;
    if (Resolve(*c)) {
        int inner = inner_->Play(c->real, loop, volume);
        if (inner == 0) return 0;
        int id = next_++;
        voices_[id] = Voice{c, volume, inner};
        return id;
    }
    // An effect missed before the first input is not worth replaying late; music is.
    if (!loop) return 0;
    int id = next_++;
    voices_[id] = Voice{c, volume, 0};
    return id;
}

void DeferredAudio::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // A non-zero inner id can only come from inner_->Play, so the mixer exists here.
    if (it->second.inner) inner_->Stop(it->second.inner);
    voices_.erase(it);
}

bool DeferredAudio::IsPlaying(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A waiting voice counts as playing: it will start by itself.
    if (it->second.inner == 0) return true;
    if (inner_->IsPlaying(it->second.inner)) return true;
    voices_.erase(it);
    return false;
}

void DeferredAudio::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Kept for a waiting voice too, since Poll starts it with this value.
    it->second.volume = volume;
    if (it->second.inner) inner_->SetVolume(it->second.inner, volume);
}

}  // namespace orv::sdl

namespace orv::sdl {

void DeferredAudio::SetPaused(bool paused) {
    paused_ = paused;
    if (inner_) inner_->SetPaused(paused);
}

}  // namespace orv::sdl
