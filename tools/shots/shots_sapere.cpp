// The progress window's page "Cosa sa e cosa ripassare", opened from the launcher for a pupil
// with a month of answers of every program (the 7 and 8 tables and a few subtractions still
// hard, carries and remainders in the column operations, some slow answers), printed, and for
// a pupil with none yet.
#include "shots.h"

#include "lm1.h"
#include "printerchooser.h"

#include "core/answers.h"
#include "core/facts.h"

#include <QDate>
#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <random>

namespace {

// Refuses without touching the printer, so scenes that only save pictures need no printer on the
// machine and wait for no dialog.
class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

// Sends the printing to a PDF at the given path and answers true at once, so the printing scene
// runs with nobody there to answer a dialog.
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

// Twenty school days from 23 November 2026: each day a session of tab, one of contarello and
// one of another program in turn, every answer with its time.
void WriteMonth(const QString& path) {
    AnswerDatabase db(path, QStringLiteral("risposte"), AnswersAccess::Write);
    // A fixed seed, with plain remainders instead of the library's distributions, gives the same
    // month on every run. Adding, removing or reordering a draw changes every answer after it.
    std::mt19937 draws(2026);
    // A draw is one of 2^32 equally likely values, so it falls below p * 2^32 with probability p:
    // 0.55 accepts the draws under about 2362 million.
    auto chance = [&](double p) { return draws() < p * 4294967296.0; };
    QDate day(2026, 11, 22);
    for (int days = 0; days < 20;) {
        day = day.addDays(1);
        // Weekends are skipped before the count goes up, so the sessions see days from 1 to 20,
        // from Monday 23 November to Friday 18 December.
        if (day.dayOfWeek() > 5) continue;
        ++days;
        // UTC keeps the stored times the same whatever the time zone of the machine. The sessions
        // of a day share this clock and move it forward.
        qint64 at = QDateTime(day, QTime(16, 0), Qt::UTC).toMSecsSinceEpoch();
        auto session = [&](const char* program, const char* code, int level, auto&& question, int count) {
            AnswerBatch b;
            b.session = {QString::fromLatin1(program), QString::fromLatin1(code), level, QStringLiteral("Giulia Rossi"), at};
            for (int i = 0; i < count; ++i) {
                AnswerRow r = question();
                // The clock moves by the time of the answer and a pause of 1.5 seconds before the
                // answer is stamped: one of 900 ms comes 2400 ms after the one before.
                at += r.ms + 1500;
                r.at = at;
                b.answers.push_back(r);
            }
            b.ended = at;
            b.recorded = true;
            db.Write(b);
            // A minute between sessions keeps those of the same day from overlapping.
            at += 60000;
        };
        // Draws first whether the answer is right, then its time, from 900 ms up to 899 + slowMs:
        // 3000 gives 900 to 3899. slowMs must be above zero, being the divisor of a remainder.
        auto row = [&](const char* step, const QString& fact, double p, int slowMs) {
            AnswerRow r;
            r.step = QString::fromLatin1(step);
            r.fact = fact;
            r.right = chance(p);
            r.typed = r.right ? QStringLiteral("1") : QStringLiteral("0");
            r.expected = QStringLiteral("1");
            r.ms = 900 + static_cast<qint64>(draws() % static_cast<unsigned>(slowMs));
            return r;
        };
        session("tab", "TABLX_2_9-15", 0, [&] {
            const int a = 2 + static_cast<int>(draws() % 8), b = static_cast<int>(draws() % 11);
            // With a from 2 to 9 and b from 0 to 10, the hard facts are 7 and 8 times 6 to 10. The
            // slow tables, 6 and 9, are different ones, so slowness and mistakes show up apart.
            const bool hard = (a == 7 || a == 8) && b > 5;
            const bool slow = a == 6 || a == 9;
            return row("answer", TimesFactText(a, b), hard ? 0.55 : 0.95, slow ? 9000 : 3000);
        }, 20);
        session("contarello", days % 2 ? "CONTAR+2_10" : "CONTAR-2_10", 2, [&] {
            // Odd days add, even days subtract. Subtractions start from 8 to 18 and take away at
            // most 8, so the result is never negative.
            const int a = static_cast<int>(draws() % 11) + (days % 2 ? 0 : 8), b = static_cast<int>(draws() % 9);
            if (days % 2) return row("answer", AdditionFactText(a, b), a + b > 14 ? 0.7 : 0.97, 4000);
            return row("answer", SubtractionFactText(a, b), a > 10 && b > 4 ? 0.6 : 0.95, 5000);
        }, 15);
        switch (days % 3) {
        case 0:
            session("quattro", "MOLTIPL_2", 2, [&] {
                const int a = static_cast<int>(draws() % 10), b = static_cast<int>(draws() % 10);
                // About one answer in four is a carry, which belongs to no fact and so has an
                // empty one.
                if (draws() % 4 == 0) return row("carry", QString(), 0.7, 3000);
                return row("partial", TimesFactText(a, b), a == 8 && b > 5 ? 0.5 : 0.93, 3000);
            }, 30);
            break;
        case 1:
            session("quattro", days % 2 ? "DIVISIONI_1" : "SOTTRAZ_2", 2, [&] {
                if (days % 2) {
                    const int d = 2 + static_cast<int>(draws() % 8), q = static_cast<int>(draws() % 10);
                    if (draws() % 2) return row("remainder", TimesFactText(q, d), 0.8, 3000);
                    // The part added to d * q is below d, so the quotient stays q: d = 7, q = 8
                    // and 3 more ask 59 : 7.
                    return row("quotient", DivisionFactText(d * q + static_cast<int>(draws() % d), d), 0.85, 4000);
                }
                const int a = static_cast<int>(draws() % 19), b = static_cast<int>(draws() % 10);
                // Raising the first number to at least b avoids a negative result: 3 and 7 become
                // 7 - 7. The raised number stays below 10 whenever a does, so the step still fits
                // it.
                return row(a > 9 ? "borrow" : "digit", SubtractionFactText(std::max(a, b), b), a > 9 ? 0.75 : 0.95, 3000);
            }, 30);
            session("ulmo", "ULMO_L2-20", 2, [&] {
                static const char* const units[] = {"km", "hm", "dam", "m", "dm", "cm", "mm"};
                const int f = static_cast<int>(draws() % 7), t = static_cast<int>(draws() % 7);
                // A target equal to the source moves two places round the list, so the units
                // always differ: mm to mm becomes mm to hm.
                return row("answer", UnitFactText(QString::fromLatin1(units[f]), QString::fromLatin1(units[t == f ? (t + 2) % 7 : t])),
                           f < 3 ? 0.7 : 0.95, 6000);
            }, 10);
            break;
        default:
            session("frazioni", days % 2 ? "FRAZ1_2-30" : "FRAZ4_3-45", days % 2 ? 2 : 3, [&] {
                const int a = 1 + static_cast<int>(draws() % 5), b = a + 1 + static_cast<int>(draws() % 4);
                // The number is a multiple of the denominator, so the result is whole: 2/5 of 15
                // is 6.
                if (days % 2) return row("answer", FractionOfNumberFactText(a, b, b * 3, false), 0.85, 6000);
                return row("answer", ComparisonFactText(a, b, a + 1, b + 1), 0.6, 7000);
            }, 12);
            session("ulmo", "DIECI_2-20", 2, [&] {
                static const char* const ops[] = {"x 10", "x 100", "x 1000", ": 10", ": 100", ": 1000"};
                const int o = static_cast<int>(draws() % 6);
                return row("answer", PowerFactText(QString::fromLatin1(ops[o])), o > 3 ? 0.75 : 0.95, 5000);
            }, 10);
            break;
        }
    }
}

// The launcher's window with the progress window open on its page of what the pupil knows.
void Open(Shot& shot, PrinterChooser& printers, const std::function<void(QWidget*)>& then) {
    // The launcher holds the printer chooser while it is open, so callers create theirs before
    // calling Open.
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.BitBtn2Click();
    w.PopupMenu2()->close();
    w.Andamentodeirisultati1Click();
    // If no progress window was made, then is not called and the scene saves or prints nothing.
    if (ProgressWindow* window = w.ProgressLibrary().Made()) {
        if (auto* pages = window->Widget()->findChild<QTabWidget*>(QStringLiteral("Pagine1"))) pages->setCurrentIndex(1);
        Shot::Wait(30);
        then(window->Widget());
        window->Widget()->close();
    }
}

ShotScene month("launcher-sapere", [](Shot& shot) {
    WriteMonth(QDir(shot.ctx.env.workDir).filePath(QStringLiteral("Giulia_R.risposte.db")));
    NoPrinter printers;
    Open(shot, printers, [&](QWidget* window) { shot.Save(window, QStringLiteral("andamentof-sapere")); });
});

ShotScene printed("launcher-sapere-stampa", [](Shot& shot) {
    WriteMonth(QDir(shot.ctx.env.workDir).filePath(QStringLiteral("Giulia_R.risposte.db")));
    QString pdf = shot.OutFile(QStringLiteral("andamentof-sapere"));
    // The PDF takes the place and name of the picture, with only the extension changed.
    pdf.replace(QStringLiteral(".png"), QStringLiteral(".pdf"));
    PdfPrinter printers(pdf);
    Open(shot, printers, [&](QWidget* window) {
        if (auto* print = window->findChild<QPushButton*>(QStringLiteral("stampabtn"))) print->click();
        std::printf("%s\n", qPrintable(pdf));
    });
});

// The grids worked from the keyboard: the chart has the keys, its marked cell moved with the
// arrows five rows down and right to the last column of the additions, 5 + 8.
ShotScene keys("launcher-sapere-tasti", [](Shot& shot) {
    WriteMonth(QDir(shot.ctx.env.workDir).filePath(QStringLiteral("Giulia_R.risposte.db")));
    NoPrinter printers;
    Open(shot, printers, [&](QWidget* window) {
        auto* chart = window->findChild<QWidget*>(QStringLiteral("Caselle1"));
        // Without the chart there is nothing to drive, and the scene ends with no picture.
        if (!chart) return;
        chart->setFocus(Qt::TabFocusReason);
        auto press = [&](Qt::Key key, int times) {
            for (int i = 0; i < times; ++i) {
                QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
                // Sent straight to the chart, each press is handled before the next one, without
                // depending on which window the desktop has active.
                QCoreApplication::sendEvent(chart, &down);
            }
        };
        press(Qt::Key_Down, 5);
        press(Qt::Key_Right, 8);
        Shot::Wait(30);
        shot.Save(window, QStringLiteral("andamentof-sapere-tasti"));
    });
});

// Writes no answers before opening the launcher, which is what leaves the page empty.
ShotScene none("launcher-sapere-vuoto", [](Shot& shot) {
    NoPrinter printers;
    Open(shot, printers, [&](QWidget* window) { shot.Save(window, QStringLiteral("andamentof-sapere")); });
});

}  // namespace
