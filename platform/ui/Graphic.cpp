// SPDX-License-Identifier: MIT
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace orv {

// Setters and one-line descriptions for the drawable UI components, and the conversion of a text
// as set into the text as drawn.
void Graphic::SetColor(const Color& c) { color = c; }

void Image::SetSprite(SpritePtr s) { sprite = std::move(s); }
// Only this setter clamps to 0..1; fillAmount is public, so a direct write is taken as it is.
void Image::SetFillAmount(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

std::string Image::Describe() const {
    std::string s = "sprite=" + (sprite ? sprite->name() : std::string("none"));
    if (filled) s += " fill=" + std::to_string(fillAmount);
    char buf[64];
    std::snprintf(buf, sizeof buf, " color=%.2f,%.2f,%.2f,%.2f", color.r, color.g, color.b, color.a);
    return s + buf;
}

void Text::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
}

// Builds a copy and leaves text_ as set: "a\r\nb" becomes "a\nb", one break and not two. A
// trailing space is fine, since compare accepts a start equal to the length.
std::string Text::DisplayText() const {
    std::string out;
    out.reserve(text_.size());
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '\r') {
            out += '\n';
            if (i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
        } else if (text_[i] == ' ' && text_.compare(i + 1, 3, "...") == 0) {
            out += "\u00a0";  // an ellipsis stays with the word before it when the line wraps
        } else out += text_[i];
    }
    return out;
}

std::string Text::Describe() const {
    std::string s = "text=\"" + text_ + "\" size=" + std::to_string(fontSize);
    if (fit_.shownPx > 0) s += " shown=" + std::to_string(fit_.shownPx) + "px";
    if (sizeGroup) s += " group=" + sizeGroup->name();
    return s;
}

}  // namespace orv
