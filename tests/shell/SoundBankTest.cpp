// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/MusicCache.h"
#include "shell/audio/SoundBank.h"

#ifdef ORVALIS_TEST_SOUNDS_DIR

using namespace orv;

// A track first streams from its Ogg Vorbis file; once its WAV copy is made, the next
// start of the track takes the copy, and keeps it.
TEST(SoundBankMusic, TheNextStartStreamsTheDecodedCopy) {
    Log::SetQuiet(true);
    test::TempDir cache{"bank-music"};
    const std::string sounds = Files::SoundDir();
    Files::SetSoundDir(ORVALIS_TEST_SOUNDS_DIR);
    MusicCache::Use(cache.str());
    {
        sdl::SdlAudio audio;
        ASSERT_TRUE(audio.ok());
        Engine engine;
        engine.SetAudio(&audio);
        SoundClipPtr fromOgg = SoundBank::Music(1);
        ASSERT_TRUE(fromOgg);
        EXPECT_EQ(SoundBank::Music(1), fromOgg) << "nothing made yet: the same stream";
        MusicCache::Flush();
        SoundClipPtr fromWav = SoundBank::Music(1);
        ASSERT_TRUE(fromWav);
        EXPECT_NE(fromWav, fromOgg);
        EXPECT_NEAR(fromWav->seconds, fromOgg->seconds, 0.05f);
        EXPECT_EQ(SoundBank::Music(1), fromWav);
        EXPECT_NE(audio.Play(fromWav, true, 1.0f), 0);
    }
    MusicCache::Use("");
    Files::SetSoundDir(sounds);
}

#endif
