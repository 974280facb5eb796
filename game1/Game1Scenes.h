// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace orv::game1 {

// Registers "Game1SceneLevels" and "Game1SceneGame"; call it after RegisterShellScenes.
void RegisterGame1Scenes();

// Makes a practice figure the task of the next "Game1SceneGame": given by its code (as the
// play screen shows it) or by the number the code stands for. False when it is neither.
bool ChoosePracticeFigure(const std::string& codeOrNumber);

}  // namespace orv::game1
