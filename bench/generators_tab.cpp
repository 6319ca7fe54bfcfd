// The times tables' question generator: 100 000 questions in a row on the quiz window, as
// many multiplications and divisions with the schema of products shown.
#include "benchsupport.h"
#include "tabprogram.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TabNewQuestion(benchmark::State& state) {
    BenchContext b;
    TabProgram program(b.ctx);
    program.state.FromTable = 2;
    program.state.ToTable = 9;
    program.state.IsMultiplication = state.range(0) == 0;
    program.state.SchemaOn = true;
    program.quiz->show();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) program.quiz->NewQuestion();
        benchmark::DoNotOptimize(program.quiz->Product);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_TabNewQuestion)->ArgName("division")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
