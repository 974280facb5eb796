// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "game1/Game1Scenes.h"
#include "game1/model/Game1Context.h"
#include "game1/model/Game1TaskFabric.h"
#include "game1/screens/Game1CubeVertexMatrix.h"
#include "game1/screens/Game1LevelsController.h"
#include "platform/automation/SceneDriver.h"
#include "platform/core/GameObject.h"
#include "shell/AppScenes.h"
#include "shell/GameContext.h"

namespace {

void SetUpAppScenes() {
    orv::RegisterShellScenes();
    orv::game1::RegisterGame1Scenes();
}

// The task list on a later visit: the scene built, then its first frame, in which the
// controller clones 23 entries and sets their thumbnails, drawn on the first visit of the
// run (BM_DrawGame1Thumbnails69 measures drawing them).
void BM_BuildAndStartGame1SceneLevels(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&SetUpAppScenes);
    orv::SceneDriver d;
    d.LoadScene("Game1SceneLevels");  // pictures and sounds are loaded once per run
    for (auto _ : state) d.LoadScene("Game1SceneLevels");
    auto* list = orv::GameObject::FindObjectOfType<orv::game1::Game1LevelsController>(true);
    if (!list || list->ModelToButtonsDict.size() != 23) state.SkipWithError("the task list was not built");
}
BENCHMARK(BM_BuildAndStartGame1SceneLevels)->Unit(benchmark::kMillisecond);

// The play screen with the largest task: views, the cube, both lattices, the first check.
void BM_BuildAndStartGame1SceneGame(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&SetUpAppScenes);
    orv::SceneDriver d;
    auto tasks = orv::game1::Game1TaskFabric().GetAllTasks();
    orv::GameContext::Instance().Game1Context().CurrentTask = tasks.at(2);  // 19 points
    d.LoadScene("Game1SceneGame");
    for (auto _ : state) d.LoadScene("Game1SceneGame");
    auto* m = orv::GameObject::FindObjectOfType<orv::game1::Game1CubeVertexMatrix>(true);
    if (!m || m->VertexList.size() != 27) state.SkipWithError("the cube was not built");
}
BENCHMARK(BM_BuildAndStartGame1SceneGame)->Unit(benchmark::kMillisecond);

// One frame of the play screen drawn (the cube, three views and the canvas), as in a screenshot.
void BM_DrawGame1SceneGameFrame(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&SetUpAppScenes);
    orv::SceneDriver d;
    d.LoadScene("Game1SceneGame");
    d.Frames(2);
    for (auto _ : state) d.app().engine().RenderNow();
}
BENCHMARK(BM_DrawGame1SceneGameFrame)->Unit(benchmark::kMillisecond);

// The same at a large phone's 1440x2560, where the figure's still picture (four samples a
// pixel, blended shading, the finest balls) costs the most.
void BM_DrawGame1SceneGameLargeFrame(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&SetUpAppScenes);
    orv::SceneDriver::Options o;
    o.width = 1440;
    o.height = 2560;
    orv::SceneDriver d(o);
    d.LoadScene("Game1SceneGame");
    d.Frames(2);
    for (auto _ : state) d.app().engine().RenderNow();
}
BENCHMARK(BM_DrawGame1SceneGameLargeFrame)->Unit(benchmark::kMillisecond);

// The same while the figure turns (as in a drag): each frame a little further round.
void BM_DrawGame1SceneGameFrameTurning(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&SetUpAppScenes);
    orv::SceneDriver d;
    d.LoadScene("Game1SceneGame");
    d.Frames(2);
    orv::Transform* cube = d.Require("GOCube")->transform();
    for (auto _ : state) {
        cube->RotateWorld({0.0f, -1.0f, 0.0f}, 2.0f);
        d.app().engine().RenderNow();
    }
}
BENCHMARK(BM_DrawGame1SceneGameFrameTurning)->Unit(benchmark::kMillisecond);

// The list's 69 thumbnails drawn through the scene's own rig, as on a first visit at
// 1080 x 1920 (128 px each): each projection drawn, read back and made a sprite.
void BM_DrawGame1Thumbnails69(benchmark::State& state) {
    orv::SceneDriver::SetAppSetup(&SetUpAppScenes);
    orv::SceneDriver::Options o;
    o.width = 1080;
    o.height = 1920;
    orv::SceneDriver d(o);
    d.LoadScene("Game1SceneLevels");
    auto* rig = orv::GameObject::FindObjectOfType<orv::game1::Game1LevelRenderTask>(true);
    std::vector<std::vector<glm::vec2>> views;
    for (auto& t : orv::game1::Game1TaskFabric().GetAllTasks()) {
        std::vector<glm::vec2> x, y, z;
        for (const auto& p : t->PointsList) {
            x.push_back({float(p.Y - 1), float(p.Z - 1)});
            y.push_back({float(1 - p.X), float(p.Z - 1)});
            z.push_back({float(p.Y - 1), float(1 - p.X)});
        }
        views.push_back(x);
        views.push_back(y);
        views.push_back(z);
    }
    std::vector<orv::SpritePtr> sprites;
    for (auto _ : state) {
        sprites.clear();
        for (auto& v : views) sprites.push_back(rig->DrawProjection(v));
        benchmark::DoNotOptimize(sprites.data());
    }
    if (views.size() != 69 || !sprites.back()) state.SkipWithError("the thumbnails were not drawn");
}
BENCHMARK(BM_DrawGame1Thumbnails69)->Unit(benchmark::kMillisecond);

}  // namespace
