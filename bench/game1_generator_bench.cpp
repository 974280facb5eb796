// SPDX-License-Identifier: MIT
// Practice figures of game 1: making one figure of a difficulty (walks, each rated by the
// solver, until one falls into the band) and rating a built-in task.
// Run: build/bench/bench_game1 --benchmark_filter='Generate|Rate'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game1/model/Game1Generator.h"
#include "game1/model/Game1TaskFabric.h"

namespace orv::game1 {
namespace {

// One figure per iteration, each from the next seed, so the mean covers easy and slow seeds.
void BM_Generate(benchmark::State& state) {
    const auto d = static_cast<Game1Difficulty>(state.range(0));
    uint64_t seed = 0;
    int64_t attempts = 0;
    for (auto _ : state) {
        Game1Rating r;
        Game1Figure f = Game1Generator::Generate(seed++, d, &r);
        benchmark::DoNotOptimize(f.points.data());
        attempts += Game1Generator::LastAttempts();
    }
    state.counters["walks_per_figure"] = double(attempts) / double(state.iterations());
    state.SetLabel(Game1DifficultyName(d));
}
BENCHMARK(BM_Generate)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The spread over 2000 seeds of one Hard figure's time (generation and rating): median,
// 99th percentile and worst, in milliseconds, against the budget of 50 ms.
void BM_GenerateHardSpread(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (uint64_t seed = 0; seed < 2000; ++seed) {
            auto t0 = std::chrono::steady_clock::now();
            Game1Figure f = Game1Generator::Generate(seed, Game1Difficulty::Hard);
            benchmark::DoNotOptimize(f.points.data());
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["budget_ms"] = 50;
}
BENCHMARK(BM_GenerateHardSpread)->Iterations(3)->Unit(benchmark::kMillisecond);

// The solver on the built-in task with the most figures (task 3, capped at 64): a baseline
// for the rating's share of a figure's time.
void BM_RateBuiltInTask3(benchmark::State& state) {
    Game1Projections views = Game1Projections::OfTask(*Game1TaskFabric().GetAllTasks()[2]);
    for (auto _ : state) {
        Game1Rating r = Game1Rating::Of(views);
        benchmark::DoNotOptimize(r.score);
    }
}
BENCHMARK(BM_RateBuiltInTask3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv::game1
