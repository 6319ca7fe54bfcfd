// One key on the column sheet, from the key event to the grid repainted: a pupil working
// additions, right and wrong digits alike, through whole exercises, on a 1024 x 768 screen;
// without the record of answers and with it (log:0 and log:1, the writer on its thread and a
// real database in the working directory).
#include "benchsupport.h"
#include "quattroprogram.h"

#include "core/answerlog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_QuattroSheetKey(benchmark::State& state) {
    BenchContext b;
    const int level = static_cast<int>(state.range(0));
    QFile ini(QDir(b.dir.path()).filePath(QStringLiteral("lm1.ini")));
    if (ini.open(QIODevice::ReadWrite)) {  // record 3, slot 2: additions at this level
        ini.seek(3 * 80 + 8);
        const char slot[4] = {static_cast<char>(level), 0, 0, 0};
        ini.write(slot, 4);
        ini.close();
    }
    std::unique_ptr<AnswerLog> log;
    if (state.range(1) != 0) {
        log = std::make_unique<AnswerLog>(b.dir.path(), QStringLiteral("quattro"));
        log->Start();
        b.ctx.answers = log.get();
    }
    QuattroProgram program(b.ctx);
    program.setup->show();
    program.setup->ok1->click();
    QApplication::processEvents();
    const int asked = program.core.session.QuestionCount;
    int k = 0;
    for (auto _ : state) {
        const int digit = (k++ * 7) % 10;
        const QString text(QChar(u'0' + digit));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier, text);
        QApplication::sendEvent(program.sheet->foglio, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + digit, Qt::NoModifier, text);
        QApplication::sendEvent(program.sheet->foglio, &release);
        QApplication::processEvents();  // the paints the key asked for
    }
    // Keys that were checked: a figure near the iterations shows the keys did work.
    state.counters["checked"] = program.core.session.QuestionCount - asked;
    if (log) log->Finish();
}
BENCHMARK(BM_QuattroSheetKey)->ArgNames({"level", "log"})->Args({1, 0})->Args({1, 1})->Args({6, 0})->Args({6, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
