// The times tables windows: the setup window, and the quiz with and without the schema.
#include "shots.h"
#include "tabprogram.h"

#include <QLineEdit>

namespace {

QByteArray Record4(int time, int from, int to, int kind) {
    QByteArray file(960, '\0');
    auto put = [&](int slot, int v) {
        for (int i = 0; i < 4; ++i) file[4 * 80 + 4 * slot + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put(1, time);
    put(2, from);
    put(3, to);
    put(4, kind);
    return file;
}

ShotScene setup("tab-setup", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record4(15, 2, 9, 0));
    TabProgram p(shot.ctx);
    shot.Save(p.setup.get(), QStringLiteral("Ttab2f"));
});

// The review offered: a few facts missed an hour ago, the review chosen.
ShotScene review("tab-setup-ripasso", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record4(15, 2, 9, 0));
    shot.WriteMissed(QStringLiteral("tab"), {QStringLiteral("7x8"), QStringLiteral("56:8"), QStringLiteral("6x7")});
    TabProgram p(shot.ctx);
    p.setup->UpdateReview();
    p.setup->RadioGroup1->SetItemIndex(2);
    shot.Save(p.setup.get(), QStringLiteral("Ttab2f"));
});

// A pupil with a record of answers and nothing due: the review shown, not offered.
ShotScene reviewOff("tab-setup-ripasso-spento", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record4(15, 2, 9, 0));
    shot.WriteMissed(QStringLiteral("tab"), {QStringLiteral("7x8")}, true);
    TabProgram p(shot.ctx);
    p.setup->UpdateReview();
    shot.Save(p.setup.get(), QStringLiteral("Ttab2f"));
});

// Its first question, a division missed.
ShotScene reviewQuiz("tab-quiz-ripasso", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record4(15, 2, 9, 2));
    shot.WriteMissed(QStringLiteral("tab"), {QStringLiteral("56:8")});
    TabProgram p(shot.ctx);
    p.setup->UpdateReview();
    p.setup->RadioGroup1->SetItemIndex(2);
    p.setup->show();
    p.setup->BitBtn1->click();
    shot.Save(p.quiz.get(), QStringLiteral("Ttab1f"));
});

ShotScene plain("tab-quiz", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record4(0, 2, 9, 0));
    TabProgram p(shot.ctx);
    p.setup->show();
    p.setup->BitBtn1->click();
    p.quiz->Edit1->setText(QStringLiteral("2"));
    shot.Save(p.quiz.get(), QStringLiteral("Ttab1f"));
});

ShotScene schema("tab-schema", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record4(15, 3, 8, 2));
    TabProgram p(shot.ctx);
    p.setup->show();
    p.setup->BitBtn1->click();
    for (int t = 0; t < 6; ++t) p.quiz->Gauge1->SetProgress(p.quiz->Gauge1->Progress() + 1);
    shot.Save(p.quiz.get(), QStringLiteral("Ttab1f-schema"));
});

}  // namespace
