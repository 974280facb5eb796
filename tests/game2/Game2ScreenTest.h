// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game2/Game2Scenes.h"
#include "game2/screens/Game2GameController.h"
#include "platform/automation/SceneDriver.h"
#include "platform/core/GameObject.h"
#include "shell/AppScenes.h"
#include "tests/support/AppRunTest.h"

namespace orv::game2::test {

inline void RegisterScenes() {
    orv::RegisterShellScenes();
    orv::game2::RegisterGame2Scenes();
}

// A run of the app on the game-2 screens, through the scene driver: Start() opens a run
// with a fresh data folder (unless one is given), device language `lang`, adverts shown
// as soon as asked.
class Game2ScreenTest : public orv::test::AppRunTest {
protected:
    Game2ScreenTest() : AppRunTest(&RegisterScenes, "game2-screens") {}
    void Start(const std::string& lang = "en", const std::string& dataDir = "", const std::string& ads = "instant") {
        Run(lang, ads, dataDir);
    }
};

inline std::string OutputPath(const std::string& name) {
    return orv::test::ReviewDir("game2") + name;
}

inline Game2GameController* PlayScreen() { return orv::GameObject::FindObjectOfType<Game2GameController>(true); }

using Sounds = std::vector<std::string>;

}  // namespace orv::game2::test
