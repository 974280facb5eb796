#include "shell/ui/Style.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace orv::style {
namespace {

std::string Hex(const Color& c) {
    char buf[8];
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    return buf;
}

}  // namespace

Color FaceColor(ButtonKind k) {
    switch (k) {
        case ButtonKind::Primary: return colors::Indigo;
        case ButtonKind::Secondary: return colors::Card;
        case ButtonKind::Soft: return colors::Soft;
        case ButtonKind::Game1: return colors::Teal;
        case ButtonKind::Game2: return colors::Amber;
        case ButtonKind::Game3: return colors::Coral;
        case ButtonKind::Success: return colors::Success;
        case ButtonKind::Danger: return colors::Danger;
        case ButtonKind::OnTitleBar: return colors::IndigoLight;
    }
    return colors::Indigo;
}

Color LipColor(ButtonKind k) {
    switch (k) {
        case ButtonKind::Primary: return colors::IndigoLip;
        case ButtonKind::Secondary: return colors::CardLip;
        case ButtonKind::Soft: return colors::SoftLip;
        case ButtonKind::Game1: return colors::TealLip;
        case ButtonKind::Game2: return colors::AmberLip;
        case ButtonKind::Game3: return colors::CoralLip;
        case ButtonKind::Success: return colors::SuccessLip;
        case ButtonKind::Danger: return colors::DangerLip;
        case ButtonKind::OnTitleBar: return colors::IndigoLip;
    }
    return colors::IndigoLip;
}

Color CaptionColor(ButtonKind k) {
    return k == ButtonKind::Secondary || k == ButtonKind::Soft ? colors::Ink : colors::White;
}

SpritePtr RoundedSprite(glm::vec2 size, float radius, Color face, Color lip, float lipHeight) {
    int w = std::max(1, static_cast<int>(std::lround(size.x)));
    int h = std::max(1, static_cast<int>(std::lround(size.y)));
    int lh = static_cast<int>(std::lround(lipHeight));
    float r = std::min(radius, std::min(w, h - lh) * 0.5f);
    char key[160];
    std::snprintf(key, sizeof key, "round-%dx%d-r%.0f-%s-%s-%d", w, h, r, Hex(face).c_str(), Hex(lip).c_str(), lh);
    static std::map<std::string, SpritePtr> made;
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    char svg[768];
    if (lh > 0) {
        std::snprintf(svg, sizeof svg,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">"
                      "<rect x=\"0\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\"/>"
                      "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\"/>"
                      "</svg>",
                      w, h, w, h, lh, w, h - lh, r, r, Hex(lip).c_str(), w, h - lh, r, r, Hex(face).c_str());
    } else {
        std::snprintf(svg, sizeof svg,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">"
                      "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\"/></svg>",
                      w, h, w, h, w, h, r, r, Hex(face).c_str());
    }
    SpritePtr s = Sprite::FromSvg(key, svg);
    made[key] = s;
    return s;
}

SpritePtr Picture(const std::string& asset) {
    static std::map<std::string, SpritePtr> made;
    auto& s = made[asset];
    if (!s) s = Sprite::FromAsset(asset);
    return s;
}

void RoundedShape::Refit(bool force) {
    RectTransform* rt = rectTransform();
    auto* img = GetComponent<Image>();
    if (!rt || !img) return;
    // A fixed-size rect is known without a layout pass (a hidden panel has had none yet).
    bool fixed = !rt->drivenByLayout && rt->anchorMin == rt->anchorMax;
    glm::vec2 size = fixed ? rt->sizeDelta : rt->size();
    glm::ivec2 now{static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
    if (!force && now == made_) return;
    if (now.x <= 0 || now.y <= 0) return;
    made_ = now;
    img->SetSprite(RoundedSprite(glm::vec2(now), radius, face, lip, lipHeight));
}

void Place(GameObject* o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform* rt = o->rect();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
}

GameObject* MakeLayer(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::CreateUI(name, parent);
    o->rect()->Stretch();
    return o;
}

GameObject* MakeScreen(const std::string& canvasName, int sortingOrder) {
    GameObject* canvas = Canvas::CreateRoot(canvasName, sortingOrder);
    GameObject* bg = MakeLayer(canvas, "Background");
    auto* img = bg->AddComponent<Image>();
    img->sprite = Picture("sprites/shell/background.svg");
    img->raycastTarget = false;
    return canvas;
}

static void AddShape(GameObject* o, glm::vec2 size, Color face, Color lip, float radius, float lipHeight) {
    auto* img = o->AddComponent<Image>();
    img->sprite = RoundedSprite(size, radius, face, lip, lipHeight);
    auto* shape = o->AddComponent<RoundedShape>();
    shape->face = face;
    shape->lip = lip;
    shape->radius = radius;
    shape->lipHeight = lipHeight;
    shape->MarkMade(size);
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, const ButtonStyle& spec) {
    GameObject* o = GameObject::CreateUI(name, parent);
    o->rect()->sizeDelta = spec.size;
    AddShape(o, spec.size, FaceColor(spec.kind), LipColor(spec.kind), metrics::kRadius, metrics::kLip);
    auto* btn = o->AddComponent<Button>();
    float faceH = spec.size.y - metrics::kLip;
    float left = 28.0f;
    if (!spec.icon.empty()) {
        float ih = std::round(faceH * spec.iconScale);
        GameObject* icon = GameObject::CreateUI("Image", o);
        RectTransform* rt = icon->rect();
        rt->anchorMin = rt->anchorMax = {0.0f, 0.5f};
        rt->pivot = {0.0f, 0.5f};
        rt->anchoredPosition = {left, metrics::kLip * 0.5f};
        rt->sizeDelta = {ih, ih};
        auto* img = icon->AddComponent<Image>();
        img->sprite = Picture(spec.icon);
        img->preserveAspect = true;
        img->raycastTarget = false;
        left += ih + 18.0f;
    }
    GameObject* t = GameObject::CreateUI("Text", o);
    // Centred on the face; with an icon the caption takes the room right of it.
    float right = spec.icon.empty() ? 28.0f : left * 0.5f;
    t->rect()->Stretch(spec.icon.empty() ? 28.0f : left, right, 6.0f, metrics::kLip + 6.0f);
    auto* text = t->AddComponent<Text>();
    text->SetText(caption);
    text->fontSize = spec.fontSize;
    text->bold = true;
    text->color = CaptionColor(spec.kind);
    text->bestFit = true;
    text->minSize = 18;
    text->wrap = false;
    return btn;
}

Button* MakeIconButton(GameObject* parent, const std::string& name, const std::string& icon, ButtonKind kind, float size) {
    GameObject* o = GameObject::CreateUI(name, parent);
    o->rect()->sizeDelta = {size, size};
    float lip = 6.0f;
    AddShape(o, {size, size}, FaceColor(kind), LipColor(kind), size * 0.5f, lip);
    auto* btn = o->AddComponent<Button>();
    GameObject* ic = GameObject::CreateUI("Image", o);
    float is = std::round((size - lip) * 0.56f);
    ic->rect()->Anchor({0.5f, 0.5f}, {0.0f, lip * 0.5f}, {is, is});
    auto* img = ic->AddComponent<Image>();
    img->sprite = Picture(icon);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return btn;
}

Button* MakeCloseButton(GameObject* parent) {
    return MakeIconButton(parent, "ButtonClose", "sprites/shell/icon_close.svg", ButtonKind::Soft);
}

Text* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
                Text::Align align, bool bold) {
    GameObject* o = GameObject::CreateUI(name, parent);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->bold = bold;
    t->wrap = true;
    t->bestFit = true;
    t->minSize = 16;
    return t;
}

TitleBar MakeTitleBar(GameObject* canvas, const std::string& title, bool withClose) {
    TitleBar bar;
    GameObject* up = GameObject::CreateUI("PanelUp", canvas);
    bar.panel = up;
    RectTransform* rt = up->rect();
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->sizeDelta = {0.0f, metrics::kTitleBarHeight};
    up->AddComponent<Image>()->color = colors::Indigo;
    GameObject* shade = GameObject::CreateUI("Shade", up);
    shade->rect()->anchorMin = {0.0f, 0.0f};
    shade->rect()->anchorMax = {1.0f, 0.0f};
    shade->rect()->pivot = {0.5f, 1.0f};
    shade->rect()->sizeDelta = {0.0f, 6.0f};
    auto* shadeImg = shade->AddComponent<Image>();
    shadeImg->color = colors::IndigoLip;
    shadeImg->raycastTarget = false;
    bar.title = MakeLabel(up, "TextGameTitle", title, metrics::kTitleFont, colors::White, Text::Align::MiddleCenter, true);
    bar.title->wrap = false;
    bar.title->gameObject()->rect()->Stretch(120.0f, 120.0f, 10.0f, 10.0f);
    if (withClose) {
        bar.close = MakeIconButton(up, "ButtonClose", "sprites/shell/icon_back.svg", ButtonKind::OnTitleBar);
        Place(bar.close->gameObject(), {0.0f, 0.5f}, {24.0f, 0.0f}, {metrics::kMinTouch, metrics::kMinTouch});
    }
    return bar;
}

Panel MakePanel(GameObject* controller, glm::vec2 cardSize, bool withClose) {
    Panel p;
    if (controller->rect()) controller->rect()->Stretch();
    p.background = MakeLayer(controller, "PanelBackground");
    p.background->AddComponent<Image>()->color = colors::Dim;
    p.card = GameObject::CreateUI("PanelCard", p.background);
    p.card->rect()->Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
    AddShape(p.card, cardSize, colors::Card, colors::CardLip, 36.0f, 10.0f);
    if (withClose) {
        p.close = MakeCloseButton(p.card);
        Place(p.close->gameObject(), {1.0f, 1.0f}, {-22.0f, -22.0f}, {metrics::kMinTouch, metrics::kMinTouch});
    }
    return p;
}

}  // namespace orv::style
