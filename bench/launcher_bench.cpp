// Opening the results viewer on years of sessions never archived: reading the file, loading
// the grid's model and painting the first screen of rows; and the progress window's first
// opening through its library. Run on the offscreen platform.
#include "lm1.h"
#include "progresswindow.h"
#include "showvoti.h"

#include "core/results.h"
#include "ui/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

void WriteRecords(const QString& path, int count) {
    ResultRecord r;
    r.DateText = "20/12/26";
    r.ExerciseCode = "TABLX_2_9-15";
    r.PupilNames = " ";
    r.RightCount = 18;
    r.QuestionCount = 20;
    const auto one = r.Encode();
    QByteArray bytes;
    bytes.reserve(qsizetype{count} * ResultRecord::Size);
    for (int i = 0; i < count; ++i) bytes.append(reinterpret_cast<const char*>(one.data()), ResultRecord::Size);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void BM_OpenLatestResults(benchmark::State& state) {
    QTemporaryDir dir;
    const int count = static_cast<int>(state.range(0));
    WriteRecords(QDir(dir.path()).filePath(QStringLiteral("pupil.rs1")), count);
    AppContext ctx;
    ctx.env.workDir = dir.path();
    NoPrinter printers;
    PupilLines pupil;
    Tshowvotif viewer(ctx, printers, pupil, nullptr);
    viewer.SetShownResults("pupil", ".rs1");
    viewer.resize(1024, 768);
    for (auto _ : state) {
        viewer.FillResultsGrid();
        benchmark::DoNotOptimize(viewer.grab());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OpenLatestResults)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The progress window opened the first time, as the launcher does it: libandamento.so and
// Qt Charts loaded (this program links neither), then the window built, filled and painted
// for 1 000 sessions. Only once in a run: later openings are BM_OpenProgress.
void BM_FirstOpenThroughLibrary(benchmark::State& state) {
    QTemporaryDir dir;
    QByteArray bytes;
    const char* codes[] = {"TABLX_2_9-15", "CONTAR+2_30", "ADDIZIONI_3", "FRAZ1_3-30"};
    for (int i = 0; i < 1000; ++i) {
        ResultRecord r;
        r.DateText = "20/12/26";
        r.ExerciseCode = codes[i % 4];
        r.RightCount = 15 + i % 6;
        r.QuestionCount = 20;
        const auto one = r.Encode();
        bytes.append(reinterpret_cast<const char*>(one.data()), ResultRecord::Size);
    }
    QFile f(QDir(dir.path()).filePath(QStringLiteral("pupil.rs1")));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    f.close();
    AppContext ctx;
    ctx.env.workDir = dir.path();
    ctx.env.screen = QSize(1024, 768);
    ctx.env.available = QRect(0, 0, 1024, 768);
    NoPrinter printers;
    ProgressLoader loader(QCoreApplication::applicationDirPath());
    for (auto _ : state) {
        ProgressWindow& window = loader.Window(ctx, printers, nullptr);
        if (!window.ShowFor({"Anna Rossi", "III B", "Scuola Manzoni"}, "pupil"))
            state.SkipWithError("the results could not be read");
        benchmark::DoNotOptimize(window.Widget()->grab());
    }
}
BENCHMARK(BM_FirstOpenThroughLibrary)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ApplySuiteLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
