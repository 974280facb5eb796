#pragma once
#include <glm/glm.hpp>

#include "game1/model/Game1CubeCalc.h"

namespace orv::game1 {

// Builds the analysis lattice: a root carrying Game1CubeCalc with 27 point objects (named
// after their lattice points, each with a Game1CubeCalcVertex and a sphere collider).
// The play screen builds one per scene; tests and benchmarks build it directly.
class Game1AnalysisLattice {
public:
    // Distance between neighbouring points, in the root's units.
    static constexpr float Spacing = 1.0f;
    // Below sqrt(5)/5 of the spacing, the nearest a segment between two other points passes
    // by a point that it does not go through; so exactly the points on a segment are between.
    static constexpr float PointRadius = 0.2f;
    // Far from everything else in the scene: the ray cast has no layer filter, so nothing
    // but the lattice's own spheres and capsules may be within its reach.
    static constexpr glm::vec3 DefaultPosition{0.0f, -1000.0f, 0.0f};

    // Where a lattice point sits relative to the lattice's centre: Y to the right, Z up, and
    // X towards the viewer, so that the rest orientation shows view X0, a turn of 90 degrees
    // about the vertical axis view Y0, and -90 degrees about X view Z0. The visible lattice
    // uses the same arrangement.
    static glm::vec3 LocalPosition(Game1VertexNames name, float spacing = Spacing);

    // The root is named "Game1CubeCalc" and put on the "Analysis" layer with all its parts.
    static Game1CubeCalc* Build(GameObject* parent = nullptr, const glm::vec3& position = DefaultPosition);
};

}  // namespace orv::game1
