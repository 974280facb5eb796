// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "platform/backend/sdl/Software.h"
#include "platform/core/Log.h"
#include "platform/ui/PictureDiskCache.h"
#include "platform/ui/Sprite.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

// A picture with flat parts and a gradient, so that both ways of packing are used.
std::string Svg(const std::string& colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><defs><linearGradient id=\"g\">"
           "<stop offset=\"0\" stop-color=\"#fff\"/><stop offset=\"1\" stop-color=\"" + colour +
           "\"/></linearGradient></defs><rect width=\"100\" height=\"60\" fill=\"url(#g)\"/>"
           "<circle cx=\"50\" cy=\"70\" r=\"25\" fill=\"" + colour + "\" fill-opacity=\"0.5\"/></svg>";
}

class PictureDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ClearSpriteCache();
        PictureDiskCache::Use(dir.str());
    }
    void TearDown() override {
        PictureDiskCache::Flush();
        PictureDiskCache::Use("");
        ClearSpriteCache();
    }
    // The pixels of a picture made as a screen makes it (through the cache), by a new
    // sprite each time: what a new run does.
    std::vector<uint32_t> Made(const std::string& svg, int w, int h) {
        SpritePtr s = Sprite::FromSvg("disk-" + std::to_string(++serial), svg);
        PrepareSprites(*renderer, {{s, w, h}});
        PictureDiskCache::Flush();
        const uint64_t content = s->ContentHash();
        RasterPtr px = renderer->RasterizeSvgText(svg, w, h);
        EXPECT_NE(content, 0u);
        return px ? px->argb : std::vector<uint32_t>{};
    }
    std::vector<fs::path> Entries() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(PictureDiskCache::Dir(), ec))
            if (e.path().extension() == ".px") out.push_back(e.path());
        return out;
    }
    test::TempDir dir{"pictures"};
    std::unique_ptr<Renderer> renderer = sdl::CreateSoftwareRenderer(64, 64);
    int serial = 0;
};

// Drawn once, then read: a new run's sprite of the same SVG at the same size gets the
// same pixels from disk; another size or another SVG is drawn and kept beside it.
TEST_F(PictureDiskCacheTest, APictureDrawnOnceIsReadBackByTheNextRun) {
    const std::string svg = Svg("#3366cc");
    const uint64_t writes = PictureDiskCache::Writes(), hits = PictureDiskCache::Hits();
    Made(svg, 120, 120);
    EXPECT_EQ(PictureDiskCache::Writes() - writes, 1u);
    ClearSpriteCache();
    Made(svg, 120, 120);
    EXPECT_EQ(PictureDiskCache::Hits() - hits, 1u);
    EXPECT_EQ(PictureDiskCache::Writes() - writes, 1u) << "read, not drawn and written again";
    SpritePtr s = Sprite::FromSvg("disk-check", svg);
    RasterPtr read = PictureDiskCache::Load(s->ContentHash(), 120, 120, Sprite::kNoTint);
    RasterPtr drawn = renderer->RasterizeSvgText(svg, 120, 120);
    ASSERT_TRUE(read && drawn);
    EXPECT_EQ(read->argb, drawn->argb);
    EXPECT_EQ(read->opaque, drawn->opaque);
    Made(svg, 130, 120);
    Made(Svg("#cc3366"), 120, 120);
    EXPECT_EQ(Entries().size(), 3u);
    // Tiny pictures are drawn faster than read: not kept.
    Made(svg, 20, 20);
    EXPECT_EQ(Entries().size(), 3u);
}

// A damaged entry is never shown: it is removed, the picture drawn again and kept anew.
TEST_F(PictureDiskCacheTest, ADamagedEntryIsDroppedAndDrawnAgain) {
    const std::string svg = Svg("#33aa66");
    SpritePtr s = Sprite::FromSvg("disk-damaged", svg);
    const uint64_t content = s->ContentHash();
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    const std::vector<Damage> damages = {
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a pixel changed", [](std::string& b) { b[b.size() - 3] ^= 0x5a; }},
        {"bytes after the end", [](std::string& b) { b += "extra"; }},
        {"another size in its header", [](std::string& b) { b[16] ^= 1; }},
        {"not an entry", [](std::string& b) { b = "hello"; }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"a run longer than the picture", [](std::string& b) {
             const size_t header = 56;
             b.resize(header + 8);
             const uint32_t run = 0x80000000u | 0x7fffffffu, colour = 0xff00ff00u;
             std::memcpy(&b[header], &run, 4);
             std::memcpy(&b[header + 4], &colour, 4);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        ClearSpriteCache();
        const std::vector<uint32_t> want = Made(svg, 150, 100);
        std::vector<fs::path> files = Entries();
        ASSERT_EQ(files.size(), 1u);
        std::string bytes;
        {
            std::ifstream f(files[0], std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(f), {});
        }
        d.apply(bytes);
        std::ofstream(files[0], std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(PictureDiskCache::Load(content, 150, 100, Sprite::kNoTint), nullptr);
        EXPECT_TRUE(Entries().empty()) << "the bad entry is removed";
        ClearSpriteCache();
        Made(svg, 150, 100);
        ASSERT_EQ(Entries().size(), 1u) << "drawn and kept anew";
        RasterPtr read = PictureDiskCache::Load(content, 150, 100, Sprite::kNoTint);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->argb, want);
    }
}

// The folder keeps to its bound, the entries used longest ago going first; with no
// folder nothing is written.
TEST_F(PictureDiskCacheTest, TheCacheKeepsToItsBoundAndIsOffWithoutAFolder) {
    PictureDiskCache::Use(dir.str(), 200000);
    for (int i = 0; i < 12; ++i) Made(Svg("#" + std::to_string(100000 + i * 7919)), 160, 160);
    size_t total = 0;
    for (const fs::path& p : Entries()) total += fs::file_size(p);
    EXPECT_LE(total, 200000u);
    EXPECT_GE(Entries().size(), 1u);

    test::TempDir other{"pictures-off"};
    PictureDiskCache::Use("");
    EXPECT_FALSE(PictureDiskCache::On());
    const uint64_t writes = PictureDiskCache::Writes();
    Made(Svg("#123456"), 160, 160);
    EXPECT_EQ(PictureDiskCache::Writes(), writes);
}

TEST(PictureDiskCacheFolder, FollowsTheXdgRules) {
    EXPECT_EQ(PictureDiskCache::UserCacheDir("/x/cache", "/home/a"), "/x/cache/orvalis");
    EXPECT_EQ(PictureDiskCache::UserCacheDir("relative", "/home/a"), "/home/a/.cache/orvalis");
    EXPECT_EQ(PictureDiskCache::UserCacheDir("", "/home/a"), "/home/a/.cache/orvalis");
    EXPECT_EQ(PictureDiskCache::UserCacheDir(nullptr, nullptr), "");
}

}  // namespace
