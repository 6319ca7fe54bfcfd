// The fractions windows: the setup window, and each exercise window during a question (the
// guided and the plain fraction of a number, the complementary fraction, both conversions
// between decimals and fractions, the comparison), and the help page of F1.
#include "frazioniprogram.h"
#include "shots.h"
#include "ui/helpwindow.h"

#include <QDir>
#include <QLineEdit>

namespace {

// Builds a settings file that is zero except for two fields of record 6. Records are 80 bytes
// long, so this one starts at byte 480, with the time at 484 and the choice at 488.
QByteArray Record6(int time, int choice) {
    QByteArray file(960, '\0');
    auto put = [&](int slot, int v) {
        // Writes the number low byte first: 45 is stored as 45, 0, 0, 0. The unsigned cast keeps
        // the shifts well defined for any value.
        for (int i = 0; i < 4; ++i) file[6 * 80 + 4 * slot + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put(1, time);
    put(2, choice);
    return file;
}

// Starts the session of the stored choice with OK.
void Start(FrazioniProgram& p) {
    // The button's own handler starts the session, so the exercise window opens the way it does
    // for a pupil. The settings must already be on disk when the program is built, which is why
    // each scene writes them first.
    p.setup->show();
    p.setup->BitBtn2->click();
}

ShotScene setup("frazioni-setup", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(45, 37));
    FrazioniProgram p(shot.ctx);
    shot.Save(p.setup.get(), QStringLiteral("Tfraz0f"));
});

ShotScene setupOff("frazioni-setup-notime", [](Shot& shot) {
    // A time of 0 shows the setup window with the time limit off.
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(0, 12));
    FrazioniProgram p(shot.ctx);
    shot.Save(p.setup.get(), QStringLiteral("Tfraz0f-notime"));
});

ShotScene guided("frazioni-guided", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(30, 3));
    FrazioniProgram p(shot.ctx);
    Start(p);
    auto& w = *p.fraz1;
    // The question is drawn at random, so the right divisor is read from it instead of being
    // written here. Each KeyDown call submits a field and moves the exercise on to the next step.
    w.Edit1->setText(QString::number(w.Question().Divisor()));
    w.Edit1KeyDown();
    w.Edit2->setText(QStringLiteral("7"));
    w.Edit2KeyDown();  // wrong: corrected in place
    w.Edit3->setText(QString::number(w.Question().Multiplier()));
    w.Edit3KeyDown();
    // Typed but not submitted, so the picture shows the last step still being answered.
    w.Edit4->setText(QStringLiteral("12"));
    // Moves the gauge on by twelve steps directly, so the scene need not wait for the time to
    // pass.
    for (int t = 0; t < 12; ++t) w.Gauge1->SetProgress(w.Gauge1->Progress() + 1);
    shot.Save(&w, QStringLiteral("Tfraz1f-guided"));
});

ShotScene plain("frazioni-plain", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(0, 16));
    FrazioniProgram p(shot.ctx);
    Start(p);
    // Here the answer goes straight into the first field, without the guided steps, and stays
    // unsubmitted.
    p.fraz1->Edit1->setText(QStringLiteral("35"));
    shot.Save(p.fraz1.get(), QStringLiteral("Tfraz1f-plain"));
});

ShotScene fromFraction("frazioni-number", [](Shot& shot) {
    // Choice 15 opens the same window as choices 3 and 16, with a different exercise in it.
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(20, 15));
    FrazioniProgram p(shot.ctx);
    Start(p);
    p.fraz1->Edit1->setText(QStringLiteral("4"));
    shot.Save(p.fraz1.get(), QStringLiteral("Tfraz1f-number-guided"));
});

ShotScene complement("frazioni-complement", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(30, 22));
    FrazioniProgram p(shot.ctx);
    Start(p);
    auto& w = *p.fraz3;
    // The first field gets the right value from the question and is submitted; the 9 in the second
    // is left as if the pupil were still typing.
    w.Edit1->setText(QString::number(w.ComplementQuestion().c));
    w.Edit1KeyDown();
    w.Edit2->setText(QStringLiteral("9"));
    for (int t = 0; t < 8; ++t) w.Gauge1->SetProgress(w.Gauge1->Progress() + 1);
    shot.Save(&w, QStringLiteral("Tfraz3f-complement"));
});

ShotScene toFraction("frazioni-decimal", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(0, 43));
    FrazioniProgram p(shot.ctx);
    Start(p);
    // This conversion is answered in Edit1, while the opposite one below uses Edit2 of the same
    // window.
    p.fraz3->Edit1->setText(QStringLiteral("47"));
    shot.Save(p.fraz3.get(), QStringLiteral("Tfraz3f-decimal"));
});

ShotScene toDecimal("frazioni-fraction", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(25, 52));
    FrazioniProgram p(shot.ctx);
    Start(p);
    // Written with a decimal comma, as in Italian.
    p.fraz3->Edit2->setText(QStringLiteral("0,25"));
    shot.Save(p.fraz3.get(), QStringLiteral("Tfraz3f-fraction"));
});

ShotScene compare("frazioni-compare", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(15, 38));
    FrazioniProgram p(shot.ctx);
    Start(p);
    // No answer is given; only the gauge has moved.
    for (int t = 0; t < 5; ++t) p.fraz4->Gauge1->SetProgress(p.fraz4->Gauge1->Progress() + 1);
    shot.Save(p.fraz4.get(), QStringLiteral("Tfraz4f"));
});

ShotScene comparePressed("frazioni-compare-pressed", [](Shot& shot) {
    shot.WriteFile(QStringLiteral("lm1.ini"), Record6(0, 31));
    FrazioniProgram p(shot.ctx);
    Start(p);
    // The press comes without a release, so the button is still down when the picture is taken.
    p.fraz4->Button4MouseDown();
    shot.Save(p.fraz4.get(), QStringLiteral("Tfraz4f-pressed"));
});

// The page F1 opens in the setup window, from the source tree's help folder (the screenshot
// script runs from the top of the tree).
ShotScene help("frazioni-help", [](Shot& shot) {
    // The help window is opened directly, with no exercise program behind it.
    HelpWindow window(QDir::current().filePath(QStringLiteral("help")));
    window.ShowTopic(QStringLiteral("vd0help.hlp"), QStringLiteral("13"));
    shot.Save(&window, QStringLiteral("HelpWindow"));
});

}  // namespace
