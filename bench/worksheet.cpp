// A printed worksheet of 40 exercises with its page of answers, from the number to the PDF
// file: the exercises made by the programs' rules, the pages laid out and written. One sheet
// of lines, one of fractions and one of column operations on squared paper; then the dearest
// sheets: a level of fewer exercises than the sheet (drawn again and again so none comes twice
// too soon), the guided calculation in lines across the page, and divisions by a divisor with
// a comma, whose answers are the longest.
#include "pagina.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Worksheet40ToPdf(benchmark::State& state) {
    const int program = static_cast<int>(state.range(0));
    const SheetChoice choice = Normalised({program, program == SheetProgramOf::Frazioni ? 3 : 0, 6, 2, 9});
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("scheda.pdf"));
    const SheetHeading heading{QStringLiteral("Anna Rossi"), QStringLiteral("III B"), QStringLiteral("20/12/26")};
    int draw = 0;
    for (auto _ : state) {
        const Worksheet sheet = MakeWorksheet(SheetNumber(choice, draw++ % SheetDraws), 40);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        PrintWorksheet(printer, sheet, heading, SheetParts::ExercisesAndAnswers);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(pdf).size());
}
BENCHMARK(BM_Worksheet40ToPdf)
    ->ArgName("program")
    ->Arg(SheetProgramOf::Tab)
    ->Arg(SheetProgramOf::Quattro)
    ->Arg(SheetProgramOf::Frazioni)
    ->Unit(benchmark::kMillisecond);

const SheetChoice Dearest[] = {
    {SheetProgramOf::Tab, 0, 1, 7, 7},         // 11 facts for 40 exercises
    {SheetProgramOf::Frazioni, 1, 5, 2, 9},    // the number from its fraction, guided
    {SheetProgramOf::Quattro, 3, 9, 2, 9},     // five digits divided by three, with commas
};

void BM_DearestWorksheet40ToPdf(benchmark::State& state) {
    const SheetChoice choice = Normalised(Dearest[state.range(0)]);
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("scheda.pdf"));
    const SheetHeading heading{QStringLiteral("Anna Rossi"), QStringLiteral("III B"), QStringLiteral("20/12/26")};
    int draw = 0;
    for (auto _ : state) {
        const Worksheet sheet = MakeWorksheet(SheetNumber(choice, draw++ % SheetDraws), 40);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        PrintWorksheet(printer, sheet, heading, SheetParts::ExercisesAndAnswers);
    }
}
BENCHMARK(BM_DearestWorksheet40ToPdf)->ArgName("sheet")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
