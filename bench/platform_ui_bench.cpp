// SPDX-License-Identifier: MIT
// Engine speed: a 500-object UI scene (panels, buttons with labels, pictures, a grid).
#include <benchmark/benchmark.h>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

using namespace orv;

namespace {

// Button faces carry their colour in the picture, as the app's style draws them.
const char* kRound = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect x="2" y="2" width="96" height="96" rx="20" fill="#3a7bd5"/></svg>)";

// Each of the 160 buttons gets one, so every frame makes 160 Update calls. Nothing here reads
// angle, so the component adds the cost of the call without changing the picture.
class Spinner : public ComponentT<Spinner> {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};

// 1 canvas + 1 background + 4 panels + 120 buttons (button, label) + 4 titles...: about 500 objects.
void BuildUiScene() {
    auto round = Sprite::FromSvg("bench-round", kRound);
    GameObject* canvas = Canvas::CreateRoot("Canvas");
    canvas->AddComponent<Image>()->color = Color::RGB(0xf3efe6);
    int objects = 1;
    for (int p = 0; p < 4; ++p) {
        GameObject* panel = GameObject::CreateUI("Panel" + std::to_string(p), canvas);
        // Each panel takes a quarter of the canvas height: p = 1 spans 0.25 to 0.5. The negative
        // sizeDelta then makes it 20 units smaller than that strip both ways.
        panel->rect()->anchorMin = {0, p * 0.25f};
        panel->rect()->anchorMax = {1, (p + 1) * 0.25f};
        panel->rect()->sizeDelta = {-20, -20};
        panel->AddComponent<Image>()->color = Color::RGB(0xffffff, 0.6f);
        auto* grid = panel->AddComponent<GridLayoutGroup>();
        grid->cellSize = {60, 50};
        grid->spacing = {8, 8};
        grid->padding = Padding{8, 8, 8, 8};
        ++objects;
        for (int i = 0; i < 40; ++i) {
            GameObject* b = GameObject::CreateUI("Button" + std::to_string(i), panel);
            auto* img = b->AddComponent<Image>();
            img->sprite = round;
            // The empty listener lets a tap go through the whole click dispatch without adding
            // work of its own.
            b->AddComponent<Button>()->onClick.AddListener([] {});
            b->AddComponent<Spinner>();
            GameObject* t = GameObject::CreateUI("Text", b);
            t->rect()->Stretch();
            auto* tx = t->AddComponent<Text>();
            tx->SetText(std::to_string(i + 1));
            tx->fontSize = 24;
            tx->color = Color::White();
            GameObject* mark = GameObject::CreateUI("Mark", b);
            mark->rect()->Anchor({1, 1}, {-8, -8}, {14, 14});
            mark->AddComponent<Image>()->color = Color::RGB(0x2fae5b);
            objects += 3;
        }
    }
    benchmark::DoNotOptimize(objects);  // 1 + 4 * (1 + 40 * 3) = 485, with the canvas 486
}

// The scene has to be registered before it is loaded by name. One Step follows, so the first frame
// of the new scene stays outside the timed loops.
struct Fixture {
    Fixture() {
        Log::SetQuiet(true);
        Engine::RegisterScene("BenchUi", BuildUiScene);
        app.engine().LoadSceneNow("BenchUi");
        app.Step();
    }
    HeadlessApp app;
};

void BM_UiFrameUpdateAndEvents(benchmark::State& state) {
    Fixture f;
    // x runs from 100 to 604 in steps of 7 and then starts again, so the taps fall on 73 different
    // positions.
    float x = 100;
    for (auto _ : state) {
        // A pointer moving and tapping over the buttons: hit tests, layout, Updates.
        x = x > 600 ? 100 : x + 7;
        f.app.PointerDown({x, 300});
        f.app.Step();
        f.app.PointerUp({x, 300});
        f.app.Step();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    // Each iteration steps two frames. The rate is frames per second, and inverting it gives
    // seconds per frame: 2000 frames in 0.5 s are 4000 per second, inverted 0.00025 s.
    state.counters["us_per_frame"] = benchmark::Counter(state.iterations() * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiFrameUpdateAndEvents)->Unit(benchmark::kMicrosecond);

// No Step runs between the draws, so the same unchanged scene is drawn each time.
void BM_SoftwareRenderFullFrame(benchmark::State& state) {
    Fixture f;
    f.app.engine().RenderNow();  // warm the text and picture caches
    for (auto _ : state) f.app.engine().RenderNow();
}
BENCHMARK(BM_SoftwareRenderFullFrame)->Unit(benchmark::kMillisecond);

// The fixture has already loaded the scene once, so each timed load also replaces an existing one.
void BM_BuildAndStartScene(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.app.engine().LoadSceneNow("BenchUi");
        f.app.Step();
    }
}
BENCHMARK(BM_BuildAndStartScene)->Unit(benchmark::kMillisecond);

}  // namespace
