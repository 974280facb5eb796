// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"

// The look shared by every screen of the app (see docs/style.md): a warm light
// background, an indigo title bar, rounded buttons with a darker lip, white cards on a
// dimmed screen. Sizes are canvas units (720 x 1280, y up).
namespace orv::style {

namespace colors {
inline const Color Ink = Color::RGB(0x26324a);         // text on light faces
inline const Color InkSoft = Color::RGB(0x5b6781);     // secondary text
inline const Color Paper = Color::RGB(0xf7f3ec);       // screen background
inline const Color Indigo = Color::RGB(0x34508c);      // title bar, primary buttons
inline const Color IndigoLip = Color::RGB(0x22396a);
inline const Color IndigoLight = Color::RGB(0x4d6aa8); // buttons on the title bar
inline const Color Teal = Color::RGB(0x2a9d8f);        // Tressly
inline const Color TealLip = Color::RGB(0x1c7368);
inline const Color Amber = Color::RGB(0xc98419);       // Pellow (white captions on it keep 3:1)
inline const Color AmberLip = Color::RGB(0x9a6410);
inline const Color Coral = Color::RGB(0xe56b4e);       // Zumbit
inline const Color CoralLip = Color::RGB(0xb04a33);
inline const Color Card = Color::RGB(0xffffff);
inline const Color CardLip = Color::RGB(0xd6dce8);
inline const Color Soft = Color::RGB(0xeef1f6);       // quiet buttons on a card
inline const Color SoftLip = Color::RGB(0xcfd6e2);
inline const Color Success = Color::RGB(0x3fa34d);
inline const Color SuccessLip = Color::RGB(0x2b7a37);
inline const Color Danger = Color::RGB(0xd64545);
inline const Color DangerLip = Color::RGB(0xa12f2f);
inline const Color Dim = Color::RGB(0x101524, 0.62f);  // behind an open panel
inline const Color White = Color::White();
}  // namespace colors

namespace metrics {
inline constexpr float kTitleBarHeight = 140.0f;
inline constexpr float kBannerHeight = 100.0f;   // kept free at the bottom of a screen with a banner
inline constexpr float kButtonHeight = 104.0f;   // touch targets are never lower than kMinTouch
inline constexpr float kMinTouch = 88.0f;
inline constexpr float kRadius = 28.0f;
inline constexpr float kLip = 8.0f;              // the darker edge under a button face
inline constexpr int kTitleFont = 60;
inline constexpr int kButtonFont = 40;
inline constexpr int kBodyFont = 34;
inline constexpr int kSmallFont = 24;
inline constexpr int kChipFont = 36;             // the numbers of every play screen's dashboard
inline constexpr int kPlayMinFont = 28;          // no play-screen text below 14 px on a 360 px phone
}  // namespace metrics

enum class ButtonKind { Primary, Secondary, Soft, Game1, Game2, Game3, Success, Danger, OnTitleBar };

struct ButtonStyle {
    glm::vec2 size{520.0f, metrics::kButtonHeight};
    ButtonKind kind = ButtonKind::Primary;
    std::string icon;          // sprite asset ("sprites/shell/icon_settings.svg"), shown on child "Image"
    int fontSize = metrics::kButtonFont;
    float iconScale = 0.62f;   // icon height as a share of the face height
};

// Face and lip colours of a kind; caption colour on it.
Color FaceColor(ButtonKind kind);
Color LipColor(ButtonKind kind);
Color CaptionColor(ButtonKind kind);

// "#rrggbb" of a colour, and a number with that many decimals, as SVG text wants them.
std::string HexColor(const Color& c);
std::string SvgNumber(float v, int decimals);

// A rounded rectangle drawn as SVG for exactly this size (so the corners stay round).
SpritePtr RoundedSprite(glm::vec2 size, float radius, Color face, Color lip, float lipHeight);
// A picture from assets/sprites.
SpritePtr Picture(const std::string& asset);
// The window's background behind every screen.
SpritePtr BackgroundPicture();

// Keeps a rounded picture fitted to its rect when a layout or a screen changes its size.
class RoundedShape : public ComponentT<RoundedShape> {
public:
    RoundedShape() { uiRole_ = RoleSizeWatch; }
    const char* TypeName() const override { return "RoundedShape"; }
    Color face = colors::Card;
    Color lip = colors::CardLip;
    float radius = metrics::kRadius;
    float lipHeight = metrics::kLip;
    void Refit(bool force = false);
    void OnRectSizeChanged() override { Refit(); }
    void Awake() override;
    void MarkMade(glm::vec2 size) { made_ = {static_cast<int>(size.x + 0.5f), static_cast<int>(size.y + 0.5f)}; }
private:
    glm::ivec2 made_{0, 0};
};

// On a panel's dimmed background: while any is shown, the advert banner is dimmed too.
class DimsBanner : public ComponentT<DimsBanner> {
public:
    const char* TypeName() const override { return "DimsBanner"; }
    bool HasUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// The end panels of the games: full-width actions with their icons, stacked from the
// card's bottom (To Menu lowest, the way on above it), the same in every game.
inline constexpr float kEndButtonRow[] = {44.0f, 166.0f, 288.0f};
Button* MakeEndButton(GameObject* parent, const std::string& name, ButtonKind kind, const std::string& icon, int row);

// Gives a made button the face, lip and caption colours of another kind (a chosen
// option among soft ones turns primary).
void SetButtonKind(Button* b, ButtonKind kind);

// A rounded face with a lip on an existing UI object, kept fitted to its rect.
Image* AddRoundedFace(GameObject* o, glm::vec2 size, Color face, Color lip, float radius = metrics::kRadius,
                      float lipHeight = metrics::kLip);
// A picture that takes no taps: unplaced, or placed by anchor (anchor and pivot alike).
Image* AddPicture(GameObject* parent, const std::string& name, SpritePtr sprite, bool preserveAspect = true);
Image* AddPicture(GameObject* parent, const std::string& name, SpritePtr sprite, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size);

// Fixed size at an anchor point of the parent (anchor and pivot alike, e.g. {0.5, 1} top centre).
void Place(GameObject* o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

// On a canvas taller than 9:16, `o` (anchored at a point) moves down by `share` of the
// extra height: 0 keeps it under the top edge, 1 keeps it above the bottom edge. At 9:16
// nothing moves.
void FollowDown(GameObject* o, float share);

// The screen: a canvas root with the background picture ("Background").
GameObject* MakeScreen(const std::string& canvasName = "Canvas", int sortingOrder = 0);

// A button object `name` with a rounded face, child "Image" (when an icon is given) and
// child "Text" with the caption. Place it with Place() or its rect.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, const ButtonStyle& look = {});
// A round button with only an icon (88 units by default).
Button* MakeIconButton(GameObject* parent, const std::string& name, const std::string& icon, ButtonKind kind,
                       float size = metrics::kMinTouch);
// A button with only a centred icon on a rounded face.
Button* MakeIconFaceButton(GameObject* parent, const std::string& name, const std::string& icon, glm::vec2 size,
                           ButtonKind kind);
// A panel's action button: full card width less the margins, along the card's bottom, icon and caption.
Button* MakePanelAction(GameObject* card, const std::string& name, const std::string& icon, ButtonKind kind);
// "ButtonClose" with a cross, for panels.
Button* MakeCloseButton(GameObject* parent);

// A text label; wraps and shrinks to fit its rect.
Text* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize = metrics::kBodyFont,
                Color color = colors::Ink, Text::Align align = Text::Align::MiddleCenter, bool bold = false);

// One text size for a row of siblings (the buttons of a row, one label of every list
// entry): each text takes the largest size that fits all of them. A clone of a member
// (a list entry made from its template) joins the same row.
TextSizeGroupPtr ShareTextSize(const std::string& row, std::initializer_list<Text*> texts);
// The same for the buttons' captions.
TextSizeGroupPtr ShareCaptionSize(const std::string& row, std::initializer_list<Button*> buttons);

// "PanelUp" along the top with "TextGameTitle"; with a back button "PanelUp/ButtonClose" on the left if asked.
struct TitleBar {
    GameObject* panel = nullptr;
    Text* title = nullptr;
    Button* close = nullptr;
};
TitleBar MakeTitleBar(GameObject* canvas, const std::string& title, bool withClose);

// A panel below its controller's object: "PanelBackground" (the dimmed screen, which takes
// every tap), the white "PanelCard" on it, and "ButtonClose" at the card's top right.
// The controller object is stretched over the screen. The panel starts shown; its
// controller hides it when the screen starts.
struct Panel {
    GameObject* background = nullptr;
    GameObject* card = nullptr;
    Button* close = nullptr;
};
Panel MakePanel(GameObject* controller, glm::vec2 cardSize, bool withClose = true);

// A UI object stretched over its parent, without a picture (controller objects).
GameObject* MakeLayer(GameObject* parent, const std::string& name);

}  // namespace orv::style
