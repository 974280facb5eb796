// SPDX-License-Identifier: MIT
#pragma once

namespace orv::game2 {

// Registers "Game2SceneLevels" and "Game2SceneGame"; call it after RegisterShellScenes.
void RegisterGame2Scenes();

}  // namespace orv::game2
