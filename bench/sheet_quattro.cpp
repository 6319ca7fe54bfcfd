// One key on the column sheet, from the key event to the grid repainted: a pupil working
// additions, right and wrong digits alike, through whole exercises, on a 1024 x 768 screen.
#include "benchsupport.h"
#include "quattroprogram.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>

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
}
BENCHMARK(BM_QuattroSheetKey)->ArgName("level")->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
