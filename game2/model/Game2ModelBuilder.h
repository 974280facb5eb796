// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game2/model/Game2Model.h"

namespace orv::game2 {

// Turns a named picture schema into one question: reads the window's layout tree,
// works out the ways its flippable elements can be mirrored, draws a random set of
// them as answer variants and picks the right one. All draws use orv::Random.
class Game2ModelBuilder {
public:
    // Reads the schemas from the text asset named by fileNameSchema on every call.
    Game2ModelBuilder() = default;
    // Reads the schemas from the given text instead (tests and tools).
    static Game2ModelBuilder WithSchemaText(std::string schemaText);

    std::string fileNameSchema = "Game2LevelsSchema";

    // Throws std::runtime_error "Level '<name>' not exists." when no schema has the key,
    // and a descriptive error for a faulty schema or a maxAnswer below 1.
    orv::game2::Game2Model CreateNewModel(const std::string& levelName, int32_t maxAnswer) const;

    void FillTaskDiv(orv::game2::Level& rootLevel, orv::game2::Div& div, const pugi::xml_node& xDiv) const;
    void FillTaskGroup(orv::game2::Level& rootLevel, orv::game2::DivGroup& group, const pugi::xml_node& xGroup) const;
    void FillTaskItem(orv::game2::Level& rootLevel, orv::game2::DivItem& item, const pugi::xml_node& xItem) const;

    // Applies rootLevel.FlippingMap to the children of group; the running position is
    // shared by the recursion. A whole tree starts at 1: the root group is never mirrored.
    void SetFlippingMapByRootGroup(const orv::game2::Level& rootLevel, int32_t& indexInFlipMap,
                                   orv::game2::DivGroup& group) const;

    // At most maxCount distinct variant maps, in the order drawn.
    static std::vector<std::string> GetAnswersFlippingMaps(const std::string& baseFlippingMap, int32_t maxCount);
    // Every variant map of a base map: place i carries i in binary on the flippable
    // positions, most significant digit first.
    static std::vector<std::string> BuildAllowedMapsByTaskMap(const std::string& flippingMap);

private:
    std::optional<std::string> schemaText_;
};

}  // namespace orv::game2
