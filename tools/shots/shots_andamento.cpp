// The progress window, opened from the launcher's results menu for a pupil with four weeks
// of mixed sessions (archive and latest results), and for a pupil with none yet.
#include "shots.h"

#include "lm1.h"
#include "showvoti.h"

#include "core/results.h"
#include "ui/helpwindow.h"

#include <QDate>
#include <QDir>
#include <QMenu>
#include <QWidget>
#include <algorithm>

namespace {

class NoPrinter : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }
};

struct Kind {
    const char* code;
    int count;          // questions of a session
    int start, end;     // percentage of right answers in the first and the last week
    bool quattro;
};

// Four weeks of school days, two or three sessions a day, each program with a story of its
// own: the times tables getting better, first calculations steady and high, subtractions
// with their borrows to practise, fractions slipping lately.
QByteArray FourWeeks(int fromDay, int toDay) {
    static const Kind kinds[] = {
        {"TABLX_2_9-15", 20, 60, 95, false}, {"CONTAR+2_30", 15, 92, 95, false},
        {"ADDIZIONI_3", 40, 78, 90, true},   {"SOTTRAZ_2", 30, 70, 76, true},
        {"ULMO_L2-20", 10, 70, 80, false},   {"FRAZ1_3-30", 12, 85, 68, false},
        {"TABLX_2_9-15", 20, 60, 95, false}, {"MOLTIPL_4", 24, 75, 82, true},
    };
    QByteArray out;
    int n = 0;
    for (int day = 0; day < 28; ++day) {
        if (day % 7 >= 5) continue;  // no school at the weekend
        const int sessions = 2 + day % 2;
        for (int k = 0; k < sessions; ++k, ++n) {
            if (day < fromDay || day >= toDay) continue;
            const Kind& kind = kinds[n % 8];
            // A steady line from start to end with a little up and down.
            const int wobble = (n * 37) % 11 - 5;
            const int percent = std::clamp(kind.start + (kind.end - kind.start) * day / 27 + wobble, 0, 100);
            ResultRecord r;
            const QDate date = QDate(2026, 11, 23).addDays(day);
            r.DateText = date.toString(QStringLiteral("dd/MM/yy")).toLatin1();
            r.ExerciseCode = kind.code;
            r.PupilNames = " ";
            r.QuestionCount = kind.count;
            r.RightCount = kind.count * percent / 100;
            if (kind.quattro) {
                r.ExtraKind = 1;
                r.Extra2 = kind.count / 2;
                r.Extra1 = QByteArray(kind.code).startsWith("SOTTRAZ") ? r.Extra2 / 3 : (100 - percent) * r.Extra2 / 200;
                r.Extra4 = kind.count / 5;
                r.Extra3 = QByteArray(kind.code).startsWith("MOLTIPL") ? r.Extra4 / 2 : (n % 3 == 0 ? 1 : 0);
            }
            const auto b = r.Encode();
            out.append(reinterpret_cast<const char*>(b.data()), ResultRecord::Size);
        }
    }
    return out;
}

ShotScene progress("launcher-andamento", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("Giulia_R.rs2"), FourWeeks(0, 21));
    shot.WriteFile(QStringLiteral("Giulia_R.rs1"), FourWeeks(21, 28));
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.BitBtn2Click();
    w.PopupMenu2()->close();
    w.Andamentodeirisultati1Click();
    if (ProgressWindow* window = w.ProgressLibrary().Made()) {
        shot.Save(window->Widget(), QStringLiteral("andamentof"));
        window->Widget()->close();
    }
});

ShotScene empty("launcher-andamento-vuoto", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("Giulia_R.rs1"), QByteArray());
    NoPrinter printers;
    Tlumetto1 w(shot.ctx, printers);
    w.show();
    w.BitBtn2Click();
    w.PopupMenu2()->close();
    w.Andamentodeirisultati1Click();
    if (ProgressWindow* window = w.ProgressLibrary().Made()) {
        shot.Save(window->Widget(), QStringLiteral("andamentof-vuoto"));
        window->Widget()->close();
    }
});

// The help page that F1 opens in the window (the source tree's pages, as launcher-help has them).
ShotScene help("launcher-andamento-help", [](Shot& shot) {
    HelpWindow window(QDir::current().filePath(QStringLiteral("help")));
    window.ShowTopic(QStringLiteral("lm2.hlp"), QStringLiteral("andamento"));
    shot.Save(&window, QStringLiteral("andamento"));
});

}  // namespace
