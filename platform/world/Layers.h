// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace orv {

// Object layers (GameObject::layer) by name. Cameras draw the layers of their culling
// mask; rays skip "Ignore Raycast". Layers 0..7 are the engine's, 8..31 the games'.
class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int FirstUser = 8;
    static constexpr int Count = 32;
    static constexpr uint32_t Everything = 0xffffffffu;

    // The layer of a name, or -1 when no layer has it. Built in: "Default", "TransparentFX",
    // "Ignore Raycast", "Water", "UI"; for the games: "TaskLayer", "Figure", "Analysis",
    // "Thumbnail", "User12" ... "User31".
    static int NameToLayer(const std::string& name);
    // The name of a layer, empty for an unnamed one.
    static std::string LayerToName(int layer);
    // Names a free layer (idempotent for a name already given); returns it, or -1 when all are taken.
    static int Define(const std::string& name);
    // Bit mask of named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<const char*> names);
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < Count ? 1u << layer : 0u; }
};

}  // namespace orv
