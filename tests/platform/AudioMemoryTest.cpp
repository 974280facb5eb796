// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "platform/backend/sdl/DeferredAudio.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <SDL.h>

using namespace orv;
using namespace orv::sdl;

namespace {

// A mono 16-bit tone of `seconds` at 22.05 kHz, as a WAV file.
void WriteTone(const std::string& path, double seconds) {
    const int rate = 22050;
    std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4); u32(f, 36 + data); f.write("WAVEfmt ", 8);
    u32(f, 16); u16(f, 1); u16(f, 1); u32(f, rate); u32(f, rate * 2); u16(f, 2); u16(f, 16);
    f.write("data", 4); u32(f, data);
    f.write(reinterpret_cast<const char*>(pcm.data()), data);
}

class AudioMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTone(music, 20.0);
        WriteTone(other, 3.0);
        WriteTone(effect, 0.5);
    }
    test::TempDir dir{"audio"};
    std::string music = dir.str() + "/music.wav", other = dir.str() + "/other.wav", effect = dir.str() + "/fx.wav";
};

// No sound card (or no sound system): one warning of ours, and none of the sound
// system's own lines on the terminal.
TEST(SdlAudioWithoutDevice, SaysSoInOneWarningLine) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = before ? before : "";
    for (const char* driver : {"alsa", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        Log::ClearRecent();
        ::testing::internal::CaptureStderr();
        bool ok = false;
        {
            SdlAudio audio;
            ok = audio.ok();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (ok) continue;  // a machine with a sound card
        int warnings = 0;
        for (const std::string& l : Log::Recent()) warnings += l.rfind("W No sound device", 0) == 0;
        EXPECT_EQ(warnings, 1);
        std::istringstream lines(err);
        for (std::string l; std::getline(lines, l);)
            EXPECT_EQ(l.rfind("warning: No sound device", 0), 0u) << "on the terminal: " << l;
    }
    if (before) ::setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
}

#ifdef ORVALIS_TEST_SOUNDS_DIR
// The build stores the music as Ogg Vorbis: the mixer streams both tracks, whole.
TEST(SdlAudioMusic, PlaysTheBuiltOggVorbisTracks) {
    SdlAudio audio;
    ASSERT_TRUE(audio.ok());
    for (const char* file : {"music_1.ogg", "music_2.ogg"}) {
        SoundClipPtr track = audio.LoadStream("Music", std::string(ORVALIS_TEST_SOUNDS_DIR) + "/" + file);
        ASSERT_TRUE(track) << file;
        EXPECT_GT(track->seconds, 10.0f) << file;
        EXPECT_NE(audio.Play(track, true, 1.0f), 0) << file;
    }
}
#endif

// Music plays from its file: loading it holds no decoded sound (20 s would be 3.5 MB at
// the device's rate), while an effect is decoded whole, at the device's format only.
TEST_F(AudioMemoryTest, MusicIsStreamedAndEffectsHoldOnlyTheirSound) {
    SdlAudio audio;
    ASSERT_TRUE(audio.ok()) << "the dummy audio driver opens a device";
    const size_t before = SdlAudio::DecodedBytes();
    SoundClipPtr track = audio.LoadStream("Music1", music);
    ASSERT_TRUE(track);
    EXPECT_NEAR(track->seconds, 20.0f, 0.1f);
    EXPECT_EQ(SdlAudio::DecodedBytes(), before);
    {
        SoundClipPtr fx = audio.LoadClip("Click1", effect);
        ASSERT_TRUE(fx);
        EXPECT_NEAR(fx->seconds, 0.5f, 0.01f);
        const size_t held = SdlAudio::DecodedBytes() - before;
        const size_t sound = static_cast<size_t>(0.5 * 44100) * 2 * 2;  // 44.1 kHz stereo 16-bit
        EXPECT_GE(held, sound * 99 / 100);
        EXPECT_LE(held, sound * 101 / 100);
#if defined(__GLIBC__)
        auto* mix = dynamic_cast<MixClip*>(fx.get());
        ASSERT_TRUE(mix && mix->chunk);
        EXPECT_LE(malloc_usable_size(mix->chunk->abuf), sound * 101 / 100) << "no spare conversion buffer";
#endif
    }
    EXPECT_EQ(SdlAudio::DecodedBytes(), before) << "a freed clip gives its sound back";
}

// One stream plays at a time: a newer one replaces it, and stopping a replaced voice
// leaves the newer one playing.
TEST_F(AudioMemoryTest, AStreamedVoicePlaysStopsAndIsReplacedByTheNext) {
    SdlAudio audio;
    ASSERT_TRUE(audio.ok());
    SoundClipPtr a = audio.LoadStream("Music1", music), b = audio.LoadStream("Music2", other);
    int va = audio.Play(a, true, 0.5f);
    ASSERT_GT(va, 0);
    EXPECT_TRUE(audio.IsPlaying(va));
    int vb = audio.Play(b, true, 0.5f);
    ASSERT_GT(vb, 0);
    EXPECT_FALSE(audio.IsPlaying(va));
    audio.Stop(va);
    EXPECT_TRUE(audio.IsPlaying(vb));
    audio.SetVolume(vb, 0.2f);
    audio.Stop(vb);
    EXPECT_FALSE(audio.IsPlaying(vb));
    // A missing file is a silent clip, not a failure of the app.
    SoundClipPtr none = audio.LoadStream("Music3", dir.str() + "/none.wav");
    ASSERT_TRUE(none);
    EXPECT_EQ(audio.Play(none, true, 1.0f), 0);
}

// Audio that opens late streams too: music asked for before the device opened starts
// from its file once it has.
TEST_F(AudioMemoryTest, LateAudioStreamsMusicOnceStarted) {
    DeferredAudio audio;
    const size_t before = SdlAudio::DecodedBytes();
    SoundClipPtr track = audio.LoadStream("Music1", music);
    int v = audio.Play(track, true, 0.5f);
    ASSERT_GT(v, 0);
    audio.Start();
    EXPECT_TRUE(audio.IsPlaying(v));
    EXPECT_EQ(SdlAudio::DecodedBytes(), before);
    audio.Stop(v);
    EXPECT_FALSE(audio.IsPlaying(v));
}

// While nothing plays the device is closed (an open one mixes silence all the time);
// the next effect or music opens it again in the same call and plays, and music keeps it
// open for as long as it plays. Clips made before the sleep still play after it.
TEST_F(AudioMemoryTest, TheDeviceSleepsWhileNothingPlaysAndWakesForTheNextSound) {
    SdlAudio audio;
    ASSERT_TRUE(audio.ok());
    audio.SetSleepSeconds(0.0);
    SoundClipPtr fx = audio.CreateClip("Click1", std::vector<int16_t>(441, 1000), 1, 44100);  // 10 ms
    SoundClipPtr track = audio.LoadStream("Music1", music);
    auto sleepsWithin = [&](double seconds) {
        for (int i = 0; i < seconds * 100 && audio.awake(); ++i) {
            SDL_Delay(10);
            audio.Tick();
        }
        return !audio.awake();
    };
    ASSERT_TRUE(sleepsWithin(2.0)) << "nothing played yet";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int v = audio.Play(fx, false, 1.0f);
        ASSERT_GT(v, 0);
        EXPECT_TRUE(audio.awake());
        EXPECT_TRUE(sleepsWithin(2.0)) << "the effect has ended";
        EXPECT_FALSE(audio.IsPlaying(v));
    }
    int m = audio.Play(track, true, 0.5f);
    ASSERT_GT(m, 0);
    EXPECT_FALSE(sleepsWithin(0.3)) << "music plays";
    EXPECT_TRUE(audio.IsPlaying(m));
    audio.Stop(m);
    EXPECT_TRUE(sleepsWithin(2.0));
}

}  // namespace
