// SPDX-License-Identifier: MIT
// Building one game-2 question. Run: build/bench/bench_game2 (target bench_game2).
#include <benchmark/benchmark.h>

#include "game2/model/Game2ModelBuilder.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/services/Random.h"

namespace {

void Setup() {
    orv::Log::SetQuiet(true);
    orv::Files::SetAssetDir(ORVALIS_ASSET_DIR_BUILD);
    orv::Random::Seed(1);
}

// The hardest question the catalogue asks: a hard schema with 40 answers, the asset
// read and parsed afresh as the play screen does for every question.
void BM_CreateNewModel_Hard40(benchmark::State& state) {
    Setup();
    orv::game2::Game2ModelBuilder builder;
    for (auto _ : state) {
        orv::game2::Game2Model m = builder.CreateNewModel("schema_hard_04", 40);
        benchmark::DoNotOptimize(m.Answer);
        orv::Log::ClearRecent();
    }
}
BENCHMARK(BM_CreateNewModel_Hard40)->Unit(benchmark::kMicrosecond);

// The same without the file read, to tell reading from building.
void BM_CreateNewModel_Hard40_FromText(benchmark::State& state) {
    Setup();
    auto builder = orv::game2::Game2ModelBuilder::WithSchemaText(orv::Files::LoadTextAsset("Game2LevelsSchema"));
    for (auto _ : state) {
        orv::game2::Game2Model m = builder.CreateNewModel("schema_hard_04", 40);
        benchmark::DoNotOptimize(m.Answer);
        orv::Log::ClearRecent();
    }
}
BENCHMARK(BM_CreateNewModel_Hard40_FromText)->Unit(benchmark::kMicrosecond);

}  // namespace
