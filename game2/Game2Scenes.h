#pragma once

namespace orv::game2 {

// Registers "Game2SceneLevels" and "Game2SceneGame" (after the shell's scenes, whose
// stand-ins they replace).
void RegisterGame2Scenes();

}  // namespace orv::game2
