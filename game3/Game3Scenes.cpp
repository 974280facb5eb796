// SPDX-License-Identifier: MIT
#include "game3/Game3Scenes.h"

#include "game3/model/Game3Context.h"
#include "game3/scenes/Game3SceneBuilders.h"
#include "platform/core/Engine.h"
#include "shell/GameContext.h"

namespace orv::game3 {

// Binds the two game-3 scene names to the functions that lay them out, and gives access to the
// state the game-3 screens share during a run.
void RegisterGame3Scenes() {
    orv::Engine::RegisterScene(orv::Scenes::Game3Levels, orv::game3::scenes::BuildGame3SceneLevels);
    orv::Engine::RegisterScene(orv::Scenes::Game3, orv::game3::scenes::BuildGame3SceneGame);
}

}  // namespace orv::game3

orv::game3::Game3Context& orv::GameContext::Game3Context() { return RunState<game3::Game3Context>(); }
