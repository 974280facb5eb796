// SPDX-License-Identifier: MIT
#include "game1/model/Game1AnalysisLattice.h"

namespace orv::game1 {

// Turns a lattice point's integer coordinates into a 3D offset, with (1, 1, 1) at the origin; at
// spacing 2, (0, 2, 1) becomes (2, 0, 2).
glm::vec3 Game1AnalysisLattice::LocalPosition(Game1VertexNames name, float spacing) {
    const float x = static_cast<float>(Game1VertexNamesHelper::GetXbyName(name));
    const float y = static_cast<float>(Game1VertexNamesHelper::GetYbyName(name));
    const float z = static_cast<float>(Game1VertexNamesHelper::GetZbyName(name));
    return glm::vec3(y - 1.0f, z - 1.0f, 1.0f - x) * spacing;
}

}  // namespace orv::game1
