// SPDX-License-Identifier: MIT
// Click analysis of game 1: the cost of one tap on a lattice that holds 20 segments.
// Run: build/bench/bench_game1
#include <benchmark/benchmark.h>

#include <memory>

#include "game1/model/Game1CubeCalc.h"

namespace orv::game1 {
namespace {

using V = Game1VertexNames;

// Task 3's polyline (18 segments) and a short one beside it: 20 segments.
struct Figure {
    Figure() {
        calc = std::make_unique<Game1CubeCalc>();
        for (const char* p : {"C1", "B1", "A1", "A2", "A3", "B3", "C3", "C6", "B6", "A6", "A5", "A4", "A7", "B7",
                              "C7", "C8", "C9", "B9", "A9"})
            calc->AnalyseClicked(Game1VertexNamesHelper::Parse(p));
        calc->AnalyseClicked(V::A9);  // deselect
        for (V p : {V::B4, V::B5, V::B2}) calc->AnalyseClicked(p);
        calc->AnalyseClicked(V::B2);
    }
    bool Ready() const { return calc->SegmentList.size() == 20 && calc->SelectedVertex == V::NoName; }

    std::unique_ptr<Game1CubeCalc> calc;
};

// A refused tap: the way from A9 to A1 meets the used point A5, and A1 is full.
void BM_AnalyseClicked_Refused(benchmark::State& state) {
    Figure f;
    if (!f.Ready()) return state.SkipWithError("figure not built");
    f.calc->SelectedVertex = V::A9;
    for (auto _ : state) {
        auto records = f.calc->AnalyseClicked(V::A1);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyseClicked_Refused);

// Draw A9-B8, then remove it again: two taps per iteration.
void BM_AnalyseClicked_DrawAndRemove(benchmark::State& state) {
    Figure f;
    if (!f.Ready()) return state.SkipWithError("figure not built");
    f.calc->SelectedVertex = V::A9;
    for (auto _ : state) {
        auto drawn = f.calc->AnalyseClicked(V::B8);
        auto removed = f.calc->AnalyseClicked(V::A9);
        benchmark::DoNotOptimize(drawn.data());
        benchmark::DoNotOptimize(removed.data());
    }
    if (f.calc->SegmentList.size() != 20) state.SkipWithError("figure changed");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AnalyseClicked_DrawAndRemove);

// Selecting and deselecting: no geometry at all.
void BM_AnalyseClicked_SelectDeselect(benchmark::State& state) {
    Figure f;
    if (!f.Ready()) return state.SkipWithError("figure not built");
    for (auto _ : state) {
        auto a = f.calc->AnalyseClicked(V::B8);
        auto b = f.calc->AnalyseClicked(V::B8);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AnalyseClicked_SelectDeselect);

}  // namespace
}  // namespace orv::game1
