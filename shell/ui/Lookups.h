// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

// Small look-ups every screen shares. Captions are written while their panel or
// button is still hidden, so every look-up here includes hidden objects.
namespace orv::ui {

using orv::CaptionOf;
// The first text label of the object or among its descendants.
Text* FirstText(GameObject* o);
// A child by name or relative path ("Panel/ButtonEndGameToMenu"), else the first
// descendant of that name.
GameObject* Below(GameObject* root, const std::string& nameOrPath);

// The caption (CaptionOf) of the button.
void SetCaption(Button* b, const std::string& text);
// The first text label inside the button, whatever its name (an action button of a panel).
void SetFirstLabel(Button* b, const std::string& text);
void SetText(Text* t, const std::string& text);
void SetText(GameObject* o, const std::string& text);
void SetActive(GameObject* o, bool active);
inline void SetActive(Component* c, bool active) {
    if (c) SetActive(c->gameObject(), active);
}

// The component of type T on the object of that scene name or path, or null.
template <class T>
T* ControllerOn(const char* objectName) {
    GameObject* o = GameObject::Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

// The entry list's content made as tall as `count` entries shaped like `entry` with their
// gaps, and two more: the last entry then scrolls clear of the banner.
void SizeEntryList(GameObject* content, const Button* entry, size_t count);

// "{0}" and "{1}" of a text replaced by the two values.
std::string Format(std::string text, const std::string& arg0, const std::string& arg1 = "");

}  // namespace orv::ui
