// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"

using namespace orv;

namespace {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        canvas = Canvas::CreateRoot("Canvas");
        app.Step();
    }
    Button* MakeButton(const std::string& name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::CreateUI(name, parent ? parent : canvas);
        o->rect()->Anchor({0.5f, 0.5f}, pos, size);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Canvas point, origin bottom left.
    void Tap(glm::vec2 p) {
        app.PointerDown(p);
        app.Step();
        app.PointerUp(p);
        app.Step();
    }
    glm::vec2 Center(float dx = 0, float dy = 0) { return {360 + dx, 640 + dy}; }
    HeadlessApp app;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameActiveInteractableButton) {
    Button* a = MakeButton("A", {0, 0}, {200, 100});
    MakeButton("B", {0, 300}, {200, 100});
    Tap(Center());
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    // Press on A, release on B: nothing.
    app.PointerDown(Center());
    app.Step();
    app.PointerMove(Center(0, 300));
    app.Step();
    app.PointerUp(Center(0, 300));
    app.Step();
    EXPECT_EQ(clicks.size(), 1u);
    a->SetInteractable(false);
    Tap(Center());
    a->SetInteractable(true);
    a->gameObject()->SetActive(false);
    Tap(Center());
    EXPECT_EQ(clicks.size(), 1u);
    a->gameObject()->SetActive(true);
    Tap(Center(95, 45));  // inside the corner
    Tap(Center(105, 0));  // just outside
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiTest, AVisibleOverlayTakesEveryTapAndALabelPassesItToItsButton) {
    Button* a = MakeButton("A", {0, 0}, {200, 100});
    GameObject* label = GameObject::CreateUI("Text", a->gameObject());
    label->rect()->Stretch();
    auto* t = label->AddComponent<Text>();
    t->SetText("Go");
    t->raycastTarget = true;
    Tap(Center());
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    GameObject* overlay = GameObject::CreateUI("Overlay", canvas);
    overlay->rect()->Stretch();
    overlay->AddComponent<Image>()->color = Color{0, 0, 0, 0};  // invisible but blocking
    Tap(Center());
    EXPECT_EQ(clicks.size(), 1u);
    overlay->SetActive(false);
    Tap(Center());
    EXPECT_EQ(clicks.size(), 2u);
    // A later sibling draws (and hits) on top of an earlier one.
    MakeButton("C", {0, 0}, {100, 50});
    Tap(Center());
    EXPECT_EQ(clicks.back(), "C");
}

TEST_F(UiTest, GridFillsRowsFromTheTopLeft) {
    GameObject* grid = GameObject::CreateUI("Grid", canvas);
    grid->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {360, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {20, 10};
    g->padding = Padding{10, 10, 5, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(GameObject::CreateUI("Cell" + std::to_string(i), grid)->rect());
    GameObject::CreateUI("HiddenCell", grid)->SetActive(false);
    ForceRebuildLayout();
    // 360 wide with 10 + 10 padding: three columns of 100 with 20 between.
    glm::vec2 topLeft{360 - 180, 640 + 200};
    auto at = [&](int i) { return cells[i]->WorldCenter() - topLeft; };
    EXPECT_FLOAT_EQ(at(0).x, 60);
    EXPECT_FLOAT_EQ(at(0).y, -45);
    EXPECT_FLOAT_EQ(at(1).x, 180);
    EXPECT_FLOAT_EQ(at(2).x, 300);
    EXPECT_FLOAT_EQ(at(3).x, 60);
    EXPECT_FLOAT_EQ(at(3).y, -135);
    EXPECT_FLOAT_EQ(cells[4]->size().x, 100);
    EXPECT_FLOAT_EQ(g->PreferredSize(*grid->rect()).y, 5 + 80 + 10 + 80 + 5);
}

TEST_F(UiTest, HorizontalGroupSharesTheRestByFlexibleWidth) {
    GameObject* row = GameObject::CreateUI("Row", canvas);
    row->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {620, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childForceExpandHeight = true;
    auto add = [&](float pref, float flex) {
        GameObject* c = GameObject::CreateUI("C", row);
        auto* le = c->AddComponent<LayoutElement>();
        le->preferredWidth = pref;
        le->flexibleWidth = flex;
        return c->rect();
    };
    RectTransform* fixed = add(100, 0);
    RectTransform* one = add(0, 1);
    RectTransform* two = add(0, 2);
    ForceRebuildLayout();
    // 620 - 2 * 10 spacing - 100 fixed = 500 shared 1 : 2.
    EXPECT_NEAR(fixed->size().x, 100, 1e-3);
    EXPECT_NEAR(one->size().x, 500.0f / 3, 1e-3);
    EXPECT_NEAR(two->size().x, 1000.0f / 3, 1e-3);
    EXPECT_NEAR(one->size().y, 100, 1e-3);
    EXPECT_NEAR(two->WorldCenter().x - 50, 360 + 310 - 1000.0f / 3 / 2 - 50, 1e-2);
}

TEST_F(UiTest, MirroringFlipsTheElementAndNestedMirrorsCancel) {
    GameObject* outer = GameObject::CreateUI("Outer", canvas);
    outer->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject* inner = GameObject::CreateUI("Inner", outer);
    inner->rect()->Anchor({0.5f, 0.5f}, {100, 0}, {50, 50});
    ForceRebuildLayout();
    EXPECT_FLOAT_EQ(inner->rect()->WorldCenter().x, 460);
    outer->rect()->SetMirrored(true);
    EXPECT_FLOAT_EQ(inner->rect()->WorldCenter().x, 260);
    glm::vec2 c[4];
    inner->rect()->WorldCorners(c);
    EXPECT_GT(c[0].x, c[3].x);  // its left edge is now on the right
    inner->rect()->SetMirrored(true);
    inner->rect()->WorldCorners(c);
    EXPECT_LT(c[0].x, c[3].x);  // mirrored twice: upright again
    EXPECT_FLOAT_EQ(inner->rect()->WorldCenter().x, 260);
}

// A picture turned about its vertical axis shows as the mirror image of itself, a
// painted one in a colour as its pixels times that colour, whatever way the renderer
// takes to draw them faster.
TEST_F(UiTest, MirroredAndTintedPicturesShowAsTheirPlainOnesWouldDrawn) {
    app.engine().renderEnabled = true;
    GameObject* o = GameObject::CreateUI("Picture", canvas);
    o->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {200, 120});
    auto* img = o->AddComponent<Image>();
    // Lopsided, with transparent margins: a red bar at the left, a blue dot at the top right.
    img->sprite = Sprite::FromSvg("lopsided", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 120">)"
                                              R"(<rect x="10" y="20" width="40" height="90" fill="#d03020"/>)"
                                              R"(<circle cx="160" cy="30" r="18" fill="#2040c0" fill-opacity="0.6"/></svg>)");
    auto shot = [&] {
        app.engine().RenderNow();
        return app.renderer().ReadPixels();
    };
    const int w = app.renderer().OutputWidth(), h = app.renderer().OutputHeight();
    auto px = [&](const std::vector<uint8_t>& p, int x, int y) { return &p[(static_cast<size_t>(y) * w + x) * 4]; };
    const std::vector<uint8_t> upright = shot();
    o->rect()->SetMirrored(true);
    const std::vector<uint8_t> mirrored = shot();
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::memcmp(px(upright, x, y), px(mirrored, w - 1 - x, y), 3) != 0) ++differing;
    EXPECT_EQ(differing, 0);

    o->rect()->SetMirrored(false);
    img->sprite = Sprite::FromPainter("panel", 200.0f / 120.0f, [](uint32_t* p, int pw, int ph) {
        PaintRoundedPanel(p, pw, ph, {200, 120}, 20, Color::RGB(0xf0e0c0), Color::RGB(0x806040), 8);
    });
    img->color = Color::White();
    const std::vector<uint8_t> white = shot();
    const int tint[3] = {0x80, 0xc0, 0xff};
    img->SetColor(Color::RGB(0x80c0ff));
    const std::vector<uint8_t> tinted = shot();
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The screen around the picture stays as it was.
            const bool outside = std::memcmp(px(white, x, y), px(white, 0, 0), 3) == 0;
            for (int c = 0; c < 3; ++c) {
                const int plain = px(white, x, y)[c], seen = px(tinted, x, y)[c];
                worst = std::max(worst, std::abs(seen - (outside ? plain : plain * tint[c] / 255)));
            }
        }
    EXPECT_LE(worst, 24);  // the antialiased rim mixes the tinted colour with the screen
    const uint8_t* centre = px(tinted, 360, 640);
    EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2]}),
              (std::vector<int>{0xf0 * tint[0] / 255, 0xe0 * tint[1] / 255, 0xc0 * tint[2] / 255}));
}

// A list scrolled past its entries: what an entry out of view holds is neither laid out
// nor drawn, unless something of it reaches into view; the entry itself stays listed,
// and all of it comes back as it should when it scrolls in, changed meanwhile or not.
TEST_F(UiTest, WhatAnEntryOutOfViewHoldsIsLeftOutUntilItComesBack) {
    app.engine().renderEnabled = true;
    GameObject* view = GameObject::CreateUI("View", canvas);
    view->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {400, 300});
    view->AddComponent<Image>()->color = Color::RGB(0x203040);
    view->AddComponent<RectMask2D>();
    auto* sr = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::CreateUI("Content", view);
    content->rect()->anchorMin = {0, 1};
    content->rect()->anchorMax = {1, 1};
    content->rect()->pivot = {0.5f, 1};
    content->rect()->sizeDelta = {0, 10 * 110 - 10};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {400, 100};
    grid->spacing = {0, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    sr->content = content->rect();
    sr->viewport = view->rect();
    std::vector<GameObject*> entries, inner;
    for (int i = 0; i < 10; ++i) {
        Button* b = MakeButton("Entry" + std::to_string(i), {0, 0}, {400, 100}, content);
        b->GetComponent<Image>()->color = Color::RGB(0x404040 + 0x101010 * i);
        GameObject* in = GameObject::CreateUI("Inner", b->gameObject());
        in->rect()->Stretch(20, 20, 20, 20);
        in->AddComponent<Image>()->color = Color::RGB(0x30a050);
        entries.push_back(b->gameObject());
        inner.push_back(in);
    }
    // Entry 3 starts 30 units below the view; its badge hangs 60 units above it.
    GameObject* badge = GameObject::CreateUI("Badge", entries[3]);
    badge->rect()->Anchor({0.5f, 1}, {0, 30}, {80, 60});
    badge->AddComponent<Image>()->color = Color::RGB(0xe0c020);
    app.Step();
    app.Step();

    auto* ui = app.engine().GetSystem<UISystem>();
    auto listed = [&](GameObject* o, bool whole) {
        for (auto& it : ui->BuildItems(whole))
            if (it.graphic->gameObject() == o) return true;
        return false;
    };
    EXPECT_TRUE(listed(inner[0], false));
    EXPECT_FALSE(listed(inner[8], false));
    EXPECT_TRUE(listed(entries[8], false));
    EXPECT_TRUE(listed(inner[8], true));
    EXPECT_TRUE(listed(badge, false));

    // Each frame against one that lays out and draws everything.
    auto whole = [&] {
        GameObject::NoteHierarchyChange();
        app.engine().RenderNow();
        return app.renderer().ReadPixels();
    };
    inner[8]->GetComponent<Image>()->color = Color::RGB(0xd03020);
    inner[9]->rect()->Stretch(40, 40, 10, 10);
    // New in entry 4 (out of view), and reaching into view.
    GameObject* late = GameObject::CreateUI("Late", entries[4]);
    late->rect()->Anchor({0.5f, 1}, {0, 150}, {80, 60});
    late->AddComponent<Image>()->color = Color::RGB(0x2060e0);
    app.Step();
    EXPECT_TRUE(listed(late, false));
    for (float y : {0.0f, 400.0f, 790.0f, 120.0f}) {
        content->rect()->anchoredPosition.y = y;
        app.Step();
        std::vector<uint8_t> seen = app.renderer().ReadPixels();
        EXPECT_TRUE(seen == whole()) << "scrolled to " << y;
        app.Step();
        EXPECT_TRUE(app.renderer().ReadPixels() == whole()) << "resting at " << y;
    }
}

// A component that watches its rect hears of each size the layout gives it, before the
// frame with that size is drawn, and of nothing else.
class SizeWatcher : public ComponentT<SizeWatcher> {
public:
    SizeWatcher() { uiRole_ = RoleSizeWatch; }
    std::vector<glm::vec2> heard;
    void OnRectSizeChanged() override { heard.push_back(rectTransform()->size()); }
};

TEST_F(UiTest, ARectWatcherHearsOfEachNewSizeBeforeItIsDrawn) {
    GameObject* row = GameObject::CreateUI("Row", canvas);
    row->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {600, 100});
    row->AddComponent<HorizontalLayoutGroup>()->childForceExpandHeight = true;
    GameObject* fixed = GameObject::CreateUI("Fixed", row);
    fixed->AddComponent<LayoutElement>()->preferredWidth = 200;
    GameObject* flex = GameObject::CreateUI("Flex", row);
    flex->AddComponent<LayoutElement>()->flexibleWidth = 1;
    auto* w = flex->AddComponent<SizeWatcher>();
    app.Step();
    app.Step();
    EXPECT_EQ(w->heard, (std::vector<glm::vec2>{{400, 100}}));
    row->rect()->sizeDelta = {500, 80};
    app.Step();
    EXPECT_EQ(w->heard.back(), glm::vec2(300, 80));
    EXPECT_EQ(w->heard.size(), 2u);
    app.Step();
    EXPECT_EQ(w->heard.size(), 2u);
}

// A text's measured size is the size it is drawn at, whichever way it is measured.
TEST_F(UiTest, MeasuredTextIsTheSizeOfTheDrawnText) {
    Renderer& r = app.renderer();
    for (const char* text : {"Tressly", "Выход из игры", "Nächstes Level", "00:00:00.03", "two\nlines", ""})
        for (int px : {9, 24, 61})
            for (bool bold : {false, true}) {
                TextRequest req;
                req.text = text;
                req.pixelSize = px;
                req.bold = bold;
                TexturePtr drawn = r.RenderText(req);
                glm::ivec2 measured = r.MeasureText(req);
                EXPECT_EQ(measured, drawn ? glm::ivec2(drawn->width, drawn->height) : glm::ivec2(0, 0)) << text << " " << px;
            }
}

// A best-fit text whose words change while it is shown (a running clock) takes the size a
// text with those words would take from the start, growing back as well as shrinking.
TEST_F(UiTest, AShownTextWhoseWordsChangeFitsAsAFreshOneWould) {
    app.engine().renderEnabled = true;
    auto label = [&](const std::string& name) {
        GameObject* o = GameObject::CreateUI(name, canvas);
        o->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {220, 50});
        auto* t = o->AddComponent<Text>();
        t->fontSize = 40;
        t->minSize = 10;
        t->bestFit = true;
        t->wrap = false;
        return t;
    };
    Text* shown = label("Shown");
    for (const char* words : {"12:34", "00:00:03.25", "00:00:03.26", "A much wider line of words", "1", "00:00:04.00"}) {
        shown->SetText(words);
        Text* fresh = label("Fresh");
        fresh->SetText(words);
        app.Step();
        EXPECT_GT(shown->shownPixelSize(), 0) << words;
        EXPECT_EQ(shown->shownPixelSize(), fresh->shownPixelSize()) << words;
        EXPECT_EQ(shown->shownMax() - shown->shownMin(), fresh->shownMax() - fresh->shownMin()) << words;
        GameObject::DestroyImmediate(fresh->gameObject());
    }
}

// A best-fit text takes the largest pixel size at which it fits its rect: one size up
// no longer fits (unless it is at its own size), wrapped or on one line.
TEST_F(UiTest, ABestFitTextTakesTheLargestSizeThatFits) {
    app.engine().renderEnabled = true;
    struct Case { const char* text; float w, h; bool wrap; };
    const Case cases[] = {
        {"Go", 300, 100, false},                                    // its own size fits
        {"A much wider line of words", 220, 50, false},             // held by its width
        {"Tall", 400, 23, false},                                   // held by its height
        {"Drei Wörter hier", 90, 200, false},
        {"Words that wrap over several lines of the box", 260, 90, true},
        {"Слова, которые переносятся", 150, 150, true},
        {"W", 6, 6, false},                                         // nothing fits: the least
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::CreateUI("Fit", canvas);
        o->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {c.w, c.h});
        auto* t = o->AddComponent<Text>();
        t->fontSize = 60;
        t->minSize = 8;
        t->bestFit = true;
        t->wrap = c.wrap;
        t->SetText(c.text);
        app.Step();
        const int px = t->shownPixelSize();
        auto fits = [&](int size) {
            TextRequest req;
            req.text = c.text;
            req.pixelSize = size;
            req.align = TextAlignH::Center;
            req.wrapWidth = c.wrap ? static_cast<int>(c.w) : 0;
            const glm::ivec2 sz = app.renderer().MeasureText(req);
            return sz.y <= c.h + 0.5f && (c.wrap || sz.x <= c.w + 0.5f);
        };
        ASSERT_GE(px, 8) << c.text;
        if (px > 8) {
            EXPECT_TRUE(fits(px)) << c.text << " at " << px;
        }
        if (px < 60) {
            EXPECT_FALSE(fits(px + 1)) << c.text << " at " << px + 1;
        }
        GameObject::DestroyImmediate(o);
    }
}

TEST_F(UiTest, SliderFollowsThePointerInWholeNumbers) {
    GameObject* s = GameObject::CreateUI("Slider", canvas);
    s->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {400, 60});
    s->AddComponent<Image>();
    auto* sl = s->AddComponent<Slider>();
    sl->minValue = 1;
    sl->maxValue = 5;
    sl->wholeNumbers = true;
    std::vector<float> seen;
    sl->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    app.Step();
    app.PointerDown({160 + 100, 640});  // a quarter: 2
    app.Step();
    app.PointerMove({160 + 390, 640});  // almost the end: 5
    app.Step();
    app.PointerUp({160 + 390, 640});
    app.Step();
    EXPECT_EQ(seen, (std::vector<float>{2, 5}));
    sl->SetValue(9);
    EXPECT_EQ(sl->value(), 5);
}

// Three captions of one row, each in a 220 x 70 rect side by side; the last is the long one.
class TextGroupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        group = std::make_shared<TextSizeGroup>("row");
        const char* captions[3] = {"Go", "Medium", "A much longer caption"};
        for (int i = 0; i < 3; ++i) {
            Button* b = MakeButton("B" + std::to_string(i), {(i - 1) * 230.0f, 0}, {220, 70});
            GameObject* o = GameObject::CreateUI("Text", b->gameObject());
            o->rect()->Stretch();
            texts[i] = o->AddComponent<Text>();
            texts[i]->SetText(captions[i]);
            texts[i]->fontSize = 40;
            texts[i]->bestFit = true;
            texts[i]->wrap = false;
            texts[i]->minSize = 8;
            texts[i]->sizeGroup = group;
        }
        app.engine().renderEnabled = true;
        app.Step();
    }
    std::vector<int> Sizes() {
        return {texts[0]->shownPixelSize(), texts[1]->shownPixelSize(), texts[2]->shownPixelSize()};
    }
    std::vector<int> Same(int px) { return {px, px, px}; }
    std::shared_ptr<TextSizeGroup> group;
    Text* texts[3] = {};
};

// The row takes the largest size that fits all of its captions, which is the long one's
// own best fit; it follows a change of caption and leaves out hidden members.
TEST_F(TextGroupTest, MembersShareTheLargestSizeThatFitsThemAll) {
    const int full = 40;  // the canvas is drawn at 1:1
    texts[2]->sizeGroup = nullptr;
    app.Step();
    const int longAlone = texts[2]->shownPixelSize();
    ASSERT_LT(longAlone, full - 4);
    EXPECT_EQ(texts[0]->shownPixelSize(), full);
    texts[2]->sizeGroup = group;
    app.Step();
    EXPECT_EQ(Sizes(), Same(longAlone));
    for (Text* t : texts) EXPECT_LE(t->shownMax().x - t->shownMin().x, 220.0f) << t->text();

    texts[2]->SetText("Hard");
    app.Step();
    EXPECT_EQ(Sizes(), Same(full));
    texts[2]->SetText("A much longer caption");
    app.Step();
    EXPECT_EQ(Sizes(), Same(longAlone));
    texts[2]->gameObject()->SetActive(false);
    app.Step();
    EXPECT_EQ(texts[0]->shownPixelSize(), full);
    EXPECT_EQ(texts[1]->shownPixelSize(), full);
}

// At phone sizes the canvas is scaled: the members still end at one pixel size, below
// the full one, and each fits its rect.
TEST(TextGroupScaled, MembersEndAtOnePixelSize) {
    Log::SetQuiet(true);
    for (glm::ivec2 out : {glm::ivec2{518, 921}, glm::ivec2{1080, 1920}, glm::ivec2{360, 640}}) {
        SCOPED_TRACE(std::to_string(out.x) + "x" + std::to_string(out.y));
        HeadlessApp app(out.x, out.y);
        app.engine().renderEnabled = true;
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        auto group = std::make_shared<TextSizeGroup>("row");
        std::vector<Text*> texts;
        for (const char* caption : {"Легко", "Средний", "Трудный", "Difficult"}) {
            GameObject* o = GameObject::CreateUI(caption, canvas);
            o->rect()->Anchor({0.5f, 0.5f}, {0, texts.size() * 80.0f}, {122, 70});
            Text* t = o->AddComponent<Text>();
            t->SetText(caption);
            t->fontSize = 32;
            t->bestFit = true;
            t->wrap = false;
            t->bold = true;
            t->sizeGroup = group;
            texts.push_back(t);
        }
        app.Step();
        const int size = texts[0]->shownPixelSize();
        EXPECT_LT(size, static_cast<int>(32 * ScreenMapping::For(out.x, out.y).scale));
        for (Text* t : texts) {
            EXPECT_EQ(t->shownPixelSize(), size) << t->text();
            EXPECT_LE(t->shownMax().x - t->shownMin().x, 122.0f) << t->text();
        }
    }
}

// The canvas covers every pixel of a window of its shape, also one a hair off it (the
// default 518 x 921); only a window of another shape shows bars, at both sides alike.
TEST(CanvasCover, NoStripeOfBackgroundAtTheEdges) {
    Log::SetQuiet(true);
    struct Case { glm::ivec2 out; int bar; };  // bar: pixels of letterbox left and right
    for (const Case& c : {Case{{518, 921}, 0}, Case{{360, 640}, 0}, Case{{1080, 1921}, 0}, Case{{519, 921}, 0},
                          Case{{800, 1280}, 40}}) {
        SCOPED_TRACE(std::to_string(c.out.x) + "x" + std::to_string(c.out.y));
        HeadlessApp app(c.out.x, c.out.y);
        GameObject* canvas = Canvas::CreateRoot("Canvas");
        GameObject* back = GameObject::CreateUI("Background", canvas);
        back->rect()->Stretch();
        back->AddComponent<Image>()->color = Color::RGB(0xff0000);
        // Strips along the top and bottom edges (a title bar, a banner) reach them too.
        for (float edge : {0.0f, 1.0f}) {
            GameObject* strip = GameObject::CreateUI("Strip", canvas);
            RectTransform* rt = strip->rect();
            rt->anchorMin = {0.0f, edge};
            rt->anchorMax = {1.0f, edge};
            rt->pivot = {0.5f, edge};
            rt->sizeDelta = {0.0f, 100.0f};
            strip->AddComponent<Image>()->color = Color::RGB(0x00ff00);
        }
        app.Step();
        app.engine().RenderNow();
        const std::vector<uint8_t> px = app.renderer().ReadPixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(c.out.x * c.out.y * 4));
        auto rgb = [&](int x, int y) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * c.out.x + x) * 4];
            return (p[0] << 16) | (p[1] << 8) | p[2];
        };
        auto red = [&](int x, int y) { return rgb(x, y) == 0xff0000 || rgb(x, y) == 0x00ff00; };
        for (int y : {0, c.out.y / 2, c.out.y - 1}) {
            EXPECT_TRUE(red(c.bar, y)) << "row " << y;
            EXPECT_TRUE(red(c.out.x - 1 - c.bar, y)) << "row " << y;
            if (c.bar > 0) {
                EXPECT_FALSE(red(c.bar - 1, y) || red(c.out.x - c.bar, y)) << "row " << y;
            }
        }
        for (int x : {c.bar, c.out.x / 2, c.out.x - 1 - c.bar}) {
            EXPECT_EQ(rgb(x, 0), 0x00ff00) << "column " << x;
            EXPECT_EQ(rgb(x, c.out.y - 1), 0x00ff00) << "column " << x;
        }
    }
}

// A caption that changes the row's size redraws its siblings too, when only the changed
// part of the screen is drawn again.
TEST_F(TextGroupTest, ASizeChangeRedrawsEveryMember) {
    for (const char* caption : {"Hard", "A much longer caption", "Hard"}) {
        app.engine().RenderNow();
        texts[2]->SetText(caption);
        app.Step();
        ASSERT_TRUE(app.engine().lastRedrawRegion().has_value()) << "a partial redraw was expected";
        std::vector<uint8_t> partial = app.renderer().ReadPixels();
        app.engine().RenderNow();
        EXPECT_TRUE(partial == app.renderer().ReadPixels()) << caption;
    }
}

// An element that appears (a banner once its advert loads) or goes redraws only where it
// is or was, and the screen then is as a whole redraw draws it.
TEST(PartialRedraw, AnElementShownOrHiddenRedrawsOnlyItsPart) {
    HeadlessApp app(180, 320);
    app.engine().renderEnabled = true;
    GameObject* canvas = Canvas::CreateRoot("Canvas");
    GameObject* back = GameObject::CreateUI("Background", canvas);
    back->rect()->Stretch();
    back->AddComponent<Image>()->color = Color::RGB(0x2040a0);
    GameObject* banner = GameObject::CreateUI("Banner", canvas);
    banner->rect()->Anchor({0.5f, 0.0f}, {0, 60}, {720, 120});
    banner->AddComponent<Image>()->color = Color::RGB(0xf0f0f0);
    GameObject* label = GameObject::CreateUI("Label", banner);
    label->rect()->Stretch();
    label->AddComponent<Text>()->SetText("Advert");
    GameObject* title = GameObject::CreateUI("Title", canvas);
    title->rect()->Anchor({0.5f, 1.0f}, {0, -60}, {600, 100});
    title->AddComponent<Text>()->SetText("Over everything before it");
    banner->SetActive(false);
    app.Step();
    for (bool shown : {true, false}) {
        banner->SetActive(shown);
        app.Step();
        ASSERT_TRUE(app.engine().presentNeeded());
        const auto region = app.engine().lastRedrawRegion();
        ASSERT_TRUE(region.has_value()) << "a partial redraw was expected";
        EXPECT_LT(region->h, 320 / 2);
        const std::vector<uint8_t> partial = app.renderer().ReadPixels();
        app.engine().RenderNow();
        EXPECT_TRUE(partial == app.renderer().ReadPixels()) << (shown ? "shown" : "hidden");
    }
}

}  // namespace

namespace {
// What a label draws: line breaks from either convention, and an ellipsis kept on the
// line of the word before it.
TEST(TextDisplay, LineBreaksAndEllipsis) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"Stay tuned for more updates ...", "Stay tuned for more updates\xC2\xA0..."},
        {"wait... then", "wait... then"},
        {"...", "..."},
    };
    for (const auto& c : cases) {
        orv::Text t;
        t.SetText(c.text);
        EXPECT_EQ(t.DisplayText(), c.shown) << c.text;
    }
}
}  // namespace
