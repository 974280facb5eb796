#pragma once

namespace orv::game3 {

// Registers "Game3SceneLevels" and "Game3SceneGame", in place of the shell's stand-ins;
// call it after RegisterShellScenes.
void RegisterGame3Scenes();

}  // namespace orv::game3
