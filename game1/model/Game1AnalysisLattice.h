// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>

#include "game1/model/Game1VertexNames.h"

namespace orv::game1 {

// Where the lattice points stand in 3D. The rules of drawing work on the integer
// coordinates alone (Game1CubeCalc); this is only for the figure the player sees.
class Game1AnalysisLattice {
public:
    // Where a lattice point sits relative to the lattice's centre: Y to the right, Z up, and
    // X towards the viewer, so that the rest orientation shows view X0, a turn of 90 degrees
    // about the vertical axis view Y0, and -90 degrees about X view Z0.
    static glm::vec3 LocalPosition(Game1VertexNames name, float spacing = 1.0f);
};

}  // namespace orv::game1
