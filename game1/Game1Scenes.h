#pragma once

namespace orv::game1 {

// Registers "Game1SceneLevels" and "Game1SceneGame"; call it after RegisterShellScenes.
void RegisterGame1Scenes();

}  // namespace orv::game1
