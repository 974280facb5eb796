// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game1/model/Game1VertexNames.h"
#include "platform/core/GameObject.h"
#include "platform/world/Mesh.h"

namespace orv::game1 {

// The ten materials of game 1, set in the scene. Renderers share them by pointer.
class Game1Resources : public ComponentT<Game1Resources> {
public:
    const char* TypeName() const override { return "Game1Resources"; }
    MaterialPtr MaterialTaskLine;
    MaterialPtr MaterialSelected;
    MaterialPtr MaterialNotUsed;
    MaterialPtr MaterialBusyPoint;
    MaterialPtr MaterialCrossOverSegment;
    MaterialPtr MaterialUsedDefault;
    MaterialPtr MaterialUsed0, MaterialUsed1, MaterialUsed2, MaterialUsed3;

    // Four group colours in turn; a negative index gives the default used material.
    MaterialPtr GetMaterialUsedByGroupIndex(int32_t groupIndex) const;
    // The scene's one holder (hidden objects included).
    static Game1Resources* Find();
};

// One visible lattice point: its state and the look that follows from it.
class Game1CubeVertex : public ComponentT<Game1CubeVertex> {
public:
    enum class UsedStates : int32_t { NotUsed = 0, Used = 1 };
    enum class SelectedStates : int32_t { NotSelected = 0, Selected = 1 };

    const char* TypeName() const override { return "Game1CubeVertex"; }
    std::string Describe() const override;

    Game1VertexNames VertexName = Game1VertexNames::NoName;
    UsedStates UsedState = UsedStates::NotUsed;
    SelectedStates SelectedState = SelectedStates::NotSelected;
    bool isBusy = false;
    int32_t groupIndex = -1;

    int32_t X() const { return Game1VertexNamesHelper::GetXbyName(VertexName); }
    int32_t Y() const { return Game1VertexNamesHelper::GetYbyName(VertexName); }
    int32_t Z() const { return Game1VertexNamesHelper::GetZbyName(VertexName); }

    void Start() override { UpdateByCurrentStates(); }
    void SetUsed(bool value);
    void SetBusy(bool value);
    void SetSelected(bool value);
    void SetGroupIndex(int32_t index);
    void ResetPoint();
    // Busy outranks everything, selected outranks used.
    void UpdateByCurrentStates();
    // The material the point shows now (null without a renderer).
    MaterialPtr CurrentMaterial() const;
};

// One visible segment of the player's figure.
class Game1SegmentItem {
public:
    Game1CubeVertex* Vertex1 = nullptr;  // drawn from
    Game1CubeVertex* Vertex2 = nullptr;  // drawn to
    GameObject* Cylinder = nullptr;      // null once destroyed
    glm::vec3 OriginalScale{1.0f};
    int32_t GroupIndex = 0;
};
using Game1SegmentItemPtr = std::shared_ptr<Game1SegmentItem>;

// A view letter beside the lattice that always faces the camera, so that it reads upright
// at any turn of the cube (flat on its face it was a sliver seen from the side).
class Game1FacingMark : public ComponentT<Game1FacingMark> {
public:
    const char* TypeName() const override { return "Game1FacingMark"; }
    // The camera's world rotation.
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    // When set: the mark's place beside the figure (in its parent's space); it shows only
    // while that place lies in the main camera's view, `margin` screen units (times the
    // parent's scale) inside its edge.
    bool keepInView = false;
    glm::vec3 anchor{0.0f};
    float margin = 36.0f;
    // After the drags and keys that turn the cube this frame.
    int ExecutionOrder() const override { return 1000; }
    void Start() override { Update(); }
    void Update() override;
};

}  // namespace orv::game1
