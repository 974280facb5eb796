// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/core/Log.h"
#include "platform/services/MusicCache.h"

#ifdef ORVALIS_TEST_SOUNDS_DIR

using namespace orv;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
std::string Flip(std::string s, size_t at) {
    if (at < s.size()) s[at] = static_cast<char>(s[at] ^ 0x10);
    return s;
}
void Age(const fs::path& p, int minutes) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
}

class MusicCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // The tracks are copied so that a test can put another build's music in their place.
        for (const char* f : {"music_1.ogg", "music_2.ogg"})
            fs::copy_file(fs::path(ORVALIS_TEST_SOUNDS_DIR) / f, sounds.path() / f);
        MusicCache::Use(cache.str());
    }
    void TearDown() override {
        MusicCache::Flush();
        MusicCache::Use("");
    }
    std::string Ogg(int track) const { return (sounds.path() / ("music_" + std::to_string(track) + ".ogg")).string(); }
    fs::path MusicDir() const { return cache.path() / "music"; }
    // As the app does: asks, and the next start finds it made.
    std::string Made(int track) {
        MusicCache::Flush();
        return MusicCache::WavFor(Ogg(track));
    }
    test::TempDir sounds{"music-src"}, cache{"music-cache"};
};

}  // namespace

// The first start streams the Ogg while a WAV is made aside; the next start (and the next
// run) streams that WAV, which the mixer plays as long as the Ogg, without decoding it again.
TEST_F(MusicCacheTest, MadeOnceAsidePlayableAndReusedByTheNextRun) {
    EXPECT_EQ(MusicCache::WavFor(Ogg(1)), "") << "nothing is ready on the first ask";
    EXPECT_EQ(MusicCache::WavFor(Ogg(1)), "") << "asked twice, made once";
    const uint64_t made0 = MusicCache::Made();
    const std::string wav = Made(1);
    ASSERT_NE(wav, "");
    EXPECT_EQ(MusicCache::Made(), made0 + 1);
    EXPECT_EQ(fs::path(wav).parent_path(), MusicDir());
    EXPECT_EQ(Read(wav).substr(0, 4), "RIFF");

    sdl::SdlAudio audio;
    ASSERT_TRUE(audio.ok());
    SoundClipPtr fromOgg = audio.LoadStream("Music", Ogg(1));
    SoundClipPtr fromWav = audio.LoadStream("Music", wav);
    ASSERT_TRUE(fromOgg && fromWav);
    EXPECT_GT(fromWav->seconds, 10.0f);
    EXPECT_NEAR(fromWav->seconds, fromOgg->seconds, 0.05f);
    EXPECT_NE(audio.Play(fromWav, true, 1.0f), 0);

    MusicCache::Use(cache.str());  // a new run
    EXPECT_EQ(MusicCache::WavFor(Ogg(1)), wav);
    MusicCache::Flush();
    EXPECT_EQ(MusicCache::Made(), made0 + 1) << "a sound entry is not made again";

    MusicCache::Use("");
    EXPECT_EQ(MusicCache::WavFor(Ogg(2)), "") << "off";
    MusicCache::Flush();
    EXPECT_EQ(MusicCache::Made(), made0 + 1);
}

// A short or damaged entry is never handed out: it is removed and made again, the same.
TEST_F(MusicCacheTest, ADamagedEntryIsDroppedAndMadeAgain) {
    ASSERT_EQ(MusicCache::WavFor(Ogg(2)), "");
    const std::string wav = Made(2);
    ASSERT_NE(wav, "");
    const std::string good = Read(wav);
    ASSERT_GT(good.size(), 100000u);
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damage = {
        {"empty", [](std::string) { return std::string(); }},
        {"header only", [](std::string s) { return s.substr(0, 76); }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 4096); }},
        {"extra bytes", [](std::string s) { return s + std::string(64, '\0'); }},
        {"a sample changed", [&](std::string s) { return Flip(s, s.size() / 2); }},
        {"the last byte changed", [&](std::string s) { return Flip(s, s.size() - 1); }},
        {"the rate changed", [&](std::string s) { return Flip(s, 25); }},
        {"another track's key", [&](std::string s) { return Flip(s, 52); }},
    };
    for (const auto& [what, hurt] : damage) {
        Write(wav, hurt(good));
        MusicCache::Use(cache.str());  // a new run, which checks it
        EXPECT_EQ(MusicCache::WavFor(Ogg(2)), "") << what;
        EXPECT_EQ(Made(2), wav) << what;
        EXPECT_TRUE(Read(wav) == good) << what << ": made again, the same";
    }
}

// Another build's music is decoded again and its old copy goes; at most two entries are
// kept, and a temporary file left by a run that ended while writing is removed.
TEST_F(MusicCacheTest, NewMusicIsMadeAgainAndStaleEntriesGo) {
    ASSERT_EQ(MusicCache::WavFor(Ogg(1)), "");
    const std::string old1 = Made(1);
    ASSERT_NE(old1, "");
    fs::create_directories(MusicDir());
    Write(MusicDir() / "music_7-00000000000000aa.wav", "x");
    Write(MusicDir() / "music_8-00000000000000bb.wav", "x");
    Age(MusicDir() / "music_7-00000000000000aa.wav", 30);
    Write(MusicDir() / ".tmp-1-1", "half");
    Age(MusicDir() / ".tmp-1-1", 60);
    Write(MusicDir() / ".tmp-2-1", "being written now");

    fs::copy_file(Ogg(2), Ogg(1), fs::copy_options::overwrite_existing);  // the next build's track 1
    MusicCache::Use(cache.str());
    EXPECT_EQ(MusicCache::WavFor(Ogg(1)), "") << "new music is not the old copy";
    const std::string new1 = Made(1);
    ASSERT_NE(new1, "");
    EXPECT_NE(new1, old1);
    EXPECT_EQ(Names(MusicDir()), (std::vector<std::string>{".tmp-2-1", fs::path(new1).filename().string(),
                                                           "music_8-00000000000000bb.wav"}));
}

// A cache folder that cannot be made (a file in its place) leaves the music on its Ogg,
// start after start, and the file alone.
TEST_F(MusicCacheTest, AFolderThatCannotBeMadeKeepsTheOgg) {
    Write(cache.path() / "blocked", "a file");
    MusicCache::Use((cache.path() / "blocked").string());
    const uint64_t made0 = MusicCache::Made();
    EXPECT_EQ(MusicCache::WavFor(Ogg(1)), "");
    EXPECT_EQ(Made(1), "");
    EXPECT_EQ(Made(1), "");
    EXPECT_EQ(MusicCache::Made(), made0);
    EXPECT_EQ(Read(cache.path() / "blocked"), "a file");
}

#endif
