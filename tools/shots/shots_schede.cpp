// Printed worksheets: the window of the launcher's results menu for two programs, and for each
// program (quattro: each operation it prints) the first page and the page of answers of a
// worksheet, at the size of the paper (A4 at 150 dpi).
#include "shots.h"

#include "lm1.h"
#include "pagina.h"
#include "schede1.h"
#include "printerchooser.h"

#include "core/pupil.h"
#include "var1.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <cstdio>

namespace {

class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

ShotScene window("schede", [](Shot& shot) {
    NoPrinter printers;
    Tlumetto1 launcher(shot.ctx, printers);
    launcher.show();
    launcher.Schedediesercizidastampare1Click();
    Tschede1f* w = launcher.Worksheets();
    SheetChoice quattro;
    quattro.Program = SheetProgramOf::Quattro;
    quattro.Level = 6;
    w->SetChoice(quattro);
    shot.Save(w, QStringLiteral("Tschede1f"));
    SheetChoice tab;
    tab.Program = SheetProgramOf::Tab;
    tab.Exercise = 1;
    tab.FromTable = 3;
    tab.ToTable = 7;
    w->SetChoice(tab);
    w->Edit1->setText(QString::number(SheetNumber(tab, 1234)));
    shot.Save(w, QStringLiteral("Tschede1f-tabelline"));
});

// The first page and the answers of a worksheet (of 20 exercises unless told), as they go to
// the printer.
void SavePages(Shot& shot, const QString& name, const SheetChoice& choice, int draw, int count = 20) {
    const Worksheet sheet = MakeWorksheet(SheetNumber(choice, draw), count);
    PupilLines pupil{"Giulia Rossi", "classe 3B", "Scuola Collodi"};
    const SheetHeading heading = HeadingFor(pupil, QStringLiteral("20/12/26"));
    const std::vector<SheetPage> pages = PlanPages(sheet, SheetParts::ExercisesAndAnswers, false);
    if (pages.empty()) {
        std::fprintf(stderr, "no worksheet for %s\n", qPrintable(name));
        return;
    }
    const double dotsPerMm = 150 / 25.4;
    for (int index : {0, static_cast<int>(pages.size()) - 1}) {
        QImage page(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        PaintSheetPage(p, dotsPerMm, sheet, heading, pages, index);
        p.end();
        const bool answers = pages[static_cast<size_t>(index)].Kind == PageKind::Answers;
        const QString file = shot.OutFile(name + (answers ? QStringLiteral("-soluzioni") : QStringLiteral("-pagina1")));
        if (!page.save(file)) std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
        else std::printf("%s\n", qPrintable(file));
    }
}

SheetChoice Choice(int program, int exercise, int level, int from = 2, int to = 9) {
    return Normalised({program, exercise, level, from, to});
}

ShotScene pages("schede-pagine", [](Shot& shot) {
    SavePages(shot, QStringLiteral("contarello"), Choice(SheetProgramOf::Contarello, 1, 2), 17);
    SavePages(shot, QStringLiteral("tab"), Choice(SheetProgramOf::Tab, 0, 1, 2, 9), 17);
    for (int op = 0; op < OperationOf::Count; ++op) {
        if (!SheetExerciseReady(SheetProgramOf::Quattro, op)) continue;
        const int levels = static_cast<int>(SheetLevelItems(SheetProgramOf::Quattro, op).size());
        SavePages(shot, QStringLiteral("quattro-") + QString::number(op + 1), Choice(SheetProgramOf::Quattro, op, levels - 2),
                  17);
    }
    SavePages(shot, QStringLiteral("ulmo"), Choice(SheetProgramOf::Ulmo, 2, 1), 17);
    SavePages(shot, QStringLiteral("frazioni"), Choice(SheetProgramOf::Frazioni, 0, 2), 17);
    // The guided calculation of both kinds, the boxes of a full page of fractions to fill,
    // the divisions whose divisor has a comma and their answers, and short sheets.
    SavePages(shot, QStringLiteral("frazioni-guidato"), Choice(SheetProgramOf::Frazioni, 0, 3), 17);
    SavePages(shot, QStringLiteral("frazioni-guidato-numero"), Choice(SheetProgramOf::Frazioni, 1, 5), 17);
    SavePages(shot, QStringLiteral("frazioni-complementari"), Choice(SheetProgramOf::Frazioni, 2, 2), 17, 40);
    SavePages(shot, QStringLiteral("quattro-divisore-decimale"), Choice(SheetProgramOf::Quattro, OperationOf::Division, 9),
              17, 40);
    SavePages(shot, QStringLiteral("contarello-sei"), Choice(SheetProgramOf::Contarello, 0, 1), 17, 6);
    SavePages(shot, QStringLiteral("quattro-sei"), Choice(SheetProgramOf::Quattro, OperationOf::Subtraction, 6), 17, 6);
});

}  // namespace
