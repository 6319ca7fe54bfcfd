// Opening the progress window up to its first painted frame, for a pupil with 1 000 and with
// 100 000 sessions of every program: reading the three results files, building the chart's
// lines, the table and quattro's bars, and painting the window. Run on the offscreen platform.
// The first opening through the library, Qt Charts loaded, is launcher_bench's.
#include "andamento.h"
#include "benchsupport.h"

#include "core/results.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

// count sessions of the eight kinds of the suite in turn; the older archive and the archive
// as full as archiving leaves them, the rest never archived.
void WriteSessions(const QString& dir, int count) {
    struct Kind {
        const char* code;
        int right, questions, e1, e2, e3, e4, kind;
    };
    static const Kind kinds[] = {{"TABLX_2_9-15", 18, 20, 0, 0, 0, 0, 0}, {"CONTAR+2_30", 14, 15, 0, 0, 0, 0, 0},
                                 {"ADDIZIONI_3", 40, 46, 2, 5, 0, 1, 1},  {"ULMO_L2-20", 7, 10, 0, 0, 0, 0, 0},
                                 {"FRAZ1_3-30", 9, 12, 0, 0, 0, 0, 0},    {"TABL:_3_8-20", 17, 20, 0, 0, 0, 0, 0},
                                 {"DIVISIONI_9", 52, 61, 3, 9, 1, 2, 1},  {"DIECI_2-20", 11, 11, 0, 0, 0, 0, 0}};
    QByteArray files[3];
    for (int i = 0; i < count; ++i) {
        const Kind& k = kinds[i % 8];
        ResultRecord r;
        r.DateText = QByteArray::number(1 + i % 28).rightJustified(2, '0') + "/12/26";
        r.ExerciseCode = k.code;
        r.PupilNames = " ";
        // A little up and down, so that the lines are not flat.
        r.RightCount = std::max(0, k.right - (i * 7) % 5);
        r.QuestionCount = k.questions;
        r.Extra1 = k.e1;
        r.Extra2 = k.e2;
        r.Extra3 = k.e3;
        r.Extra4 = k.e4;
        r.ExtraKind = static_cast<uint8_t>(k.kind);
        const auto b = r.Encode();
        const int file = i < 501 ? 0 : i < 1001 ? 1 : 2;
        files[file].append(reinterpret_cast<const char*>(b.data()), ResultRecord::Size);
    }
    const char* extensions[] = {".rs3", ".rs2", ".rs1"};
    for (int f = 0; f < 3; ++f) {
        QFile out(QDir(dir).filePath(QStringLiteral("Anna_Ros") + QLatin1String(extensions[f])));
        if (out.open(QIODevice::WriteOnly)) out.write(files[f]);
    }
}

void BM_OpenProgress(benchmark::State& state) {
    BenchContext bc;
    WriteSessions(bc.dir.path(), static_cast<int>(state.range(0)));
    NoPrinter printers;
    const PupilLines pupil{"Anna Rossi", "III B", "Scuola Manzoni"};
    for (auto _ : state) {
        Tandamentof window(bc.ctx, printers, nullptr);
        if (!window.ShowFor(pupil, "Anna_Ros")) state.SkipWithError("the results could not be read");
        benchmark::DoNotOptimize(window.grab());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenProgress)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
