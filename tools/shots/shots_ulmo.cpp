// The equivalences window: its setup panel, and a question of each exercise (levels 1 and 4
// with the unit scale, the longest operation question, a weight in "Mg (t)").
#include "shots.h"
#include "ulmoprogram.h"

#include <QLineEdit>
#include <deque>

namespace {

QByteArray Record5(int time, int choice) {
    QByteArray file(960, '\0');
    auto put = [&](int slot, int v) {
        for (int i = 0; i < 4; ++i) file[5 * 80 + 4 * slot + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put(1, time);
    put(2, choice);
    return file;
}

// Given draws first, then the seeded ones: a scene can show the question it is about.
class GivenRandom : public RandomSource {
public:
    GivenRandom(std::initializer_list<int> given, RandomSource& rest) : given_(given), rest_(rest) {}
    int Random(int n) override {
        if (given_.empty()) return rest_.Random(n);
        const int v = given_.front();
        given_.pop_front();
        return v;
    }

private:
    std::deque<int> given_;
    RandomSource& rest_;
};

void Question(Shot& shot, int time, int choice, const char* typed, const QString& name) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record5(time, choice));
    UlmoProgram p(shot.ctx);
    p.window->ShowMaximised();
    p.window->BitBtn2->click();
    p.window->Edit1->setText(QString::fromLatin1(typed));
    if (p.window->Gauge1) p.window->Gauge1->SetProgress(time / 3);
    shot.Save(p.window.get(), name);
}

ShotScene setup("ulmo-setup", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record5(20, 34));
    UlmoProgram p(shot.ctx);
    p.window->ShowMaximised();
    shot.Save(p.window.get(), QStringLiteral("Tulmo1f"));
});

ShotScene setupOff("ulmo-setup-off", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record5(0, 7));
    UlmoProgram p(shot.ctx);
    p.window->ShowMaximised();
    shot.Save(p.window.get(), QStringLiteral("Tulmo1f-off"));
});

ShotScene powers("ulmo-powers", [](Shot& shot) {
    // Case 20 at level 9 with ": 10000", the widest question of all.
    GivenRandom given({19, 8, 8, 8, 8, 7}, shot.random);
    shot.ctx.random = &given;
    Question(shot, 20, 9, "0,0990099", QStringLiteral("Tulmo1f-powers"));
});

ShotScene powers1("ulmo-powers1", [](Shot& shot) { Question(shot, 0, 1, "", QStringLiteral("Tulmo1f-powers1")); });

ShotScene length("ulmo-length", [](Shot& shot) {
    Question(shot, 30, 11, "25", QStringLiteral("Tulmo1f-length1"));
});

ShotScene capacity("ulmo-capacity", [](Shot& shot) {
    Question(shot, 15, 24, "", QStringLiteral("Tulmo1f-capacity4"));
});

ShotScene weight4("ulmo-weight4", [](Shot& shot) {
    Question(shot, 0, 34, "", QStringLiteral("Tulmo1f-weight4"));
});

ShotScene weight("ulmo-weight", [](Shot& shot) {
    // 47 Mg (t) into kg at level 9.
    GivenRandom given({0, 9, 0, 3, 6, 2}, shot.random);
    shot.ctx.random = &given;
    Question(shot, 20, 39, "47000", QStringLiteral("Tulmo1f-weight9"));
});

}  // namespace
