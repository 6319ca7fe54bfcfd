// The fractions program driven as the pupil drives it: the setup window restored from and
// stored into record 6, the guided and plain fraction of a number, the complementary
// fraction, both conversions between decimals and fractions, the comparison, the countdown
// that times out on the tick that fills the bar, and the recorded session.
#include "core/results.h"
#include "frazioniprogram.h"
#include "frazwidgets.h"
#include "support/testsupport.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives the real windows of the fractions program through key presses and mouse clicks, with
// random draws, feedback and error messages replaced by recorders the tests can script and read. A
// test writes lm1.ini with Settings, builds the program with Open, presses OK with Start, then
// answers with Answer or lets time pass with Ticks. Settings has to come before Open, because the
// setup window restores its choice when it is built. Draws have to be queued before the action
// that uses them: OK builds the first question, and a finished question builds the next one at
// once. Results are read from the labels, the recorded calls and the session counters.
class FrazTest : public SessionTest {
protected:
    // lm1.ini with record 6 holding the time and the choice, and a pattern in every other byte.
    void Settings(int32_t time, int32_t choice) {
        // The file is 12 records of 80 bytes. The pattern repeats every 251 bytes, which has no
        // common factor with 80, so neighbouring records differ and a write to the wrong record
        // shows up in a comparison of the whole file.
        QByteArray file(960, '\0');
        for (int i = 0; i < 960; ++i) file[i] = static_cast<char>(i % 251);
        const QByteArray values = SettingsBytes({{1, time}, {2, choice}});
        // Record 6 starts at byte 480 and its first four bytes keep the pattern; the time lands at
        // 484 and the choice at 488. Eight bytes replace eight, so the file stays 960 bytes long.
        file.replace(6 * 80 + 4, 8, values.mid(4, 8));
        WriteFile("lm1.ini", file);
    }
    // With HiddenWindows::Now the exercise windows exist as soon as this returns. Assigning to
    // program builds the new one before the old one is destroyed, so a test that opens twice
    // resets program first.
    void Open(HiddenWindows exercises = HiddenWindows::Now) {
        program = std::make_unique<FrazioniProgram>(ctx, exercises);
        program->setup->show();
    }
    // OK in the setup window, with the first question's draws scripted.
    void Start(const std::vector<int>& draws) {
        // The click builds the first question before it returns, so its draws must already be in
        // the queue.
        for (int v : draws) random.Push(v);
        QTest::mouseClick(Win0().BitBtn2, Qt::LeftButton);
    }
    void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Typing adds to whatever the field already holds. After a refused answer, which leaves its
    // text in place, the field has to be cleared before this is called again.
    void Answer(QLineEdit* field, const char* text) {
        QTest::keyClicks(field, QString::fromUtf8(text));
        Enter(field);
    }
    // Calls the timer's handler directly, so no real time passes and the countdown moves by
    // exactly n ticks. The call does not depend on the timer running; whether it runs is checked
    // apart with isActive().
    void Ticks(ExerciseFrame& w, int n) {
        for (int i = 0; i < n; ++i) w.Timer1Timer();
    }
    std::string Score(ExerciseFrame& w) { return w.scorepanel->Caption().toStdString(); }
    std::vector<std::string> Calls() const { return feedback.calls; }

    Tfraz0f& Win0() { return *program->setup; }
    // The window accessors dereference pointers, so they are valid only once the window exists.
    // With HiddenWindows::AfterFirstFrame, fraz1 is still null after Open and must be tested
    // through program.
    Tfraz1f& F1() { return *program->fraz1; }
    Tfraz3f& F3() { return *program->fraz3; }
    Tfraz4f& F4() { return *program->fraz4; }
    SessionState& Session() { return program->core.session; }

    // Null until Open. Tests that go through several sessions reset it between them, and the
    // accessors above must not be used until the next Open.
    std::unique_ptr<FrazioniProgram> program;
};

// Packs questions, right and wrong answers into one string, so that one comparison checks all
// three: "4/3/1" is four answers counted, three right and one wrong.
std::string Counts(const SessionState& s) {
    return std::to_string(s.QuestionCount) + "/" + std::to_string(s.RightCount) + "/" + std::to_string(s.WrongCount);
}

}  // namespace

// ---- Setup window

struct RestoreCase {
    // The stored choice: the tens digit is the kind counted from 0, the units digit the level
    // counted from 1. Slot 37 is kind 3 and level 7, which is index 6 in the level list.
    int32_t slot;
    int kind, level;
    const char* firstLevelText;
};
// Found by GoogleTest through the argument's type, so that a failing case is named by its slot
// instead of a dump of its bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << "slot " << c.slot; }

class FrazRestoreTest : public FrazTest, public ::testing::WithParamInterface<RestoreCase> {};

// The cases include values outside the lists. Slot 0 has no level and gives the first one, as does
// 40. Slot 99 asks for kind 9 and level 9 and gets the last kind, 5, with level index 2. Slot 19
// gets index 5, the last of six levels.
TEST_P(FrazRestoreTest, StoredKindFillsItsLevelsAndTheLevelIsSelectedInThem) {
    const RestoreCase& c = GetParam();
    Settings(0, c.slot);
    Open();
    EXPECT_EQ(Win0().RadioGroup1->ItemIndex(), c.kind);
    EXPECT_EQ(Win0().RadioGroup2->ItemIndex(), c.level);
    EXPECT_EQ(Win0().RadioGroup2->Items().value(0).toStdString(), c.firstLevelText);
    // The digit in the code is the kind counted from 1, so kind 3 gives "FRAZ4". Only five
    // characters are compared, since the level and the time are not the subject here.
    EXPECT_EQ(Session().ExerciseCode.left(5), QByteArray("FRAZ") + char('1' + c.kind));
}

INSTANTIATE_TEST_SUITE_P(Slots, FrazRestoreTest,
                         ::testing::Values(RestoreCase{0, 0, 0, "<= 100 e calcolo guidato"},
                                           RestoreCase{40, 4, 0, "frazioni proprie con una cifra al numeratore"},
                                           RestoreCase{37, 3, 6, "A/B e C/D con B=D e numeri<=10"},
                                           RestoreCase{99, 5, 2, "frazioni proprie con una cifra al numeratore"},
                                           RestoreCase{19, 1, 5, "C = a/b di x con c<100 e calcolo guidato"}));

TEST_F(FrazTest, SetupWindowShowsTheCatalogueAndTheStoredTime) {
    Settings(45, 37);
    Open();
    EXPECT_EQ(Win0().windowTitle(), "Frazioni");
    EXPECT_EQ(Win0().RadioGroup1->Items(),
              (QStringList{"Trova la frazione di un numero", "Trova un numero data una sua frazione",
                           "Trova la frazione complementare", "Confronta le frazioni",
                           "Trasforma i numeri decimali in frazioni", "Trasforma le frazioni in numeri decimali"}));
    EXPECT_EQ(Win0().RadioGroup2->Count(), 8);
    EXPECT_EQ(Win0().RadioGroup2->Items()[6], "A/B e C/D  con numeri <= 10");
    EXPECT_EQ(Win0().GroupBox2->SpinEditTime->value(), 45);
    EXPECT_FALSE(Win0().GroupBox2->SpinEditTime->isHidden());
    EXPECT_EQ(Win0().GroupBox2->title(), "Tempo per le risposte");
}

// Slot 37 selects level index 6. Kind 2 has only three levels, so the selection is brought back to
// index 2 rather than left empty.
TEST_F(FrazTest, SwitchingToAShorterListSelectsItsLastLevel) {
    Settings(0, 37);
    Open();
    Win0().RadioGroup1->Button(2)->click();
    EXPECT_EQ(Win0().RadioGroup2->Items(), (QStringList{"a/b con b<10", "a/b con b<100", "a/b con b<1000"}));
    EXPECT_EQ(Win0().RadioGroup2->ItemIndex(), 2);
    // Before OK the code holds only the kind; the level and the time are added when the exercise
    // starts, as in "FRAZ4_7-45".
    EXPECT_EQ(Session().ExerciseCode, "FRAZ3_");
    // A longer list keeps the place.
    Win0().RadioGroup2->Button(1)->click();
    Win0().RadioGroup1->Button(0)->click();
    EXPECT_EQ(Win0().RadioGroup2->Count(), 6);
    EXPECT_EQ(Win0().RadioGroup2->ItemIndex(), 1);
}

// The stored slot is 32. Pressing level button 6 makes it 37, so the test can tell a newly stored
// choice from the old one left in place.
TEST_F(FrazTest, OkStoresTheChoiceWithEveryOtherByteKeptAndStopRecordsTheSession) {
    Settings(45, 32);
    const QByteArray before = ReadFile("lm1.ini");
    Open();
    Win0().RadioGroup2->Button(6)->click();
    Start({3, 7, 0, 1});  // 4/8 and 1/2
    EXPECT_EQ(Session().ExerciseCode, "FRAZ4_7-45");
    QByteArray expected = before;
    // Only bytes 484 to 491 may change. The comparison covers the whole file, so a write that
    // touched the start of record 6 or another record would fail here.
    expected.replace(6 * 80 + 4, 8, SettingsBytes({{0, 45}, {1, 37}}).left(8));
    EXPECT_EQ(ReadFile("lm1.ini").toHex(), expected.toHex());
    EXPECT_TRUE(F4().isVisible());
    EXPECT_FALSE(Win0().isVisible());

    WritePupil("Anna Neri", "3B", "");
    // The first draw picks the praise, the other four make the next question, which appears as
    // soon as the answer has been judged. 4/8 equals 1/2, so Button3, the "=" sign, is right.
    random.Push({0, 1, 1, 1, 1});
    QTest::mouseClick(F4().Button3, Qt::LeftButton);
    // Drops the praise just recorded, so that what follows holds only the call made by the stop
    // button.
    feedback.Clear();
    QTest::mouseClick(F4().stopbtn, Qt::LeftButton);
    EXPECT_EQ(Calls(), std::vector<std::string>{"voto3|1|5|1|1"});
    const auto recs = DecodeResults(ReadFile("Anna_Ner.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "FRAZ4_7-45");
    EXPECT_EQ(recs[0].RightCount, 1);
    // The second question was on the screen when the pupil stopped, but an unanswered question is
    // not counted.
    EXPECT_EQ(recs[0].QuestionCount, 1);
    EXPECT_EQ(quits, 1);
}

// Two separate failures are expected: one when the window opens and cannot read its record, one
// when OK cannot store it. After the second the setup window stays, no draw is made and no file is
// created.
TEST_F(FrazTest, MissingSettingsFileKeepsTheDesignChoiceAndOkStartsNothing) {
    Remove("lm1.ini");
    Open();
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(Win0().RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Win0().RadioGroup2->Count(), 6);
    EXPECT_EQ(Win0().RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(Win0().GroupBox2->SpinEditTime->value(), 30);
    QTest::mouseClick(Win0().BitBtn2, Qt::LeftButton);
    EXPECT_EQ(errors.shown.size(), 2u);
    EXPECT_TRUE(Win0().isVisible());
    EXPECT_FALSE(F1().isVisible());
    EXPECT_TRUE(random.asked.empty());
    EXPECT_FALSE(Exists("lm1.ini"));
}

TEST_F(FrazTest, SettingsFileTooShortFailsAtStartButOkWritesTheRecordInPlaceAndStarts) {
    QByteArray head(300, '\0');  // ends 60 bytes into record 3
    // Adding 1 keeps zero out of the pattern (it runs from 1 to 251), so the original bytes cannot
    // be confused with the zeros that later fill the gap.
    for (int i = 0; i < 300; ++i) head[i] = static_cast<char>(i % 251 + 1);
    WriteFile("lm1.ini", head);
    Open();
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0], "lm1.ini: il file è più corto del previsto");
    Start({2, 2, 2});
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_TRUE(F1().isVisible());
    EXPECT_EQ(Session().ExerciseCode, "FRAZ1_1-30");
    const QByteArray file = ReadFile("lm1.ini");
    // Record 6 covers bytes 480 to 559, so storing it makes the file 7 * 80 = 560 bytes long. The
    // 300 old bytes stay, and the 180 between them and the record are zero. The stored slot is 1:
    // kind 0, level 1, with the design time of 30.
    ASSERT_EQ(file.size(), 7 * 80);
    EXPECT_EQ(file.left(300).toHex(), head.toHex());
    EXPECT_EQ(file.mid(300, 180), QByteArray(180, '\0'));
    EXPECT_EQ(file.mid(480).toHex(), SettingsBytes({{1, 30}, {2, 1}}).toHex());
}

TEST_F(FrazTest, F1OpensTopicThirteenAndReturnPressesOk) {
    Open();
    Win0().activateWindow();
    // Activation by the window system is asynchronous, so the key is sent only after the window
    // reports itself active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win0()));
    QTest::keyClick(&Win0(), Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<std::string>{"vd0help.hlp#13"});
    random.Push({2, 2, 2});
    // Return goes to a radio button, not to BitBtn2, to show that it starts the exercise from
    // wherever the focus is.
    QTest::keyClick(Win0().RadioGroup1->Button(0), Qt::Key_Return);
    EXPECT_TRUE(F1().isVisible());
}

// The program itself builds the exercise windows after the setup window's first frame.
TEST_F(FrazTest, ReturnPressedBeforeTheFirstFrameStillOpensTheExercise) {
    Open(HiddenWindows::AfterFirstFrame);
    // Checks the starting condition: the window is really missing when Return is pressed. F1() may
    // be used only after the key has opened it.
    EXPECT_EQ(program->fraz1, nullptr);
    random.Push({2, 2, 2});
    QTest::keyClick(Win0().RadioGroup1->Button(0), Qt::Key_Return);
    EXPECT_TRUE(F1().isVisible());
}

// ---- Fraction of a number

TEST_F(FrazTest, GuidedQuestionChecksFourStepsAndCorrectsTheWrongOne) {
    // The first draw plus 2 is the denominator, the second plus 1 the numerator, the third plus 1
    // the factor that multiplies the denominator. {2, 2, 2} gives 3/4 of 4 * 3 = 12. The steps
    // then expect 4 to divide by, 12 : 4 = 3, 3 to multiply by, and 9. Each step counts as one
    // answer, and a right last step is praised even if an earlier one was wrong.
    Settings(0, 1);
    Open();
    Start({2, 2, 2});  // 3/4 of 12
    // The setup window goes, so that no second OK can start a second session.
    EXPECT_TRUE(F1().isVisible());
    EXPECT_FALSE(Win0().isVisible());
    EXPECT_EQ(Session().ExerciseCode, "FRAZ1_1-0");
    EXPECT_EQ(F1().num1->text(), "3");
    EXPECT_EQ(F1().den1->text(), "4");
    EXPECT_EQ(F1().x1->text(), "X");
    EXPECT_EQ(F1().numero->text(), "12");
    EXPECT_EQ(F1().numero1->text(), "12");
    EXPECT_FALSE(F1().numero1->isHidden());
    // Only Edit1 can be filled at first. Each step opens the next field, and OK waits until the
    // last one is reached.
    EXPECT_FALSE(F1().OKBtn->isEnabled());
    EXPECT_FALSE(F1().Edit2->isEnabled());

    Enter(F1().Edit1);  // empty: nothing
    EXPECT_EQ(Counts(Session()), "0/0/0");
    Answer(F1().Edit1, " 4 ");
    EXPECT_EQ(F1().Edit1->text(), "4");
    EXPECT_FALSE(F1().Edit1->isEnabled());
    EXPECT_TRUE(F1().Edit2->isEnabled());
    EXPECT_EQ(Score(F1()), "totale calcoli: 1 - calcoli esatti: 1 - errori: 0");
    Answer(F1().Edit2, "04");  // the text is compared: 04 is not 3, nor would it be 4
    EXPECT_EQ(Calls(), std::vector<std::string>{"messaggio1|No, 12 : 4 = 3"});
    EXPECT_EQ(F1().Edit2->text(), "3");
    Answer(F1().Edit3, "3");
    EXPECT_TRUE(F1().OKBtn->isEnabled());
    EXPECT_TRUE(F1().Edit4->isEnabled());
    random.Push({0, 0, 0, 0});  // praise, then 1/2 of 2
    Answer(F1().Edit4, "09");   // the result is a number: 09 is 9
    EXPECT_EQ(Calls(), (std::vector<std::string>{"messaggio1|No, 12 : 4 = 3", "esatto1"}));
    EXPECT_EQ(Counts(Session()), "4/3/1");
    EXPECT_EQ(Score(F1()), "totale calcoli: 4 - calcoli esatti: 3 - errori: 1");
    EXPECT_EQ(F1().num1->text(), "1");
    EXPECT_TRUE(F1().Edit1->isEnabled());
    EXPECT_EQ(F1().Edit1->text(), "");
    EXPECT_FALSE(F1().Edit4->isEnabled());
    EXPECT_EQ(F1().Edit4->text(), "");
    EXPECT_FALSE(F1().OKBtn->isEnabled());
}

TEST_F(FrazTest, GuidedExplanationPausesTheCountdownAndTimeoutInStepTwoEndsTheQuestion) {
    Settings(5, 1);
    Open();
    Start({2, 2, 2});
    EXPECT_TRUE(F1().Timer1->isActive());
    Ticks(F1(), 2);
    // Starts as true, so the check below also fails if the explanation never appears and the hook
    // is not called.
    bool runningDuringExplanation = true;
    feedback.during = [&](const std::string&) { runningDuringExplanation = F1().Timer1->isActive(); };
    Answer(F1().Edit1, "3");
    // The hook refers to a local variable and would run at every later explanation, overwriting
    // the value that is checked next.
    feedback.during = nullptr;
    EXPECT_FALSE(runningDuringExplanation);
    EXPECT_TRUE(F1().Timer1->isActive());  // the steps do not stop the countdown
    EXPECT_EQ(F1().Gauge1->Progress(), 2);
    EXPECT_EQ(F1().Edit1->text(), "4");
    Ticks(F1(), 2);
    EXPECT_EQ(Calls(), std::vector<std::string>{"messaggio1|No, 12 va diviso per 4"});
    // Three draws, not four: a timeout gives no praise, so everything queued goes to the next
    // question.
    random.Push({0, 0, 0});
    Ticks(F1(), 1);  // the fifth tick fills the bar and times out
    EXPECT_EQ(feedback.Last(), "scaduto1|1||3\r----  x 12 = 9\r4");
    // The wrong first step is one answer and the timeout another. The steps that were never
    // reached are not counted.
    EXPECT_EQ(Counts(Session()), "2/0/2");
    EXPECT_EQ(Score(F1()), "totale calcoli: 2 - calcoli esatti: 0 - errori: 2");
    EXPECT_EQ(F1().Gauge1->Progress(), 0);
    EXPECT_TRUE(F1().Timer1->isActive());
    EXPECT_TRUE(F1().Edit1->isEnabled());
    EXPECT_FALSE(F1().Edit2->isEnabled());
}

TEST_F(FrazTest, PlainNumberFromItsFractionShowsTheThreeLineSolution) {
    Settings(0, 12);
    Open();
    // {2, 2, 4} gives 3/4 and the factor 5. The number to find is 4 * 5 = 20, and the number shown
    // is 3 * 5 = 15.
    Start({2, 2, 4});  // 15 is 3/4 of 20
    EXPECT_EQ(Session().ExerciseCode, "FRAZ2_2-0");
    EXPECT_EQ(ReadFile("lm1.ini").mid(6 * 80 + 4, 8), SettingsBytes({{0, 0}, {1, 12}}).left(8));
    EXPECT_EQ(F1().x1->text(), ":");
    EXPECT_TRUE(F1().Edit2->isHidden());
    EXPECT_TRUE(F1().numero1->isHidden());
    // A stored time of 0 means no countdown, so its panel stays out of sight.
    EXPECT_FALSE(F1().timepanel->isVisible());
    random.Push({8, 0, 9});  // 10 is 1/10 of 100 (a wrong answer draws no praise)
    Answer(F1().Edit1, "21");
    EXPECT_EQ(Calls(), std::vector<std::string>{"errore1||3\r----  : 15 = 20\r4"});
    EXPECT_EQ(F1().Edit1->text(), "");
    // The praise shown is the draw plus one: 1 gives esatto2, as 0 gives esatto1 elsewhere. The
    // other three draws make the next question.
    random.Push({1, 0, 0, 0});
    Answer(F1().Edit1, "100");
    EXPECT_EQ(feedback.Last(), "esatto2");
    EXPECT_EQ(Counts(Session()), "2/1/1");
}

TEST_F(FrazTest, AnswerThatIsNoWholeNumberIsRefusedAndCountsNothing) {
    Settings(10, 2);
    Open();
    Start({2, 2, 2});  // 3/4 of 12
    Enter(F1().Edit1);  // empty: refocused only, the countdown goes on
    EXPECT_TRUE(F1().Timer1->isActive());
    // One text has a space between its digits, the other is too large for a 32-bit integer. Both
    // bring up the message and leave the text in the field, the counters unchanged and the
    // countdown stopped until a valid answer is given.
    for (const char* typed : {"12 3", "99999999999"}) {
        F1().Edit1->clear();
        Answer(F1().Edit1, typed);
        ASSERT_FALSE(errors.shown.empty());
        EXPECT_EQ(errors.shown.back(), std::string("'") + typed + "' non è un numero intero valido.");
        EXPECT_EQ(Counts(Session()), "0/0/0");
        EXPECT_FALSE(F1().Timer1->isActive());
        EXPECT_EQ(F1().Edit1->text().toStdString(), typed);
    }
    EXPECT_TRUE(feedback.calls.empty());
    // Still the three draws of the first question: a refused answer does not move on to a new one.
    EXPECT_EQ(random.asked.size(), 3u);
    F1().Edit1->clear();
    random.Push({2, 0, 0, 0});
    Answer(F1().Edit1, "9");
    EXPECT_EQ(Calls(), std::vector<std::string>{"esatto3"});
    EXPECT_TRUE(F1().Timer1->isActive());
}

// ---- Complementary fraction

TEST_F(FrazTest, ComplementPraisesOnlyWhenBothTermsAreRight) {
    Settings(0, 21);
    Open();
    Start({8, 8});  // 1 - 9/10: b reaches 10 although the level says b<10
    EXPECT_TRUE(F3().isVisible());
    EXPECT_FALSE(Win0().isVisible());
    EXPECT_EQ(F3().windowTitle(), "FRAZIONI");
    EXPECT_EQ(F3().Label1->text(), " 1 -   -----------   =  ");
    EXPECT_EQ(F3().Label2->text(), "9");
    EXPECT_EQ(F3().Label3->text(), "10");
    EXPECT_FALSE(F3().ok->isEnabled());
    EXPECT_FALSE(F3().Edit2->isEnabled());

    // Right numerator, wrong denominator: one right, one wrong, no praise.
    Answer(F3().Edit1, "1");
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_FALSE(F3().Edit1->isEnabled());
    EXPECT_TRUE(F3().Edit2->isEnabled());
    EXPECT_TRUE(F3().ok->isEnabled());
    Enter(F3().Edit2);  // empty: nothing
    EXPECT_EQ(Counts(Session()), "1/1/0");
    // No praise is due after a wrong denominator, so only the next question is queued. An extra
    // leading draw would be taken as its denominator.
    random.Push({5, 2});  // 1 - 3/7
    Answer(F3().Edit2, "9");
    EXPECT_EQ(Calls(), std::vector<std::string>{"errore1||Il denominatore deve essere uguale a 10"});
    EXPECT_EQ(Counts(Session()), "2/1/1");

    // Wrong numerator, corrected in place, right denominator: still no praise.
    feedback.Clear();
    Answer(F3().Edit1, "5");
    EXPECT_EQ(Calls(), std::vector<std::string>{"errore1||Al numeratore va 7 - 3 = 4"});
    EXPECT_EQ(F3().Edit1->text(), "4");
    random.Push({3, 0});  // 1 - 1/5
    Answer(F3().Edit2, "7");
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Counts(Session()), "4/2/2");

    // Both right, the numerator typed as "4.": praise.
    Answer(F3().Edit1, "4.");
    EXPECT_EQ(F3().Edit1->text(), "4");
    random.Push({1, 8, 8});
    Answer(F3().Edit2, "5");
    EXPECT_EQ(feedback.Last(), "esatto2");
    EXPECT_EQ(Counts(Session()), "6/4/2");
    EXPECT_EQ(Score(F3()), "totale calcoli: 6 - calcoli esatti: 4 - errori: 2");
}

TEST_F(FrazTest, ComplementCountdownPausesForTheNumeratorAndTimesOutOnTickT) {
    Settings(5, 22);
    Open();
    Start({5, 2});  // 1 - 3/7, b up to 100
    // Holds the limit passed with each draw. The denominator is its draw plus 2, so a limit of 99
    // lets it run from 2 to 100.
    EXPECT_EQ(random.asked, (std::vector<int>{99, 99}));
    EXPECT_TRUE(F3().Timer1->isActive());
    EXPECT_TRUE(F3().timepanel->isVisible());
    Ticks(F3(), 2);
    bool runningDuringCheck = true;
    feedback.during = [&](const std::string&) { runningDuringCheck = F3().Timer1->isActive(); };
    Answer(F3().Edit1, "3");
    feedback.during = nullptr;
    EXPECT_FALSE(runningDuringCheck);
    // Edit2 has the focus: the countdown goes on where it was.
    EXPECT_TRUE(F3().Timer1->isActive());
    EXPECT_EQ(F3().Gauge1->Progress(), 2);
    Ticks(F3(), 2);
    random.Push({5, 2});
    Ticks(F3(), 1);
    EXPECT_EQ(feedback.Last(), "scaduto1|1||la frazione complementare é 4/7");
    // One wrong answer for the numerator 3, where 7 - 3 = 4 was due, and one for the denominator
    // that was not given in time.
    EXPECT_EQ(Counts(Session()), "2/0/2");
    EXPECT_EQ(Score(F3()), "totale calcoli: 2 - calcoli esatti: 0 - errori: 2");
    EXPECT_EQ(F3().Gauge1->Progress(), 0);
    EXPECT_TRUE(F3().Timer1->isActive());
    // A timeout while the numerator is asked counts one wrong answer and nothing more.
    random.Push({5, 2});
    Ticks(F3(), 5);
    EXPECT_EQ(Counts(Session()), "3/0/3");
    EXPECT_TRUE(F3().Edit1->isEnabled());
}

// Edit2 starts the countdown when the focus moves to it from the numerator. The focus also returns
// there when a dialog closes, and the reason carried by the focus event is what tells the two
// apart. The events are sent by hand so that each reason is certain.
TEST_F(FrazTest, FocusBackInEdit2AfterADialogDoesNotRestartTheCountdown) {
    Settings(20, 21);
    Open();
    Start({8, 8});
    Answer(F3().Edit1, "1");
    ASSERT_TRUE(F3().Timer1->isActive());
    F3().Timer1->stop();  // as during the denominator's check
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(F3().Edit2, &back);
    EXPECT_FALSE(F3().Timer1->isActive());
    QFocusEvent moved(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(F3().Edit2, &moved);
    EXPECT_TRUE(F3().Timer1->isActive());
}

// ---- Decimal numbers and decimal fractions

struct ToFractionCase {
    int level;
    // In the cases of both conversions the last draw sets the denominator: 0 gives 10, 1 gives 100
    // and 2 gives 1000.
    std::vector<int> draws;
    const char *shown, *numerator, *denominator;
};
void PrintTo(const ToFractionCase& c, std::ostream* os) { *os << "level " << c.level; }

class DecimalToFractionTest : public FrazTest, public ::testing::WithParamInterface<ToFractionCase> {};

TEST_P(DecimalToFractionTest, NumberIsShownAndItsFractionIsPraised) {
    const ToFractionCase& c = GetParam();
    Settings(0, 40 + c.level);
    Open();
    Start(c.draws);
    EXPECT_EQ(F3().windowTitle(), "TRASFORMA I NUMERI DECIMALI IN FRAZIONI");
    EXPECT_EQ(F3().Label1->text().toStdString(), c.shown);
    EXPECT_TRUE(F3().Label2->isHidden());
    EXPECT_TRUE(F3().Label3->isHidden());
    EXPECT_FALSE(F3().Edit1->isHidden());
    Answer(F3().Edit1, c.numerator);
    // One draw for the praise, then the same draws again, so that the next question repeats the
    // first.
    random.Push({0});
    for (int v : c.draws) random.Push(v);
    Answer(F3().Edit2, c.denominator);
    EXPECT_EQ(Calls(), std::vector<std::string>{"esatto1"});
    EXPECT_EQ(Counts(Session()), "2/2/0");
}

INSTANTIATE_TEST_SUITE_P(Levels, DecimalToFractionTest,
                         ::testing::Values(ToFractionCase{1, {1, 1, 1, 1, 7, 2}, "0,007 =", "7", "1000"},
                                           ToFractionCase{2, {1, 1, 1, 2, 5, 1}, "0,25 =", "25", "100"},
                                           ToFractionCase{3, {4, 7, 1, 1, 3, 2, 2, 0}, "47,3 =", "473", "10"}));

TEST_F(FrazTest, DecimalToFractionExplainsTheNumeratorAndTimesOut) {
    Settings(5, 42);
    Open();
    Start({1, 1, 1, 2, 5, 1});  // 0,25
    // 250 would fit over 1000, but the fraction expected is the one read off the digits, 25/100,
    // and the numerator is judged before a denominator is given.
    Answer(F3().Edit1, "250");
    EXPECT_EQ(Calls(), std::vector<std::string>{"errore1||Al numeratore va 25"});
    EXPECT_EQ(F3().Edit1->text(), "25");
    random.Push({1, 1, 1, 2, 5, 1});
    // The countdown has not moved yet, so it takes all five ticks to time out. The fraction in the
    // message is not reduced to 1/4.
    Ticks(F3(), 5);
    EXPECT_EQ(feedback.Last(), "scaduto1|1||la frazione corrispondente é 25/100");
    EXPECT_EQ(Counts(Session()), "2/0/2");
}

struct ToDecimalCase {
    int level;
    std::vector<int> draws;
    const char *numerator, *denominator;
    // The answer is compared by its form, not its value: a comma or a point and a trailing space
    // are accepted, while "0,250", "1/4" and ",25" are wrong for 25/100.
    std::vector<const char*> right, wrong;
    // The form used in the explanation depends on the level: a point in levels 1 and 2, a comma in
    // level 3. This does not affect which separators are accepted.
    const char* shownInMessages;
};
void PrintTo(const ToDecimalCase& c, std::ostream* os) { *os << "level " << c.level; }

class FractionToDecimalTest : public FrazTest, public ::testing::WithParamInterface<ToDecimalCase> {};

TEST_P(FractionToDecimalTest, EitherSeparatorIsRightAndTheMessageShowsTheLevelsForm) {
    const ToDecimalCase& c = GetParam();
    Settings(0, 50 + c.level);
    Open();
    Start(c.draws);
    EXPECT_EQ(F3().windowTitle(), "TRASFORMA LE FRAZIONI IN NUMERI DECIMALI");
    EXPECT_EQ(F3().Label1->text(), "        ----------- =");
    EXPECT_EQ(F3().Label2->text().toStdString(), c.numerator);
    EXPECT_EQ(F3().Label3->text().toStdString(), c.denominator);
    EXPECT_TRUE(F3().Edit1->isHidden());
    EXPECT_TRUE(F3().Label4->isHidden());
    EXPECT_EQ(F3().Edit2->y(), 48);
    // Queuing the same draws after each answer brings the same question back, so one session can
    // try every spelling.
    for (const char* answer : c.right) {
        feedback.Clear();
        random.Push({0});
        for (int v : c.draws) random.Push(v);
        Answer(F3().Edit2, answer);
        EXPECT_EQ(Calls(), std::vector<std::string>{"esatto1"}) << answer;
        // There is no numerator step in this kind, so Edit2 and ok are ready at once for the next
        // question.
        EXPECT_TRUE(F3().Edit2->isEnabled());
        EXPECT_TRUE(F3().ok->isEnabled());
    }
    for (const char* answer : c.wrong) {
        feedback.Clear();
        // A wrong answer draws no praise, so unlike the loop above no 0 goes in front of the
        // question's draws.
        for (int v : c.draws) random.Push(v);
        Answer(F3().Edit2, answer);
        EXPECT_EQ(Calls(), std::vector<std::string>{std::string("errore1||Il numero decimale corrispondente é ") +
                                                    c.shownInMessages})
            << answer;
    }
    const int n = static_cast<int>(c.right.size() + c.wrong.size());
    EXPECT_EQ(Session().QuestionCount, n);
    EXPECT_EQ(Session().RightCount, static_cast<int>(c.right.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FractionToDecimalTest,
    ::testing::Values(ToDecimalCase{1, {1, 1, 1, 1, 7, 1}, "7", "100", {"0,07", "0.07"}, {"0,7"}, "0.07"},
                      ToDecimalCase{2, {1, 1, 1, 2, 5, 1}, "25", "100", {"0,25", "0.25", "0,25 "}, {"0,250", "1/4", ",25"},
                                    "0.25"},
                      ToDecimalCase{3, {4, 7, 1, 3, 5, 0, 2, 1}, "4735", "100", {"47,35", "47.35"}, {"4735", "00,5"},
                                    "47,35"}));

TEST_F(FrazTest, FractionToDecimalTimesOutWithTheDecimal) {
    Settings(5, 51);
    Open();
    Start({1, 1, 1, 1, 7, 1});  // 7/100
    random.Push({1, 1, 1, 1, 7, 1});
    Ticks(F3(), 5);
    EXPECT_EQ(Calls(), std::vector<std::string>{"scaduto1|1||Il numero decimale corrispondente é 0.07"});
    EXPECT_EQ(Counts(Session()), "1/0/1");
}

// ---- Comparing fractions

struct CompareCase {
    int32_t slot;
    std::vector<int> draws;
    const char *A, *B, *C, *D;
    // Follows the order of the signs, not of the button names: "<" is Button2, ">" is Button1 and
    // "=" is Button3.
    int button;  // 1 "<", 2 ">", 3 "="
    std::vector<std::string> feedback;
};
void PrintTo(const CompareCase& c, std::ostream* os) { *os << "slot " << c.slot; }

class CompareTest : public FrazTest, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(CompareTest, PressedSignIsJudgedByTheExactComparison) {
    const CompareCase& c = GetParam();
    Settings(0, c.slot);
    Open();
    Start(c.draws);
    EXPECT_TRUE(F4().isVisible());
    EXPECT_FALSE(Win0().isVisible());
    EXPECT_EQ(F4().num1->text().toStdString(), c.A);
    EXPECT_EQ(F4().den1->text().toStdString(), c.B);
    EXPECT_EQ(F4().num2->text().toStdString(), c.C);
    EXPECT_EQ(F4().den2->text().toStdString(), c.D);
    QPushButton* buttons[] = {F4().Button2, F4().Button1, F4().Button3};
    // A praise draw is queued only when the expected feedback starts with "esatto"; in the other
    // cases it would be taken as the first draw of the next question.
    if (c.feedback.front().rfind("esatto", 0) == 0) random.Push({0});
    for (int v : c.draws) random.Push(v);
    QTest::mouseClick(buttons[c.button - 1], Qt::LeftButton);
    EXPECT_EQ(Calls(), c.feedback);
    EXPECT_EQ(Session().QuestionCount, 1);
    // After an answer the focus rests on Button4, which only shows a hint and counts nothing when
    // pressed.
    EXPECT_EQ(F4().focusWidget(), F4().Button4);
}

// Level 1 shares the denominator and level 2 the numerator, so three draws are enough; level 7
// draws all four numbers. Each number is its draw plus one: {1, 4, 2} gives 2/5 and 2/3, where 2 *
// 3 = 6 is less than 2 * 5 = 10, so ">" is wrong and the explanation shows "<". 4/8 and 1/2 are
// equal though their terms differ.
INSTANTIATE_TEST_SUITE_P(
    Levels, CompareTest,
    ::testing::Values(CompareCase{31, {2, 6, 2}, "3", "7", "3", "7", 3, {"esatto1"}},
                      CompareCase{32, {1, 4, 2}, "2", "5", "2", "3", 2, {"errore1|2\r-----  <\r5|2\r-----\r3"}},
                      CompareCase{37, {3, 7, 0, 1}, "4", "8", "1", "2", 3, {"esatto1"}},
                      CompareCase{37, {3, 7, 0, 1}, "4", "8", "1", "2", 1, {"errore1|4\r-----  =\r8|1\r-----\r2"}}));

TEST_F(FrazTest, Button4TellsHowToAnswerWhilePressed) {
    Settings(0, 31);
    Open();
    Start({2, 6, 2});
    EXPECT_EQ(F4().Button4->text(), "Scegli il segno <  >  =");
    // Press and release are sent apart because the hint is there only while the button is held
    // down.
    QTest::mousePress(F4().Button4, Qt::LeftButton);
    EXPECT_EQ(F4().Button4->text(), "Premi uno dei pulsanti qui sopra");
    QTest::mouseRelease(F4().Button4, Qt::LeftButton);
    EXPECT_EQ(F4().Button4->text(), "Scegli il segno <  >  =");
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(Session().QuestionCount, 0);
}

TEST_F(FrazTest, ComparisonTimesOutOnTheTickThatFillsTheBar) {
    Settings(5, 31);
    Open();
    Start({2, 6, 2});  // 3/7 and 3/7
    EXPECT_EQ(F4().Gauge1->MaxValue(), 5);
    EXPECT_TRUE(F4().timepanel->isVisible());
    Ticks(F4(), 4);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(F4().Gauge1->Progress(), 4);
    random.Push({0, 0, 0});
    Ticks(F4(), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"scaduto1|1|3\r------    =\r7|3\r------\r7"});
    EXPECT_EQ(Counts(Session()), "1/0/1");
    EXPECT_EQ(Score(F4()), "totale calcoli: 1 - calcoli esatti: 0 - errori: 1");
    EXPECT_EQ(F4().Gauge1->Progress(), 0);
    EXPECT_TRUE(F4().Timer1->isActive());
    // An answer puts the bar back to 0 and the next question starts the countdown again.
    Ticks(F4(), 2);
    // The question on the screen came from three zeros and is 1/1 against 1/1, so "=" is right.
    // The first zero here picks the praise and the rest make the next question.
    random.Push({0, 0, 0, 0});
    QTest::mouseClick(F4().Button3, Qt::LeftButton);
    EXPECT_EQ(F4().Gauge1->Progress(), 0);
    EXPECT_TRUE(F4().Timer1->isActive());
}

// ---- The voice

TEST_F(FrazTest, WithTheVoiceOnEachQuestionOfEachKindIsSaidInWords) {
    // Chosen before Open, so the voice is already on when the first question is built and said.
    ChooseVoice();
    const struct {
        int32_t slot;
        std::vector<int> draws;
        const char* said;
    } cases[] = {
        {2, {2, 2, 5}, "tre quarti di ventiquattro"},
        {1, {0, 0, 0}, "un mezzo di due"},  // guided
        {12, {2, 2, 4}, "tre quarti di un numero sono quindici: qual è il numero?"},
        {12, {0, 0, 2}, "un mezzo di un numero è tre: qual è il numero?"},
        {21, {8, 8}, "uno meno nove decimi"},
        {42, {1, 1, 1, 2, 5, 1}, "scrivi zero virgola venticinque come frazione"},
        {51, {1, 1, 1, 1, 7, 1}, "scrivi sette centesimi come numero decimale"},
        {37, {6, 8, 4, 5}, "confronta sette noni e cinque sesti"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Settings(0, c.slot);
        Open();
        Start(c.draws);
        EXPECT_EQ(speech.Last(), c.said);
        // Destroys this program before the next round writes new settings and builds another.
        program.reset();
    }
}

TEST_F(FrazTest, WithTheVoiceOnTheExplanationsAndHintsAreSaid) {
    ChooseVoice();
    SpeakingLibvd1 speaking(voice);
    // Here the real explanation windows are used instead of the recorder. DialogCloser closes
    // them, so that the test does not wait for a pupil.
    ctx.feedback = &RealLibvd1();
    DialogCloser closer;
    Settings(0, 37);
    Open();
    Start({3, 7, 0, 1});  // 4/8 and 1/2
    // Makes the next question, 7/9 and 5/6, which is said after the explanation. The whole list is
    // compared, so the order is checked too.
    random.Push({6, 8, 4, 5});
    QTest::mouseClick(F4().Button2, Qt::LeftButton);  // "<": wrong
    EXPECT_EQ(speech.said, (std::vector<std::string>{"confronta quattro ottavi e un mezzo",
                                                     "Ops! quattro ottavi è uguale a un mezzo",
                                                     "confronta sette noni e cinque sesti"}));
    program.reset();
    speech.said.clear();

    Settings(0, 1);
    Open();
    Start({2, 2, 2});  // 3/4 of 12, guided
    Answer(F1().Edit1, "4");
    Answer(F1().Edit2, "4");
    // One window for the wrong sign and one for the wrong quotient. The right divisor, 4, opens
    // none and adds nothing to what is said.
    EXPECT_EQ(closer.closed, 2);
    EXPECT_EQ(speech.said, (std::vector<std::string>{"tre quarti di dodici",
                                                     "Un aiuto per te. No, dodici diviso quattro fa tre"}));
}

TEST_F(FrazTest, WithTheVoiceOffNothingIsSaid) {
    SpeakingLibvd1 speaking(voice);
    ctx.feedback = &RealLibvd1();
    DialogCloser closer;
    Settings(0, 37);
    Open();
    Start({3, 7, 0, 1});
    random.Push({6, 8, 4, 5});
    QTest::mouseClick(F4().Button2, Qt::LeftButton);
    // The explanation was still shown, so the empty list below means that it was silent, not that
    // it was missing.
    EXPECT_EQ(closer.closed, 1);
    EXPECT_TRUE(speech.said.empty());
}

// ---- The record of every answer

// A guided question is four answers, each with its part and its own time; the fact is the
// question.
TEST_F(FrazTest, EachStepOfAGuidedQuestionIsRecordedWithItsTime) {
    KeepAnswers("frazioni");
    Settings(0, 1);
    Open();
    Start({2, 2, 2});  // 3/4 of 12
    // The time of a step runs from the end of the one before it, not from the start of the
    // question. The clock is not advanced before the last step, so its row has 0.
    answerClock.Advance(1500);
    Answer(F1().Edit1, " 4 ");
    answerClock.Advance(2000);
    Answer(F1().Edit2, "04");
    answerClock.Advance(1000);
    Answer(F1().Edit3, "3");
    random.Push({0, 0, 0, 0});
    Answer(F1().Edit4, "09");
    QTest::mouseClick(F1().stopbtn, Qt::LeftButton);
    // A row holds the part, the question, the text as typed and the text that was due, then
    // whether it was right; the last two values are the milliseconds and whether time ran out. " 4
    // " keeps its spaces although it was judged as 4.
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"divisor|3/4 di 12| 4 |4|1|1|1500|0",
                                                      "guided-quotient|3/4 di 12|04|3|0|1|2000|0",
                                                      "multiplier|3/4 di 12|3|3|1|1|1000|0",
                                                      "answer|3/4 di 12|09|9|1|1|0|0"}));
    // The last two values are the level and whether the session was ended with the stop button. It
    // is 1 here; the sessions of the next test are not stopped and have 0.
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"frazioni|FRAZ1_1-0|1|1"});
}

// The other kinds, each in its window: numerator and denominator apart, the sign chosen, a
// timeout with the answer that was due.
TEST_F(FrazTest, EveryKindIsRecordedWithItsQuestionAndItsParts) {
    struct Case {
        const char* name;
        int32_t time, slot;
        std::vector<int> draws;
        // Run only after Open and Start. The windows are looked up at the moment of the call, so
        // each case reaches its own program and not one destroyed earlier.
        std::function<void()> answer;
        std::vector<std::string> rows;
        const char* session;
    };
    // In the timed-out case the typed text is empty and the last value is 1. The answer due is
    // recorded with a comma, 0,07, although the message at this level shows 0.07.
    const Case cases[] = {
        {"complement", 0, 21, {8, 8},
         [&] {
             Answer(F3().Edit1, "1");
             random.Push({5, 2});
             Answer(F3().Edit2, "9");
         },
         {"numerator|1-9/10|1|1|1|1|0|0", "denominator|1-9/10|9|10|0|1|0|0"}, "frazioni|FRAZ3_1-0|1|0"},
        {"comparison", 0, 32, {1, 4, 2},
         [&] {
             random.Push({1, 4, 2});
             QTest::mouseClick(F4().Button1, Qt::LeftButton);
         },
         {"answer|2/5 ? 2/3|>|<|0|1|0|0"}, "frazioni|FRAZ4_2-0|2|0"},
        {"fraction to decimal, timed out", 5, 51, {1, 1, 1, 1, 7, 1},
         [&] {
             random.Push({1, 1, 1, 1, 7, 1});
             Ticks(F3(), 5);
         },
         {"answer|7/100||0,07|0|1|0|1"}, "frazioni|FRAZ6_1-5|1|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program goes first, then the log, then the database file, so that each case starts
        // with an empty record and its rows can be compared as a whole.
        program.reset();
        answerLog.reset();
        Remove("pupil.risposte.db");
        KeepAnswers("frazioni");
        Settings(c.time, c.slot);
        Open();
        Start(c.draws);
        c.answer();
        EXPECT_EQ(AnswerRows(), c.rows);
        EXPECT_EQ(SessionRows(), std::vector<std::string>{c.session});
    }
}
