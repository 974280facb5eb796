// SPDX-License-Identifier: MIT
#include "game2/Game2Scenes.h"

#include "game2/model/Game2Context.h"
#include "game2/scenes/Game2SceneBuilders.h"
#include "platform/core/Engine.h"
#include "shell/GameContext.h"

namespace orv::game2 {

// Ties both scene names to the functions that build them, and defines the accessor to game 2's run
// state.
void RegisterGame2Scenes() {
    Engine::RegisterScene(Scenes::Game2Levels, orv::game2::scenes::BuildGame2SceneLevels);
    Engine::RegisterScene(Scenes::Game2, orv::game2::scenes::BuildGame2SceneGame);
}

}  // namespace orv::game2

// Defined here, where the full Game2Context type is included.
orv::game2::Game2Context& orv::GameContext::Game2Context() { return RunState<game2::Game2Context>(); }
