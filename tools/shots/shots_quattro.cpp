// The four operations windows: the setup window, and the column sheet in the middle of an
// addition at levels 1, 6 and 8, and at level 9 while the addends are aligned and after; of
// a multiplication at level 6 in a partial product, in the sum and while its comma is moved;
// a subtraction at levels 1, 6 and 7 (while the subtrahend is aligned and after); a
// division's start panel in each of its phases and the sheet in the middle of a division at
// levels 2, 7 and 8; the help page; and the screen as the pupil sees it when libvd1's
// explanation opens over each operation (the subtraction's twice: a short one and the longest,
// a chain of borrows).
#include "diviso.h"
#include "feedback/vd1binding.h"
#include "meno.h"
#include "per.h"
#include "shots.h"
#include "quattroprogram.h"
#include "ui/helpwindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdio>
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

// ---- The explanations over the sheet, with the real libvd1

// The key the asked cell expects: its digit, or the comma of the result where it is due.
char RightKey(ColumnSheet& s) {
    const int p = s.Position;
    switch (s.State().Operation) {
    case OperationOf::Subtraction:
        if (s.DecDigits > 0 && p == s.DecDigits + 1 && !s.CommaPlaced) return ',';
        return static_cast<char>('0' + s.D(3, p));
    case OperationOf::Division: {
        auto* div = dynamic_cast<Division*>(s.CurrentOperation());
        if (div->DividendDec > 0 && p == div->DividendInt - div->FirstPartialLength + 2 && !s.CommaPlaced) return ',';
        if (!div->AwaitRemainder) return static_cast<char>('0' + div->PartialDividend / div->DivisorValue);
        if (!div->RemainderStepPending) return static_cast<char>('0' + div->Remainder % 10);
        return static_cast<char>('0' + (div->PartialDividend - s.D(3, p) * div->DivisorValue) % 10);
    }
    case OperationOf::Addition:
        if (s.DecDigits > 0 && p == s.DecDigits + 1 && !s.CommaPlaced) return ',';
        [[fallthrough]];
    default: return static_cast<char>('0' + (p == s.LastPosition && s.CarryLast ? s.D(7, p - 1) : s.D(6, p)));
    }
}

// The whole screen as it shows while the dialog is open: the sheet window, the dialog over it.
void SaveScreen(Shot& shot, QWidget* sheet, const QString& name) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage image(screen.size(), QImage::Format_RGB32);
    image.fill(QColor(60, 60, 60));
    QPainter painter(&image);
    painter.drawPixmap(sheet->geometry().topLeft() - screen.topLeft(), sheet->grab());
    if (QWidget* d = QApplication::activeModalWidget())
        painter.drawPixmap(d->geometry().topLeft() - screen.topLeft(), d->grab());
    painter.end();
    const QString file = shot.OutFile(name);
    if (!image.save(file)) std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
    else std::printf("%s\n", qPrintable(file));
}

// A wrong digit typed twice at the cell asked after `right` right ones: the screen with the
// "RIPROVA", then with the explanation.
void WrongTwice(Shot& shot, QuattroProgram& p, int right, const QString& name) {
    ColumnSheet& s = p.sheet->Sheet();
    for (int i = 0; i < right; ++i) s.foglioKeyPress(QChar::fromLatin1(RightKey(s)));
    if (RightKey(s) == ',') s.foglioKeyPress(QChar::fromLatin1(','));
    for (const char* which : {"-riprova", "-spiegazione"}) {
        QTimer::singleShot(300, [&shot, &p, name, which] {
            SaveScreen(shot, p.sheet.get(), name + QLatin1String(which));
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
        });
        s.foglioKeyPress(QChar::fromLatin1(static_cast<char>('0' + (RightKey(s) - '0' + 1) % 10)));
    }
}

ShotScene explanations("quattro-explanations", [](Shot& shot) {
    QString error;
    std::unique_ptr<Vd1Feedback> fb = Vd1Feedback::Load(QCoreApplication::applicationDirPath(), &error);
    if (!fb) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    shot.ctx.feedback = fb.get();
    {
        shot.WriteFile(QStringLiteral("lm1.ini"), Record3(8));  // three addends
        QuattroProgram p(shot.ctx);
        OpenSheet(p);
        WrongTwice(shot, p, 2, QStringLiteral("addition"));
    }
    {
        shot.WriteFile(QStringLiteral("lm1.ini"), Record3(16));  // a chain of borrows
        QuattroProgram p(shot.ctx);
        OpenSheet(p);
        WrongTwice(shot, p, 3, QStringLiteral("subtraction"));
    }
    {
        // The first column that takes a ten from a 0: the longest explanation of the borrows.
        shot.WriteFile(QStringLiteral("lm1.ini"), Record3(16));
        QuattroProgram p(shot.ctx);
        OpenSheet(p);
        ColumnSheet& s = p.sheet->Sheet();
        auto fromAZero = [&s] {
            const int q = s.Position;
            return s.D(1, q) - s.D(4, q - 1) < s.D(2, q) && s.D(1, q + 1) == 0;
        };
        for (int i = 0; i < 8 && !fromAZero(); ++i) s.foglioKeyPress(QChar::fromLatin1(RightKey(s)));
        WrongTwice(shot, p, 0, QStringLiteral("subtraction-chain"));
    }
    {
        shot.WriteFile(QStringLiteral("lm1.ini"), Record3(26));  // in the sum of three rows
        QuattroProgram p(shot.ctx);
        OpenSheet(p);
        ColumnSheet& s = p.sheet->Sheet();
        auto* mul = dynamic_cast<Multiplication*>(s.CurrentOperation());
        while (!mul->SumPhase) s.foglioKeyPress(QChar::fromLatin1(RightKey(s)));
        WrongTwice(shot, p, 4, QStringLiteral("multiplication"));
    }
    {
        GivenDraws draws{3, 2, 1, 4, 4, 4, 3, 2, 0};  // 1234,5 : 0,25, then 123450 : 25
        shot.ctx.random = &draws;
        shot.WriteFile(QStringLiteral("lm1.ini"), Record3(38));
        QuattroProgram p(shot.ctx);
        OpenSheet(p);
        ColumnSheet& s = p.sheet->Sheet();
        s.diviso2Click();
        s.diviso2Click();
        s.diviso2Click();
        WrongTwice(shot, p, 6, QStringLiteral("division"));
        shot.ctx.random = &shot.random;
    }
    shot.ctx.feedback = &shot.silent;
});

// The help page that F1 opens in the setup window, from the source tree's help folder (the
// screenshot script runs from the top of the tree).
ShotScene help("quattro-help", [](Shot& shot) {
    HelpWindow window(QDir::current().filePath(QStringLiteral("help")));
    window.ShowTopic(QStringLiteral("vd0help.hlp"), QStringLiteral("11"));
    shot.Save(&window, QStringLiteral("HelpWindow"));
});

}  // namespace
