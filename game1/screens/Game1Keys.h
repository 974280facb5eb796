// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>

#include "game1/model/Game1VertexNames.h"
#include "platform/core/GameObject.h"

namespace orv::game1 {

class Game1Controller;
class Game1CubeRotation;
class Game1CubeVertexMatrix;
class Game1ZoomByTouch;

// The play screen without a mouse. A lattice cursor: the arrow keys move it to the
// neighbouring point that lies that way on the screen, Page Up and Page Down to the one
// farther from and nearer to the player, Enter or Space tap its point. Ctrl+arrows turn
// the figure, Shift+arrows move it (once zoomed in), + and - zoom; Ctrl+Z or U undo,
// Ctrl+Y or Ctrl+Shift+Z redo; 1, 2 and 3 turn to the X, Y and Z views. Undo and the
// views go through their buttons, so a button that is not interactable (undo once the
// solution shows) ignores its key too, and the sounds are the buttons' own. The cursor
// shows from the first key that moves or uses it and hides, like the focus ring, when
// the pointer is used or the ring is shown.
class Game1Keys : public ComponentT<Game1Keys> {
public:
    const char* TypeName() const override { return "Game1Keys"; }
    std::string Describe() const override;
    static constexpr float kTurnDegrees = 15.0f;
    static constexpr float kPanUnits = 60.0f;  // screen units a Shift+arrow moves the figure

    Game1Controller* Controller = nullptr;
    Game1CubeRotation* Rotation = nullptr;
    Game1ZoomByTouch* Zoom = nullptr;
    Game1CubeVertexMatrix* Matrix = nullptr;
    GameObject* Cursor = nullptr;  // the ring around the cursor's point, under the figure

    void Update() override;
    void References(RefVisitor& visit) override;

    Game1VertexNames CursorPoint() const { return cursor_; }
    bool CursorShown() const { return shown_; }

private:
    // The axis neighbour of the cursor's point that lies most nearly along a screen
    // direction (z: depth, positive away from the player); NoName when none lies that way.
    Game1VertexNames Neighbour(glm::vec3 direction) const;
    void Show(bool on);
    void KeepInView();
    Game1VertexNames cursor_ = Game1VertexNames::NoName;
    bool shown_ = false;
};

}  // namespace orv::game1
