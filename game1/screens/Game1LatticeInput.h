// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace orv::game1 {

class Game1CubeVertexMatrix;
class Game1CubeRotation;
class Game1ZoomByTouch;

// The one reader of the pointer over the figure. Per press it decides: released before it
// moved farther than the slop, it is a tap on the point under it; moved farther, it turns
// the figure and draws nothing. Two fingers pinch (zoom about their centre) and move the
// figure together; the wheel zooms about the cursor; the right or middle button drags
// the figure across.
class Game1LatticeInput : public ComponentT<Game1LatticeInput> {
public:
    const char* TypeName() const override { return "Game1LatticeInput"; }
    std::string Describe() const override;

    // How far a press may wander and still be a tap. A finger rolls its contact point by a
    // millimetre or two between press and release; a turn meant as one moves centimetres.
    static constexpr float kSlopMillimetres = 2.5f;
    // Canvas units per millimetre when the display does not say: the canvas's 720 units
    // across a phone's screen of about 64 mm.
    static constexpr float kDefaultUnitsPerMm = 11.25f;

    Game1CubeVertexMatrix* Matrix = nullptr;
    Game1CubeRotation* Rotation = nullptr;
    Game1ZoomByTouch* Zoom = nullptr;

    void Update() override;
    void References(RefVisitor& visit) override;

    // The slop in canvas units at this frame's display density.
    static float SlopUnits();

private:
    enum class Press { None, Held, Turning, Fingers };
    Press press_ = Press::None;
    glm::vec2 start_{0.0f};
    glm::vec2 lastCentre_{0.0f};
    bool lastHadTwo_ = false;
    // Whether the screen point lies in the figure's part of the screen, clear of the interface.
    bool OnFigure(glm::vec2 p) const;
};

}  // namespace orv::game1
