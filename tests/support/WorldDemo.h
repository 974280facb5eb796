// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

#include "platform/core/GameObject.h"

namespace orv {

class Camera;

// A small 3D scene that exercises the world: a 3 x 3 x 3 lattice of spheres joined by
// rods under a turned root, seen by a perspective main camera, and three small
// orthographic views at the top of the screen, each a 3 x 3 grid with the figure's
// projection on the "TaskLayer" layer.
struct WorldDemo {
    GameObject* root = nullptr;       // "WorldDemo"
    GameObject* lattice = nullptr;    // the turned root of the spheres and rods
    Camera* mainCamera = nullptr;
    std::vector<Camera*> views;       // X, Y, Z
    std::vector<GameObject*> spheres; // 27, "Point<x><y><z>", index x * 9 + z * 3 + y
    std::vector<GameObject*> rods;
};

// Builds the demo in the current scene with rodCount rods (at most 54: the lattice edges).
WorldDemo BuildWorldDemo(int rodCount = 16);
// Registers the scene "WorldDemoScene", which builds the demo.
void RegisterWorldDemoScene();

}  // namespace orv
