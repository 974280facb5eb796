#pragma once
#include "platform/core/GameObject.h"

namespace orv::game1 {

class Game1Controller;
class Game1CubeRotation;
class Game1ZoomByTouch;

// The play screen without a mouse: Ctrl+Z or U undo, the arrow keys turn the figure,
// + and - zoom, 1, 2 and 3 turn to the X, Y and Z views. Undo and the views go through
// their buttons, so a button that is not interactable (undo once the solution shows)
// ignores its key too, and the sounds are the buttons' own.
class Game1Keys : public ComponentT<Game1Keys> {
public:
    const char* TypeName() const override { return "Game1Keys"; }
    static constexpr float kTurnDegrees = 15.0f;

    Game1Controller* Controller = nullptr;
    Game1CubeRotation* Rotation = nullptr;
    Game1ZoomByTouch* Zoom = nullptr;

    void Update() override;
    void RemapReferences(const CloneMap& m) override;
};

}  // namespace orv::game1
