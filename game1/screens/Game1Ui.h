#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

// Small look-ups the game-1 screens share. Captions are written while their panel is
// still hidden, so every look-up here includes hidden objects.
namespace orv::game1::ui {

// The label on the object's child "Text", else its first label below it.
Text* CaptionOf(GameObject* o);
// The first text label among the object's descendants (the object itself first).
Text* FirstText(GameObject* o);
void SetCaption(Button* b, const std::string& text);
void SetText(Text* t, const std::string& text);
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

}  // namespace orv::game1::ui
