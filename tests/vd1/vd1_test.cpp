// libvd1's dialogs as the programs get them: the library is loaded by name through the binding,
// each call opens its dialog, the test reads what the pupil sees and closes it with keys and
// clicks, then checks what the call gave back.
#include "feedback/vd1binding.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failures show texts as text, control characters escaped (QByteArray: every byte outside
// printable ASCII, as the Windows-1252 bytes they are).
static void PrintEscaped(unsigned code, std::ostream* os) {
    *os << "\\x" << "0123456789abcdef"[(code >> 4) & 15] << "0123456789abcdef"[code & 15];
}
// GoogleTest finds a PrintTo by argument-dependent lookup, so this one and the next stand in the
// global namespace, where QString and QByteArray live. Moved into the unnamed namespace below,
// they would no longer be found for these types.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"';
    for (QChar c : s) {
        // Control characters all lie at or below U+009F, so two hex digits are enough: a carriage
        // return, 13, gives 13 >> 4 = 0 and 13 & 15 = 13, printed as \x0d.
        if (c.category() == QChar::Other_Control) PrintEscaped(c.unicode(), os);
        else *os << QString(c).toStdString();
    }
    *os << '"';
}
static void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"';
    for (char c : b) {
        // Plain char may be signed, and the range test below is meant for byte values 0 to 255.
        // The byte 0xf2 is outside the printable range and comes out as \xf2.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) *os << c;
        else PrintEscaped(u, os);
    }
    *os << '"';
}

namespace {

// The library is loaded at the first call and then shared by all the tests of the process. What a
// test sets on it, such as the voice or the area to keep in view, therefore lasts into the next
// test unless it is taken back; the fixtures below do that.
Vd1Feedback& Library() {
    static std::unique_ptr<Vd1Feedback> lib = [] {
        QString error;
        // VD1_DIR has to be a macro that expands to a string literal, since QStringLiteral takes
        // nothing else.
        auto loaded = Vd1Feedback::Load(QStringLiteral(VD1_DIR), &error);
        if (!loaded) ADD_FAILURE() << error.toStdString();
        return loaded;
    }();
    return *lib;
}

using Check = std::function<void(QDialog*)>;

// What every dialog must be: application-modal, above full-screen windows, inside the screen,
// with a picture that is a drawing of the library.
void CheckFrame(QDialog* d) {
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // This is the whole screen, and only the size is compared with it. Where the dialog lies is
    // checked by the tests of the area kept in view.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_LE(d->width(), screen.width());
    EXPECT_LE(d->height(), screen.height());
    QWidget* picture = d->findChild<QWidget*>(QStringLiteral("picture"));
    // A failed ASSERT leaves CheckFrame alone, so WithDialog still runs the caller's check and the
    // dialog still gets closed.
    ASSERT_NE(picture, nullptr);
    // The widget carries the name of its drawing in a dynamic property: "praise1" stands for the
    // resource :/vd1/praise1.svg. The renderer is not valid when that resource is missing or
    // cannot be read as SVG.
    const QString name = picture->property("picture").toString();
    EXPECT_TRUE(QSvgRenderer(QStringLiteral(":/vd1/%1.svg").arg(name)).isValid()) << name.toStdString();
}

// Runs call; check gets the dialog it opens once shown, and must close it. A dialog left open
// is closed (after 20 s at the latest, if a fault kept the check from running), failing the test.
void WithDialog(const std::function<void()>& call, const Check& check) {
    // The call blocks until its dialog is closed, so the check cannot simply follow it. Both
    // timers are started beforehand and fire in the event loop that runs while the dialog is open;
    // being locals, they end with this function and cannot reach the dialog of a later call.
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The dialog may not exist yet, or may not be shown yet, at this tick; the timer keeps
        // running and looks again 5 ms later.
        if (!d || !d->isVisible()) return;
        // Stopped before the check runs, because a check may process events itself, as the
        // held-key test does, and another tick would then enter the check a second time.
        poll.stop();
        seen = true;
        CheckFrame(d);
        check(d);
        // A check that failed an ASSERT has returned early and left the dialog open. Rejecting it
        // lets the blocked call return, so that one failure does not hang the rest of the run.
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            d->reject();
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        // Reached with a dialog still open when the poll never got as far as closing it. With no
        // modal dialog there is nothing to release and nothing is reported here.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "no check closed the dialog";
            d->reject();
        }
    });
    poll.start();
    watchdog.start(20000);
    call();
    // Without this, a call that returned at once with no dialog would pass, since none of the
    // expectations inside the check would have run.
    EXPECT_TRUE(seen) << "no dialog was shown";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

QString LabelText(QDialog* d, const char* name) {
    auto* label = d->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

QString PictureOf(QDialog* d) {
    QWidget* picture = d->findChild<QWidget*>(QStringLiteral("picture"));
    return picture ? picture->property("picture").toString() : QString();
}

enum class Close { Enter, Escape, Space, Click, ClickOk };

// The keys go to the dialog itself, not to its focused child; SendKey below is the one that
// follows the focus. Whatever the way of closing, the dialog must be hidden by the time the event
// has been handled, as no events are processed before the last expectation.
void CloseBy(QDialog* d, Close how) {
    switch (how) {
    case Close::Enter: QTest::keyClick(d, Qt::Key_Return); break;
    case Close::Escape: QTest::keyClick(d, Qt::Key_Escape); break;
    case Close::Space: QTest::keyClick(d, Qt::Key_Space); break;
    case Close::Click: QTest::mouseClick(d, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8)); break;
    case Close::ClickOk: {
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("okbtn"));
        // When the button is missing this returns with the dialog still open, and WithDialog then
        // closes it and adds its own failure.
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    }
    }
    EXPECT_FALSE(d->isVisible());
}

// Praise

struct PraiseCase {
    // The three praises take no arguments, so one table can hold them as member pointers and one
    // loop can run them.
    void (Vd1Feedback::*call)();
    const char* heading;
    const char* picture;
    Close close;
};

TEST(Vd1Praise, EachPraiseHasItsWordsAndPictureAndClosesAtAKeyOrClick) {
    const PraiseCase cases[] = {
        {&Vd1Feedback::esatto1, "Esatto!", "praise1", Close::Space},
        {&Vd1Feedback::esatto2, "Benissimo!", "praise2", Close::Click},
        {&Vd1Feedback::esatto3, "Fantastico!", "praise3", Close::Escape},
    };
    for (const PraiseCase& c : cases) {
        SCOPED_TRACE(c.heading);
        WithDialog([&] { (Library().*c.call)(); },
                   [&](QDialog* d) {
                       EXPECT_EQ(LabelText(d, "heading"), QString::fromUtf8(c.heading));
                       EXPECT_EQ(PictureOf(d), QLatin1String(c.picture));
                       // A praise has no button at all, so a key or a click on the dialog itself
                       // has to close it.
                       EXPECT_EQ(d->findChild<QPushButton*>(), nullptr);
                       CloseBy(d, c.close);
                   });
    }
}

// WithDialog is not used here, because it would reject a dialog that its check leaves open, while
// this one has to end without help. The flags start as false, so the test also fails if the first
// timer never reaches a dialog.
TEST(Vd1Praise, ClosesByItselfAfterItHasBeenSeenAndAHeldKeyDoesNotSkipIt) {
    bool heldKeyIgnored = false;
    QTimer::singleShot(50, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        // The last argument marks the event as an auto-repeat, which is what a key still held from
        // the exercise would send.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), true);
        QApplication::sendEvent(d, &repeat);
        heldKeyIgnored = d->isVisible();
    });
    // A praise that never closed by itself would hang the test: it is closed after 10 s.
    bool closedByTheTest = false;
    QTimer::singleShot(10000, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            closedByTheTest = true;
            qobject_cast<QDialog*>(d)->reject();
        }
    });
    QElapsedTimer shown;
    shown.start();
    Library().esatto2();
    EXPECT_TRUE(heldKeyIgnored);
    EXPECT_FALSE(closedByTheTest) << "the praise did not close by itself";
    // The clock starts just before the call and is read after it returns, so this sets a lower
    // bound of one second on how long the praise stays; the upper bound is the timer of 10 s
    // above.
    EXPECT_GE(shown.elapsed(), 1000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Messages: errore1, errore2, messaggio1, scaduto1

struct MessageCase {
    const char* name;
    // The library is passed in when the test runs. The table itself is built while the tests are
    // being registered, so a case must not call Library() before then.
    std::function<void(Vd1Feedback&)> call;
    const char* heading;
    const char* picture;
    const char* text1;  // null: not shown at all
    const char* text2;
    Close close;
};

// Lookup finds this through MessageCase, which is why it stands in the same namespace. Without it
// GoogleTest would print a failing case as the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class Vd1Message : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Vd1Message, ShowsTheTextsAsGivenLineByLineAndClosesWithOk) {
    const MessageCase& c = GetParam();
    WithDialog([&] { c.call(Library()); },
               [&](QDialog* d) {
                   EXPECT_EQ(LabelText(d, "heading"), QString::fromUtf8(c.heading));
                   EXPECT_EQ(PictureOf(d), QLatin1String(c.picture));
                   EXPECT_EQ(LabelText(d, "text1"), c.text1 ? QString::fromUtf8(c.text1) : QStringLiteral("<none>"));
                   EXPECT_EQ(LabelText(d, "text2"), c.text2 ? QString::fromUtf8(c.text2) : QStringLiteral("<none>"));
                   ASSERT_NE(d->findChild<QPushButton*>(QStringLiteral("okbtn")), nullptr);
                   CloseBy(d, c.close);
               });
}

// The cases fix how texts are passed on. An empty string gives no label; "\r" and "\r\n" each
// become one line break, so "3\r\n-----  <\r\n4" shows as three lines; a break at the end is
// dropped; bytes are read as Windows-1252, so \xe9 is é and \x80 is €. scaduto1 in mode 0 leaves
// out the answer it was given. The last argument turns the case name into the test name, so names
// must keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, Vd1Message,
    ::testing::Values(
        MessageCase{"WrongAnswerWithTheEquationSecond", [](Vd1Feedback& f) { f.errore1("", "7 x 8 = 56"); }, "Ops!",
                    "oops", nullptr, "7 x 8 = 56", Close::Enter},
        MessageCase{"WrongAnswerWithTwoLinesFirst", [](Vd1Feedback& f) { f.errore1("riga uno\rriga due", ""); },
                    "Ops!", "oops", "riga uno\nriga due", nullptr, Close::Escape},
        MessageCase{"WrongComparisonWithTwoFractions",
                    [](Vd1Feedback& f) { f.errore1("3\r\n-----  <\r\n4", "5\r-----\r6"); }, "Ops!", "oops",
                    "3\n-----  <\n4", "5\n-----\n6", Close::ClickOk},
        MessageCase{"WrongAnswerWithNoText", [](Vd1Feedback& f) { f.errore1("", ""); }, "Ops!", "oops", nullptr,
                    nullptr, Close::Enter},
        MessageCase{"ExplanationInWindows1252WithABreakAtTheEnd",
                    [](Vd1Feedback& f) { f.errore2("perch\xe9 costa 5 \x80\r13 - 7 = 6\r"); }, "Guarda bene!",
                    "explain", "perché costa 5 €\n13 - 7 = 6", nullptr, Close::Enter},
        MessageCase{"Hint", [](Vd1Feedback& f) { f.messaggio1("Prima dividi 24 per 4"); }, "Un aiuto per te", "hint",
                    "Prima dividi 24 per 4", nullptr, Close::Enter},
        MessageCase{"TimeOutWithTheRightAnswer", [](Vd1Feedback& f) { f.scaduto1(1, "", "7 x 8 = 56"); },
                    "Tempo scaduto!", "clock", nullptr, "7 x 8 = 56", Close::Escape},
        MessageCase{"TimeOutInModeZeroSaysOnlyThat", [](Vd1Feedback& f) { f.scaduto1(0, "", "7 x 8 = 56"); },
                    "Tempo scaduto!", "clock", nullptr, nullptr, Close::Enter}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(Vd1MessageLayout, TheLongestTextsStayOnTheScreenAndCanBeReadWhole) {
    // 255 characters of words, 255 without a blank, and 127 lines of one character: the dialog
    // fits the screen (checked for every dialog) and each text shows whole or scrolls.
    QByteArray words;
    while (words.size() < 255) words += "parola ";
    // The loop adds seven characters at a time and stops at 37 x 7 = 259; cutting to 255 leaves 36
    // whole words with their blanks and then "par", so the text does not end in a blank.
    words.truncate(255);
    QByteArray lines = "1", shownLines = "1";
    // One "1" is there already and 126 more follow, each after a break: 127 lines in 253 bytes.
    // The second array is the same text with the breaks as the label holds them.
    for (int i = 1; i < 127; ++i) {
        lines += "\r1";
        shownLines += "\n1";
    }
    const std::pair<QByteArray, QByteArray> texts[] = {
        {words, words}, {QByteArray(255, '8'), QByteArray(255, '8')}, {lines, shownLines}};
    for (const auto& [text, shown] : texts) {
        // The same text goes into both places at once, which is the most that the dialog has to
        // make room for.
        WithDialog([&] { Library().errore1(text, text); },
                   [&](QDialog* d) {
                       for (const char* name : {"text1", "text2"}) {
                           auto* block = d->findChild<QLabel*>(QLatin1String(name));
                           ASSERT_NE(block, nullptr);
                           // toLatin1 loses nothing here, since the three texts are plain ASCII.
                           EXPECT_EQ(block->text().toLatin1(), shown);
                           const bool inside =
                               d->rect().contains(QRect(block->mapTo(d, QPoint(0, 0)), block->size()));
                           // A label that reaches beyond the dialog is accepted only when there is
                           // a scroll area to bring the rest into view. Its corner is mapped to
                           // the dialog's coordinates first, because a label's own position is
                           // relative to its parent.
                           EXPECT_TRUE(inside || d->findChild<QScrollArea*>() != nullptr);
                       }
                       CloseBy(d, Close::Enter);
                   });
    }
}

// Keys held down

// A key as the keyboard delivers it while the dialog is shown: to its focused child.
void SendKey(QDialog* d, QEvent::Type type, int key, bool autoRepeat, const QString& text = QString(),
             quint64 timestamp = 0) {
    // Without a focused child the dialog itself gets the key. The event is sent directly, so its
    // effect can be checked as soon as this returns.
    QWidget* target = d->focusWidget() ? d->focusWidget() : d;
    QKeyEvent e(type, key, Qt::NoModifier, text, autoRepeat);
    e.setTimestamp(timestamp);
    QApplication::sendEvent(target, &e);
}

struct HeldKeyCase {
    const char* name;
    std::function<void(Vd1Feedback&)> call;
};

void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }

class Vd1HeldKey : public ::testing::TestWithParam<HeldKeyCase> {};

// The child answered with Return and keeps it down: the press went to the exercise window
// before the dialog showed; its repeats, and at last its release, come to the dialog. The
// same for the other keys that close a dialog. Only a key pressed anew closes it.
TEST_P(Vd1HeldKey, RepeatsAndTheReleaseOfAKeyPressedBeforeLeaveTheDialogOpen) {
    QWidget exercise;
    exercise.show();
    // Only the press is sent to this window. Its release arrives later, in the dialog, as for a
    // pupil who has not yet let go of the key.
    QKeyEvent answer(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&exercise, &answer);
    WithDialog([&] { GetParam().call(Library()); },
               [](QDialog* d) {
                   for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
                       SCOPED_TRACE(key);
                       // Each repeat is a release followed by a press, both flagged, so neither
                       // half on its own may close the dialog.
                       for (int i = 0; i < 5; ++i) {
                           SendKey(d, QEvent::KeyRelease, key, true);
                           SendKey(d, QEvent::KeyPress, key, true);
                       }
                       // A repeat whose release and press the X server gave the same time,
                       // read apart and so not flagged.
                       SendKey(d, QEvent::KeyRelease, key, false, QString(), 70000 + key % 1000);
                       SendKey(d, QEvent::KeyPress, key, false, QString(), 70000 + key % 1000);
                       SendKey(d, QEvent::KeyRelease, key, false);
                       // A close that was only queued would not show yet; handling the pending
                       // events first makes the next line catch that as well.
                       QCoreApplication::processEvents();
                       ASSERT_TRUE(d->isVisible());
                   }
                   // This press is neither flagged nor paired with a release of the same time.
                   // Both press and release are sent before the check, so the test does not settle
                   // which of the two closes the dialog.
                   SendKey(d, QEvent::KeyPress, Qt::Key_Return, false, QStringLiteral("\r"));
                   SendKey(d, QEvent::KeyRelease, Qt::Key_Return, false, QStringLiteral("\r"));
                   EXPECT_FALSE(d->isVisible());
               });
}

// The kinds of dialog differ in what has the focus: getname has text fields that take keys
// themselves, while a praise has no button. The same rule is tried on all of them.
INSTANTIATE_TEST_SUITE_P(
    Calls, Vd1HeldKey,
    ::testing::Values(HeldKeyCase{"errore1", [](Vd1Feedback& f) { f.errore1("", "7 x 8 = 56"); }},
                      HeldKeyCase{"errore2", [](Vd1Feedback& f) { f.errore2("riporto 1"); }},
                      HeldKeyCase{"scaduto1", [](Vd1Feedback& f) { f.scaduto1(1, "", "7 x 8 = 56"); }},
                      HeldKeyCase{"messaggio1", [](Vd1Feedback& f) { f.messaggio1("Prima dividi 24 per 4"); }},
                      HeldKeyCase{"voto3", [](Vd1Feedback& f) { f.voto3(1, 3, 17, 20); }},
                      HeldKeyCase{"getname",
                                  [](Vd1Feedback& f) {
                                      // The call writes its results through these references. They
                                      // may be locals, because getname does not return before its
                                      // dialog is closed.
                                      QByteArray l1 = "Anna", l2, l3;
                                      uint8_t flag = 1;
                                      f.getname(l1, l2, l3, flag);
                                  }},
                      HeldKeyCase{"esatto1", [](Vd1Feedback& f) { f.esatto1(); }}),
    [](const ::testing::TestParamInfo<HeldKeyCase>& info) { return std::string(info.param.name); });

// Grade

struct GradeCase {
    int mode, grade, right, count;
    const char* shown;
    const char* word;
    const char* picture;
    const char* countText;
    const char* errors;  // null: not shown
};

TEST(Vd1Grade, ShowsTheGradeWithItsPictureAndTheRightAnswers) {
    // Errors are count minus right, 20 - 17 = 3 or 200 - 189 = 11, and are shown in mode 1 but not
    // in mode 0. A grade outside 1 to 5 is brought to the nearest end: 0 shows as 1 with grade1,
    // and 7 shows as 5 with grade5. The grade is not worked out from the answers: grade 0 with 2
    // right out of 3 still shows 1.
    const GradeCase cases[] = {
        {1, 3, 17, 20, "3", "Bene!", "grade3", "Risposte esatte: 17 su 20", "Errori: 3"},
        {0, 5, 19, 20, "5", "Eccellente!", "grade5", "Risposte esatte: 19 su 20", nullptr},
        {1, 1, 0, 3, "1", "Non mollare!", "grade1", "Risposte esatte: 0 su 3", "Errori: 3"},
        {0, 2, 7, 10, "2", "Abbastanza bene!", "grade2", "Risposte esatte: 7 su 10", nullptr},
        {1, 4, 189, 200, "4", "Molto bene!", "grade4", "Risposte esatte: 189 su 200", "Errori: 11"},
        {1, 0, 2, 3, "1", "Non mollare!", "grade1", "Risposte esatte: 2 su 3", "Errori: 1"},
        {0, 7, 20, 20, "5", "Eccellente!", "grade5", "Risposte esatte: 20 su 20", nullptr},
    };
    for (const GradeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " grade " << c.grade);
        WithDialog([&] { Library().voto3(c.mode, c.grade, c.right, c.count); },
                   [&](QDialog* d) {
                       EXPECT_EQ(LabelText(d, "grade"), QLatin1String(c.shown));
                       EXPECT_EQ(LabelText(d, "word"), QString::fromUtf8(c.word));
                       EXPECT_EQ(PictureOf(d), QLatin1String(c.picture));
                       EXPECT_EQ(LabelText(d, "count"), QLatin1String(c.countText));
                       EXPECT_EQ(LabelText(d, "errors"), c.errors ? QLatin1String(c.errors) : QStringLiteral("<none>"));
                       CloseBy(d, Close::Enter);
                   });
    }
}

// Name dialog

struct Lines {
    // In and out alike: the texts offered in the fields and, after the call, those given back, as
    // Windows-1252 bytes.
    QByteArray l1, l2, l3;
    // Stays 1 when the pupil confirms and becomes 0 on Escape. Starting from 1 makes sure that a 0
    // was written by the call.
    uint8_t flag = 1;
};

// Counts from 1, matching the object names line1 to line3.
QLineEdit* Field(QDialog* d, int i) { return d->findChild<QLineEdit*>(QStringLiteral("line%1").arg(i)); }

// The results are in lines only once this has returned; inside the check the dialog is still open,
// so a test compares the fields there and the bytes afterwards.
void AskName(Lines& lines, const Check& check) {
    WithDialog([&] { Library().getname(lines.l1, lines.l2, lines.l3, lines.flag); }, check);
}

// Types text as the keyboard would, any character (QTest::keyClicks knows only ASCII).
void Type(QWidget* field, const QString& text) {
    for (QChar c : text) {
        // The key code is left unknown because a line edit inserts the text of the event, not its
        // key. This way ò or Ł can be typed without a keyboard layout that has it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

void Retype(QLineEdit* field, const QString& text) {
    // The old text is removed with a key, as a pupil would do it, so both the deletion and the new
    // text pass through the field's own key handling and whatever it filters.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    Type(field, text);
}

TEST(Vd1Name, EnterGivesBackTheEditedLines) {
    Lines lines{"Giulia Rossi", "classe 3B", "Scuola Collodi"};
    AskName(lines, [](QDialog* d) {
        EXPECT_EQ(Field(d, 1)->text(), QStringLiteral("Giulia Rossi"));
        EXPECT_EQ(Field(d, 2)->text(), QStringLiteral("classe 3B"));
        EXPECT_EQ(Field(d, 3)->text(), QStringLiteral("Scuola Collodi"));
        Retype(Field(d, 1), QStringLiteral("Nicolò Bianchi"));
        Retype(Field(d, 2), QStringLiteral("classe 4A"));
        QTest::keyClick(Field(d, 3), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    // The field held ò as Unicode and the call gives back the single byte 0xf2. The third line was
    // not edited and must come back unchanged.
    EXPECT_EQ(lines.l1, QByteArray("Nicol\xf2 Bianchi"));
    EXPECT_EQ(lines.l2, QByteArray("classe 4A"));
    EXPECT_EQ(lines.l3, QByteArray("Scuola Collodi"));
    EXPECT_EQ(lines.flag, 1);
}

TEST(Vd1Name, EscapeGivesBackTheLinesAsTheyWereGiven) {
    // A tab from a damaged pupil file is kept out of the field, but Escape changes nothing.
    Lines lines{"Giulia\tRossi", "", "Scuola Collodi"};
    AskName(lines, [](QDialog* d) {
        EXPECT_EQ(Field(d, 1)->text(), QStringLiteral("GiuliaRossi"));
        Retype(Field(d, 1), QStringLiteral("Altro Nome"));
        Type(Field(d, 2), QStringLiteral("5C"));
        CloseBy(d, Close::Escape);
    });
    // The field showed the name without its tab and it was then retyped, yet the original bytes
    // come back, tab included. The untouched text of a field is thus no substitute for the lines
    // the caller gave.
    EXPECT_EQ(lines.l1, QByteArray("Giulia\tRossi"));
    EXPECT_EQ(lines.l2, QByteArray());
    EXPECT_EQ(lines.l3, QByteArray("Scuola Collodi"));
    EXPECT_EQ(lines.flag, 0);
}

TEST(Vd1Name, PastedLineBreaksAndControlsAreKeptOutAndLinesStopAt255) {
    Lines lines{"", "", QByteArray(255, 'c')};
    AskName(lines, [](QDialog* d) {
        // Five characters have to go: the carriage return, the line feed, the tab, the control
        // character 1 and the line separator U+2028. They are removed without a blank in their
        // place, so the two words join.
        QGuiApplication::clipboard()->setText(QStringLiteral("Mario\r\nRossi\t\x01\u2028!"));
        QTest::keyClick(Field(d, 1), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Field(d, 1)->text(), QStringLiteral("MarioRossi!"));
        QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('b')));
        QTest::keyClick(Field(d, 2), Qt::Key_V, Qt::ControlModifier);
        // An oversized paste is cut, not refused: the first 255 of the 300 characters stay.
        EXPECT_EQ(Field(d, 2)->text().size(), 255);
        // The third field is already full with 255 characters. The cursor goes to the end and any
        // selection is dropped, so typing could only add to the text, and nothing may be added.
        QTest::keyClick(Field(d, 3), Qt::Key_End);
        Type(Field(d, 3), QStringLiteral("xyz"));
        EXPECT_EQ(Field(d, 3)->text(), QString(255, QLatin1Char('c')));
        CloseBy(d, Close::ClickOk);
    });
    EXPECT_EQ(lines.l1, QByteArray("MarioRossi!"));
    EXPECT_EQ(lines.l2, QByteArray(255, 'b'));
    EXPECT_EQ(lines.l3, QByteArray(255, 'c'));
    EXPECT_EQ(lines.flag, 1);
}

// The first line names the results files: "/" cannot be in a file name, nor a character that
// Windows-1252 has not in the key, so the field keeps them out however they come and says
// which; the rest of what was typed stays, and the class may hold them.
TEST(Vd1Name, TheNameRefusesWhatNoResultsFileCanHoldAndSaysWhy) {
    Lines lines{"", "", ""};
    AskName(lines, [](QDialog* d) {
        auto* hint = d->findChild<QLabel*>(QStringLiteral("nameHint"));
        ASSERT_NE(hint, nullptr);
        // The hint label exists from the start and is merely hidden, so its visibility is what
        // tells whether something was refused.
        EXPECT_FALSE(hint->isVisible());
        Type(Field(d, 1), QStringLiteral("Anna/Bea Rossi"));
        EXPECT_EQ(Field(d, 1)->text(), QStringLiteral("AnnaBea Rossi"));
        // Nine accepted characters were typed after the "/", and the hint is still there: it does
        // not vanish at the next good key.
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), QStringLiteral("Nel nome non si può usare «/»: i risultati non si potrebbero salvare."));
        // A screen reader finds it in the field's description.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Field(d, 1))->text(QAccessible::Description), hint->text());
        // Starting afresh shows that the hint follows the latest refusal: it named "/" before and
        // must now name "Ł".
        Field(d, 1)->clear();
        Type(Field(d, 1), QStringLiteral("Łukasz Nowak"));
        EXPECT_EQ(Field(d, 1)->text(), QStringLiteral("ukasz Nowak"));
        EXPECT_EQ(hint->text(), QStringLiteral("Nel nome non si può usare «Ł»: i risultati non si potrebbero salvare."));
        Field(d, 1)->clear();
        Type(Field(d, 1), QStringLiteral("AnnaBea Rossi"));
        // The paste mixes what may stay with what may not. Both slashes and the emoji, which takes
        // two QChars, are dropped, while the blank and é stay, since Windows-1252 has é; " abé" is
        // what gets added.
        QGuiApplication::clipboard()->setText(QStringLiteral(" a/b\U0001F600é/"));
        QTest::keyClick(Field(d, 1), Qt::Key_End);
        QTest::keyClick(Field(d, 1), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Field(d, 1)->text(), QStringLiteral("AnnaBea Rossi abé"));
        Type(Field(d, 2), QStringLiteral("3/Ł"));
        EXPECT_EQ(Field(d, 2)->text(), QStringLiteral("3/Ł"));
        CloseBy(d, Close::ClickOk);
    });
    EXPECT_EQ(lines.l1, QByteArray("AnnaBea Rossi ab\xE9"));
    // The second field accepted both characters, but the bytes given back cannot hold Ł, so it
    // becomes "?" there; the "/" passes unchanged.
    EXPECT_EQ(lines.l2, QByteArray("3/?"));
    // A name kept from before with "/" in it is offered without, and the dialog says why.
    Lines kept{"Anna/Bea", "3/B", ""};
    AskName(kept, [](QDialog* d) {
        EXPECT_EQ(Field(d, 1)->text(), QStringLiteral("AnnaBea"));
        EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("nameHint"))->isVisible());
        EXPECT_EQ(Field(d, 2)->text(), QStringLiteral("3/B"));
        CloseBy(d, Close::Enter);
    });
    // Confirming without an edit gives back the name as the field showed it. The caller therefore
    // receives a name other than the one it passed in.
    EXPECT_EQ(kept.l1, QByteArray("AnnaBea"));
}

TEST(Vd1Name, AKeyHeldSinceBeforeTypesNothingWhileOnePressedInTheFieldRepeats) {
    Lines lines{"Giulia Rossi", "", ""};
    AskName(lines, [](QDialog* d) {
        QLineEdit* field = Field(d, 1);
        // SendKey delivers to the focused child, so the rest of this test relies on the first
        // field having the focus when the dialog opens.
        ASSERT_EQ(d->focusWidget(), field);
        // Moves the cursor behind the name and drops any selection, so that each Backspace below
        // removes just one character.
        QTest::keyClick(field, Qt::Key_End);
        // Repeats with no press before them in this dialog: the key went down somewhere else, and
        // none of the three may type an x.
        for (int i = 0; i < 3; ++i) SendKey(d, QEvent::KeyPress, Qt::Key_X, true, QStringLiteral("x"));
        SendKey(d, QEvent::KeyRelease, Qt::Key_X, false, QStringLiteral("x"));
        EXPECT_EQ(field->text(), QStringLiteral("Giulia Rossi"));
        SendKey(d, QEvent::KeyPress, Qt::Key_Backspace, false);
        // One press and five repeats delete six characters, the blank and "Rossi", which leaves
        // "Giulia".
        for (int i = 0; i < 5; ++i) SendKey(d, QEvent::KeyPress, Qt::Key_Backspace, true);
        SendKey(d, QEvent::KeyRelease, Qt::Key_Backspace, false);
        EXPECT_EQ(field->text(), QStringLiteral("Giulia"));
        CloseBy(d, Close::Enter);
    });
    EXPECT_EQ(lines.l1, QByteArray("Giulia"));
}

TEST(Vd1Name, Windows1252TextsRoundTripAndOtherCharactersBecomeQuestionMarks) {
    Lines lines{"Nicol\xf2 Fran\xe7ois", "\x80 5 \x93ok\x94", "caff\xe8"};
    AskName(lines, [](QDialog* d) {
        EXPECT_EQ(Field(d, 1)->text(), QStringLiteral("Nicolò François"));
        EXPECT_EQ(Field(d, 2)->text(), QStringLiteral("€ 5 “ok”"));
        EXPECT_EQ(Field(d, 3)->text(), QStringLiteral("caffè"));
        QTest::keyClick(Field(d, 3), Qt::Key_End);
        Type(Field(d, 3), QStringLiteral(" Łódź"));
        CloseBy(d, Close::Enter);
    });
    EXPECT_EQ(lines.l1, QByteArray("Nicol\xf2 Fran\xe7ois"));
    EXPECT_EQ(lines.l2, QByteArray("\x80 5 \x93ok\x94"));
    // Ł and ź have no place in Windows-1252 and become "?", while ó is 0xf3. The literal is split
    // because a hex escape takes in all the hex digits that follow, and the "d" would otherwise be
    // read as part of it.
    EXPECT_EQ(lines.l3, QByteArray("caff\xe8 ?\xf3" "d?"));
}

// The voice: what each dialog hands the host's voice as it opens

std::vector<std::string> g_said;
void RecordSaid(void* user, const char* text) {
    // The host's pointer must come back just as SetVoice was given it; the address of the list
    // serves as a value that is easy to recognise.
    EXPECT_EQ(user, &g_said);
    // The text is copied into a std::string here, so the list does not depend on how long the
    // library keeps its buffer.
    g_said.push_back(text);
}

struct SaidCase {
    const char* name;
    std::function<void(Vd1Feedback&)> call;
    const char* said;
};

void PrintTo(const SaidCase& c, std::ostream* os) { *os << c.name; }

class Vd1Voice : public ::testing::TestWithParam<SaidCase> {
protected:
    // Runs anew for each case, so the list starts empty and holds the words of one dialog only.
    Vd1Voice() {
        g_said.clear();
        Library().SetVoice(&RecordSaid, &g_said);
    }
    // The library outlives the fixture, so without this the dialogs of later tests would go on
    // calling RecordSaid.
    ~Vd1Voice() override { Library().SetVoice(nullptr, nullptr); }
};

TEST_P(Vd1Voice, EachDialogHandsItsWordsToTheVoiceOnceAsItOpens) {
    const SaidCase& c = GetParam();
    WithDialog([&] { c.call(Library()); },
               [&](QDialog* d) {
                   // Said while the pupil sees it, not after.
                   EXPECT_EQ(g_said, std::vector<std::string>{c.said});
                   // Showing the dialog a second time must not make it speak again; the comparison
                   // after the call would find the words twice.
                   d->hide();
                   d->show();
                   d->accept();
               });
    EXPECT_EQ(g_said, std::vector<std::string>{c.said});
}

// The words come in reading order, joined by line breaks, with the breaks inside a text turned
// into "\n" as on the labels. Empty texts leave no blank line: errore1 with only its second text
// gives "Ops!\nRIPROVA". What a mode leaves out of the dialog is not spoken either, so voto3 says
// "Errori: 3" for 7 out of 10 in mode 1 and no errors in mode 0.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, Vd1Voice,
    ::testing::Values(
        SaidCase{"esatto1", [](Vd1Feedback& l) { l.esatto1(); }, "Esatto!"},
        SaidCase{"esatto3", [](Vd1Feedback& l) { l.esatto3(); }, "Fantastico!"},
        SaidCase{"errore1", [](Vd1Feedback& l) { l.errore1("", "RIPROVA"); }, "Ops!\nRIPROVA"},
        SaidCase{"errore1_first", [](Vd1Feedback& l) { l.errore1("7 + 5 = 12", ""); }, "Ops!\n7 + 5 = 12"},
        SaidCase{"errore1_comparison", [](Vd1Feedback& l) { l.errore1("3\r-----  <\r4", "5\r-----\r6"); },
                 "Ops!\n3\n-----  <\n4\n5\n-----\n6"},
        SaidCase{"errore2", [](Vd1Feedback& l) { l.errore2("8 + 7 = 15 scrivo 5 e porto 1"); },
                 "Guarda bene!\n8 + 7 = 15 scrivo 5 e porto 1"},
        SaidCase{"messaggio1", [](Vd1Feedback& l) { l.messaggio1("No, 12 : 4 = 3"); }, "Un aiuto per te\nNo, 12 : 4 = 3"},
        SaidCase{"scaduto1", [](Vd1Feedback& l) { l.scaduto1(1, "", "7 x 3 = 21"); },
                 "Tempo scaduto!\nEcco la risposta giusta:\n7 x 3 = 21"},
        SaidCase{"scaduto1_mode0", [](Vd1Feedback& l) { l.scaduto1(0, "", "7 x 3 = 21"); }, "Tempo scaduto!"},
        SaidCase{"voto3", [](Vd1Feedback& l) { l.voto3(1, 4, 7, 10); },
                 "Il tuo voto: 4\nMolto bene!\nRisposte esatte: 7 su 10\nErrori: 3"},
        SaidCase{"voto3_mode0", [](Vd1Feedback& l) { l.voto3(0, 2, 13, 20); },
                 "Il tuo voto: 2\nAbbastanza bene!\nRisposte esatte: 13 su 20"},
        SaidCase{"getname",
                 [](Vd1Feedback& l) {
                     QByteArray a, b, c;
                     uint8_t flag = 1;
                     l.getname(a, b, c, flag);
                 },
                 "Scrivi il tuo nome"}),
    [](const ::testing::TestParamInfo<SaidCase>& info) { return std::string(info.param.name); });

TEST(Vd1VoiceOff, WithoutAVoiceTheDialogsSayNothingAndStillWork) {
    // The list is global and may still hold the words of an earlier test.
    g_said.clear();
    // A voice is set and then taken away, so this covers the return to silence and not just a
    // library that never had a voice.
    Library().SetVoice(&RecordSaid, &g_said);
    Library().SetVoice(nullptr, nullptr);
    WithDialog([] { Library().errore1("", "RIPROVA"); }, [](QDialog* d) { CloseBy(d, Close::Enter); });
    EXPECT_TRUE(g_said.empty());
}

}  // namespace

// The area kept in view (visibile1)

// The explanations a sheet gives, long and short, each opened with a part of the screen to
// leave in view: the dialog lies wholly on the screen and off that part, as large as the room
// beside it allows, and every line of its text shows whole.
struct KeptCase {
    const char* name;
    QRect area;  // on a screen of 800 x 600, stretched to the screen there is
    // Where the dialog must be: wholly below, right of, left of or above the area, anywhere
    // off it, or, where there is no room beside it, just on the screen.
    enum { Below, Right, Left, Above, Anywhere, OnTheScreen } side;
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class Vd1KeepInView : public ::testing::TestWithParam<KeptCase> {
protected:
    // TearDown also runs after a failed ASSERT, so the area does not reach the tests that follow.
    void TearDown() override { Library().KeepInView(QRect()); }
};

TEST_P(Vd1KeepInView, DialogsOpenBesideTheAreaWithinTheScreen) {
    const KeptCase& c = GetParam();
    // The part of the screen that panels and docks leave free, which is stricter than the whole
    // screen used in CheckFrame.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Multiplying comes before dividing because these are integers: on a screen 1600 wide, 40 *
    // 1600 / 800 is 80, while 40 / 800 first would give 0.
    const QRect area(c.area.x() * screen.width() / 800, c.area.y() * screen.height() / 600,
                     c.area.width() * screen.width() / 800, c.area.height() * screen.height() / 600);
    const QByteArray texts[] = {"RIPROVA", "8 + 7 = 15 e 1 che riportavo fa 16 scrivo 6 e porto 1",
                                "4 - 7 non si puo fare. Si prende in prestito una decina da 0 che essendo 0 dovr\xe0 "
                                "a sua volta chiedere un prestito \r14 - 7 = 7"};
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        Library().KeepInView(area);
        WithDialog([&] { Library().errore2(text); },
                   [&](QDialog* d) {
                       // The outer rectangle with the window's frame, since a title bar over the
                       // area would hide it just as well.
                       const QRect at = d->frameGeometry();
                       EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x"
                                                        << at.height();
                       if (c.side != KeptCase::OnTheScreen) {
                           EXPECT_FALSE(at.intersects(area));
                       }
                       switch (c.side) {
                       // QRect's bottom() and right() are the last row and column inside the
                       // rectangle. An area from row 100 that is 120 high ends at 219, so a dialog
                       // starting at 220 touches it without covering it and passes.
                       case KeptCase::Below: EXPECT_GT(at.top(), area.bottom()); break;
                       case KeptCase::Right: EXPECT_GT(at.left(), area.right()); break;
                       case KeptCase::Left: EXPECT_LT(at.right(), area.left()); break;
                       case KeptCase::Above: EXPECT_LT(at.bottom(), area.top()); break;
                       case KeptCase::Anywhere:
                       case KeptCase::OnTheScreen: break;
                       }
                       auto* block = d->findChild<QLabel*>(QStringLiteral("text1"));
                       ASSERT_NE(block, nullptr);
                       EXPECT_TRUE(d->rect().contains(QRect(block->mapTo(d, QPoint(0, 0)), block->size())));
                       // Scrolling is no way out here: even in a narrow strip the text has to wrap
                       // and show whole.
                       EXPECT_EQ(d->findChild<QScrollArea*>(), nullptr);
                       CloseBy(d, Close::Enter);
                   });
    }
}

// On the 800 x 600 screen the expected side is the one with the most room. RowsAtTheTop leaves 380
// rows below it but 100 above, 40 columns at the left and 240 at the right. NoRoomAnywhere leaves
// two strips 50 high, so there overlapping the area is allowed.
INSTANTIATE_TEST_SUITE_P(
    Areas, Vd1KeepInView,
    ::testing::Values(KeptCase{"RowsAtTheTop", QRect(40, 100, 520, 120), KeptCase::Below},
                      KeptCase{"SheetDownTheLeft", QRect(0, 0, 360, 600), KeptCase::Right},
                      KeptCase{"SheetDownTheRight", QRect(420, 0, 380, 600), KeptCase::Left},
                      KeptCase{"RowsAtTheBottom", QRect(0, 380, 800, 220), KeptCase::Above},
                      // Room only in a narrow strip at the right: the dialog made smaller.
                      KeptCase{"MostOfTheScreen", QRect(0, 0, 500, 600), KeptCase::Right},
                      KeptCase{"ASmallCorner", QRect(700, 520, 100, 80), KeptCase::Anywhere},
                      KeptCase{"NoRoomAnywhere", QRect(0, 50, 800, 500), KeptCase::OnTheScreen}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// With nothing to keep in view, and once the area is taken back, a dialog opens where it
// always does: in the middle of the program's window.
TEST(Vd1KeepInViewEnds, AnEmptyAreaLetsTheDialogsOpenWhereTheyAlwaysDo) {
    // All three dialogs show the same text, so their sizes agree and the two frames can be
    // compared as a whole.
    QRect plain, after;
    WithDialog([&] { Library().errore2("7 + 5 = 12 scrivo 2 e porto 1"); },
               [&](QDialog* d) {
                   plain = d->frameGeometry();
                   CloseBy(d, Close::Enter);
               });
    Library().KeepInView(QRect(0, 0, 800, 300));
    WithDialog([&] { Library().errore2("7 + 5 = 12 scrivo 2 e porto 1"); },
               [&](QDialog* d) {
                   // The area covers rows 0 to 299. This shows that it really moved the dialog,
                   // without which the comparison at the end would prove little.
                   EXPECT_GE(d->frameGeometry().top(), 300);
                   CloseBy(d, Close::Enter);
               });
    Library().KeepInView(QRect());
    WithDialog([&] { Library().errore2("7 + 5 = 12 scrivo 2 e porto 1"); },
               [&](QDialog* d) {
                   after = d->frameGeometry();
                   CloseBy(d, Close::Enter);
               });
    EXPECT_EQ(after, plain);
}

// A second part to leave in view where there is room (visibile2), such as a sheet's score
// line above the rows that an explanation talks about. The long explanation of a chain of
// borrows, opened with both parts: off both where the screen has room for that, else where it
// opens with the first part alone. The next area given alone ends the second part.
struct AlsoCase {
    const char* name;
    QRect area, also;  // on a screen of 800 x 600, stretched to the screen there is
    bool roomForBoth;
};

void PrintTo(const AlsoCase& c, std::ostream* os) { *os << c.name; }

class Vd1AlsoKeepInView : public ::testing::TestWithParam<AlsoCase> {
protected:
    // Clearing the area with one argument ends the second part as well, so neither is left for the
    // next test.
    void TearDown() override { Library().KeepInView(QRect()); }
};

TEST_P(Vd1AlsoKeepInView, TheSecondPartIsLeftInViewWhereThereIsRoom) {
    const AlsoCase& c = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto stretched = [&](const QRect& r) {
        return QRect(r.x() * screen.width() / 800, r.y() * screen.height() / 600, r.width() * screen.width() / 800,
                     r.height() * screen.height() / 600);
    };
    const QRect area = stretched(c.area), also = stretched(c.also);
    // Opens the same explanation each time with the same first area, so a difference between two
    // results can only come from the second part. The rectangle stays null if no dialog was shown,
    // which WithDialog reports.
    auto openedAt = [&](const QRect& second) {
        QRect at;
        Library().KeepInView(area, second);
        WithDialog([] { Library().errore2("4 - 7 non si puo fare. Si prende in prestito una decina da 0 che essendo 0 "
                                          "dovr\xe0 a sua volta chiedere un prestito \r14 - 7 = 7"); },
                   [&](QDialog* d) {
                       at = d->frameGeometry();
                       auto* block = d->findChild<QLabel*>(QStringLiteral("text1"));
                       ASSERT_NE(block, nullptr);
                       EXPECT_TRUE(d->rect().contains(QRect(block->mapTo(d, QPoint(0, 0)), block->size())));
                       CloseBy(d, Close::Enter);
                   });
        return at;
    };
    const QRect alone = openedAt(QRect());
    const QRect both = openedAt(also);
    // The same call as the first, made after one that had a second part: the position must not
    // remember it.
    const QRect afterwards = openedAt(QRect());
    EXPECT_TRUE(screen.contains(both));
    EXPECT_FALSE(both.intersects(area));
    if (c.roomForBoth) {
        // Guards the case itself: if the dialog already missed the second part when opened with
        // the first alone, moving off it would show nothing.
        EXPECT_TRUE(alone.intersects(also)) << "the case does not need the second part: " << alone.x() << ","
                                            << alone.y() << " " << alone.width() << "x" << alone.height();
        EXPECT_FALSE(both.intersects(also)) << both.x() << "," << both.y() << " " << both.width() << "x" << both.height();
    } else {
        // Where both cannot be left free, the second part must have no influence at all, not even
        // a small shift.
        EXPECT_EQ(both, alone);
    }
    EXPECT_EQ(afterwards, alone);
}

// In the first case the strip right of the rows is 400 wide, and the score line cuts it into 280
// rows above and 260 below, so the dialog has to fit into one of these. In the second the two
// halves cover the whole screen, and any place off the first lies on the second.
INSTANTIATE_TEST_SUITE_P(
    Areas, Vd1AlsoKeepInView,
    ::testing::Values(AlsoCase{"AScoreLineBesideTheRows", QRect(100, 100, 300, 440), QRect(420, 280, 380, 60), true},
                      AlsoCase{"NoRoomForBoth", QRect(0, 0, 400, 600), QRect(400, 0, 400, 600), false}),
    [](const ::testing::TestParamInfo<AlsoCase>& info) { return std::string(info.param.name); });
