// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Graphics.h"
#include "platform/ui/Sprite.h"

namespace orv {

// Something drawn in a UI rect; a raycast target can receive the pointer.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour by a button's press/disabled state.
    Color tint = Color::White();
    void SetColor(const Color& c);
    // Drawn by the canvas in sibling order when the graphic is neither an image nor a text (a line).
    virtual void DrawOnCanvas(Renderer&, const ScreenMapping&) const {}
};

class Image : public ComponentT<Image, Graphic> {
public:
    enum class FillMethod { Horizontal, Vertical };
    Image() { uiRole_ = RoleImage; }
    const char* TypeName() const override { return "Image"; }
    std::string Describe() const override;
    SpritePtr sprite;
    bool preserveAspect = false;
    bool filled = false;              // draw only fillAmount of the picture
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;               // 0: left / bottom, 1: right / top
    float fillAmount = 1.0f;
    // A layer that covers the canvas is drawn over the whole screen when the screen is
    // wider or taller than the canvas (a background, the dimming behind a panel).
    bool fillsScreen = false;
    void SetSprite(SpritePtr s);
    void SetFillAmount(float f);
};

// Texts of one row of siblings (the captions of a button row, one label of every list
// entry) share one size: each is drawn at the smallest size that the best fit of any
// active member gives, so none shrinks alone. The UI system keeps the state below.
class TextSizeGroup {
public:
    explicit TextSizeGroup(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
private:
    friend class UISystem;
    std::string name_;
    uint64_t pass_ = 0;      // the layout pass that last set units_
    float units_ = 0.0f;     // the members' smallest size, in canvas units
};
using TextSizeGroupPtr = std::shared_ptr<TextSizeGroup>;

class Text : public ComponentT<Text, Graphic> {
public:
    enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    Text() { raycastTarget = false; uiRole_ = RoleText; }
    const char* TypeName() const override { return "Text"; }
    std::string Describe() const override;
    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    int fontSize = 32;
    bool bold = false;
    Align alignment = Align::MiddleCenter;
    bool wrap = true;
    // Shrink the font (down to minSize) until the text fits its rect.
    bool bestFit = false;
    int minSize = 14;
    // Shared by the texts of one row; a clone stays in its template's group.
    TextSizeGroupPtr sizeGroup;
    // The text as drawn: "\r\n" and "\r" become line breaks.
    std::string DisplayText() const;
    // As the latest layout pass drew it: the pixel size, and the canvas box of the text
    // block (zero before the first pass that had a renderer).
    int shownPixelSize() const { return fit_.shownPx; }
    glm::vec2 shownMin() const { return fit_.lo; }
    glm::vec2 shownMax() const { return fit_.hi; }
private:
    friend class UISystem;
    // Best fit is measured again only when what it depends on changes.
    struct Fit {
        uint64_t key = 0;    // text, sizes, style and the rect in pixels
        uint64_t roomKey = 0;  // the same but the text
        int ownPx = 0;       // the best fit of this text alone
        glm::ivec2 ownSize{-1, -1};  // its size at ownPx, when best fit found it
        int shownPx = 0;     // after its group's smallest
        glm::ivec2 shownSize{0, 0};
        glm::vec2 lo{0.0f}, hi{0.0f};
    };
    std::string text_;
    Fit fit_;
};

}  // namespace orv
