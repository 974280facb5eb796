#pragma once
#include "shell/ui/Lookups.h"

// The shared look-ups, by the names the game-1 screens use.
namespace orv::game1::ui {
using orv::ui::Below;
using orv::ui::CaptionOf;
using orv::ui::FirstText;
using orv::ui::Format;
using orv::ui::SetActive;
using orv::ui::SetCaption;
using orv::ui::SetFirstLabel;
using orv::ui::SetText;

// The component of type T on the object of that scene name or path, or null.
template <class T>
T* ControllerOn(const char* objectName) {
    GameObject* o = GameObject::Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace orv::game1::ui
