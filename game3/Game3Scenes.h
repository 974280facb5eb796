// SPDX-License-Identifier: MIT
#pragma once

namespace orv::game3 {

// Registers "Game3SceneLevels" and "Game3SceneGame"; call it after RegisterShellScenes.
void RegisterGame3Scenes();

}  // namespace orv::game3
