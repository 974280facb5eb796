/*
 * Polls the keyboard each frame and turns key presses into what the play screen's buttons, drags
 * and wheel do. Undo and the views are replayed as clicks, while turning and zooming act directly
 * on the transform and the zoom component. Each of the three targets is optional: a null one
 * disables only its own keys.
 */
#include "game1/screens/Game1Keys.h"

#include "game1/screens/Game1Controller.h"
#include "platform/core/Input.h"

namespace orv::game1 {
namespace {

// Stops at the first name that went down, so two synonyms pressed in one frame still act once.
bool AnyKey(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (Input::GetKeyDown(n)) return true;
    return false;
}

void Press(Button* b) {
    if (b && b->IsActiveAndEnabled()) b->OnPointerClick(PointerEvent{});
}

}  // namespace

void Game1Keys::Update() {
    if (Controller) {
        if (AnyKey({"Ctrl+Z", "U"})) Press(Controller->ButtonUndo);
        if (AnyKey({"1", "Keypad 1"})) Press(Controller->ButtonViewX);
        if (AnyKey({"2", "Keypad 2"})) Press(Controller->ButtonViewY);
        if (AnyKey({"3", "Keypad 3"})) Press(Controller->ButtonViewZ);
    }
    if (Rotation) {
        // As a drag of that many degrees would turn it.
        Transform* t = Rotation->transform();
        // Left and Right share one world axis and differ in sign, so one undoes the other.
        if (Input::GetKeyDown("Left")) t->RotateWorld({0.0f, -1.0f, 0.0f}, -kTurnDegrees);
        if (Input::GetKeyDown("Right")) t->RotateWorld({0.0f, -1.0f, 0.0f}, kTurnDegrees);
        if (Input::GetKeyDown("Up")) t->RotateWorld({1.0f, 0.0f, 0.0f}, kTurnDegrees);
        if (Input::GetKeyDown("Down")) t->RotateWorld({1.0f, 0.0f, 0.0f}, -kTurnDegrees);
    }
    if (Zoom) {
        // "+" is Shift+= on many keyboards.
        if (AnyKey({"+", "=", "Shift+=", "Shift++", "Keypad +"})) Zoom->Zoom(Zoom->wheelStep);  // a key press zooms as one wheel notch
        if (AnyKey({"-", "Keypad -"})) Zoom->Zoom(-Zoom->wheelStep);
    }
}

void Game1Keys::RemapReferences(const CloneMap& m) {
    Controller = m.Map(Controller);
    Rotation = m.Map(Rotation);
    Zoom = m.Map(Zoom);
}

}  // namespace orv::game1
