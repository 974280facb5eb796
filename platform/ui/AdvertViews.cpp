// SPDX-License-Identifier: MIT
#include "platform/ui/AdvertViews.h"

#include <cmath>
#include <cstdio>

#include "platform/services/Ads.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

namespace orv {
namespace {

using ads::AdPosition;
using ads::AdSize;
using ads::Creative;

// Builds the advert banner and the full-screen advert as trees of UI objects. InstallAdvertViews
// hands the two builders to ads::MobileAds as callbacks, with a third that creates their root
// canvas. The dim state lives in g_dim: DimAdvertBanner applies it to a banner already on screen,
// and Banner applies it to each new one. Both builders take their ink from TextOn and make their
// texts with Label.
bool g_dim = false;

// The more legible of white and a dark ink on the advert's own colour.
Color TextOn(Color bg) {
    // Relative luminance: each channel is made linear, then weighted by its share of brightness,
    // so black gives 0 and white 1.
    auto lum = [](Color c) {
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const Color ink = Color::RGB(0x1b2336);
    // Contrast ratios of white on bg and of bg over the ink, each as (lighter + 0.05) / (darker +
    // 0.05). A black bg gives w = 21 and k below 1, so white wins; a white bg gives w = 1 and the
    // ink wins.
    const float b = lum(bg), w = (1.05f) / (b + 0.05f), k = (b + 0.05f) / (lum(ink) + 0.05f);
    return w >= k ? Color::White() : ink;
}

void ApplyDim(GameObject* banner) {
    // Does nothing for a null banner, so it can be called while no banner exists.
    if (GameObject* dim = banner ? banner->FindChild("AdvertDim") : nullptr) dim->SetActive(g_dim);
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, bool bold, Color c) {
    GameObject* o = GameObject::CreateUI(name, parent);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->bold = bold;
    t->color = c;
    t->bestFit = true;
    return t;
}

GameObject* Banner(GameObject* root, const Creative& c, AdSize size, AdPosition pos) {
    GameObject* strip = GameObject::CreateUI("AdvertBanner", root);
    RectTransform* rt = strip->rect();
    // Both anchors and the pivot sit on the same edge, so the strip spans the root's width and
    // grows inwards from that edge. Any position other than Bottom is laid out at the top.
    rt->anchorMin = {0, pos == AdPosition::Bottom ? 0.0f : 1.0f};
    rt->anchorMax = {1, pos == AdPosition::Bottom ? 0.0f : 1.0f};
    rt->pivot = {0.5f, pos == AdPosition::Bottom ? 0.0f : 1.0f};
    rt->anchoredPosition = {0, 0};
    // Between anchors 0 and 1 the width is relative to the parent's 720 units: a 720 wide advert
    // gives 0, a 640 wide one gives -80.
    rt->sizeDelta = {size.width - 720.0f, size.height};
    auto* bg = strip->AddComponent<Image>();
    bg->color = Color::RGB(c.color);
    const Color ink = TextOn(bg->color);
    // Tags and the close button keep 12 px and a 48 px target on a 360 px wide phone.
    Text* tag = Label(strip, "AdvertTag", "AD", 24, true, ink);
    tag->gameObject()->rect()->anchorMin = {0, 0};
    tag->gameObject()->rect()->anchorMax = {0, 1};
    tag->gameObject()->rect()->pivot = {0, 0.5f};
    tag->gameObject()->rect()->sizeDelta = {60, 0};
    tag->gameObject()->rect()->anchoredPosition = {10, 0};
    Text* t = Label(strip, "AdvertText", c.title + "  ·  " + c.line, 28, false, ink);
    t->gameObject()->rect()->Stretch(80, 20, 10, 10);
    t->alignment = Text::Align::MiddleLeft;
    // Over the strip, shown while a panel is open (the panels' own dimming colour).
    GameObject* dim = GameObject::CreateUI("AdvertDim", strip);
    dim->rect()->Stretch();
    auto* shade = dim->AddComponent<Image>();
    shade->color = Color::RGB(0x101524, 0.62f);
    // The shade covers the strip and would otherwise take the pointer hits meant for it.
    shade->raycastTarget = false;
    // Brings the new shade in line with g_dim at once, as DimAdvertBanner may have been called
    // before this banner existed.
    ApplyDim(strip);
    return strip;
}

GameObject* FullScreen(GameObject* root, const Creative& c) {
    GameObject* ov = GameObject::CreateUI("AdvertOverlay", root);
    ov->rect()->Stretch();
    auto* dim = ov->AddComponent<Image>();
    dim->color = Color::RGB(0x0b0d14, 0.92f);
    GameObject* card = GameObject::CreateUI("AdvertCard", ov);
    card->rect()->Anchor({0.5f, 0.5f}, {0, 0}, {600, 820});
    {
        // Rounded like the app's own cards.
        const Color face = Color::RGB(c.color);
        // The colour is part of the key, so cards of different colours do not share one: 0x12ab34
        // gives "advert-card-12ab34".
        char key[64];
        std::snprintf(key, sizeof key, "advert-card-%06x", c.color & 0xffffffu);
        // face is captured by value, so the painter does not depend on this function's locals.
        card->AddComponent<Image>()->sprite = Sprite::FromPainter(key, 600.0f / 820.0f, [face](uint32_t* px, int w, int h) {
            PaintRoundedPanel(px, w, h, {600.0f, 820.0f}, 40.0f, face, face, 0.0f);
        });
    }
    const Color ink = TextOn(Color::RGB(c.color));
    Text* tag = Label(card, "AdvertTag", "AD", 24, true, ink);
    tag->gameObject()->rect()->Anchor({0, 1}, {60, -40}, {80, 40});
    Text* title = Label(card, "AdvertTitle", c.title, 72, true, ink);
    title->gameObject()->rect()->Anchor({0.5f, 0.5f}, {0, 120}, {540, 120});
    Text* line = Label(card, "AdvertText", c.line, 34, false, ink);
    line->gameObject()->rect()->Anchor({0.5f, 0.5f}, {0, -60}, {520, 220});
    GameObject* close = GameObject::CreateUI("AdvertClose", card);
    close->rect()->Anchor({1, 1}, {-58, -58}, {96, 96});
    close->AddComponent<Image>()->color = Color::RGB(0x000000, 0.35f);
    auto* btn = close->AddComponent<Button>();
    // The button only tells the service to close; the view does not remove itself.
    btn->onClick.AddListener([] { ads::MobileAds::CloseFullScreen(); });
    Text* x = Label(close, "Text", "✕", 44, true, Color::White());
    x->gameObject()->rect()->Stretch();
    return ov;
}

}  // namespace

void DimAdvertBanner(bool dim) {
    // Stored before the lookup, so the state is kept even when there is no banner to apply it to.
    g_dim = dim;
    ApplyDim(GameObject::Find("AdvertBanner"));
}

void InstallAdvertViews() {
    ads::AdViews v;
    // Nothing is built here: the canvas is created only when createRoot is called.
    v.createRoot = [] { return Canvas::CreateRoot("AdvertCanvas", 1000); };
    v.banner = Banner;
    v.fullScreen = FullScreen;
    ads::MobileAds::SetViews(std::move(v));
}

}  // namespace orv
