#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

// Small look-ups the game-3 screens share. Captions are written while their panel is
// still hidden, so every look-up here includes hidden objects.
namespace Game3::ui {

// The label on the object's child "Text", else its first label below it.
orv::Text* CaptionOf(orv::GameObject* o);
// The first text label among the object's descendants (the object itself first).
orv::Text* FirstText(orv::GameObject* o);
// A child by name or relative path ("Panel/ButtonEndGameToMenu"), else the first
// descendant of that name.
orv::GameObject* Below(orv::GameObject* root, const std::string& nameOrPath);

void SetCaption(orv::Button* b, const std::string& text);
void SetText(orv::Text* t, const std::string& text);
void SetActive(orv::GameObject* o, bool active);
inline void SetActive(orv::Component* c, bool active) {
    if (c) SetActive(c->gameObject(), active);
}

}  // namespace Game3::ui
