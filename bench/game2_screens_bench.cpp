// SPDX-License-Identifier: MIT
// Building and starting the game-2 play screen. Run: build/bench/bench_game2 (target bench_game2).
#include <benchmark/benchmark.h>

#include <memory>

#include "game2/Game2Scenes.h"
#include "game2/screens/Game2GameController.h"
#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsService.h"
#include "platform/automation/SceneDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "shell/AppScenes.h"
#include "shell/GameContext.h"

namespace {

void RegisterScenes() {
    orv::RegisterShellScenes();
    orv::game2::RegisterGame2Scenes();
}

// The headless app with the hardest level chosen: forty answers to every question.
std::unique_ptr<orv::SceneDriver> StartHardLevel() {
    orv::SceneDriver::SetAppSetup(&RegisterScenes);
    auto d = std::make_unique<orv::SceneDriver>();
    auto& session = orv::GameContext::Instance().Game2Context();
    session.CurrentLevel = orv::game2::Game2LevelsService().GetLevels(session).back();
    return d;
}

// The scene load as "Play Again" does it: the old screen goes, the layout is built, and
// the first frame starts the screen, which reads the schema and builds the task picture
// and the forty answers.
void BM_Game2SceneGame_BuildAndStart_Hard(benchmark::State& state) {
    auto d = StartHardLevel();
    for (auto _ : state) {
        d->LoadScene("Game2SceneGame");
        orv::Log::ClearRecent();
    }
}
BENCHMARK(BM_Game2SceneGame_BuildAndStart_Hard)->Unit(benchmark::kMillisecond);

// The same with the first frame drawn (software renderer; pictures rasterised once and
// then taken from the cache, as on a device after the first question).
void BM_Game2SceneGame_BuildStartAndDraw_Hard(benchmark::State& state) {
    auto d = StartHardLevel();
    for (auto _ : state) {
        d->LoadScene("Game2SceneGame");
        d->app().engine().RenderNow();
        orv::Log::ClearRecent();
    }
}
BENCHMARK(BM_Game2SceneGame_BuildStartAndDraw_Hard)->Unit(benchmark::kMillisecond);

// The next question of the same screen: the old answers go, forty new ones are built.
void BM_Game2NextQuestion_Hard(benchmark::State& state) {
    auto d = StartHardLevel();
    d->LoadScene("Game2SceneGame");
    auto* c = orv::GameObject::FindObjectOfType<orv::game2::Game2GameController>(true);
    for (auto _ : state) {
        c->BuildAndShowLevelData();
        d->Frames(1);
        orv::Log::ClearRecent();
    }
}
BENCHMARK(BM_Game2NextQuestion_Hard)->Unit(benchmark::kMillisecond);

// One frame of the screen at rest (the clock, the layout pass; nothing drawn): what
// the forty answers cost every frame.
void BM_Game2Frame_Hard(benchmark::State& state) {
    auto d = StartHardLevel();
    d->LoadScene("Game2SceneGame");
    for (auto _ : state) d->Frames(1);
}
BENCHMARK(BM_Game2Frame_Hard)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One frame of the level list at rest with drawing on: layout, the texts' fitting and
// the picture's signature, which is unchanged, so nothing is drawn. Fitting measures
// only what changed, so sixty labels in shared-size rows cost little here.
void BM_Game2LevelsRestFrame(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&RegisterScenes);
    orv::SceneDriver d;
    d.LoadScene("Game2SceneLevels");
    auto& engine = d.app().engine();
    engine.renderEnabled = true;
    d.Frames(2);
    for (auto _ : state) d.Frames(1);
    engine.renderEnabled = false;
}
BENCHMARK(BM_Game2LevelsRestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
