// The fractions' question generators: 100 000 questions in a row at every level of each
// kind (the complementary fraction redraws until a < b).
#include "frazrules.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

namespace {

// One iteration is 100 000 draws. The random source is made once, before the timed loop, so later
// iterations carry on with the same object instead of starting a new one.
template <typename Draw>
void Generate(benchmark::State& state, Draw draw) {
    SeededRandom random;
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(draw(random));
    // Counted in questions: 3 iterations report 300 000 items.
    state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_FrazioniFractionOfNumber(benchmark::State& state) {
    // Kind 2 sets fromFraction and takes its limit under '2'; kind 1 clears it and uses '1'. The
    // limit is found before timing starts.
    const bool fromFraction = state.range(0) == 2;
    const int limit = LevelLimitOf(fromFraction ? '2' : '1', static_cast<int>(state.range(1)));
    Generate(state, [&](RandomSource& r) { return DrawFractionOfNumber(r, fromFraction, limit); });
}
// Two kinds by six levels give 12 runs.
BENCHMARK(BM_FrazioniFractionOfNumber)
    ->ArgNames({"kind", "level"})
    ->ArgsProduct({{1, 2}, benchmark::CreateDenseRange(1, 6, 1)})
    ->Unit(benchmark::kMillisecond);

void BM_FrazioniComplement(benchmark::State& state) {
    const int limit = LevelLimitOf('3', static_cast<int>(state.range(0)));
    Generate(state, [&](RandomSource& r) { return DrawComplement(r, limit); });
}
BENCHMARK(BM_FrazioniComplement)->ArgName("level")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void BM_FrazioniComparison(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int limit = LevelLimitOf('4', level);
    // The level is passed beside the limit it gave, since the draw takes both.
    Generate(state, [&](RandomSource& r) { return DrawComparison(r, level, limit); });
}
BENCHMARK(BM_FrazioniComparison)->ArgName("level")->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

void BM_FrazioniDecimal(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    // No limit is looked up here; the draw takes the level itself.
    Generate(state, [&](RandomSource& r) { return DrawDecimalQuestion(r, level); });
}
BENCHMARK(BM_FrazioniDecimal)->ArgName("level")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
