#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

// Small look-ups the game-2 screens share. Captions are written while their panel or
// button is still hidden, so every look-up here includes hidden objects.
namespace Game2::ui {

// The label on the object's child "Text", else its first label below it.
orv::Text* CaptionOf(orv::GameObject* o);
// The first text label of the object or among its descendants.
orv::Text* FirstText(orv::GameObject* o);
// A child by name or relative path ("Panel/ButtonEndGameToMenu"), else the first
// descendant of that name.
orv::GameObject* Below(orv::GameObject* root, const std::string& nameOrPath);

void SetCaption(orv::Button* b, const std::string& text);
void SetText(orv::Text* t, const std::string& text);
void SetText(orv::GameObject* o, const std::string& text);
void SetActive(orv::GameObject* o, bool active);

// "{0}" and "{1}" of a text replaced by the two values.
std::string Format(std::string text, const std::string& arg0, const std::string& arg1 = "");

}  // namespace Game2::ui
