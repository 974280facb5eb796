#pragma once

namespace orv::game1 {

// Registers "Game1SceneLevels" and "Game1SceneGame", in place of the shell's stand-ins;
// call it after RegisterShellScenes.
void RegisterGame1Scenes();

}  // namespace orv::game1
