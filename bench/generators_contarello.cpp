// The first calculations' question generator: 100 000 questions in a row on the quiz
// window, additions and subtractions within 10, 20 and 30, with the counters shown.
#include "benchsupport.h"
#include "contarelloprogram.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ContarelloNewQuestion(benchmark::State& state) {
    BenchContext b;
    ContarelloProgram program(b.ctx);
    program.state.IsSubtraction = state.range(0) == 1;
    program.state.Limit = static_cast<int>(state.range(1));
    program.state.SecondMax = program.state.Limit / 2 + 1;
    program.state.DifficultyMode = 1;
    program.quiz->show();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) program.quiz->NewQuestion();
        benchmark::DoNotOptimize(program.quiz->ExpectedResult);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ContarelloNewQuestion)
    ->ArgNames({"subtraction", "within"})
    ->ArgsProduct({{0, 1}, {10, 20, 30}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
