/*
 * Maps two scene names to Game 1's builder functions, and defines the GameContext accessor through
 * which other code reaches this game's state, held by RunState.
 */
#include "game1/Game1Scenes.h"

#include "game1/model/Game1Context.h"
#include "game1/scenes/Game1SceneBuilders.h"
#include "platform/core/Engine.h"
#include "shell/GameContext.h"

namespace orv::game1 {

void RegisterGame1Scenes() {
    orv::Engine::RegisterScene(orv::Scenes::Game1Levels, orv::game1::scenes::BuildGame1SceneLevels);
    orv::Engine::RegisterScene(orv::Scenes::Game1, orv::game1::scenes::BuildGame1SceneGame);
}

}  // namespace orv::game1

orv::game1::Game1Context& orv::GameContext::Game1Context() { return RunState<game1::Game1Context>(); }
