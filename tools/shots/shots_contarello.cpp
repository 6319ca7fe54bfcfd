// The first calculations windows: the setup window, the quiz in each mode (with the counters
// half drawn, with the number line only, with the operation alone) and the help page.
#include "contarelloprogram.h"
#include "shots.h"
#include "ui/helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <deque>

namespace {

// Record 11 of "lm1.ini" with the four fields the program owns.
QByteArray Record11(int time, int kind, int rangeItem, int difficulty) {
    QByteArray file(960, '\0');
    auto put = [&](int slot, int v) {
        for (int i = 0; i < 4; ++i) file[11 * 80 + 4 * slot + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put(1, time);
    put(2, kind);
    put(3, rangeItem);
    put(5, difficulty);
    return file;
}

// Gives the listed draws first, so a scene shows the question it is about.
class ListedDraws : public RandomSource {
public:
    ListedDraws(std::initializer_list<int> draws, RandomSource& after) : draws_(draws), after_(after) {}
    int Random(int n) override {
        if (draws_.empty()) return after_.Random(n);
        const int v = draws_.front();
        draws_.pop_front();
        return v;
    }

private:
    std::deque<int> draws_;
    RandomSource& after_;
};

// Starts a session from the setup window, with the first question's draws given.
void Quiz(Shot& shot, const QByteArray& settings, std::initializer_list<int> draws, const QString& name,
          const std::function<void(Tprimi1f&)>& then) {
    shot.WriteFile(QStringLiteral("lm1.ini"), settings);
    ListedDraws listed(draws, shot.random);
    shot.ctx.random = &listed;
    {
        ContarelloProgram p(shot.ctx);
        p.setup->show();
        p.setup->BitBtn1->click();
        p.quiz->Timer2->stop();  // the scene moves the drawing on itself
        then(*p.quiz);
        shot.Save(p.quiz.get(), name);
    }
    shot.ctx.random = &shot.random;
}

// 6 + 4 within 20, worked from the keyboard: Tab on the number line, the arrows on 10.
ShotScene keys("contarello-tastiera", [](Shot& shot) {
    Quiz(shot, Record11(0, 0, 1, 1), {3, 5}, QStringLiteral("Tprimi1f"), [](Tprimi1f& q) {
        q.activateWindow();
        Shot::Wait(30);
        q.setAttribute(Qt::WA_KeyboardFocusChange);
        q.LineStop()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 10; ++i) {
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &right);
        }
    });
});

ShotScene setup("contarello-setup", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record11(30, 0, 1, 0));
    ContarelloProgram p(shot.ctx);
    shot.Save(p.setup.get(), QStringLiteral("TPRIMI2F"));
});

ShotScene review("contarello-setup-ripasso", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record11(30, 0, 1, 0));
    shot.WriteMissed(QStringLiteral("contarello"), {QStringLiteral("7+5"), QStringLiteral("12-3")});
    ContarelloProgram p(shot.ctx);
    p.setup->UpdateReview();
    p.setup->RadioGroup1->SetItemIndex(2);
    shot.Save(p.setup.get(), QStringLiteral("TPRIMI2F"));
});

ShotScene reviewOff("contarello-setup-ripasso-spento", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record11(30, 0, 1, 0));
    shot.WriteMissed(QStringLiteral("contarello"), {QStringLiteral("7+5")}, true);
    ContarelloProgram p(shot.ctx);
    p.setup->UpdateReview();
    shot.Save(p.setup.get(), QStringLiteral("TPRIMI2F"));
});

ShotScene setupOff("contarello-setup-notime", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record11(0, 1, 2, 2));
    ContarelloProgram p(shot.ctx);
    shot.Save(p.setup.get(), QStringLiteral("TPRIMI2F"));
});

// 4 + 3 within 10: four blue counters done, the first red one drawn.
ShotScene drawing10("contarello-mode1-10", [](Shot& shot) {
    Quiz(shot, Record11(20, 0, 0, 0), {2, 3}, QStringLiteral("Tprimi1f"), [](Tprimi1f& q) {
        for (int t = 0; t < 5; ++t) q.Timer2Timer();
    });
});

// 27 - 9 within 30: 27 counters shown, the first five of the last nine emptied so far.
ShotScene drawing30("contarello-mode1-30", [](Shot& shot) {
    Quiz(shot, Record11(30, 1, 2, 0), {8, 17}, QStringLiteral("Tprimi1f"), [](Tprimi1f& q) {
        for (int t = 0; t < 5; ++t) q.Timer2Timer();
    });
});

// 13 + 15 within 30, drawn to the end: the answer field is open and the countdown runs.
ShotScene drawn30("contarello-mode1-30-drawn", [](Shot& shot) {
    Quiz(shot, Record11(30, 0, 2, 0), {14, 12}, QStringLiteral("Tprimi1f"), [](Tprimi1f& q) {
        while (q.Timer2->isActive() || q.Edit1->isHidden()) q.Timer2Timer();
        q.Gauge1->SetProgress(12);
        q.Edit1->setText(QStringLiteral("2"));
    });
});

ShotScene line10("contarello-mode2-10", [](Shot& shot) {
    Quiz(shot, Record11(0, 1, 0, 1), {3, 2}, QStringLiteral("Tprimi1f"), [](Tprimi1f& q) {
        q.Edit1->setText(QStringLiteral("3"));
    });
});

ShotScene line30("contarello-mode2-30", [](Shot& shot) {
    Quiz(shot, Record11(15, 0, 2, 1), {10, 13}, QStringLiteral("Tprimi1f"), [](Tprimi1f&) {});
});

ShotScene plain("contarello-mode3-20", [](Shot& shot) {
    Quiz(shot, Record11(0, 1, 1, 2), {6, 8}, QStringLiteral("Tprimi1f"), [](Tprimi1f& q) {
        q.Edit1->setText(QStringLiteral("9"));
    });
});

}  // namespace

// The help page that F1 opens in the setup window, from the source tree's help folder (the
// screenshot script runs from the top of the tree).
ShotScene help("contarello-help", [](Shot& shot) {
    HelpWindow window(QDir::current().filePath(QStringLiteral("help")));
    window.ShowTopic(QStringLiteral("vd0help.hlp"), QStringLiteral("9"));
    shot.Save(&window, QStringLiteral("HelpWindow"));
});
