// The progress window, opened from the launcher's results menu for a pupil with a school
// year of sessions of every program (the older archive, the archive and the latest results),
// with a header of three lines as long as the pupil file holds, with one exercise clicked
// alone on the chart, printed, and for a pupil with none yet.
#include "shots.h"

#include "lm1.h"
#include "showvoti.h"

#include "core/results.h"
#include "ui/helpwindow.h"

#include <QDate>
#include <QDir>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <random>

namespace {

class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

// Prints to a PDF file beside the pictures.
class PdfPrinter : public PrinterChooser {
public:
    explicit PdfPrinter(QString file) : file_(std::move(file)) {}
    bool ChoosePrinter(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return true;
    }

private:
    QString file_;
};

struct Kind {
    const char* code;
    int questions;
    double start, end;  // the chance of a right answer in September and in June
    int from;           // the month of the year (0 September) it is first done
    bool quattro;
};

// A school year of 613 sessions of the 25 exercises below, two to four on a school day,
// each exercise with a story of its own: tables learnt, the 7 table still hard, subtractions
// whose borrows need practice, divisions slipping late in the year, fractions coming in spring.
QByteArray SchoolYear(int from, int to) {
    static const Kind kinds[] = {
        {"CONTAR+1_30", 10, 0.85, 0.97, 0, false},  {"CONTAR+2_30", 15, 0.78, 0.93, 0, false},
        {"CONTAR-1_30", 10, 0.70, 0.90, 1, false},  {"TABLX_2_5-15", 20, 0.70, 0.96, 0, false},
        {"TABLX_6_9-15", 20, 0.55, 0.85, 2, false}, {"TABLX_7_7-20", 20, 0.52, 0.64, 3, false},
        {"TABLX_2_9-15", 20, 0.62, 0.88, 3, false}, {"TABL:_2_5-20", 20, 0.60, 0.85, 2, false},
        {"TABL:_2_9-20", 20, 0.55, 0.80, 5, false}, {"ADDIZIONI_3", 30, 0.80, 0.93, 0, true},
        {"ADDIZIONI_6", 30, 0.66, 0.84, 4, true},   {"SOTTRAZ_2", 24, 0.62, 0.70, 1, true},
        {"SOTTRAZ_4", 24, 0.55, 0.66, 5, true},     {"MOLTIPL_2", 24, 0.72, 0.90, 2, true},
        {"MOLTIPL_4", 30, 0.65, 0.82, 5, true},     {"DIVISIONI_1", 20, 0.80, 0.68, 3, true},
        {"DIVISIONI_4", 30, 0.60, 0.62, 6, true},   {"DIECI_2-20", 10, 0.70, 0.92, 1, false},
        {"DIECI_5-20", 10, 0.60, 0.80, 4, false},   {"ULMO_L2-20", 10, 0.62, 0.86, 3, false},
        {"ULMO_C2-20", 10, 0.60, 0.78, 5, false},   {"FRAZ1_2-30", 12, 0.66, 0.85, 5, false},
        {"FRAZ3_1-30", 10, 0.75, 0.90, 6, false},   {"FRAZ4_3-45", 12, 0.58, 0.76, 6, false},
        {"FRAZ6_1-30", 10, 0.50, 0.70, 7, false},
    };
    std::mt19937 draws(2026);
    QByteArray out;
    int n = 0;
    QDate day(2025, 9, 15);
    while (n < 613) {
        day = day.addDays(1);
        if (day.dayOfWeek() > 5) continue;
        const int month = std::clamp((day.year() - 2025) * 12 + day.month() - 9, 0, 9);
        for (int k = 0, today = 2 + static_cast<int>(draws() % 3); k < today && n < 613; ++k, ++n) {
            std::vector<const Kind*> open;
            for (const Kind& kind : kinds)
                if (kind.from <= month) open.push_back(&kind);
            const Kind& kind = *open[draws() % open.size()];
            const double year = std::clamp(static_cast<double>(day.toJulianDay() - QDate(2025, 9, 15).toJulianDay()) / 270, 0.0, 1.0);
            const double chance = kind.start + (kind.end - kind.start) * year;
            const auto right = [&](int tries, double p) {
                int r = 0;
                for (int q = 0; q < tries; ++q) r += draws() < p * 4294967296.0;
                return r;
            };
            if (n < from || n >= to) continue;
            ResultRecord r;
            r.DateText = day.toString(QStringLiteral("dd/MM/yy")).toLatin1();
            r.ExerciseCode = kind.code;
            r.PupilNames = " ";
            r.QuestionCount = kind.questions;
            r.RightCount = right(kind.questions, chance);
            if (kind.quattro) {
                r.ExtraKind = 1;
                r.Extra2 = kind.questions * 3 / 2;
                const bool borrows = QByteArray(kind.code).startsWith("SOTTRAZ");
                r.Extra1 = r.Extra2 - right(r.Extra2, borrows ? chance - 0.12 : chance + 0.05);
                r.Extra4 = kind.questions / 3;
                r.Extra3 = r.Extra4 - right(r.Extra4, chance + 0.08);
            }
            const auto b = r.Encode();
            out.append(reinterpret_cast<const char*>(b.data()), ResultRecord::Size);
        }
    }
    return out;
}

// The pupil's three files as archiving leaves them.
void WriteYear(const Shot& shot, const QString& key) {
    shot.WriteFile(key + QStringLiteral(".rs3"), SchoolYear(0, 520));
    shot.WriteFile(key + QStringLiteral(".rs2"), SchoolYear(520, 590));
    shot.WriteFile(key + QStringLiteral(".rs1"), SchoolYear(590, 613));
}

// The window as the launcher opens it, handed to what follows.
void Open(Shot& shot, PrinterChooser& printers, const std::function<void(QWidget*)>& then) {
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.BitBtn2Click();
    w.PopupMenu2()->close();
    w.Andamentodeirisultati1Click();
    if (ProgressWindow* window = w.ProgressLibrary().Made()) {
        then(window->Widget());
        window->Widget()->close();
    }
}

ShotScene progress("launcher-andamento", [](Shot& shot) {
    WriteYear(shot, QStringLiteral("Giulia_R"));
    NoPrinter printers;
    Open(shot, printers, [&](QWidget* window) { shot.Save(window, QStringLiteral("andamentof")); });
});

ShotScene longHeader("launcher-andamento-lungo", [](Shot& shot) {
    // Each of the three lines at the 255 characters the pupil file keeps.
    const QByteArray name = QByteArray("Maria Francesca Bianchi De Santis Colonna ").repeated(7).left(255);
    const QByteArray group = QByteArray("classe 4B, gruppo del pomeriggio, ").repeated(8).left(255);
    const QByteArray school = QByteArray("Scuola primaria statale Gianni Rodari di Roma ").repeated(6).left(255);
    shot.WriteFile(QStringLiteral("alunno.att"), name + "\r\n" + group + "\r\n" + school + "\r\n");
    WriteYear(shot, QStringLiteral("Maria_Fr"));
    NoPrinter printers;
    Open(shot, printers, [&](QWidget* window) { shot.Save(window, QStringLiteral("andamentof")); });
});

ShotScene alone("launcher-andamento-uno", [](Shot& shot) {
    WriteYear(shot, QStringLiteral("Giulia_R"));
    NoPrinter printers;
    Open(shot, printers, [&](QWidget* window) {
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("Grid1"));
        // The row of the 7 times table, as a click on it.
        for (int r = 0; table && r < table->rowCount(); ++r)
            if (table->item(r, 1)->text() == QLatin1String("TABLX_7_7")) emit table->cellClicked(r, 0);
        shot.Save(window, QStringLiteral("andamentof"));
    });
});

ShotScene printed("launcher-andamento-stampa", [](Shot& shot) {
    WriteYear(shot, QStringLiteral("Giulia_R"));
    QString pdf = shot.OutFile(QStringLiteral("andamentof"));
    pdf.replace(QStringLiteral(".png"), QStringLiteral(".pdf"));
    PdfPrinter printers(pdf);
    Open(shot, printers, [&](QWidget* window) {
        window->show();
        Shot::Wait(30);
        if (auto* print = window->findChild<QPushButton*>(QStringLiteral("stampabtn"))) print->click();
        std::printf("%s\n", qPrintable(pdf));
    });
});

ShotScene empty("launcher-andamento-vuoto", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("Giulia_R.rs1"), QByteArray());
    NoPrinter printers;
    Open(shot, printers, [&](QWidget* window) { shot.Save(window, QStringLiteral("andamentof-vuoto")); });
});

// The help page that F1 opens in the window (the source tree's pages, as launcher-help has them).
ShotScene help("launcher-andamento-help", [](Shot& shot) {
    HelpWindow window(QDir::current().filePath(QStringLiteral("help")));
    window.ShowTopic(QStringLiteral("lm2.hlp"), QStringLiteral("andamento"));
    shot.Save(&window, QStringLiteral("andamento"));
});

}  // namespace
