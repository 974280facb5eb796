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

}  // namespace
