// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "game3/model/Game3GameModel.h"
#include "platform/services/Random.h"

// The longest task the play screen asks for in practice: 40 moves on the largest grid.
static void BM_BuildGameModel_7x7_40Moves(benchmark::State& state) {
    orv::Random::Seed(1);
    for (auto _ : state) {
        orv::game3::GameModel m = orv::game3::Game3GameModel::BuildGameModel(7, 7, 40);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_BuildGameModel_7x7_40Moves)->Unit(benchmark::kMicrosecond);

// The 2 x 2 grid refuses the most draws (half the directions have no room).
static void BM_BuildGameModel_2x2_40Moves(benchmark::State& state) {
    orv::Random::Seed(1);
    for (auto _ : state) {
        orv::game3::GameModel m = orv::game3::Game3GameModel::BuildGameModel(2, 2, 40);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_BuildGameModel_2x2_40Moves)->Unit(benchmark::kMicrosecond);
