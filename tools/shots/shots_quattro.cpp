// The four operations windows: the setup window, and the column sheet in the middle of an
// addition at levels 1, 6 and 8, and at level 9 while the addends are aligned and after; of
// a multiplication at level 6 in a partial product, in the sum and while its comma is moved;
// a subtraction at levels 1, 6 and 7 (while the subtrahend is aligned and after); a
// division's start panel in each of its phases and the sheet in the middle of a division at
// levels 2, 7 and 8; the help page.
#include "meno.h"
#include "per.h"
#include "shots.h"
#include "quattroprogram.h"
#include "ui/helpwindow.h"

#include <QDir>
#include <deque>

namespace {

QByteArray Record3(int slot2) {
    QByteArray file(960, '\0');
    for (int i = 0; i < 4; ++i) file[3 * 80 + 8 + i] = static_cast<char>(static_cast<uint32_t>(slot2) >> (8 * i));
    return file;
}

// Types the digits the sheet expects, as a pupil who knows them would.
void TypeRight(ColumnSheet& s, int keys) {
    for (int i = 0; i < keys; ++i) {
        char key = ',';
        if (!(s.DecDigits > 0 && s.Position == s.DecDigits + 1 && !s.CommaPlaced)) {
            const int p = s.Position;
            if (s.State().Operation == OperationOf::Subtraction) key = static_cast<char>('0' + s.D(3, p));
            else key = static_cast<char>('0' + (p == s.LastPosition && s.CarryLast ? s.D(7, p - 1) : s.D(6, p)));
        }
        s.foglioKeyPress(QChar::fromLatin1(key));
    }
}

// The sheet with the cursor showing.
void SaveSheet(Shot& shot, QuattroProgram& p, const QString& name) {
    ColumnSheet& s = p.sheet->Sheet();
    if (s.Timer1On) {
        s.BlinkOn = false;
        s.Timer1Timer();
        p.sheet->Timer1->stop();
    }
    shot.Save(p.sheet.get(), name);
}

void OpenSheet(QuattroProgram& p) {
    p.setup->show();
    p.setup->ok1->click();
    Shot::Wait(10);
}

ShotScene setup("quattro-setup", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(6));
    QuattroProgram p(shot.ctx);
    shot.Save(p.setup.get(), QStringLiteral("Tquattro1f"));
});

ShotScene setupDivision("quattro-setup-division", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(38));
    QuattroProgram p(shot.ctx);
    shot.Save(p.setup.get(), QStringLiteral("Tquattro1f-division"));
});

ShotScene level1("quattro-level1", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(1));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    TypeRight(p.sheet->Sheet(), 1);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-level1"));
});

ShotScene level6("quattro-level6", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(6));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    ColumnSheet& s = p.sheet->Sheet();
    while (s.DecDigits == 0) TypeRight(s, 1);  // on to an exercise with decimals
    TypeRight(s, 3);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-level6"));
});

ShotScene level8("quattro-level8", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(8));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    TypeRight(p.sheet->Sheet(), 3);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-level8"));
});

ShotScene level9("quattro-level9", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(9));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    ColumnSheet& s = p.sheet->Sheet();
    while (s.CommaCol2 < s.TargetCommaCol) s.dxClick();
    s.okadClick();
    for (int i = 0; i < 6; ++i) s.dxClick();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-level9-align"));
    while (s.CommaCol3 < s.TargetCommaCol) s.dxClick();
    s.okadClick();
    TypeRight(s, 3);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-level9-typed"));
});

ShotScene multiplication("quattro-multiplication", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(26));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    ColumnSheet& s = p.sheet->Sheet();
    auto* mul = dynamic_cast<Multiplication*>(s.CurrentOperation());
    while (mul->PartialIndex < 2) TypeRight(s, 1);
    TypeRight(s, 2);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-multiplication-partial"));
    while (!mul->SumPhase) TypeRight(s, 1);
    TypeRight(s, 3);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-multiplication-sum"));
    while (!s.CommaMode) TypeRight(s, 1);
    for (int i = 0; i < 3; ++i) s.snClick();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-multiplication-comma"));
});

// ---- Division, over given draws so that each picture shows the numbers it is meant to.

class GivenDraws : public RandomSource {
public:
    GivenDraws(std::initializer_list<int> draws) : draws_(draws) {}
    int Random(int n) override {
        if (draws_.empty() || n <= 1) return 0;
        const int v = draws_.front();
        draws_.pop_front();
        return v % n;
    }

private:
    std::deque<int> draws_;
};

void Keys(ColumnSheet& s, const char* keys) {
    for (const char* k = keys; *k; ++k) s.foglioKeyPress(QChar::fromLatin1(*k));
}

// 847 : 3: the two ways to begin, the wrong one explained, then halfway through.
ShotScene division2("quattro-division-level2", [](Shot& shot) {
    GivenDraws draws{2, 6, 4, 7};
    shot.ctx.random = &draws;
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(32));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    ColumnSheet& s = p.sheet->Sheet();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-start"));
    s.diviso2Click();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-start-explained"));
    s.ok3Click();
    Keys(s, "228");
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-level2"));
});

// 3,4567 : 12: the comma of the quotient typed, the third remainder being written.
ShotScene division7("quattro-division-level7", [](Shot& shot) {
    GivenDraws draws{0, 0, 1, 6, 6, 5, 4, 2};
    shot.ctx.random = &draws;
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(37));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    ColumnSheet& s = p.sheet->Sheet();
    s.diviso1Click();
    Keys(s, "03,2018");
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-level7"));
});

// 1234,5 : 0,25: both numbers in a line, keep or change them, the powers of ten, each wrong
// answer explained, then 123450 : 25 halfway through.
ShotScene division8("quattro-division-level8", [](Shot& shot) {
    GivenDraws draws{3, 2, 1, 4, 4, 4, 3, 2, 0};
    shot.ctx.random = &draws;
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(38));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    ColumnSheet& s = p.sheet->Sheet();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-preview"));
    s.diviso1Click();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-preview-explained"));
    s.ok3Click();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-powers"));
    s.diviso3Click();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-powers-explained"));
    s.ok3Click();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-level8-start"));
    s.diviso2Click();
    Keys(s, "4329903");
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-division-level8"));
});

ShotScene subLevel1("quattro-sub-level1", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(11));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    TypeRight(p.sheet->Sheet(), 1);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-sub-level1"));
});

ShotScene subLevel6("quattro-sub-level6", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(16));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    TypeRight(p.sheet->Sheet(), 3);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-sub-level6"));
});

ShotScene subLevel7("quattro-sub-level7", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record3(17));
    QuattroProgram p(shot.ctx);
    OpenSheet(p);
    ColumnSheet& s = p.sheet->Sheet();
    // On to two numbers with integer digits and different decimals.
    auto* sub = dynamic_cast<Subtraction*>(s.CurrentOperation());
    while (!(sub->NumberInt[1] > 0 && sub->NumberDec[1] > 0 && sub->NumberDec[2] != sub->NumberDec[1])) {
        s.ClearCells();
        sub->NewExercise();
    }
    for (int i = 0; i < 6; ++i) s.dxClick();
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-sub-level7-align"));
    while (s.CommaCol2 < s.TargetCommaCol) s.dxClick();
    s.okadClick();
    TypeRight(s, 3);
    SaveSheet(shot, p, QStringLiteral("TQUATTRO2F-sub-level7-typed"));
});

// The help page that F1 opens in the setup window, from the source tree's help folder (the
// screenshot script runs from the top of the tree).
ShotScene help("quattro-help", [](Shot& shot) {
    HelpWindow window(QDir::current().filePath(QStringLiteral("help")));
    window.ShowTopic(QStringLiteral("vd0help.hlp"), QStringLiteral("11"));
    shot.Save(&window, QStringLiteral("HelpWindow"));
});

}  // namespace
