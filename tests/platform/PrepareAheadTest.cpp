// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <thread>
#include <cmath>
#include <functional>
#include <optional>
#include <cstdlib>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Log.h"
#include "platform/core/Workers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FlatSvg.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Sprite.h"

using namespace orv;

namespace {

std::vector<std::string> g_calls;

// A screen with a dialog that it hides when it starts.
class Lifecycle : public ComponentT<Lifecycle> {
public:
    const char* TypeName() const override { return "Lifecycle"; }
    std::string tag;
    GameObject* dialog = nullptr;
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void Start() override {
        g_calls.push_back(tag + ".Start");
        dialog->SetActive(false);
    }
    void LookAhead() override {
        g_calls.push_back(tag + ".LookAhead");
        dialog->SetActive(false);
    }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    void References(orv::RefVisitor& visit) override { visit("dialog", dialog); }
};

const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="20" height="10" fill="#c33"/></svg>)";

const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#3c3"/></svg>)";

// The screen's pixels after drawing a texture over its top left w x h pixels.
std::vector<uint8_t> Drawn(Renderer& r, const TexturePtr& t, int w, int h) {
    r.SetTarget(nullptr);
    r.Clear(Color::Clear());
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Vertex v[4] = {{{0, 0}, Color::White(), {0, 0}}, {{0, fh}, Color::White(), {0, 1}},
                   {{fw, fh}, Color::White(), {1, 1}}, {{fw, 0}, Color::White(), {1, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawTriangles(t.get(), v, 4, idx, 6);
    return r.ReadPixels();
}

SpritePtr Picture() {
    static SpritePtr s = Sprite::FromSvg("ahead-test", kSvg);
    return s;
}

SpritePtr DialogPicture() {
    static SpritePtr s = Sprite::FromSvg("ahead-dialog", kSquare);
    return s;
}

// A screen with one picture of 200 x 100 canvas units (400 x 200 pixels on a 1440 x 2560
// output), and a dialog of 300 x 300 units that its Start hides.
void BuildScreen(const std::string& tag) {
    GameObject* canvas = Canvas::CreateRoot("Canvas");
    GameObject* o = GameObject::CreateUI("Picture", canvas);
    o->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {200, 100});
    o->AddComponent<Image>()->sprite = Picture();
    GameObject* dialog = GameObject::CreateUI("Dialog", canvas);
    dialog->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {300, 300});
    dialog->AddComponent<Image>()->sprite = DialogPicture();
    auto* screen = o->AddComponent<Lifecycle>();
    screen->tag = tag;
    screen->dialog = dialog;
}

class PrepareAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        g_calls.clear();
        ClearSpriteCache();
        Engine::RegisterScene("AheadHere", [] { BuildScreen("here"); });
        Engine::RegisterScene("AheadNext", [] { BuildScreen("next"); });
        Engine::SetNextScenes("AheadHere", {"AheadNext"});
    }
    void TearDown() override { Engine::SetNextScenes("AheadHere", {}); }
};

// While the player rests on a screen, the screens it leads to are built aside, set up
// by their screens' look-ahead as their first frame will show them, and their pictures
// prepared at the size they will be drawn; nothing of them wakes, and the live screen
// is untouched.
TEST_F(PrepareAheadTest, IdleFramesPrepareTheNextScenesPicturesWithoutWakingThem) {
    HeadlessApp app(1440, 2560);
    app.engine().renderEnabled = true;
    app.engine().LoadSceneNow("AheadHere");
    app.Step();  // starts and draws the screen: 400 x 200 pixels, shared by both scenes
    ClearSpriteCache();
    g_calls = {};
    EXPECT_FALSE(Picture()->Cached(400, 200));
    for (int i = 0; i < 5; ++i) app.Step();
    EXPECT_TRUE(Picture()->Cached(400, 200));
    EXPECT_FALSE(DialogPicture()->Cached(600, 600));  // hidden in the first frame: not made
    EXPECT_EQ(g_calls, (std::vector<std::string>{"next.LookAhead"}));
    ASSERT_NE(GameObject::Find("Picture"), nullptr);
    EXPECT_EQ(GameObject::Find("Picture")->GetComponent<Lifecycle>()->tag, "here");
    EXPECT_EQ(SceneRoots().size(), 1u);
    // The real load then wakes the next scene as usual.
    g_calls.clear();
    app.engine().LoadScene("AheadNext");
    app.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"here.OnDestroy", "next.Awake", "next.Start"}));
}

// Many big new pictures at once: the scene makes them over several frames, a slice
// each, while the window keeps the last screen (nothing is presented), and its first
// drawn frame has nothing left to make and equals the settled screen.
TEST_F(PrepareAheadTest, ALoadWithManyNewPicturesIsMadeInSlicesBeforeItsFirstFrame) {
    Engine::RegisterScene("HeavyScreen", [] {
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        for (int i = 0; i < 24; ++i) {
            // Distinct pictures, each about a third of the screen, with many shapes.
            std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)";
            for (int k = 0; k < 60; ++k)
                svg += "<circle cx=\"" + std::to_string((k * 37 + i * 11) % 100) + "\" cy=\"" + std::to_string((k * 53 + i) % 100) +
                       "\" r=\"" + std::to_string(5 + k % 20) + "\" fill=\"#" + std::to_string(100 + (k * 7 + i) % 800) + "\" opacity=\"0.6\"/>";
            svg += "</svg>";
            GameObject* o = GameObject::CreateUI("Picture" + std::to_string(i), canvas);
            o->rect()->Anchor({0.5f, 0.5f}, {static_cast<float>(i % 4) * 10.0f, static_cast<float>(i / 4) * 10.0f}, {500, 500});
            o->AddComponent<Image>()->sprite = Sprite::FromSvg("heavy-" + std::to_string(i), svg);
        }
    });
    HeadlessApp app(1080, 1920);
    app.engine().renderEnabled = true;
    app.engine().LoadSceneNow("AheadHere");
    app.Step();
    ASSERT_TRUE(app.engine().presentNeeded());
    const uint64_t before = SpritesMade();
    app.engine().LoadScene("HeavyScreen");
    app.Step(0.0f);
    EXPECT_FALSE(app.engine().presentNeeded()) << "drawn with its pictures still to make";
    EXPECT_TRUE(app.engine().settling());
    EXPECT_LT(SpritesMade() - before, 24u) << "all made in the load frame";
    int frames = 1, idle = 0;
    while (!app.engine().presentNeeded() && frames < 200) {
        const uint64_t made = SpritesMade();
        app.Step(0.0f);
        ++frames;
        // A slice of a busy frame may make nothing, but never two in a row.
        idle = SpritesMade() > made || app.engine().presentNeeded() ? 0 : idle + 1;
        EXPECT_LT(idle, 2) << "slices that made nothing";
    }
    ASSERT_TRUE(app.engine().presentNeeded());
    EXPECT_FALSE(app.engine().settling());
    EXPECT_EQ(SpritesMade() - before, 24u);
    EXPECT_GT(frames, 2);
    std::vector<uint8_t> first = app.renderer().ReadPixels();
    app.engine().RenderNow();
    EXPECT_EQ(app.renderer().ReadPixels(), first);
    EXPECT_EQ(SpritesMade() - before, 24u);
}

// On one thread a new screen of many best-fit texts fits them a few a slice before its
// first frame: that frame shows every text at its size, as the screen drawn again from
// scratch does.
TEST_F(PrepareAheadTest, ALoadWithManyNewTextsShowsThemAllFitted) {
    Engine::RegisterScene("WordyScreen", [] {
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        for (int i = 0; i < 48; ++i) {
            GameObject* o = GameObject::CreateUI("Text" + std::to_string(i), canvas);
            o->rect()->Anchor({0.5f, 0.5f}, {static_cast<float>(i % 4) * 170.0f - 255.0f, static_cast<float>(i / 4) * 100.0f - 550.0f},
                              {160.0f - i % 5 * 10.0f, 90});
            auto* t = o->AddComponent<Text>();
            t->fontSize = 41 + i;  // sizes no screen drew before
            t->minSize = 6;
            t->bestFit = true;
            t->wrap = i % 2 == 0;
            t->SetText("Words number " + std::to_string(i) + " of a crowded screen");
        }
    });
    HeadlessApp app(1080, 1920);
    app.engine().renderEnabled = true;
    app.engine().spreadLoads = true;
    app.engine().LoadSceneNow("AheadHere");
    app.Step();
    app.engine().LoadScene("WordyScreen");
    int frames = 0;
    do {
        app.Step(0.0f);
        ++frames;
    } while (!app.engine().presentNeeded() && frames < 200);
    ASSERT_TRUE(app.engine().presentNeeded());
    std::vector<int> sizes;
    EXPECT_GT(frames, 2) << "fitted in one go";
    for (int i = 0; i < 48; ++i) sizes.push_back(GameObject::Find("Text" + std::to_string(i))->GetComponent<Text>()->shownPixelSize());
    std::vector<uint8_t> first = app.renderer().ReadPixels();
    app.engine().RenderNow();
    EXPECT_EQ(app.renderer().ReadPixels(), first);
    for (int i = 0; i < 48; ++i) {
        EXPECT_GT(sizes[size_t(i)], 0) << i;
        EXPECT_EQ(GameObject::Find("Text" + std::to_string(i))->GetComponent<Text>()->shownPixelSize(), sizes[size_t(i)]) << i;
    }
}

// Pictures for the drawing-by-parts tests: w x h, alpha from a rule per pixel.
RasterPtr RasterOf(int w, int h, uint32_t (*alpha)(int x, int y, int w, int h)) {
    auto r = std::make_unique<Raster>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r->argb[size_t(y) * w + x] = alpha(x, y, w, h) << 24 | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 5 % 256) << 8 | 0x40;
    r->Measure();
    return r;
}

uint32_t RoundedPanel(int x, int y, int w, int h) {
    const float r = 24.0f;
    const float cx = std::clamp(x + 0.5f, r, w - r), cy = std::clamp(y + 0.5f, r, h - r);
    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    return d <= r - 1 ? 255u : d >= r ? 0u : uint32_t((r - d) * 255);
}
uint32_t FrameWithPanes(int x, int y, int w, int h) {
    const bool bar = x < 20 || x >= w - 20 || y < 20 || y >= h - 20 || std::abs(x - w / 2) < 8;
    return bar ? 255u : (x == w / 4 && y == h / 2) ? 128u : 0u;  // a speck in a clear pane
}
uint32_t Glass(int, int, int, int) { return 40u; }

// A picture's parts hold each visible pixel once, and an opaque part only opaque ones.
TEST(PictureParts, PartsCoverEveryVisiblePixelOnceAndOpaquePartsAreOpaque) {
    struct Case { const char* what; RasterPtr raster; bool split; };
    Case cases[] = {
        {"a rounded panel", RasterOf(300, 200, RoundedPanel), true},
        {"a frame with clear panes", RasterOf(320, 256, FrameWithPanes), true},
        {"translucent glass all over", RasterOf(300, 200, Glass), false},
        {"too small to split", RasterOf(40, 40, RoundedPanel), false},
    };
    auto mirrored = RasterOf(300, 200, FrameWithPanes);
    mirrored->MirrorX();
    for (auto& c : cases) {
        const Raster& r = *c.raster;
        EXPECT_EQ(!r.parts.empty(), c.split) << c.what;
        if (r.parts.empty()) continue;
        std::vector<int> cover(r.argb.size(), 0);
        for (const PicturePart& p : r.parts)
            for (int y = p.rect.y; y < p.rect.y + p.rect.h; ++y)
                for (int x = p.rect.x; x < p.rect.x + p.rect.w; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < r.width && y < r.height) << c.what;
                    ++cover[size_t(y) * r.width + x];
                    if (p.opaque) {
                        EXPECT_EQ(r.argb[size_t(y) * r.width + x] >> 24, 255u) << c.what << " at " << x << "," << y;
                    }
                }
        for (size_t i = 0; i < cover.size(); ++i) {
            EXPECT_LE(cover[i], 1) << c.what;
            if (r.argb[i] >> 24) {
                EXPECT_EQ(cover[i], 1) << c.what << " leaves out pixel " << i;
            }
        }
    }
    // Mirrored, the parts are mirrored with the pixels.
    auto upright = RasterOf(300, 200, FrameWithPanes);
    ASSERT_EQ(mirrored->parts.size(), upright->parts.size());
    for (size_t i = 0; i < upright->parts.size(); ++i)
        EXPECT_EQ(mirrored->parts[i].rect.x, 300 - upright->parts[i].rect.x - upright->parts[i].rect.w);
}

// Drawn by parts, a picture looks as drawn whole (blending an opaque pixel may differ
// from copying it by one level).
TEST(PictureParts, DrawnByPartsEqualsDrawnWhole) {
    HeadlessApp app(400, 300);
    Renderer& r = app.renderer();
    for (auto rule : {RoundedPanel, FrameWithPanes}) {
        auto split = RasterOf(320, 256, rule);
        ASSERT_FALSE(split->parts.empty());
        auto whole = std::make_unique<Raster>(*split);
        whole->parts.clear();
        auto draw = [&](RasterPtr px) {
            TexturePtr t = r.TextureFromRaster(std::move(px));
            r.SetTarget(nullptr);
            r.Clear(Color::RGB(0x2a6f3c));
            Vertex v[4] = {{{10, 10}, Color::White(), {0, 0}}, {{10, 266}, Color::White(), {0, 1}},
                           {{330, 266}, Color::White(), {1, 1}}, {{330, 10}, Color::White(), {1, 0}}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            r.DrawTriangles(t.get(), v, 4, idx, 6);
            return r.ReadPixels();
        };
        std::vector<uint8_t> a = draw(std::move(split)), b = draw(std::move(whole));
        ASSERT_EQ(a.size(), b.size());
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        EXPECT_LE(worst, 1);
    }
}

// The picture cache keeps to its byte budget, dropping the least recently used first,
// but never what the frame being drawn uses.
TEST_F(PrepareAheadTest, PictureCacheKeepsToItsBudgetLeastRecentlyUsedFirst) {
    HeadlessApp app(200, 200);
    ClearSpriteCache();
    SetSpriteCacheBudget(100u * 100 * 4 * 2);  // two 100 x 100 pictures
    BeginSpriteFrame();
    auto a = Sprite::FromSvg("lru-a", kSquare), b = Sprite::FromSvg("lru-b", kSquare), c = Sprite::FromSvg("lru-c", kSquare);
    a->TextureFor(app.renderer(), 100, 100);
    BeginSpriteFrame();
    b->TextureFor(app.renderer(), 100, 100);
    BeginSpriteFrame();
    a->TextureFor(app.renderer(), 100, 100);  // a is now the more recent
    BeginSpriteFrame();
    c->TextureFor(app.renderer(), 100, 100);
    EXPECT_TRUE(a->Cached(100, 100));
    EXPECT_FALSE(b->Cached(100, 100));
    EXPECT_TRUE(c->Cached(100, 100));
    EXPECT_LE(SpriteCacheBytes(), 100u * 100 * 4 * 2);
    // All in use by one frame: kept over the budget rather than drawn again and again.
    a->TextureFor(app.renderer(), 100, 100);
    b->TextureFor(app.renderer(), 100, 100);
    EXPECT_TRUE(a->Cached(100, 100) && b->Cached(100, 100) && c->Cached(100, 100));
    SetSpriteCacheBudget(48u << 20);
}

// Pictures prepared for the next screens push out those of a screen left behind, but
// not each other: the first of the next screens keeps what was made for it.
TEST_F(PrepareAheadTest, PreparingAheadMakesRoomFromOldScreensOnly) {
    HeadlessApp app(200, 200);
    Renderer& r = app.renderer();
    ClearSpriteCache();
    SetSpriteCacheBudget(100u * 100 * 4 * 2);  // two 100 x 100 pictures
    auto old = Sprite::FromSvg("room-old", kSquare), b = Sprite::FromSvg("room-b", kSquare),
         c = Sprite::FromSvg("room-c", kSquare), d = Sprite::FromSvg("room-d", kSquare);
    BeginSpriteFrame();
    old->TextureFor(r, 100, 100);  // drawn by the screen before
    BeginSpriteFrame();
    BeginSpriteFrame();            // a frame of the new screen, without it
    for (const SpritePtr& s : {b, c, d}) QueueSpritePreparation(s, 100, 100);
    while (PrepareQueuedSprites(r, 50.0)) {}
    EXPECT_FALSE(old->Cached(100, 100));
    EXPECT_TRUE(b->Cached(100, 100));
    EXPECT_TRUE(c->Cached(100, 100));
    EXPECT_FALSE(d->Cached(100, 100));  // no room left but what b and c take
    SetSpriteCacheBudget(48u << 20);
}

// A screen's new pictures made side by side come out as the same pixels as made one by
// one, each cached once under its size however often it is asked for.
TEST_F(PrepareAheadTest, PicturesMadeSideBySideEqualThoseMadeInTurn) {
    HeadlessApp app(200, 200);
    Renderer& r = app.renderer();
    const char* shapes[] = {kSvg, kSquare, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><circle cx="4" cy="4" r="3" fill="#36c"/></svg>)"};
    std::vector<SpritePtr> aside, inTurn;
    std::vector<SpriteWant> wanted;
    for (int i = 0; i < 3; ++i) {
        aside.push_back(Sprite::FromSvg("aside-" + std::to_string(i), shapes[i]));
        inTurn.push_back(Sprite::FromSvg("turn-" + std::to_string(i), shapes[i]));
        for (glm::ivec2 size : {glm::ivec2{40, 30}, glm::ivec2{40, 30}, glm::ivec2{17, 61}})
            wanted.push_back({aside.back(), size.x, size.y});
    }
    wanted.push_back({Sprite::FromAsset("no/such/picture.svg"), 10, 10});
    BeginSpriteFrame();
    PrepareSprites(r, wanted);
    EXPECT_FALSE(wanted.back().sprite->TextureFor(r, 10, 10));  // failed once, not tried again
    auto pixels = [&](const TexturePtr& t) { return Drawn(r, t, 100, 100); };
    for (int i = 0; i < 3; ++i)
        for (glm::ivec2 size : {glm::ivec2{40, 30}, glm::ivec2{17, 61}}) {
            ASSERT_TRUE(aside[i]->Cached(size.x, size.y)) << i;
            EXPECT_EQ(pixels(aside[i]->TextureFor(r, size.x, size.y)), pixels(inTurn[i]->TextureFor(r, size.x, size.y)))
                << i << " at " << size.x << "x" << size.y;
        }
}

// A painted panel is the picture its two rounded SVG rectangles make: the same colours
// inside, the same corners, the lip showing below the face; only the antialiased rims
// may differ a little.
TEST_F(PrepareAheadTest, PaintedRoundedPanelMatchesItsSvg) {
    HeadlessApp app(240, 240);
    Renderer& r = app.renderer();
    struct Case { int w, h; float radius, lip; int pw, ph; };
    const Case cases[] = {{200, 100, 24, 8, 200, 100}, {120, 120, 60, 0, 180, 180}, {300, 40, 10, 6, 225, 30},
                          {90, 200, 41, 5, 90, 200}};
    const Color face = Color::RGB(0xe9a23b), lip = Color::RGB(0x22396a);
    for (const Case& c : cases) {
        auto num = [](float v) { return std::to_string(v); };
        auto rect = [&](float y, float height, const char* fill) {
            return "<rect x=\"0\" y=\"" + num(y) + "\" width=\"" + num(c.w) + "\" height=\"" + num(height) + "\" rx=\"" +
                   num(c.radius) + "\" ry=\"" + num(c.radius) + "\" fill=\"" + fill + "\"/>";
        };
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(c.w) + "\" height=\"" + num(c.h) +
                          "\" viewBox=\"0 0 " + num(c.w) + " " + num(c.h) + "\">";
        if (c.lip > 0) svg += rect(c.lip, c.h - c.lip, "#22396a") + rect(0, c.h - c.lip, "#e9a23b");
        else svg += rect(0, c.h, "#e9a23b");
        svg += "</svg>";
        auto painted = Sprite::FromPainter("panel-" + std::to_string(c.w) + "x" + std::to_string(c.h), float(c.w) / c.h,
                                           [&c, face, lip](uint32_t* px, int w, int h) {
                                               PaintRoundedPanel(px, w, h, glm::vec2(c.w, c.h), c.radius, face, lip, c.lip);
                                           });
        auto a = Drawn(r, painted->TextureFor(r, c.pw, c.ph), c.pw, c.ph);
        auto b = Drawn(r, Sprite::FromSvg("svg-panel-" + std::to_string(c.w), svg)->TextureFor(r, c.pw, c.ph), c.pw, c.ph);
        ASSERT_EQ(a.size(), b.size());
        long total = 0;
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            int d = std::abs(int(a[i]) - int(b[i]));
            total += d;
            worst = std::max(worst, d);
        }
        const double perPixel = double(total) / (double(c.pw) * c.ph);
        EXPECT_LT(perPixel, 3.0) << c.w << "x" << c.h;  // rims only, a few levels each
        EXPECT_LT(worst, 96) << c.w << "x" << c.h;      // no pixel of a wrong colour
    }
}

// A painted picture made with others is painted straight into its texture's memory, a
// big one in bands of rows side by side; drawn, it is the picture painted alone into a
// raster, tinted or not, and it is measured alike (its clear corners blended, its inside
// copied).
TEST_F(PrepareAheadTest, APictureMadeInItsTextureEqualsItMadeAlone) {
    HeadlessApp app(700, 500);
    Renderer& r = app.renderer();
    auto panel = [](const std::string& key) {
        return Sprite::FromPainter(key, 2.0f, [](uint32_t* px, int w, int h) {
            PaintRoundedPanel(px, w, h, {200, 100}, 24, Color::RGB(0xe9a23b), Color::RGB(0x22396a), 8);
        });
    };
    const std::optional<FlatSvg> flat = FlatSvg::Parse(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 40"><circle cx="20" cy="18" r="15" fill="#2a9d8f"/>)~"
        R"~(<rect x="30" y="4" width="30" height="33" fill="#e56b4e" fill-opacity="0.7"/></svg>)~");
    ASSERT_TRUE(flat);
    auto banded = [&flat](const std::string& key) {
        return Sprite::FromBandPainter(key, 1.6f, [f = *flat](uint32_t* px, int w, int h, int y0, int y1) {
            f.PaintRows(px, w, h, y0, y1);
        });
    };
    struct Case { const char* what; std::function<SpritePtr(const std::string&)> make; int w, h; uint32_t tint; };
    const Case cases[] = {
        {"a panel", panel, 240, 120, Sprite::kNoTint},
        {"a tinted panel", panel, 240, 120, 0xd0d8e0u},
        {"a big picture in bands", banded, 640, 400, Sprite::kNoTint},
        {"a big tinted picture in bands", banded, 640, 400, 0x80c0ffu},
    };
    for (const Case& c : cases) {
        SpritePtr inPlace = c.make(std::string("in-place ") + c.what), alone = c.make(std::string("alone ") + c.what);
        BeginSpriteFrame();
        PrepareSprites(r, {{inPlace, c.w, c.h, false, c.tint}, {Sprite::FromSvg(std::string("beside ") + c.what, kSvg), 100, 50}});
        ASSERT_TRUE(inPlace->Cached(c.w, c.h, false, c.tint)) << c.what;
        TexturePtr a = inPlace->TextureFor(r, c.w, c.h, false, c.tint), b = alone->TextureFor(r, c.w, c.h, false, c.tint);
        ASSERT_TRUE(a && b) << c.what;
        EXPECT_EQ(a->opaque, b->opaque) << c.what;
        EXPECT_EQ(a->parts.size(), b->parts.size()) << c.what;
        EXPECT_EQ(Drawn(r, a, c.w, c.h), Drawn(r, b, c.w, c.h)) << c.what;
    }
}

// A big picture is rasterised in strips on the helpers; put together they are the
// picture made whole, seams included. (Long slanted edges may differ by a fraction of a
// pixel: the rasteriser's edges drift over many rows, less so in a strip.) A picture
// drawn at another shape than its own is made whole.
TEST_F(PrepareAheadTest, BigPictureMadeInStripsEqualsItMadeWhole) {
    HeadlessApp app(700, 700);
    Renderer& r = app.renderer();
    const std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 720 1280" preserveAspectRatio="none">)svg"
        R"svg(<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1280">)svg"
        R"svg(<stop offset="0" stop-color="#fbf7f0"/><stop offset="1" stop-color="#34508c"/></linearGradient></defs>)svg"
        R"svg(<rect width="720" height="1280" fill="url(#g)"/><circle cx="360" cy="640" r="300" fill="#e56b4e" fill-opacity="0.5"/>)svg"
        R"svg(<rect x="100" y="200" width="9" height="900" fill="#000"/><rect x="50" y="420" width="600" height="13" fill="#2a9d8f"/></svg>)svg";
    for (glm::ivec2 size : {glm::ivec2{360, 640}, glm::ivec2{600, 500}}) {
        auto strips = Sprite::FromSvg("strips-" + std::to_string(size.x), svg);
        auto whole = Sprite::FromSvg("whole-" + std::to_string(size.x), svg);
        BeginSpriteFrame();
        PrepareSprites(r, {{strips, size.x, size.y}});
        ASSERT_TRUE(strips->Cached(size.x, size.y));
        auto a = Drawn(r, strips->TextureFor(r, size.x, size.y), size.x, size.y);
        auto b = Drawn(r, whole->TextureFor(r, size.x, size.y), size.x, size.y);
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        EXPECT_LE(worst, 8) << size.x << "x" << size.y;
    }
}

// An SVG that takes the rasteriser a while: a gradient, translucent circles and bars
// over its whole height.
std::string HeavySvg() {
    std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 720 1280" preserveAspectRatio="none">)svg"
        R"svg(<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1280">)svg"
        R"svg(<stop offset="0" stop-color="#fbf7f0"/><stop offset="1" stop-color="#34508c"/></linearGradient></defs>)svg"
        R"svg(<rect width="720" height="1280" fill="url(#g)"/>)svg";
    for (int k = 0; k < 80; ++k)
        svg += "<circle cx=\"" + std::to_string(k * 97 % 720) + "\" cy=\"" + std::to_string(k * 211 % 1280) + "\" r=\"" +
               std::to_string(20 + k % 90) + "\" fill=\"#" + std::to_string(200 + k * 7 % 700) + "\" fill-opacity=\"0.5\"/>";
    return svg + R"svg(<rect x="100" y="200" width="9" height="900" fill="#000"/></svg>)svg";
}

class SpreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ClearSpriteCache();
        PictureCache::Get().SetSpreadOverSlices(true);
    }
    void TearDown() override {
        PictureCache::Get().SetSpreadOverSlices(WorkerThreads() < 2);
        ClearSpriteCache();
    }
};

// On one thread a big picture is made a band of rows per slice, for the screen to show
// and ahead alike: it counts as made only once whole, and then equals the picture made
// in one go (upright, mirrored, and stretched to another shape than its own).
TEST_F(SpreadTest, ABigPictureMadeOverSlicesEqualsItMadeInOneGo) {
    HeadlessApp app(800, 800);
    Renderer& r = app.renderer();
    const std::string svg = HeavySvg();
    struct Case { glm::ivec2 size; bool mirrored; bool ahead; };
    const Case cases[] = {{{360, 640}, false, false}, {{360, 640}, true, false}, {{601, 500}, false, false}, {{450, 800}, false, true}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string tag = std::to_string(n++);
        auto banded = Sprite::FromSvg("banded-" + tag, svg);
        auto whole = Sprite::FromSvg("whole-" + tag, svg);
        BeginSpriteFrame();
        const uint64_t before = SpritesMade();
        if (c.ahead) QueueSpritePreparation(banded, c.size.x, c.size.y, c.mirrored);
        else QueueSpriteForShow(banded, c.size.x, c.size.y, c.mirrored);
        int slices = 0;
        // A slice far too short for the whole picture: one band each.
        while ((c.ahead ? PrepareQueuedSprites(r, 0.2) : PrepareSpritesForShow(r, 0.2)) && slices < 2000) {
            ++slices;
            EXPECT_FALSE(banded->Cached(c.size.x, c.size.y, c.mirrored)) << tag << " shown half made";
            EXPECT_EQ(SpritesMade(), before) << tag;
        }
        ASSERT_TRUE(banded->Cached(c.size.x, c.size.y, c.mirrored)) << tag;
        EXPECT_GT(slices, 2) << tag << " made in one go";
        EXPECT_EQ(SpritesMade(), before + 1) << tag;
        TexturePtr a = banded->TextureFor(r, c.size.x, c.size.y, c.mirrored), b = whole->TextureFor(r, c.size.x, c.size.y, c.mirrored);
        ASSERT_TRUE(a && b) << tag;
        EXPECT_EQ(a->width, b->width) << tag;
        EXPECT_EQ(a->height, b->height) << tag;
        auto pa = Drawn(r, a, c.size.x, c.size.y), pb = Drawn(r, b, c.size.x, c.size.y);
        int worst = 0;
        size_t off = 0;
        for (size_t i = 0; i < pa.size(); ++i) {
            const int d = std::abs(int(pa[i]) - int(pb[i]));
            worst = std::max(worst, d);
            off += d > 2;
        }
        // A band begins at a fraction of the view box: a few edge pixels differ by some levels.
        EXPECT_LE(worst, 32) << tag;
        EXPECT_LT(off, pa.size() / 1000) << tag;
    }
}

// A loaded screen whose picture is made over slices keeps the last screen (nothing is
// presented) until the picture is whole; its first frame then equals the screen drawn
// again with everything made.
TEST_F(SpreadTest, AScreenWithABandedPictureAppearsOnlyWhenItIsWhole) {
    static const std::string svg = HeavySvg();
    Engine::RegisterScene("BandedScreen", [] {
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        GameObject* o = GameObject::CreateUI("Picture", canvas);
        o->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {700, 1200});
        o->AddComponent<Image>()->sprite = Sprite::FromSvg("banded-screen", svg);
    });
    Engine::RegisterScene("AheadHere", [] { BuildScreen("here"); });
    HeadlessApp app(1080, 1920);
    app.engine().renderEnabled = true;
    app.engine().LoadSceneNow("AheadHere");
    app.Step();
    ASSERT_TRUE(app.engine().presentNeeded());
    const uint64_t before = SpritesMade();
    app.engine().LoadScene("BandedScreen");
    int frames = 0;
    do {
        app.Step(0.0f);
        ++frames;
    } while (!app.engine().presentNeeded() && frames < 500);
    ASSERT_TRUE(app.engine().presentNeeded());
    EXPECT_GT(frames, 2) << "made in one go";
    EXPECT_EQ(SpritesMade(), before + 1);
    std::vector<uint8_t> first = app.renderer().ReadPixels();
    app.engine().RenderNow();
    EXPECT_EQ(app.renderer().ReadPixels(), first);
    EXPECT_EQ(SpritesMade(), before + 1);
}

// A screen whose setting up takes a frame's slice already: on one thread that frame
// makes nothing more of it (no picture, no text fitted), the next ones do, and it still
// appears only when complete.
TEST_F(SpreadTest, ALoadThatTookItsSliceLeavesTheMakingToTheNextFrames) {
    struct SlowStart : public ComponentT<SlowStart> {
        const char* TypeName() const override { return "SlowStart"; }
        void Start() override { std::this_thread::sleep_for(std::chrono::milliseconds(12)); }
    };
    static const std::string svg = HeavySvg();
    Engine::RegisterScene("SlowScreen", [] {
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        GameObject* o = GameObject::CreateUI("Picture", canvas);
        o->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {600, 600});
        o->AddComponent<Image>()->sprite = Sprite::FromSvg("slow-screen", svg);
        o->AddComponent<SlowStart>();
        GameObject* label = GameObject::CreateUI("Label", canvas);
        label->rect()->Anchor({0.5f, 0.5f}, {0, 500}, {400, 80});
        auto* t = label->AddComponent<Text>();
        t->fontSize = 57;
        t->bestFit = true;
        t->SetText("A caption that has to be fitted");
    });
    Engine::RegisterScene("AheadHere", [] { BuildScreen("here"); });
    HeadlessApp app(1080, 1920);
    app.engine().renderEnabled = true;
    app.engine().spreadLoads = true;
    app.engine().LoadSceneNow("AheadHere");
    app.Step();
    const uint64_t before = SpritesMade();
    app.engine().LoadScene("SlowScreen");
    app.Step(0.0f);
    EXPECT_TRUE(app.engine().settling());
    EXPECT_FALSE(app.engine().presentNeeded());
    EXPECT_EQ(SpritesMade(), before);
    EXPECT_EQ(GameObject::Find("Label")->GetComponent<Text>()->shownPixelSize(), 0) << "fitted in the load frame";
    int frames = 1;
    while (!app.engine().presentNeeded() && frames < 500) {
        app.Step(0.0f);
        ++frames;
    }
    ASSERT_TRUE(app.engine().presentNeeded());
    EXPECT_EQ(SpritesMade(), before + 1);
    EXPECT_GT(GameObject::Find("Label")->GetComponent<Text>()->shownPixelSize(), 0);
    std::vector<uint8_t> first = app.renderer().ReadPixels();
    app.engine().RenderNow();
    EXPECT_EQ(app.renderer().ReadPixels(), first);
}

TEST(ParallelForTest, RunsEveryPieceOnceAndHandsBackTheFirstError) {
    for (size_t count : {0u, 1u, 7u, 200u}) {
        std::vector<int> runs(count, 0);
        ParallelFor(count, [&](size_t i) { ++runs[i]; });
        EXPECT_EQ(runs, std::vector<int>(count, 1)) << count;
    }
    std::vector<int> runs(50, 0);
    EXPECT_THROW(ParallelFor(50, [&](size_t i) {
                     ++runs[i];
                     if (i % 10 == 3) throw std::runtime_error("piece failed");
                 }),
                 std::runtime_error);
    EXPECT_EQ(runs, std::vector<int>(50, 1));  // the other pieces still ran
}

// Work kept to the calling thread (making textures) runs there beside the pieces, and
// once more after the last piece has ended, whoever ran it.
TEST(ParallelForTest, TheCallersOwnWorkRunsOnItsThreadAndLastAfterEveryPiece) {
    const std::thread::id caller = std::this_thread::get_id();
    for (size_t count : {0u, 1u, 7u, 200u}) {
        std::vector<int> runs(count, 0);
        std::atomic<size_t> ended{0};
        size_t calls = 0, endedAtLastCall = 0;
        bool onCaller = true;
        ParallelFor(
            count,
            [&](size_t i) {
                ++runs[i];
                ++ended;
            },
            [&] {
                onCaller = onCaller && std::this_thread::get_id() == caller;
                ++calls;
                endedAtLastCall = ended;
            });
        EXPECT_EQ(runs, std::vector<int>(count, 1)) << count;
        EXPECT_TRUE(onCaller) << count;
        EXPECT_GE(calls, 1u) << count;
        EXPECT_EQ(endedAtLastCall, count) << count;
    }
}

TEST(SvgViewBoxTest, AspectComesFromTheRootsViewBox) {
    struct Case { const char* svg; float aspect; };
    const Case cases[] = {
        {R"(<svg viewBox="0 0 20 10"/>)", 2.0f},
        {R"(<svg width="5" viewBox = '-4,-4, 30,60'><g viewBox="0 0 1 1"/></svg>)", 0.5f},
        {R"(<?xml version="1.0"?><svg data-viewBox="0 0 9 1" viewBox="0 0 3 4"/>)", 0.75f},
        {R"(<svg width="20" height="10"/>)", 1.0f},      // no view box
        {R"(<svg viewBox="0 0 0 10"/>)", 1.0f},          // empty box
        {R"(<svg viewBox="0 0 abc"/>)", 1.0f},           // unreadable
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SvgViewBoxAspect(c.svg), c.aspect) << c.svg;
}

}  // namespace
