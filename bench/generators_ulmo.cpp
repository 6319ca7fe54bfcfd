// The equivalences' question generators: 100 000 questions in a row at every level of the
// operations by 10, 100, 1000 and of the three unit conversions (whose redraws keep away
// the units a kind never asks).
#include "equivalences.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UlmoPowersQuestion(benchmark::State& state) {
    SeededRandom random;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(NewPowersQuestion(level, random));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_UlmoPowersQuestion)->ArgName("level")->DenseRange(1, LevelCount)->Unit(benchmark::kMillisecond);

void BM_UlmoConversionQuestion(benchmark::State& state) {
    SeededRandom random;
    const int kind = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(NewConversionQuestion(kind, level, random));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_UlmoConversionQuestion)
    ->ArgNames({"kind", "level"})
    ->ArgsProduct({{Length, Capacity, Weight}, benchmark::CreateDenseRange(1, LevelCount, 1)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
