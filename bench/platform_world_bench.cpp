// SPDX-License-Identifier: MIT
// World benchmarks: ray casts among the lattice's colliders, one software-drawn frame of
// the demo scene, and the game-1 thumbnails rendered through a target camera.
#include <benchmark/benchmark.h>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/world/Camera.h"
#include "tests/support/WorldDemo.h"
#include "platform/world/LineRenderer.h"
#include "platform/world/Mesh.h"
#include "platform/world/Physics.h"

using namespace orv;

namespace {

// 27 spheres at lattice points and 60 thin capsules between them, under one root.
void BM_RaycastAll_27Spheres60Capsules(benchmark::State& state) {
    Engine engine;
    GameObject* root = GameObject::Create("Analysis");
    root->transform()->localPosition = {50, 0, 0};
    std::vector<glm::vec3> pts;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) {
                glm::vec3 p(x - 1.0f, y - 1.0f, z - 1.0f);
                pts.push_back(p);
                GameObject* s = GameObject::Create("P", root);
                s->transform()->localPosition = p;
                s->transform()->localScale = glm::vec3(0.3f);
                s->AddComponent<SphereCollider>();
            }
    for (int i = 0; i < 60; ++i) {
        glm::vec3 a = pts[(i * 7) % 27], b = pts[(i * 11 + 5) % 27];
        if (a == b) b = pts[(i + 1) % 27];
        GameObject* c = GameObject::Create("C", root);
        c->transform()->localPosition = (a + b) * 0.5f;
        c->transform()->SetUp(b - a);
        c->transform()->localScale = {0.03f, glm::length(b - a) * 0.5f - 0.05f, 0.02f};
        c->AddComponent<CapsuleCollider>();
    }
    size_t k = 0, hits = 0;
    for (auto _ : state) {
        glm::vec3 a = pts[k % 27] + glm::vec3(50, 0, 0), b = pts[(k * 5 + 3) % 27] + glm::vec3(50, 0, 0);
        if (a == b) b = pts[(k + 1) % 27] + glm::vec3(50, 0, 0);
        auto h = Physics::RaycastAll(a, b - a, glm::length(b - a));
        hits += h.size();
        benchmark::DoNotOptimize(h.data());
        ++k;
    }
    state.counters["hits/ray"] = benchmark::Counter(double(hits) / double(std::max<size_t>(k, 1)));
}
BENCHMARK(BM_RaycastAll_27Spheres60Capsules);

// One frame of the demo (27 spheres, 50 rods, three orthographic views) at 720 x 1280.
void BM_DemoFrameSoftware720x1280(benchmark::State& state) {
    Log::SetQuiet(true);
    HeadlessApp app(720, 1280);
    BuildWorldDemo(static_cast<int>(state.range(0)));
    app.Step();
    for (auto _ : state) app.engine().RenderNow();
}
BENCHMARK(BM_DemoFrameSoftware720x1280)->Arg(50)->Unit(benchmark::kMillisecond);

// The 69 thumbnails of the game-1 task list: a 128 x 128 target camera over a line,
// rendered once each and read back into a new texture and sprite.
void BM_Thumbnails69(benchmark::State& state) {
    Log::SetQuiet(true);
    HeadlessApp app(720, 1280);
    GameObject* camObj = GameObject::Create("ThumbCamera");
    camObj->transform()->localPosition = {0, 0, -10};
    camObj->SetLayer(Layers::NameToLayer("Thumbnail"));
    Camera* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.25f;
    cam->cullingMask = Layers::Bit(Layers::NameToLayer("Thumbnail"));
    cam->backgroundColor = Color::RGB(0xffffff, 0.0f);
    cam->targetTexture = RenderTexture::Create(128, 128);
    GameObject* lineObj = GameObject::Create("Line");
    lineObj->SetLayer(Layers::NameToLayer("Thumbnail"));
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->width = 0.12f;
    line->color = Color::RGB(0x2a3350);
    std::vector<SpritePtr> sprites;
    for (auto _ : state) {
        sprites.clear();
        for (int t = 0; t < 69; ++t) {
            std::vector<glm::vec3> pts;
            for (int i = 0; i < 7; ++i) pts.push_back({float((t + i * 2) % 3) - 1, float((t * 3 + i) % 3) - 1, 0});
            line->SetPositions(pts);
            sprites.push_back(Sprite::FromTexture(cam->RenderToTexture(), {0, 0}, 0.01f));
        }
        benchmark::DoNotOptimize(sprites.data());
    }
}
BENCHMARK(BM_Thumbnails69)->Unit(benchmark::kMillisecond);

}  // namespace
