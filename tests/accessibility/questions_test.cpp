// The exercise windows as a screen reader reads them: every control named, the question in
// the very words the voice says as the name of what shows it and the description of what
// takes the answer, again at each new question; contarello's number line worked with Tab,
// the arrows and Return, its counters said by colour.
#include "reader.h"

#include "contarelloprogram.h"
#include "frazioniprogram.h"
#include "support/testsupport.h"
#include "tabprogram.h"
#include "ulmoprogram.h"

#include "core/spokenwords.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

// Draws that follow one another without a script: any question will do here.
class TurningRandom : public RandomSource {
public:
    // Steps through a fixed sequence: for n = 10 it gives 3, 0, 7, 4, 1, 8, 5, 2, 9, 6 and begins
    // again. With n of 1 or less it returns 0 without dividing, and the counter does not move.
    int Random(int n) override { return n <= 1 ? 0 : static_cast<int>((next_++ * 7 + 3) % n); }
    // Does nothing, so the sequence is not reseeded and a run can be repeated.
    void Randomize() override {}

private:
    unsigned next_ = 0;
};

// Writes one record of 80 bytes: twenty 32-bit slots, low byte first, with zero in the slots not
// given. Record 4 starts at byte 320 and its slot 2 at byte 328. A slot must be below 20 to stay
// inside the record.
void StoreRecord(const QString& dir, int record, const std::vector<std::pair<int, int32_t>>& values) {
    QFile f(QDir(dir).filePath(QStringLiteral("lm1.ini")));
    // ReadWrite creates the file when it is absent and does not truncate it, so other records
    // stay.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes(80, '\0');
    for (auto [slot, value] : values)
        for (int i = 0; i < 4; ++i) bytes[4 * slot + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    f.seek(record * 80);
    f.write(bytes);
}

void Type(QWidget* field, const QString& text) { QTest::keyClicks(field, text); }
void Enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }

// One exercise to try: the record stored for the setup window, the object names of the widgets to
// look up and a way to answer. program must be one of the four names that Start knows.
struct QuestionCase {
    const char* label;
    const char* program;
    int record;
    std::vector<std::pair<int, int32_t>> values;
    const char* display;  // what shows the question; empty where it is a row of labels
    const char* answer;   // what takes the answer and holds the focus meanwhile
    std::vector<const char*> named;  // controls the reader finds with these names
    // Answers the question somehow, so that the next one comes.
    std::function<void(QWidget* window)> answerIt;
};

template <class W>
W* As(QWidget* w) {
    // The cast is unchecked, as the window's class follows from the stored record: in frazioni 21,
    // 41 and 51 in slot 2 go with Tfraz3f, 31 with Tfraz4f. A changed value may need another type
    // in the lambda.
    return static_cast<W*>(w);
}

// The tab and contarello cases type the expected answer and press no Return. The ulmo and frazioni
// cases enter 1 with Return, or press a button, whether that is right or not.
const QuestionCase kQuestions[] = {
    {"tab multiplications", "tab", 4, {{2, 2}, {3, 9}, {4, 0}}, "Panel1", "Edit1", {"Risposta"},
     [](QWidget* w) { Type(As<Ttab1f>(w)->Edit1, QString::fromLatin1(As<Ttab1f>(w)->ProductText)); }},
    {"tab divisions with the schema", "tab", 4, {{2, 2}, {3, 9}, {4, 3}}, "Panel1", "Edit1", {"Risposta"},
     [](QWidget* w) { Type(As<Ttab1f>(w)->Edit1, QString::fromLatin1(As<Ttab1f>(w)->MultiplierText)); }},
    {"contarello with the number line", "contarello", 11, {{2, 0}, {3, 1}, {5, 1}}, "", "Edit1",
     {"Risposta", "zero", "venti"},
     [](QWidget* w) { Type(As<Tprimi1f>(w)->Edit1, QString::number(As<Tprimi1f>(w)->ExpectedResult)); }},
    {"contarello subtractions, calculations only", "contarello", 11, {{2, 1}, {3, 0}, {5, 2}}, "", "Edit1",
     {"Risposta"},
     [](QWidget* w) { Type(As<Tprimi1f>(w)->Edit1, QString::number(As<Tprimi1f>(w)->ExpectedResult)); }},
    {"ulmo operations by 10", "ulmo", 5, {{2, 1}}, "Label1", "Edit1", {"Risposta", "OK"},
     [](QWidget* w) {
         Type(As<Tulmo1f>(w)->Edit1, QStringLiteral("1"));
         Enter(As<Tulmo1f>(w)->Edit1);
     }},
    {"ulmo lengths", "ulmo", 5, {{2, 11}}, "Label1", "Edit1", {"Risposta", "OK"},
     [](QWidget* w) {
         Type(As<Tulmo1f>(w)->Edit1, QStringLiteral("1"));
         Enter(As<Tulmo1f>(w)->Edit1);
     }},
    {"frazioni fraction of a number", "frazioni", 6, {{2, 2}}, "Panel1", "Edit1", {"Risposta", "OK"},
     [](QWidget* w) {
         Type(As<Tfraz1f>(w)->Edit1, QStringLiteral("1"));
         Enter(As<Tfraz1f>(w)->Edit1);
     }},
    {"frazioni guided calculation", "frazioni", 6, {{2, 1}}, "Panel1", "Edit1", {"Diviso"},
     [](QWidget* w) {
         auto* f = As<Tfraz1f>(w);
         // The guided calculation takes four entries, each confirmed with Return before the next
         // field is typed into.
         for (QLineEdit* e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4}) {
             Type(e, QStringLiteral("1"));
             Enter(e);
         }
     }},
    {"frazioni complementary fraction", "frazioni", 6, {{2, 21}}, "Panel1", "Edit1", {"Numeratore"},
     [](QWidget* w) {
         auto* f = As<Tfraz3f>(w);
         Type(f->Edit1, QStringLiteral("1"));
         Enter(f->Edit1);
         Type(f->Edit2, QStringLiteral("1"));
         Enter(f->Edit2);
     }},
    {"frazioni comparison", "frazioni", 6, {{2, 31}}, "Panel1", "Button4", {"minore", "maggiore", "uguale"},
     [](QWidget* w) {
         auto* f = As<Tfraz4f>(w);
         // The description is checked on Button4, but the answer is given with Button1, which
         // takes the focus and is pressed with Space.
         f->Button1->setFocus();
         QTest::keyClick(f->Button1, Qt::Key_Space);
     }},
    {"frazioni decimals to fractions", "frazioni", 6, {{2, 41}}, "Panel1", "Edit1", {"Numeratore", "Denominatore"},
     [](QWidget* w) {
         auto* f = As<Tfraz3f>(w);
         Type(f->Edit1, QStringLiteral("1"));
         Enter(f->Edit1);
         Type(f->Edit2, QStringLiteral("1"));
         Enter(f->Edit2);
     }},
    {"frazioni fractions to decimals", "frazioni", 6, {{2, 51}}, "Panel1", "Edit2", {"Numero decimale"},
     [](QWidget* w) {
         // Only Edit2 is filled here, where the other Tfraz3f cases fill Edit1 and then Edit2.
         auto* f = As<Tfraz3f>(w);
         Type(f->Edit2, QStringLiteral("1"));
         Enter(f->Edit2);
     }},
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.label; }

class QuestionTest : public SessionTest, public ::testing::WithParamInterface<QuestionCase> {
protected:
    QuestionTest() {
        // Set before Start builds a program, so that its first question is already drawn from
        // turning.
        ctx.random = &turning;
        ChooseVoice();
    }
    // The program's setup window with OK pressed from the keyboard; the exercise window shown.
    QWidget* Start(const QuestionCase& c) {
        // Stored before the program is built, because the setup window restores its choices from
        // the record.
        StoreRecord(dir.path(), c.record, c.values);
        const std::string p = c.program;
        QWidget* setup = nullptr;
        // One of these branches matches, and setup then points into the program that Keep holds.
        // An unknown name would leave it null for the show() below.
        if (p == "tab") setup = Keep(std::make_shared<TabProgram>(ctx))->setup.get();
        if (p == "contarello") setup = Keep(std::make_shared<ContarelloProgram>(ctx))->setup.get();
        if (p == "frazioni") setup = Keep(std::make_shared<FrazioniProgram>(ctx))->setup.get();
        if (p == "ulmo") setup = Keep(std::make_shared<UlmoProgram>(ctx))->window.get();
        setup->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(setup));
        QTest::keyClick(setup, Qt::Key_Return);
        // The record decides which window opens, so it is looked for by what it is: a visible
        // top-level ExerciseFrame.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<ExerciseFrame*>(w)) return w;
        ADD_FAILURE() << "no exercise window";
        return nullptr;
    }
    template <class P>
    std::shared_ptr<P> Keep(std::shared_ptr<P> program) {
        // A shared_ptr<void> holds any of the program types and still deletes it with the right
        // destructor. Start hands out a raw window pointer, which is valid only while this holder
        // keeps the program.
        holder_ = program;
        return program;
    }
    QString NameOf(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }
    QString DescriptionOf(QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    }

    // Declared before holder_ and so destroyed after it: the program is gone before the source it
    // draws from.
    TurningRandom turning;
    std::shared_ptr<void> holder_;
};

TEST_P(QuestionTest, TheQuestionReadsInTheVoicesWordsOnWhatShowsItAndWhatTakesTheAnswer) {
    const QuestionCase& c = GetParam();
    QWidget* w = Start(c);
    ASSERT_NE(w, nullptr);
    QWidget* answer = w->findChild<QWidget*>(QLatin1String(c.answer));
    // With an empty name there is no single widget to look up, and only the answer's description
    // is compared.
    QWidget* display = *c.display ? w->findChild<QWidget*>(QLatin1String(c.display)) : nullptr;
    ASSERT_NE(answer, nullptr);

    for (const Control& control : ReachableControls(w))
        EXPECT_FALSE(control.name.trimmed().isEmpty()) << control.object.toStdString() << " has no name";
    QStringList names;
    for (const Control& control : ReachableControls(w)) names << control.name;
    for (const char* name : c.named) EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(names.contains("Stop: termina gli esercizi"));

    // The first round checks the opening question, the second that the texts changed with the next
    // one.
    for (int question = 0; question < 2; ++question) {
        ASSERT_FALSE(speech.said.empty());
        // The question is expected as the last thing said, whatever was spoken before it.
        const QString words = QString::fromStdString(speech.Last());
        EXPECT_FALSE(words.isEmpty());
        EXPECT_EQ(DescriptionOf(answer), words) << "question " << question;
        if (display) {
            EXPECT_EQ(NameOf(display), words) << "question " << question;
            // A line of text, or the panel that holds the answer too (a reader says its name
            // as the focus goes into it).
            const QAccessible::Role role = QAccessible::queryAccessibleInterface(display)->role();
            EXPECT_EQ(RoleName(role), RoleName(display->isAncestorOf(answer) ? QAccessible::Pane : QAccessible::StaticText));
        }
        // Emptied before the answer, so that the next round cannot pass on this question's words:
        // its ASSERT needs something newly said.
        speech.said.clear();
        c.answerIt(w);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, QuestionTest, ::testing::ValuesIn(kQuestions),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) {
                             // Spaces and commas are not allowed in a googletest name; a comma
                             // followed by a space becomes two underscores.
                             std::string n = info.param.label;
                             for (char& ch : n)
                                 if (ch == ' ' || ch == ',') ch = '_';
                             return n;
                         });

// ---- contarello's number line and counters

class NumberLineTest : public SessionTest {
protected:
    // Additions within the limit's range item, in the difficulty given (1 counters and line).
    void Start(int rangeItem, int difficulty, int kind = 0) {
        // The first question is drawn while Start runs, so a test pushes its draws before calling
        // it.
        StoreRecord(dir.path(), 11, {{2, kind}, {3, rangeItem}, {5, difficulty}});
        program = std::make_unique<ContarelloProgram>(ctx);
        program->setup->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->setup.get()));
        QTest::keyClick(program->setup.get(), Qt::Key_Return);
        ASSERT_TRUE(Quiz().isVisible());
        Quiz().activateWindow();
        // Activation takes effect through the event loop, so the focus may come later. The tests
        // send keys to Focus(), which must not be null by then.
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    }
    Tprimi1f& Quiz() { return *program->quiz; }
    QWidget* Focus() { return QApplication::focusWidget(); }
    QString FocusName() { return QAccessible::queryAccessibleInterface(Focus())->text(QAccessible::Name); }
    // Focus() is asked anew for each key, so a run of keys follows the focus along the line.
    void Key(Qt::Key k) { QTest::keyClick(Focus(), k); }
    std::unique_ptr<ContarelloProgram> program;
};

TEST_F(NumberLineTest, TabReachesTheLineAtZeroTheArrowsMoveAlongItAndReturnAnswersWithTheNumber) {
    // The first draw is the second addend less 1, the second draw the first addend less 1: 3 and 5
    // give 6 + 4, and 2 and 1 further down give 2 + 3.
    random.Push({3, 5});  // 6 + 4
    Start(1, 1);
    ASSERT_EQ(Focus(), Quiz().Edit1);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus()->objectName(), "Label5");
    QAccessibleInterface* zero = QAccessible::queryAccessibleInterface(Focus());
    EXPECT_EQ(zero->role(), QAccessible::PushButton);
    EXPECT_EQ(zero->text(QAccessible::Name), "zero");
    // Eleven steps right reach 11 and one left comes back to 10. The labels count from Label5 for
    // zero, so ten is Label15.
    for (int i = 0; i < 11; ++i) Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    EXPECT_EQ(Focus()->objectName(), "Label15");
    EXPECT_EQ(FocusName(), "dieci");
    // Tab goes on to stop: the line is one stop, not twenty-one.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Quiz().stopbtn);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Quiz().Edit1);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus()->objectName(), "Label15");  // the line keeps the number last reached

    random.Push({0, 2, 1});  // the praise, then 2 + 3
    // The focus is on ten, the right answer to 6 + 4, hence the praise.
    Key(Qt::Key_Return);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"esatto1"});
    EXPECT_EQ(Quiz().Label1->text() + Quiz().Label3->text(), "23");
    // The next question gives the answer field the focus again, as it always did.
    EXPECT_EQ(Focus(), Quiz().Edit1);
}

TEST_F(NumberLineTest, WithinThirtyTheArrowsGoOnFromTwentyToTheUprightLineAndStopAtItsEnds) {
    random.Push({0, 0});  // 1 + 1
    Start(2, 1);
    Key(Qt::Key_Tab);
    // The focus is already on zero, so Left has nowhere to go.
    Key(Qt::Key_Left);
    EXPECT_EQ(FocusName(), "zero");
    // Twenty steps reach 20, and the twenty-first passes to the upright line, where 21 is Label37.
    for (int i = 0; i < 21; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(Focus()->objectName(), "Label37");
    EXPECT_EQ(FocusName(), "ventuno");
    // Nine steps lead from 21 to 30; the other three show that the focus stays at the end.
    for (int i = 0; i < 12; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(FocusName(), "trenta");
    random.Push({0, 0});
    // Space answers as Return does. Thirty is wrong for 1 + 1, hence errore1.
    Key(Qt::Key_Space);
    ASSERT_EQ(feedback.calls.size(), 1u);
    // rfind at position 0 tests only how the text starts: the call's name, not the arguments after
    // it.
    EXPECT_EQ(feedback.calls[0].rfind("errore1|", 0), 0u) << feedback.calls[0];
}

TEST_F(NumberLineTest, CountersAreSaidByTheirColourAndAnEmptiedOneAsTakenAway) {
    random.Push({1, 0});  // 3 - 2
    Start(0, 0, 1);
    QAccessibleInterface* third = QAccessible::queryAccessibleInterface(Quiz().Counter(3));
    EXPECT_EQ(third->role(), QAccessible::Graphic);
    EXPECT_EQ(third->text(QAccessible::Name), "gettone rosso");
    while (Quiz().Edit1->isHidden()) Quiz().Timer2Timer();
    // The ticks are called by hand until the answer field shows, with no waiting for the timer. Of
    // 3 counters 2 have been taken: the first is gone, the third is still red.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Quiz().Counter(1))->text(QAccessible::Name), "gettone tolto");
    EXPECT_EQ(third->text(QAccessible::Name), "gettone rosso");
}

// ---- the Tab order of a window whose controls come after stop's

TEST_F(SessionTest, UlmoTabGoesFromTheAnswerToItsOkAndThenToStop) {
    // Declared before program, so that it outlives the program that draws from it.
    TurningRandom turning;
    ctx.random = &turning;
    UlmoProgram program(ctx, HiddenWindows::Now);
    program.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get()));
    QTest::keyClick(program.window.get(), Qt::Key_Return);
    program.window->activateWindow();
    // TabStops gives an empty list unless the focus is inside the window, so the test waits for
    // it. The cast gives both sides the same type, as the comparison needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(program.window->Edit1));
    // Edit1 has the focus at the start, so it comes last, as the stop that closes the round.
    EXPECT_EQ(TabStops(program.window.get()), QStringList({"BitBtn1", "stopbtn", "Edit1"}));
}

}  // namespace
