// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/Headless.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/Software.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UISystem.h"

#include <chrono>
#include <map>
#include <thread>
#include <optional>

using namespace orv;

namespace {

TextRequest Label(const std::string& text, int px = 24) {
    TextRequest r;
    r.text = text;
    r.pixelSize = px;
    return r;
}

class CacheBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ClearSpriteCache();
    }
    void TearDown() override { ClearSpriteCache(); }
};

// A screen whose clock redraws only its own corner still shows its other labels: they
// stay cached however long the clock runs and however many clock texts it makes, while
// the clock's old texts go.
TEST_F(CacheBoundsTest, LabelsOfTheLastWholeFrameOutliveAnyRunOfPartialFrames) {
    auto owned = sdl::CreateSoftwareRenderer(200, 200);
    auto& r = dynamic_cast<sdl::SdlRenderer&>(*owned);
    TexturePtr title = r.RenderText(Label("Title"));
    r.Present();  // a whole frame
    for (int i = 0; i < 900; ++i) {
        r.SetFrameClip(PixelRect{0, 0, 100, 40});
        r.RenderText(Label("00:" + std::to_string(1000 + i), 40));
        r.Present();
    }
    r.SetFrameClip(std::nullopt);
    EXPECT_EQ(r.RenderText(Label("Title")), title) << "drawn again instead of kept";
    EXPECT_LE(r.TextCacheBytes(), sdl::TextCacheBudgetFor(200, 200));
}

// Fitting texts to their boxes tries many sizes; only a few fonts stay open, and a
// size whose font was closed still draws.
TEST_F(CacheBoundsTest, OnlyAFewFontSizesStayOpen) {
    auto owned = sdl::CreateSoftwareRenderer(200, 200);
    auto& r = dynamic_cast<sdl::SdlRenderer&>(*owned);
    glm::ivec2 first = r.MeasureText(Label("Wxy", 10));
    for (int px = 11; px <= 40; ++px) {
        EXPECT_GT(r.MeasureText(Label("Wxy", px)).x, 0);
        EXPECT_LE(r.OpenFonts(), 8u);
    }
    TexturePtr again = r.RenderText(Label("Wxy", 10));
    ASSERT_TRUE(again);
    EXPECT_EQ(glm::ivec2(again->width, again->height), first);
}

const char* kPlain = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#36c"/></svg>)";

// The same for pictures: one on the screen stays cached through partial frames while
// pictures drawn in them need room; those prepared ahead for other screens give it.
TEST_F(CacheBoundsTest, PicturesOfTheLastWholeFrameStayThroughPartialFrames) {
    HeadlessApp app(200, 200);
    app.engine().renderEnabled = true;
    SpritePtr shown = Sprite::FromSvg("bounds-shown", kPlain);
    Text* clock = nullptr;
    Engine::RegisterScene("BoundsScreen", [&] {
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        GameObject* pic = GameObject::CreateUI("Picture", canvas);
        pic->rect()->Anchor({0.5f, 0.5f}, {0, -300}, {360, 360});
        pic->AddComponent<Image>()->sprite = shown;
        GameObject* t = GameObject::CreateUI("Clock", canvas);
        t->rect()->Anchor({0.5f, 1.0f}, {0, -60}, {300, 80});
        clock = t->AddComponent<Text>();
    });
    app.engine().LoadSceneNow("BoundsScreen");
    app.Step();
    ASSERT_EQ(app.renderer().FrameClip(), std::nullopt);
    int px = 0;
    for (int s = 1; s <= 200 && !px; ++s)
        if (shown->Cached(s, s)) px = s;
    ASSERT_GT(px, 0);
    const size_t budget = SpriteCacheBudgetFor(200, 200);
    const int side = 400;
    const size_t each = size_t{side} * side * 4;
    SpritePtr ahead = Sprite::FromSvg("bounds-ahead", kPlain);
    QueueSpritePreparation(ahead, side, side);
    while (PrepareQueuedSprites(app.renderer(), 100.0)) {}
    ASSERT_TRUE(ahead->Cached(side, side));
    for (int i = 0; i * each < budget * 2; ++i) {
        clock->SetText(std::to_string(i));
        app.Step();
        EXPECT_TRUE(app.renderer().FrameClip().has_value()) << "the clock alone is drawn";
        // As a picture that the partial frame drew.
        Sprite::FromSvg("bounds-drawn-" + std::to_string(i), kPlain)->TextureFor(app.renderer(), side, side);
    }
    EXPECT_TRUE(shown->Cached(px, px));
    EXPECT_FALSE(ahead->Cached(side, side));
    Engine::RegisterScene("BoundsScreen", [] {});
}

// Pictures made by code are memoised under the cache's budget: the same key gives the
// same picture while anything holds it; past their room the ones nothing holds go, and
// one made again under its key still finds its raster.
TEST_F(CacheBoundsTest, MemoisedPicturesKeepToTheirRoomAndDropOnlyWhatNothingHolds) {
    auto owned = sdl::CreateSoftwareRenderer(64, 64);
    auto& c = PictureCache::Get();
    c.SetBudget(4u << 20);  // a room of 256 kB
    int made = 0;
    auto memo = [&](const std::string& key) {
        return c.Memo(key, [&] {
            ++made;
            return Sprite::FromSvg(key, std::string(kPlain) + std::string(20000, ' '));
        });
    };
    SpritePtr held = memo("memo-held");
    EXPECT_EQ(memo("memo-held"), held);
    EXPECT_EQ(made, 1);
    TexturePtr drawn = held->TextureFor(*owned, 16, 16);
    for (int i = 0; i < 40; ++i) memo("memo-" + std::to_string(i));
    EXPECT_LE(c.MemoBytes(), (256u << 10) + held->SourceBytes() + 64);
    EXPECT_EQ(memo("memo-held"), held) << "held elsewhere: kept";
    made = 0;
    SpritePtr again = memo("memo-0");
    EXPECT_EQ(made, 1) << "nothing held it: made again";
    EXPECT_TRUE(held->Cached(16, 16));
    auto text = c.MemoText("memo-text", [] { return std::optional<std::string>("abc"); });
    EXPECT_EQ(c.MemoText("memo-text", [] { return std::optional<std::string>("other"); }), text);
}

// At rest, a screen keeps the pictures of itself and of the screens one step away (and
// what was made ahead, not drawn yet); the pictures only other screens drew go.
TEST_F(CacheBoundsTest, AtRestPicturesOfScreensOutOfReachAreGivenBack) {
    HeadlessApp app(200, 200);
    app.engine().renderEnabled = true;
    SpritePtr picture;
    auto screen = [&](const std::string& name, const std::string& key) {
        Engine::RegisterScene(name, [&picture, key] {
            GameObject* canvas = Canvas::CreateRoot("Canvas");
            GameObject* pic = GameObject::CreateUI("Picture", canvas);
            pic->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {300, 300});
            pic->AddComponent<Image>()->sprite = picture = Sprite::FromSvg(key, kPlain);
        });
    };
    screen("RestFar", "rest-far");
    screen("RestNear", "rest-near");
    screen("RestHere", "rest-here");
    Engine::SetNextScenes("RestHere", {"RestNear"});
    std::map<std::string, SpritePtr> pictures;
    for (const char* name : {"RestFar", "RestNear", "RestHere"}) {
        app.engine().LoadSceneNow(name);
        app.Step();
        pictures[name] = picture;
    }
    SpritePtr ahead = Sprite::FromSvg("rest-ahead", kPlain);
    QueueSpritePreparation(ahead, 50, 50);
    while (PrepareQueuedSprites(app.renderer(), 100.0)) {}
    auto cached = [&](const std::string& name) {
        for (int s = 1; s <= 200; ++s)
            if (pictures[name]->Cached(s, s)) return true;
        return false;
    };
    ASSERT_TRUE(cached("RestFar") && cached("RestNear") && cached("RestHere"));
    app.Step(UISystem::kGiveBackSeconds - 0.5);
    EXPECT_TRUE(cached("RestFar")) << "not yet at rest long enough";
    app.Step(1.0);
    app.Step();
    EXPECT_FALSE(cached("RestFar"));
    EXPECT_TRUE(cached("RestNear"));
    EXPECT_TRUE(cached("RestHere"));
    EXPECT_TRUE(ahead->Cached(50, 50));
    for (const char* name : {"RestFar", "RestNear", "RestHere"}) Engine::RegisterScene(name, [] {});
    Engine::SetNextScenes("RestHere", {});
}

// A backdrop over the whole screen is drawn in place of the clear, also scaled while the
// size changes: every pixel of the new size is the backdrop's, to the last row and column.
TEST_F(CacheBoundsTest, AScaledBackdropCoversTheWholeNewSize) {
    HeadlessApp app(180, 320);
    app.engine().renderEnabled = true;
    app.engine().clearColor = Color{1, 0, 0, 1};
    const char* kTall = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 16"><rect width="9" height="16" fill="#3366cc"/></svg>)";
    SpritePtr backdrop = Sprite::FromSvg("cover-backdrop", kTall);
    Engine::RegisterScene("CoverScreen", [&] {
        GameObject* back = GameObject::CreateUI("Backdrop", Canvas::CreateRoot("Canvas"));
        back->rect()->Stretch();
        back->AddComponent<Image>()->sprite = backdrop;
    });
    app.engine().LoadSceneNow("CoverScreen");
    app.Step();
    // The same renderer drawing a smaller output (its textures are its own).
    TexturePtr smaller = app.renderer().CreateTarget(171, 304);
    app.renderer().SetTarget(smaller);
    app.Step();
    ASSERT_TRUE(app.engine().presentNeeded());
    const std::vector<uint8_t> px = app.renderer().ReadPixels();
    app.renderer().SetTarget(nullptr);
    size_t off = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] != 0x33 || px[i + 1] != 0x66 || px[i + 2] != 0xcc) ++off;
    EXPECT_EQ(off, 0u) << "pixels not the backdrop's";
    Engine::RegisterScene("CoverScreen", [] {});
}

// While the size changes a label kept at a size near the new one stands in for it (no
// text laid out anew each step); otherwise, or far from any kept size, it is drawn anew.
TEST_F(CacheBoundsTest, WhileResizingALabelKeptAtANearSizeStandsIn) {
    auto owned = sdl::CreateSoftwareRenderer(200, 200);
    auto& r = dynamic_cast<sdl::SdlRenderer&>(*owned);
    TexturePtr kept = r.RenderText(Label("Resized", 40));
    r.SetQuickScaling(true);
    EXPECT_EQ(r.RenderText(Label("Resized", 38)), kept);
    EXPECT_NE(r.RenderText(Label("Resized", 20)), kept) << "too far from the kept size";
    EXPECT_NE(r.RenderText(Label("Other", 38)), kept);
    r.SetQuickScaling(false);
    TexturePtr sharp = r.RenderText(Label("Resized", 38));
    ASSERT_TRUE(sharp);
    EXPECT_NE(sharp, kept);
    EXPECT_LT(sharp->height, kept->height);
}

// At rest the pictures and texts kept are packed in memory, all but a backdrop the
// screen shows (unpacking it would cost the next press most of a frame); the next frame
// that draws them shows the same pixels.
TEST_F(CacheBoundsTest, AtRestWhatIsKeptIsPackedAndDrawsTheSameWhenShownAgain) {
    HeadlessApp app(200, 200);
    app.engine().renderEnabled = true;
    const char* kStripes = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#fff"/><rect width="5" height="10" fill="#c30" fill-opacity="0.5"/><circle cx="5" cy="5" r="3" fill="#36c"/></svg>)";
    const char* kTall = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 16"><rect width="9" height="16" fill="#eef"/></svg>)";
    SpritePtr backdrop = Sprite::FromSvg("rest-backdrop", kTall), picture = Sprite::FromSvg("rest-stripes", kStripes);
    Engine::RegisterScene("RestPacked", [&] {
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        GameObject* back = GameObject::CreateUI("Backdrop", canvas);
        back->rect()->Stretch();
        back->AddComponent<Image>()->sprite = backdrop;
        GameObject* pic = GameObject::CreateUI("Picture", canvas);
        pic->rect()->Anchor({0.5f, 0.5f}, {0, 200}, {300, 300});
        pic->AddComponent<Image>()->sprite = picture;
        GameObject* label = GameObject::CreateUI("Label", canvas);
        label->rect()->Anchor({0.5f, 0.5f}, {0, -200}, {600, 120});
        label->AddComponent<Text>()->SetText("Packed at rest");
    });
    app.engine().LoadSceneNow("RestPacked");
    app.Step();
    auto texture = [&](const SpritePtr& s) -> TexturePtr {
        for (int w = 1; w <= 400; ++w)
            for (int h = 1; h <= 400; ++h)
                if (s->Cached(w, h)) return s->TextureFor(app.renderer(), w, h);
        return nullptr;
    };
    TexturePtr back = texture(backdrop), pic = texture(picture);
    ASSERT_TRUE(back) << "backdrop";
    ASSERT_TRUE(pic) << "picture";
    auto& sdlr = dynamic_cast<sdl::SdlRenderer&>(app.renderer());
    const size_t texts = sdlr.TextCacheBytes(), full = static_cast<size_t>(pic->width) * pic->height * 4;
    ASSERT_GT(texts, 0u);
    const std::vector<uint8_t> before = app.renderer().ReadPixels();
    app.Step(UISystem::kGiveBackSeconds + 0.5);
    app.Step();
    EXPECT_LT(pic->HeldBytes(), full / 2) << "packed";
    EXPECT_LT(sdlr.TextCacheBytes(), texts / 2) << "texts packed too";
    EXPECT_EQ(back->HeldBytes(), static_cast<size_t>(back->width) * back->height * 4) << "the backdrop stays as it is";
    app.engine().ForceRedraw();
    app.Step();
    EXPECT_EQ(pic->HeldBytes(), full) << "unpacked by the frame that drew it";
    EXPECT_EQ(app.renderer().ReadPixels(), before);
    Engine::RegisterScene("RestPacked", [] {});
}

// While the window's size changes, a picture made at the old size is drawn scaled
// instead of drawn anew each step; once the size rests the screen is drawn once, sharp,
// and not again.
TEST_F(CacheBoundsTest, AResizeScalesFirstAndRedrawsOnceTheSizeRests) {
    HeadlessApp app(200, 200);
    app.engine().renderEnabled = true;
    SpritePtr picture = Sprite::FromSvg("resize-picture", kPlain);
    Engine::RegisterScene("ResizeScreen", [&] {
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        GameObject* pic = GameObject::CreateUI("Picture", canvas);
        pic->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {300, 300});
        pic->AddComponent<Image>()->sprite = picture;
    });
    app.engine().LoadSceneNow("ResizeScreen");
    app.Step();
    const uint64_t made = SpritesMade();
    auto smaller = sdl::CreateSoftwareRenderer(180, 180);
    app.engine().SetRenderer(smaller.get());
    int drawn = 0;
    for (int i = 0; i < 3; ++i) {
        app.Step();
        drawn += app.engine().presentNeeded();
    }
    EXPECT_EQ(drawn, 1) << "the new size is drawn at once";
    EXPECT_EQ(SpritesMade(), made) << "from the picture made before, scaled";
    std::this_thread::sleep_for(std::chrono::duration<double>(UISystem::kResizeRestSeconds + 0.05));
    app.Step();
    EXPECT_TRUE(app.engine().presentNeeded());
    EXPECT_FALSE(app.engine().lastRedrawRegion().has_value()) << "the whole screen, sharp";
    EXPECT_EQ(SpritesMade(), made + 1);
    drawn = 0;
    for (int i = 0; i < 60; ++i) {
        app.Step();
        drawn += app.engine().presentNeeded();
    }
    EXPECT_EQ(drawn, 0) << "no second redraw";
    app.engine().SetRenderer(&app.renderer());
    Engine::RegisterScene("ResizeScreen", [] {});
}

}  // namespace
