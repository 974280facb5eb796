// SPDX-License-Identifier: MIT
#include "shell/ui/Style.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/AdvertViews.h"
#include "platform/ui/FlatSvg.h"
#include "platform/ui/Shapes.h"
#include "platform/services/Files.h"
#include "shell/ui/Lookups.h"

namespace orv::style {
// Builds the app's screens, panels, buttons and labels in code from shared colours and metrics.
// The Make functions create an object with its face and child graphics; the caller then positions
// it with Place or through its rect, unless the function has done so. Rounded faces come from
// RoundedSprite through the picture cache, and AddRoundedFace attaches a RoundedShape that fetches
// a new picture when the rect's size changes. SetButtonKind later recolours a button through that
// shape and its child "Text". Apart from this, a shared set of enabled DimsBanner components
// decides whether the advert banner is dimmed.
std::string HexColor(const Color& c) {
    static const char digits[] = "0123456789abcdef";
    std::string s = "#";
    for (float v : {c.r, c.g, c.b}) {
        // Clamping keeps the value within one byte, so both digit look-ups stay in range. For
        // example, 0.5 gives 127.5, rounds to 128 and is written as "80".
        int b = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// std::to_chars ignores the locale, so the decimal separator is a point everywhere. A float has at
// most 39 digits before the point; if so many decimals are asked for that the buffer overflows,
// std::to_string answers with its own six decimals.
std::string SvgNumber(float v, int decimals) {
    char buf[64];  // enough for any float in fixed notation with a few decimals
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::to_string(v);
}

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
    // Reached only by a value outside the enum. With no default case, compilers can warn about a
    // kind that has no entry here; a new kind needs one in LipColor too.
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
    // Amber is too light for white text.
    return k == ButtonKind::Secondary || k == ButtonKind::Soft || k == ButtonKind::Game2 ? colors::Ink : colors::White;
}

SpritePtr RoundedSprite(glm::vec2 size, float radius, Color face, Color lip, float lipHeight) {
    // At least one unit each way, so the aspect ratio below never divides by zero for an empty
    // size.
    int w = std::max(1, static_cast<int>(std::lround(size.x)));
    int h = std::max(1, static_cast<int>(std::lround(size.y)));
    int lh = static_cast<int>(std::lround(lipHeight));
    // The corners may take up at most half the shorter side of the face, which excludes the lip. A
    // 100 x 48 picture with a lip of 8 has a face 40 high, so a radius of 28 is cut to 20.
    float r = std::min(radius, std::min(w, h - lh) * 0.5f);
    const std::string key = "round-" + std::to_string(w) + "x" + std::to_string(h) + "-r" + SvgNumber(r, 0) + "-" +
                            HexColor(face) + "-" + HexColor(lip) + "-" + std::to_string(lh);
    // The outer lambda borrows the locals, while the painter inside it copies what it needs so
    // that it stays valid after this function returns.
    return PictureCache::Get().Memo(key, [&] {
        // Painted rather than rasterised from SVG: panels as big as the screen are common.
        return Sprite::FromPainter(key, static_cast<float>(w) / static_cast<float>(h),
                                   [units = glm::vec2(w, h), r, face, lip, lh](uint32_t* px, int pw, int ph) {
                                       PaintRoundedPanel(px, pw, ph, units, r, face, lip, static_cast<float>(lh));
                                   });
    });
}

SpritePtr Picture(const std::string& asset) {
    // The prefix keeps these keys apart from the "round-" and "background" entries in the same
    // cache.
    return PictureCache::Get().Memo("asset\n" + asset, [&] { return Sprite::FromAsset(asset); });
}

namespace {
std::set<const DimsBanner*>& Shown() { static std::set<const DimsBanner*> s; return s; }
// Keeping the components themselves, not a counter, makes repeated calls harmless. With two panels
// open, closing one leaves the other in the set and the banner stays dimmed.
void DimBy(const DimsBanner* p, bool shown) {
    if (shown) Shown().insert(p);
    else Shown().erase(p);
    DimAdvertBanner(!Shown().empty());
}
}  // namespace

void DimsBanner::OnEnable() { DimBy(this, true); }
void DimsBanner::OnDisable() { DimBy(this, false); }
// The set holds plain pointers, so a destroyed component has to leave it, or the banner would stay
// dimmed for good. Erasing one that OnDisable already removed does nothing.
void DimsBanner::OnDestroy() { DimBy(this, false); }

// The row indexes kEndButtonRow unchecked and must be 0 to 2. Rows are 122 units apart, a button
// height of 104 and a gap of 18. The caption starts empty for the caller to fill.
Button* MakeEndButton(GameObject* parent, const std::string& name, ButtonKind kind, const std::string& icon, int row) {
    ButtonStyle look;
    look.size = {520.0f, metrics::kButtonHeight};
    look.kind = kind;
    look.icon = icon;
    look.fontSize = 38;
    Button* b = MakeButton(parent, name, "", look);
    Place(b->gameObject(), {0.5f, 0.0f}, {0.0f, kEndButtonRow[row]}, look.size);
    return b;
}

void SetButtonKind(Button* b, ButtonKind kind) {
    if (!b) return;
    if (auto* shape = b->gameObject()->GetComponent<RoundedShape>()) {
        // Face and lip that already match are taken to mean the caption colour matches too, as
        // MakeButton sets all three from one kind.
        if (shape->face == FaceColor(kind) && shape->lip == LipColor(kind)) return;
        shape->face = FaceColor(kind);
        shape->lip = LipColor(kind);
        // The size has not changed, so without force Refit would return early and keep the picture
        // in the old colours.
        shape->Refit(true);
    }
    if (GameObject* t = b->gameObject()->FindChild("Text"))
        if (auto* text = t->GetComponent<Text>()) text->SetColor(CaptionColor(kind));
}

void RoundedShape::Awake() {
    if (auto* s = gameObject()->GetComponent<Selectable>()) s->cornerRadius = radius;
}

void RoundedShape::Refit(bool force) {
    RectTransform* rt = rectTransform();
    auto* img = GetComponent<Image>();
    if (!rt || !img) return;
    // A fixed-size rect is known without a layout pass (a hidden panel has had none yet).
    bool fixed = !rt->drivenByLayout && rt->anchorMin == rt->anchorMax;
    // With both anchors at one point, sizeDelta is the size itself. With separate anchors it is
    // only the difference from the span between them, so the computed size is needed.
    glm::vec2 size = fixed ? rt->sizeDelta : rt->size();
    glm::ivec2 now{static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
    if (!force && now == made_) return;
    // An empty rect leaves made_ untouched, so the first real size still produces a picture.
    if (now.x <= 0 || now.y <= 0) return;
    made_ = now;
    img->SetSprite(RoundedSprite(glm::vec2(now), radius, face, lip, lipHeight));
}

// With the pivot equal to the anchor, the position is the offset between matching points of object
// and parent: anchor {1, 1} with position {-22, -22} puts the top right corner 22 units in from
// the parent's. The equal anchors also let RoundedShape::Refit take the size without a layout
// pass, unless a layout drives the rect.
void Place(GameObject* o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform* rt = o->rect();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
}

void FollowDown(GameObject* o, float share) {
    RectTransform* rt = o->rect();
    const float a = 1.0f - share;
    // Makes up for the anchor's move at the standard height of 1280, and so must run before the
    // anchors change. With share 0.5, an object at anchor 1 and offset -200 gets offset 440 at
    // anchor 0.5, which is height 1080 as before. On a canvas 1480 high it lands at 1180 instead
    // of 1280, down by half of the extra 200.
    rt->anchoredPosition.y += (rt->anchorMin.y - a) * Canvas::kHeight;
    rt->anchorMin.y = rt->anchorMax.y = a;
}

GameObject* MakeLayer(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::CreateUI(name, parent);
    o->rect()->Stretch();
    return o;
}

SpritePtr BackgroundPicture() {
    static const std::string asset = "sprites/shell/background.svg";
    return PictureCache::Get().Memo("background\n" + asset, [] {
        // Painted from its flat shapes when they are all it has: the SVG rasteriser takes
        // tens of milliseconds for a picture the size of the window, on every first frame.
        if (auto text = Files::ReadText(Files::AssetPath(asset)))
            if (std::optional<FlatSvg> flat = FlatSvg::Parse(*text))
                return Sprite::FromBandPainter("flat:" + asset, flat->Aspect(),
                                               [flat = *flat](uint32_t* px, int w, int h, int y0, int y1) {
                                                   // The painter holds its own copy of the parsed
                                                   // shapes, because the optional they came from ends
                                                   // with the surrounding block.
                                                   flat.PaintRows(px, w, h, y0, y1);
                                               });
        // The fallback for a file that cannot be read or that FlatSvg cannot parse.
        return Sprite::FromAsset(asset);
    });
}

GameObject* MakeScreen(const std::string& canvasName, int sortingOrder) {
    GameObject* canvas = Canvas::CreateRoot(canvasName, sortingOrder);
    GameObject* bg = MakeLayer(canvas, "Background");
    auto* img = bg->AddComponent<Image>();
    img->sprite = BackgroundPicture();
    img->raycastTarget = false;
    img->fillsScreen = true;
    return canvas;
}

Image* AddRoundedFace(GameObject* o, glm::vec2 size, Color face, Color lip, float radius, float lipHeight) {
    auto* img = o->AddComponent<Image>();
    img->sprite = RoundedSprite(size, radius, face, lip, lipHeight);
    auto* shape = o->AddComponent<RoundedShape>();
    shape->face = face;
    shape->lip = lip;
    shape->radius = radius;
    shape->lipHeight = lipHeight;
    // Records the size the sprite was just made for, so a size notification with the same numbers
    // doesn't fetch it again. The given size should therefore be the one the rect will have.
    shape->MarkMade(size);
    return img;
}

Image* AddPicture(GameObject* parent, const std::string& name, SpritePtr sprite, bool preserveAspect) {
    GameObject* o = GameObject::CreateUI(name, parent);
    auto* img = o->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->preserveAspect = preserveAspect;
    img->raycastTarget = false;
    return img;
}

Image* AddPicture(GameObject* parent, const std::string& name, SpritePtr sprite, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size) {
    Image* img = AddPicture(parent, name, std::move(sprite));
    Place(img->gameObject(), anchor, position, size);
    return img;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, const ButtonStyle& look) {
    GameObject* o = GameObject::CreateUI(name, parent);
    o->rect()->sizeDelta = look.size;
    AddRoundedFace(o, look.size, FaceColor(look.kind), LipColor(look.kind), metrics::kRadius, metrics::kLip);
    auto* btn = o->AddComponent<Button>();
    float faceH = look.size.y - metrics::kLip;
    float left = 28.0f;
    if (!look.icon.empty()) {
        // At the default height of 104 the face is 96 high, so an icon scale of 0.62 gives 59.52,
        // rounded to 60. The caption then starts at 28 + 60 + 18 = 106.
        float ih = std::round(faceH * look.iconScale);
        GameObject* icon = GameObject::CreateUI("Image", o);
        RectTransform* rt = icon->rect();
        rt->anchorMin = rt->anchorMax = {0.0f, 0.5f};
        rt->pivot = {0.0f, 0.5f};
        // The lip takes the bottom 8 units, so the centre of the face lies 4 above the centre of
        // the rect.
        rt->anchoredPosition = {left, metrics::kLip * 0.5f};
        rt->sizeDelta = {ih, ih};
        auto* img = icon->AddComponent<Image>();
        img->sprite = Picture(look.icon);
        img->preserveAspect = true;
        img->raycastTarget = false;
        left += ih + 18.0f;
    }
    GameObject* t = GameObject::CreateUI("Text", o);
    // Centred on the face; with an icon the caption takes the room right of it.
    float right = look.icon.empty() ? 28.0f : left * 0.5f;
    // With an icon, the right margin is half the left one, 53 against 106 in the default size,
    // which leaves a long caption more room. The lip is added to the bottom margin to centre the
    // text on the face.
    t->rect()->Stretch(look.icon.empty() ? 28.0f : left, right, 6.0f, metrics::kLip + 6.0f);
    auto* text = t->AddComponent<Text>();
    text->SetText(caption);
    text->fontSize = look.fontSize;
    text->bold = true;
    text->color = CaptionColor(look.kind);
    // A long caption stays on one line and shrinks from the style's font size, down to 18 at the
    // least.
    text->bestFit = true;
    text->minSize = 18;
    text->wrap = false;
    return btn;
}

Button* MakeIconButton(GameObject* parent, const std::string& name, const std::string& icon, ButtonKind kind, float size) {
    GameObject* o = GameObject::CreateUI(name, parent);
    o->rect()->sizeDelta = {size, size};
    float lip = 6.0f;
    // Half the size is more than the face can take once the lip is off, and RoundedSprite trims
    // it: at 88 units the face is 82 high and the radius becomes 41.
    AddRoundedFace(o, {size, size}, FaceColor(kind), LipColor(kind), size * 0.5f, lip);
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

Button* MakeIconFaceButton(GameObject* parent, const std::string& name, const std::string& icon, glm::vec2 size,
                           ButtonKind kind) {
    // The style's icon stays empty on purpose: MakeButton would put it at the left and reserve
    // room for a caption. The icon is added below, centred on the face.
    ButtonStyle look;
    look.size = size;
    look.kind = kind;
    Button* b = MakeButton(parent, name, "", look);
    // The caption object is hidden, not removed, so code that looks for the child "Text", such as
    // SetButtonKind, can still work with it.
    if (GameObject* text = b->gameObject()->FindChild("Text")) text->SetActive(false);
    float h = std::round((size.y - metrics::kLip) * 0.6f);
    AddPicture(b->gameObject(), "Image", Picture(icon), {0.5f, 0.5f}, {0.0f, metrics::kLip * 0.5f}, {h, h});
    return b;
}

Button* MakePanelAction(GameObject* card, const std::string& name, const std::string& icon, ButtonKind kind) {
    ButtonStyle look;
    look.size = {520.0f, metrics::kButtonHeight};
    look.kind = kind;
    look.icon = icon;
    Button* b = MakeButton(card, name, "", look);
    // This is the same place and size as row 0 of MakeEndButton, so a card can hold one or the
    // other there, not both.
    Place(b->gameObject(), {0.5f, 0.0f}, {0.0f, 44.0f}, look.size);
    return b;
}

Button* MakeCloseButton(GameObject* parent) {
    return MakeIconButton(parent, "ButtonClose", "sprites/shell/icon_close.svg", ButtonKind::Soft);
}

// The label's rect is left as created. The caller sets it, as MakeTitleBar does with Stretch, and
// that rect is what the text wraps and shrinks into.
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

TextSizeGroupPtr ShareTextSize(const std::string& row, std::initializer_list<Text*> texts) {
    auto group = std::make_shared<TextSizeGroup>(row);
    // Null entries are skipped, so a row with optional labels can be passed as it is.
    for (Text* t : texts)
        if (t) t->sizeGroup = group;
    return group;
}

TextSizeGroupPtr ShareCaptionSize(const std::string& row, std::initializer_list<Button*> buttons) {
    auto group = std::make_shared<TextSizeGroup>(row);
    // A null button or one without a caption is left out of the group.
    for (Button* b : buttons)
        if (Text* t = b ? ui::CaptionOf(b->gameObject()) : nullptr) t->sizeGroup = group;
    return group;
}

TitleBar MakeTitleBar(GameObject* canvas, const std::string& title, bool withClose) {
    TitleBar bar;
    GameObject* up = GameObject::CreateUI("PanelUp", canvas);
    bar.panel = up;
    RectTransform* rt = up->rect();
    // The anchors span the parent's top edge, so a width of 0 in sizeDelta means the full width,
    // while the height is taken as given.
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->sizeDelta = {0.0f, metrics::kTitleBarHeight};
    up->AddComponent<Image>()->color = colors::Indigo;
    GameObject* shade = GameObject::CreateUI("Shade", up);
    // Anchored to the bar's bottom edge with its pivot at the top, the strip hangs 6 units below
    // the bar and takes none of its height.
    shade->rect()->anchorMin = {0.0f, 0.0f};
    shade->rect()->anchorMax = {1.0f, 0.0f};
    shade->rect()->pivot = {0.5f, 1.0f};
    shade->rect()->sizeDelta = {0.0f, 6.0f};
    auto* shadeImg = shade->AddComponent<Image>();
    shadeImg->color = colors::IndigoLip;
    shadeImg->raycastTarget = false;
    bar.title = MakeLabel(up, "TextGameTitle", title, metrics::kTitleFont, colors::White, Text::Align::MiddleCenter, true);
    bar.title->wrap = false;
    // The back button reaches from 24 to 112, so a margin of 120 keeps the title clear of it. The
    // same margin on the right keeps the title centred.
    bar.title->gameObject()->rect()->Stretch(120.0f, 120.0f, 10.0f, 10.0f);
    // Without a back button, bar.close stays null and the caller has to allow for that.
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
    auto* dim = p.background->AddComponent<Image>();
    dim->color = colors::Dim;
    dim->fillsScreen = true;
    // It sits on the background because that is the object PanelController shows and hides, so the
    // banner's dimming follows the panel.
    p.background->AddComponent<DimsBanner>();
    p.card = GameObject::CreateUI("PanelCard", p.background);
    p.card->rect()->Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
    AddRoundedFace(p.card, cardSize, colors::Card, colors::CardLip, 36.0f, 10.0f);
    if (withClose) {
        p.close = MakeCloseButton(p.card);
        // The negative offsets move the button inwards from the card's top right corner, 22 units
        // each way.
        Place(p.close->gameObject(), {1.0f, 1.0f}, {-22.0f, -22.0f}, {metrics::kMinTouch, metrics::kMinTouch});
    }
    return p;
}

}  // namespace orv::style
