// SPDX-License-Identifier: MIT
#pragma once
#include "game1/model/Game1VertexNames.h"
#include "platform/core/GameObject.h"

namespace orv::game1 {

// One grid point of one projection view; its name is set when the scene is built.
class Game1TaskVertex : public ComponentT<Game1TaskVertex> {
public:
    Game1TaskVertexNames VertexName = Game1TaskVertexNames::NoName;

    const char* TypeName() const override { return "Game1TaskVertex"; }
    std::string Describe() const override { return Game1TaskVertexNamesHelper::ToString(VertexName); }
};

}  // namespace orv::game1
