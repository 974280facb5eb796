// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "game3/Game3Scenes.h"
#include "game3/model/Game3Context.h"
#include "game3/model/Game3LevelDataService.h"
#include "game3/screens/Game3GameController.h"
#include "platform/automation/SceneDriver.h"
#include "shell/AppScenes.h"
#include "shell/GameContext.h"

namespace {

void SetUpAppScenes() {
    orv::RegisterShellScenes();
    orv::game3::RegisterGame3Scenes();
}

// The play screen of the largest level: the scene built, then its first frame, in which
// the controller fills the 7 x 7 board and shows the first task.
void BM_BuildAndStartGame3SceneGame_7x7(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&SetUpAppScenes);
    orv::SceneDriver d;
    orv::GameContext::Instance().Game3Context().LevelData = orv::game3::Game3LevelDataService().GetLevels().back();
    d.LoadScene("Game3SceneGame");  // pictures and sounds are loaded once per run
    for (auto _ : state) d.LoadScene("Game3SceneGame");
    auto* game = orv::game3::Game3GameController::Find();
    if (!game || game->CellButtons().size() != 49) state.SkipWithError("the 7 x 7 board was not built");
}
BENCHMARK(BM_BuildAndStartGame3SceneGame_7x7)->Unit(benchmark::kMillisecond);

// The level list, for comparison.
void BM_BuildAndStartGame3SceneLevels(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&SetUpAppScenes);
    orv::SceneDriver d;
    d.LoadScene("Game3SceneLevels");
    for (auto _ : state) d.LoadScene("Game3SceneLevels");
}
BENCHMARK(BM_BuildAndStartGame3SceneLevels)->Unit(benchmark::kMillisecond);

}  // namespace
