#pragma once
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
    void SetSprite(SpritePtr s);
    void SetFillAmount(float f);
};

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
    // The text as drawn: "\r\n" and "\r" become line breaks.
    std::string DisplayText() const;
private:
    std::string text_;
};

}  // namespace orv
