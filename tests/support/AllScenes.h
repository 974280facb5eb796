// SPDX-License-Identifier: MIT
#pragma once
#include "game1/Game1Scenes.h"
#include "game2/Game2Scenes.h"
#include "game3/Game3Scenes.h"
#include "shell/AppScenes.h"

namespace orv::test {

// The app's scenes as main registers them: the shell's, then each game's.
inline void RegisterAllScenes() {
    RegisterShellScenes();
    game1::RegisterGame1Scenes();
    game2::RegisterGame2Scenes();
    game3::RegisterGame3Scenes();
}

}  // namespace orv::test
