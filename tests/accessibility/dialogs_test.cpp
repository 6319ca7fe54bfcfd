// libvd1's dialogs as a screen reader reads them, through the real library: each feedback is
// an alert named by its heading whose description is the whole message in the words the voice
// says, a fraction read in words and not as dashes, the name dialog's fields named by their
// labels; Return and Escape close them as their buttons say.
#include "reader.h"

#include "support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Runs call, which opens one dialog, and check while it is open; check must close it.
void WhileOpen(const std::function<void()>& call, const std::function<void(QDialog*)>& check) {
    // WhileOpen runs no event loop of its own, so the timer can fire only inside the one that call
    // runs for its modal dialog. That lets check act on the dialog while call is still waiting for
    // it to close.
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Nothing modal yet, or not shown yet: the timer stays on and looks again 5 ms later.
        if (!d || !d->isVisible()) return;
        // Stopped before check, so that a tick during the check cannot start it a second time on
        // the same dialog.
        poll.stop();
        seen = true;
        check(d);
        // A failed ASSERT leaves only the check's lambda, before its closing key. Without this
        // reject, call would go on waiting and the failure would show as a hung test.
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            d->reject();
        }
    });
    poll.start();
    call();
    // Catches a call that returns without a dialog, where none of the checks would have run.
    EXPECT_TRUE(seen) << "no dialog was shown";
}

// Qt keeps the interface in its own cache, so callers must not delete it.
QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// One feedback call, the heading it must show and the key that closes it. The cases use both
// Return and Escape, so both ways out are tried.
struct AlertCase {
    const char* label;
    std::function<void(Vd1Feedback&)> call;
    const char* heading;
    Qt::Key closeKey;
};

// googletest finds this by its name and prints the label in its messages instead of the struct's
// raw bytes.
void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.label; }

class AlertTest : public SessionTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AlertTest, AFeedbackIsAnAlertWhoseDescriptionIsWhatTheVoiceSays) {
    const AlertCase& c = GetParam();
    ChooseVoice();
    SpeakingLibvd1 speaking(voice);
    WhileOpen([&] { c.call(RealLibvd1()); },
              [&](QDialog* d) {
                  QAccessibleInterface* alert = Of(d);
                  // Compared as words, so that a mismatch prints "dialog" against "alert" and not
                  // two numbers.
                  EXPECT_EQ(RoleName(alert->role()), RoleName(QAccessible::AlertMessage));
                  EXPECT_EQ(alert->text(QAccessible::Name), QString::fromUtf8(c.heading));
                  // Leaves the check when nothing was said, before Last() is asked for.
                  ASSERT_FALSE(speech.said.empty());
                  EXPECT_EQ(alert->text(QAccessible::Description), QString::fromStdString(speech.Last()));
                  for (const Control& control : ReachableControls(d))
                      EXPECT_FALSE(control.name.isEmpty()) << control.object.toStdString();
                  QTest::keyClick(d, c.closeKey);
                  EXPECT_FALSE(d->isVisible());
              });
}

INSTANTIATE_TEST_SUITE_P(
    Feedback, AlertTest,
    ::testing::Values(
        AlertCase{"praise", [](Vd1Feedback& f) { f.esatto1(); }, "Esatto!", Qt::Key_Return},
        AlertCase{"wrong", [](Vd1Feedback& f) { f.errore1("", "7 x 8 = 56"); }, "Ops!", Qt::Key_Return},
        AlertCase{"explanation", [](Vd1Feedback& f) { f.errore2("il numero da riportare era 1"); }, "Guarda bene!",
                  Qt::Key_Escape},
        AlertCase{"hint", [](Vd1Feedback& f) { f.messaggio1("Dividi 12 per 3"); }, "Un aiuto per te", Qt::Key_Return},
        AlertCase{"time out", [](Vd1Feedback& f) { f.scaduto1(1, "", "7 + 5 = 12"); }, "Tempo scaduto!",
                  Qt::Key_Escape},
        AlertCase{"grade", [](Vd1Feedback& f) { f.voto3(1, 4, 17, 20); }, "Il tuo voto: 4", Qt::Key_Return}),
    [](const ::testing::TestParamInfo<AlertCase>& info) {
        // googletest takes only letters, digits and underscores in a test name: "time out" becomes
        // "time_out".
        std::string n = info.param.label;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(SessionTest, AFractionInAFeedbackIsReadInWordsNotAsItsBar) {
    // The carriage returns part the lines of a stacked fraction. The sign after the first bar
    // belongs to the left text, which therefore reads "tre quarti è minore di".
    WhileOpen([&] { RealLibvd1().errore1("3\r-----  <\r4", "5\r-----\r6"); },
              [&](QDialog* d) {
                  QAccessibleInterface* left = Of(d->findChild<QWidget*>(QStringLiteral("text1")));
                  QAccessibleInterface* right = Of(d->findChild<QWidget*>(QStringLiteral("text2")));
                  EXPECT_EQ(left->text(QAccessible::Name), QString::fromUtf8("tre quarti è minore di"));
                  EXPECT_EQ(right->text(QAccessible::Name), "cinque sesti");
                  EXPECT_FALSE(Of(d)->text(QAccessible::Description).contains(QLatin1String("--")));
                  QTest::keyClick(d, Qt::Key_Return);
              });
}

TEST_F(SessionTest, TheNameDialogIsADialogWithItsFieldsNamedAndEscapeCancelsIt) {
    // The name is filled and the flag set beforehand to make Escape's effect visible: the flag
    // drops to 0 and "Anna" stays, though " Rossi" was typed.
    QByteArray l1 = "Anna", l2, l3;
    uint8_t flag = 1;
    WhileOpen([&] { RealLibvd1().getname(l1, l2, l3, flag); },
              [&](QDialog* d) {
                  QAccessibleInterface* dialog = Of(d);
                  EXPECT_EQ(RoleName(dialog->role()), RoleName(QAccessible::Dialog));
                  EXPECT_EQ(dialog->text(QAccessible::Name), "Scrivi il tuo nome");
                  QStringList fields, buttons;
                  for (const Control& c : ReachableControls(d)) {
                      if (c.role == QAccessible::EditableText) fields << c.name;
                      if (c.role == QAccessible::PushButton) buttons << c.name;
                  }
                  // Whole lists are compared, so a field that is added, missing or at another
                  // place in the walk fails.
                  EXPECT_EQ(fields, QStringList({"Nome e cognome", "Classe", "Scuola"}));
                  EXPECT_EQ(buttons, QStringList({"OK", "Annulla"}));
                  QTest::keyClicks(d->focusWidget(), QStringLiteral(" Rossi"));
                  QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
              });
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(l1, "Anna");
}

TEST_F(SessionTest, TheNameDialogTakesTheLinesWithReturn) {
    QByteArray l1, l2, l3;
    uint8_t flag = 1;
    WhileOpen([&] { RealLibvd1().getname(l1, l2, l3, flag); },
              [&](QDialog* d) {
                  QTest::keyClicks(d->focusWidget(), QStringLiteral("Anna Rossi"));
                  QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
                  QTest::keyClicks(d->focusWidget(), QStringLiteral("III B"));
                  // Return in the second field accepts the dialog, with the third left untouched.
                  QTest::keyClick(d->focusWidget(), Qt::Key_Return);
              });
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(l1, "Anna Rossi");
    EXPECT_EQ(l2, "III B");
}

}  // namespace
