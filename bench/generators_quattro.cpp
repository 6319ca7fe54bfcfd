// The four operations' exercise generators on the sheet model (no window): 100 000 new
// exercises in a row at every level of each operation.
#include "benchsupport.h"
#include "foglio.h"
#include "ui/frame.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void NewExercises(benchmark::State& state, int operation, int level) {
    BenchContext b;
    ProgramCore core(b.ctx);
    QuattroState qs;
    qs.Operation = operation;
    qs.Level = level;
    qs.KeysEnabled = true;
    ColumnSheet sheet(core, qs);
    sheet.StartSession();
    SheetOperation* op = sheet.CurrentOperation();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) op->NewExercise();
        benchmark::DoNotOptimize(sheet.CursorCol);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}

// Every level of every operation.
const bool registered = [] {
    static const char* const names[] = {"Addition", "Subtraction", "Multiplication", "Division"};
    for (int op = 0; op < OperationOf::Count; ++op) {
        for (int level = 1; level <= LevelCatalogue(op).size(); ++level)
            benchmark::RegisterBenchmark(
                (std::string("BM_Quattro") + names[op] + "/level:" + std::to_string(level)).c_str(),
                [op, level](benchmark::State& s) { NewExercises(s, op, level); })
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
