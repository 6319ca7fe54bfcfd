// The equivalences window driven as the pupil drives it: the choices restored from and stored
// into record 5, the setup panel giving way to the questions, typed answers judged as cleaned
// texts, the countdown, and stop recording the session.
#include "core/results.h"
#include "support/testsupport.h"
#include "ulmoprogram.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Common ground of the window tests: it writes the settings, opens the program on the fixture's
// scripted services and drives the window through its widgets. A test calls Settings before Open,
// because the stored choice is read on opening, and Start before typing any answer.
class UlmoTest : public SessionTest {
protected:
    // lm1.ini with record 5 set to these slots and a recognisable pattern elsewhere.
    void Settings(std::initializer_list<std::pair<int, int32_t>> slotValues) {
        // Twelve records of 80 bytes. The filler repeats after 251 bytes, which is no multiple of
        // 80, so neighbouring records differ and a write to the wrong place shows up.
        QByteArray file(960, '\0');
        for (int i = 0; i < 960; ++i) file[i] = static_cast<char>(i % 251);
        QByteArray record = SettingsBytes(slotValues);
        // Slots are 32-bit values, so slots 0 to 2 fill the first 12 bytes and the pattern begins
        // behind them. A value passed for a higher slot would be overwritten here.
        for (int i = 12; i < 80; ++i) record[i] = static_cast<char>(0x40 + i);
        file.replace(5 * 80, 80, record);
        WriteFile("lm1.ini", file);
    }
    // By default the question row exists as soon as the window does. The other mode leaves it to
    // be built later, so Panel4 is null at first. A second Open replaces the program while the
    // fixture's counters keep running.
    void Open(HiddenWindows questionRow = HiddenWindows::Now) {
        program = std::make_unique<UlmoProgram>(ctx, questionRow);
        program->window->ShowMaximised();
    }
    Tulmo1f& Win() { return *program->window; }
    // OK on the setup panel, with the first question's draws scripted.
    void Start(std::initializer_list<int> draws) {
        // The draws must be in place before the click, since OK asks the first question straight
        // away.
        random.Push(draws);
        QTest::mouseClick(Win().BitBtn2, Qt::LeftButton);
        // A fatal assertion in a helper leaves the helper only. The calling test goes on, so later
        // failures may merely follow from this one.
        ASSERT_TRUE(Win().Panel1->isHidden());
    }
    // Types without sending; the answer is judged on Return or on the question's OK.
    void Type(const char* text) { QTest::keyClicks(Win().Edit1, QString::fromLatin1(text)); }
    void Return() { QTest::keyClick(Win().Edit1, Qt::Key_Return); }
    QString Score() { return Win().scorepanel->Caption(); }
    std::unique_ptr<UlmoProgram> program;
};

// Draws of a question at level 6 of the operations: 500 : 1000 and 345 x 10.
constexpr std::initializer_list<int> FiveHundredByThousand = {2, 4, 5};
// Both scripts fit the operator range 2–7 of level 6. Here case 5 (ddd) takes the digits 3, 4, 5,
// and the offset 2 gives operator 4, "x 10"; above, case 3 (d00) takes a 5, and the offset 5 gives
// operator 7.
constexpr std::initializer_list<int> ThreeFortyFiveTimesTen = {4, 2, 3, 4, 2};
// 25 m into cm at level 1 of the lengths.
constexpr std::initializer_list<int> MetresToCentimetres = {3, 0, 1, 4, 0};

// The first entry of the level list differs between operations and conversions, which is enough to
// tell which list is loaded.
const char* const FirstLevelOfOperations = "operando intero max 3 cifre con operatore max 100 e risultato intero";
const char* const FirstLevelOfConversions = "max 3 cifre con operatore max 100 e schema";

}  // namespace

struct RestoreCase {
    // The two stored slots. The choice packs both lists into one number, exercise times ten plus
    // level: 34 is exercise 3 at level 4, and so list index 3.
    int32_t time, choice;
    int exercise, levelIndex;
    bool limitOn;
    // Compared only when the limit is on; with the limit off the time field is hidden and its
    // value does not matter.
    int shownTime;
    const char* firstLevelText;
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << "time " << c.time << ", choice " << c.choice; }

// UlmoTest already is a GoogleTest fixture, so just the parameter interface is added. Deriving
// from TestWithParam as well would bring in a second Test base.
class UlmoRestoreTest : public UlmoTest, public ::testing::WithParamInterface<RestoreCase> {};

// Stored values out of range are pulled to the nearest valid one and no error is shown. 97 gives
// exercise 9, held at 3, and level 7; a time of 130 is shown as 120; zero or a negative time
// switches the limit off.
TEST_P(UlmoRestoreTest, StoredChoiceIsPutIntoTheSetupPanel) {
    const RestoreCase& c = GetParam();
    Settings({{1, c.time}, {2, c.choice}});
    Open();
    EXPECT_EQ(Win().RadioGroup1->ItemIndex(), c.exercise);
    EXPECT_EQ(Win().RadioGroup2->ItemIndex(), c.levelIndex);
    EXPECT_EQ(Win().RadioGroup2->Items().value(0), QString::fromLatin1(c.firstLevelText));
    EXPECT_EQ(Win().GroupBox3->SpinEditTime->isHidden(), !c.limitOn);
    EXPECT_EQ(Win().GroupBox3->title(),
              c.limitOn ? "Tempo per le risposte" : "Nessun limite di tempo per le risposte");
    if (c.limitOn) {
        EXPECT_EQ(Win().GroupBox3->SpinEditTime->value(), c.shownTime);
    }
    EXPECT_TRUE(Win().Panel1->isVisible());
    EXPECT_TRUE(errors.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, UlmoRestoreTest,
    ::testing::Values(RestoreCase{0, 0, 0, 0, false, 0, FirstLevelOfOperations},      // a record of zeros
                      RestoreCase{45, 34, 3, 3, true, 45, FirstLevelOfConversions},   // weight, level 4
                      RestoreCase{20, 97, 3, 6, true, 20, FirstLevelOfConversions},   // beyond the list: the last
                      RestoreCase{-3, 20, 2, 0, false, 0, FirstLevelOfConversions},   // level digit 0 is level 1
                      RestoreCase{130, -15, 0, 0, true, 120, FirstLevelOfOperations}  // below the lists: the first
                      ));

TEST_F(UlmoTest, CatalogueAndLevelTextsFollowTheChosenExercise) {
    Open();
    EXPECT_EQ(Win().windowTitle(), "EQUIVALENZE E OPERAZIONI PER 10, 100, 1000");
    EXPECT_EQ(Win().RadioGroup1->title(), "Scelta esercizio");
    EXPECT_EQ(Win().RadioGroup1->Items(),
              (QStringList{"Operazioni per 10, 100, 1000", "Equivalenze con le misure di lunghezza",
                           QString::fromUtf8("Equivalenze con le misure di capacità"), "Equivalenze con le misure di peso"}));
    EXPECT_EQ(Win().RadioGroup2->title(), QString::fromUtf8("Grado di difficoltà"));
    ASSERT_EQ(Win().RadioGroup2->Count(), 9);
    EXPECT_EQ(Win().RadioGroup2->Items().value(8), "operando max 6 cifre con operatore max 10000");
    // A level other than the first is chosen before the exercise changes, because exchanging the
    // level texts could otherwise drop the selection unnoticed. Index 4 has to survive the change
    // in both directions.
    QTest::mouseClick(Win().RadioGroup2->Button(4), Qt::LeftButton);
    QTest::mouseClick(Win().RadioGroup1->Button(2), Qt::LeftButton);
    EXPECT_EQ(Win().RadioGroup2->Items(),
              (QStringList{"max 3 cifre con operatore max 100 e schema", "max 3 cifre con operatore max 100",
                           "max 3 cifre con operatore max 1000", "max 4 cifre con operatore max 1000 e schema",
                           "max 4 cifre con operatore max 1000", "max 5 cifre con operatore max 1000",
                           "max 6 cifre con operatore max 1000", "max 6 cifre con operatore max 10000",
                           "max 6 cifre con operatore max 100000"}));
    EXPECT_EQ(Win().RadioGroup2->ItemIndex(), 4);
    QTest::mouseClick(Win().RadioGroup1->Button(0), Qt::LeftButton);
    EXPECT_EQ(Win().RadioGroup2->Items().value(3), "operando max 3 cifre con operatore max 100");
    EXPECT_EQ(Win().RadioGroup2->ItemIndex(), 4);
}

// Compares the whole file before and after OK, so that a stray byte written in another record, or
// in the rest of record 5, fails the test.
TEST_F(UlmoTest, OkStoresRecordFiveWithEveryOtherByteKeptAndAsksInTheSameWindow) {
    Settings({{1, 45}, {2, 17}});
    const QByteArray before = ReadFile("lm1.ini");
    Open();
    QTest::mouseClick(Win().RadioGroup1->Button(0), Qt::LeftButton);
    QTest::mouseClick(Win().RadioGroup2->Button(2), Qt::LeftButton);
    Win().GroupBox3->SpinEditTime->setValue(20);
    Start({0, 4, 0});  // case 1 at level 3: "5x 1000="
    // The code is made of the exercise, the level and the seconds allowed: operations, level 3, 20
    // seconds.
    EXPECT_EQ(program->core.session.ExerciseCode, "DIECI_3-20");
    QByteArray expected = before;
    // Slots 1 and 2 lie at bytes 4 to 11 of the record. The helper numbers its slots from 0, so
    // its first eight bytes are exactly the pair to put there: time 20, then choice 3, which is
    // exercise 0 at level 3.
    expected.replace(5 * 80 + 4, 8, SettingsBytes({{0, 20}, {1, 3}}).left(8));
    EXPECT_EQ(ReadFile("lm1.ini").toHex(), expected.toHex());

    EXPECT_TRUE(Win().Panel6->isVisible());
    EXPECT_TRUE(Win().Panel4->isVisible());
    // An operation has no target unit and no unit scale, so these two stay hidden while the rest
    // of the question row is shown.
    EXPECT_FALSE(Win().Label3->isVisible());
    EXPECT_FALSE(Win().Panel5->isVisible());
    EXPECT_TRUE(Win().Panel2->isVisible());
    // The bar is as long as the time limit, one unit for each tick of the timer.
    EXPECT_EQ(Win().Gauge1->MaxValue(), 20);
    EXPECT_TRUE(Win().Timer1->isActive());
    EXPECT_EQ(random.randomized, 1);
    EXPECT_EQ(Win().Label1->text(), "5x 1000=");
    EXPECT_EQ(Score(), "totale domande 0; risposte esatte 0; errori 0");
}

TEST_F(UlmoTest, LimitSwitchedOffEndsTheCodeInZeroAndStoresZero) {
    Settings({{1, 20}, {2, 39}});
    Open();
    QTest::mouseClick(Win().GroupBox3->Button1, Qt::LeftButton);
    // Weight discards its first draw: the 0 is not used, 3 is g, case 0 with the digits 2 and 5
    // follows, and the last 0 is mg, five or fewer steps away as level 9 allows.
    Start({0, 3, 0, 1, 4, 0});  // 25 g into mg at level 9 of the weights
    EXPECT_EQ(program->core.session.ExerciseCode, "ULMO_P9-0");
    const QByteArray record = ReadFile("lm1.ini").mid(5 * 80, 80);
    // Switching the limit off is stored as time 0, the value that also restores as no limit. The
    // choice 39 is written back unchanged.
    EXPECT_EQ(record.mid(4, 8), SettingsBytes({{0, 0}, {1, 39}}).left(8));
    EXPECT_FALSE(Win().Panel2->isVisible());
    EXPECT_FALSE(Win().Timer1->isActive());
    EXPECT_EQ(Win().Label1->text(), "25 g =");
    EXPECT_EQ(Win().Label3->text(), "mg");
    EXPECT_TRUE(Win().Label3->isVisible());
}

struct ScaleCase {
    // Exercise times ten plus level, as stored in slot 2; the shown cases are at levels 1 and 4.
    int32_t choice;
    bool shown;
    const char* scale;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "choice " << c.choice; }

class UlmoScaleTest : public UlmoTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(UlmoScaleTest, UnitScaleShowsOnlyAtTheLevelsWithSchema) {
    const ScaleCase& c = GetParam();
    Settings({{2, c.choice}});
    Open();
    const int level = c.choice % 10;
    // Weight needs one more draw than the other measures, because its first source draw is
    // discarded. In both scripts the source has index 3 and the target is the lowest unit within
    // reach.
    if (c.choice / 10 == 3) Start({3, 3, 0, 0, 0, 0});
    else Start({3, 0, 0, 0, 0});
    // The limit for the operand case equals the level, which proves that the question was asked at
    // the stored level. The extra weight draw moves it from position 1 to position 2.
    EXPECT_EQ(random.asked[c.choice / 10 == 3 ? 2 : 1], level);
    EXPECT_EQ(Win().Panel5->isVisible(), c.shown);
    if (c.shown) {
        EXPECT_EQ(Win().Panel5->Caption(), QString::fromLatin1(c.scale));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, UlmoScaleTest,
                         ::testing::Values(ScaleCase{11, true, "Km - hm - dam - m - dm - cm - mm"},
                                           ScaleCase{24, true, "hl - dal - l - dl - cl - ml"},
                                           ScaleCase{34, true, "Mg (t) - 100Kg - 10Kg - Kg - hg - dag - g - dg - cg - mg"},
                                           ScaleCase{12, false, ""}, ScaleCase{23, false, ""},
                                           ScaleCase{35, false, ""}, ScaleCase{19, false, ""}));

// Four answers in a row: comma, point, a point used to group thousands, and blanks around a right
// number. The third is wrong, since the point is read as a decimal sign and 3.450 is not 3450.
TEST_F(UlmoTest, AnswersAreComparedAsCleanedTextsWithCommaOrPoint) {
    Settings({{2, 6}});
    Open();
    Start(FiveHundredByThousand);
    EXPECT_EQ(Win().Label1->text(), "500: 1000=");
    Type("0,5");
    // A right answer takes one draw for the praise before the draws of the next question. A wrong
    // one takes none, which is why "3.450" is followed by question draws alone; the check for
    // leftover draws at the end depends on this.
    random.Push(0);
    random.Push(FiveHundredByThousand);
    Return();
    Type("0.5");
    random.Push(1);
    random.Push(ThreeFortyFiveTimesTen);
    QTest::mouseClick(Win().BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Win().Label1->text(), "345x 10=");
    Type("3.450");
    random.Push(ThreeFortyFiveTimesTen);
    Return();
    // What the pupil sees while the praise is shown: the answer as it was judged.
    QString judged;
    // Runs while the praise is being given, before the field is emptied for the next question.
    // Reading the field after Return would find it already blank.
    feedback.during = [&](const std::string&) { judged = Win().Edit1->text(); };
    Type(" 3450 ");
    random.Push(2);
    random.Push(FiveHundredByThousand);
    QTest::keyClick(Win().Edit1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(judged, "3450");
    EXPECT_EQ(feedback.calls, (std::vector<std::string>{"esatto1", "esatto2", "errore1||345x 10= 3450", "esatto3"}));
    EXPECT_EQ(Score(), "totale domande 4; risposte esatte 3; errori 1");
    // Three right out of four, in percent.
    EXPECT_EQ(Win().G1->Progress(), 75);
    EXPECT_EQ(Win().Edit1->text(), "");
    EXPECT_EQ(random.Left(), 0u);
}

// Neither the button nor Return may count an empty field as an answer: no feedback, no new draws,
// no change of score. The two ticks already elapsed stay on the bar.
TEST_F(UlmoTest, EmptyAnswerOnlyRefocusesAndTheCountdownGoesOn) {
    Settings({{1, 10}, {2, 11}});
    Open();
    // Without an active window Qt reports no focus widget, and the focus check at the end would
    // fail whatever the program does.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win()));
    Start(MetresToCentimetres);
    Win().Timer1Timer();
    Win().Timer1Timer();
    QTest::mouseClick(Win().BitBtn1, Qt::LeftButton);
    Return();
    EXPECT_TRUE(feedback.calls.empty());
    // The five draws are those of the first question, so no second one was asked.
    EXPECT_EQ(random.asked.size(), 5u);
    EXPECT_EQ(Score(), "totale domande 0; risposte esatte 0; errori 0");
    EXPECT_EQ(Win().Gauge1->Progress(), 2);
    EXPECT_TRUE(Win().Timer1->isActive());
    EXPECT_EQ(QApplication::focusWidget(), Win().Edit1);
}

// The handler is called directly, so no real seconds pass. With a limit of 5 the first five ticks
// fill the bar and the sixth ends the question.
TEST_F(UlmoTest, TimeoutComesWithTickAfterTheFullBarAndGivesTheSolution) {
    Settings({{1, 5}, {2, 11}});
    Open();
    Start(MetresToCentimetres);
    EXPECT_EQ(Win().Label1->text(), "25 m =");
    EXPECT_EQ(Win().Label3->text(), "cm");
    Type("25");  // not yet sent: the timeout ignores it
    for (int t = 0; t < 5; ++t) Win().Timer1Timer();
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(Win().Gauge1->Progress(), 5);
    // The timeout asks the next question within the same tick, so its draws have to be ready
    // beforehand. There is no praise draw.
    random.Push(MetresToCentimetres);
    Win().Timer1Timer();
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"scaduto1|1||25 m = 2500 cm"});
    EXPECT_EQ(Score(), "totale domande 1; risposte esatte 0; errori 1");
    // The flag has to be cleared again before the next question, and the bar starts anew from 0
    // with the timer running.
    EXPECT_FALSE(program->core.session.TimedOut);
    EXPECT_EQ(Win().Gauge1->Progress(), 0);
    EXPECT_TRUE(Win().Timer1->isActive());
    EXPECT_EQ(Win().Edit1->text(), "");
}

TEST_F(UlmoTest, WhileTheSetupPanelIsShownReturnStartsAndNothingBelowTakesTheFocus) {
    Settings({{1, 20}, {2, 11}});
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win()));
    // Thirty steps of Tab carry the focus round the setup panel; landing once on a widget outside
    // it fails the test.
    for (int k = 0; k < 30; ++k) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(Win().Panel1->isAncestorOf(focus)) << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // The draws are pushed by hand because this start goes through the Return key instead of the
    // click made by Start.
    random.Push(MetresToCentimetres);
    QTest::keyClick(Win().RadioGroup2->Button(0), Qt::Key_Return);
    EXPECT_TRUE(Win().Panel1->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), Win().Edit1);
    // From now on Return in the answer field presses the question's OK.
    Type("2500");
    random.Push(0);
    random.Push(MetresToCentimetres);
    Return();
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"esatto1"});
}

// One right and one wrong answer are given, and a third question is open when the pupil stops.
// That one is not counted: the record holds 1 right out of 2.
TEST_F(UlmoTest, StopRecordsTheSessionAndEndsTheProgram) {
    WritePupil("abc def ghi", "Rossi", "3B");
    Settings({{1, 30}, {2, 11}});
    Open();
    Start(MetresToCentimetres);
    Type("2500");
    random.Push(0);
    random.Push(MetresToCentimetres);
    Return();
    Type("250");
    random.Push(MetresToCentimetres);
    Return();
    // Forgets the praise and the correction given so far, so that the mark given on stopping is
    // the only call left to compare.
    feedback.Clear();
    QTest::mouseClick(Win().stopbtn, Qt::LeftButton);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|1|1|1|2"});
    // The file name takes the first eight characters of the pupil's name, with underscores for
    // blanks: "abc def ghi" gives "abc_def_".
    const auto recs = DecodeResults(ReadFile("abc_def_.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "ULMO_L1-30");
    EXPECT_EQ(recs[0].RightCount, 1);
    EXPECT_EQ(recs[0].QuestionCount, 2);
    EXPECT_FALSE(Win().Timer1->isActive());
    EXPECT_FALSE(Win().isVisible());
    EXPECT_EQ(quits, 1);
}

// Covers the two ways out that leave no trace: the exit button of the setup panel, which must not
// store the settings either, and stop while the first question is still unanswered.
TEST_F(UlmoTest, StopBeforeAnyAnswerAndTheExitButtonRecordNothing) {
    WritePupil("abc def ghi");
    Settings({{1, 30}, {2, 11}});
    Open();
    const QByteArray settings = ReadFile("lm1.ini");
    QTest::mouseClick(Win().BitBtn3, Qt::LeftButton);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(ReadFile("lm1.ini"), settings);

    Open();
    Start(MetresToCentimetres);
    QTest::mouseClick(Win().stopbtn, Qt::LeftButton);
    // The count continues from the first program of this test, so 2 means that each of them asked
    // to quit once.
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_FALSE(Exists("abc_def_.rs1"));
}

TEST_F(UlmoTest, F1OpensTheTopicOfTheEquivalences) {
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win()));
    QTest::keyClick(&Win(), Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<std::string>{"vd0help.hlp#12"});
}

// Reading fails on opening and again on OK, with one message each time. The window stays on the
// setup panel and no random number is drawn, so no question has been prepared.
TEST_F(UlmoTest, MissingSettingsFileKeepsTheDesignChoicesAndOkStartsNothing) {
    Remove("lm1.ini");
    Open();
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0], "lm1.ini: il file non esiste");
    EXPECT_EQ(Win().RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Win().RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(Win().GroupBox3->SpinEditTime->value(), 20);
    // This title starts with a small letter, unlike the one set when a record is restored, which
    // shows that the restoring step left the box untouched.
    EXPECT_EQ(Win().GroupBox3->title(), "tempo per le risposte");
    QTest::mouseClick(Win().BitBtn2, Qt::LeftButton);
    EXPECT_EQ(errors.shown.size(), 2u);
    EXPECT_TRUE(Win().Panel1->isVisible());
    EXPECT_TRUE(random.asked.empty());
}

// The program itself builds the question row after the window's first frame.
TEST_F(UlmoTest, QuestionRowBuiltAfterTheFirstFrameIsScaledAndLiesUnderTheSetupPanel) {
    SetScreen(1280, 960);
    Open(HiddenWindows::AfterFirstFrame);
    // Checked before the event loop has run; the next line keeps processing events until the row
    // appears, so the order of the two matters.
    EXPECT_EQ(Win().Panel4, nullptr);
    QTRY_VERIFY(Win().Panel4 != nullptr);
    EXPECT_EQ(Win().Panel4->geometry(), QRect(80, 272, 690, 210));
    EXPECT_EQ(Win().Edit1->geometry(), QRect(224, 36, 200, 52));
    EXPECT_EQ(Win().Panel4->font().pixelSize(), 32);
    // Asks for the topmost widget at the centre of the row. It has to be the setup panel or
    // something inside it, since a row created later would otherwise be stacked above it.
    QWidget* shown = Win().childAt(Win().Panel4->geometry().center());
    EXPECT_TRUE(shown == Win().Panel1 || Win().Panel1->isAncestorOf(shown));
    // While covered, the row is disabled as well, so it can take neither focus nor input until OK
    // is pressed.
    EXPECT_FALSE(Win().Panel4->isEnabled());
    Start({0, 4, 0});
    EXPECT_TRUE(Win().Panel4->isVisible());
    EXPECT_TRUE(Win().Edit1->isVisible());
}

// The click follows Open directly, with no wait for the row in between. OK must therefore see to
// it that the question row exists before it shows the question.
TEST_F(UlmoTest, OkPressedBeforeTheFirstFrameStillAsksTheQuestion) {
    Settings({{1, 45}, {2, 3}});
    Open(HiddenWindows::AfterFirstFrame);
    Start({0, 4, 0});  // case 1 at level 3: "5x 1000="
    EXPECT_EQ(Win().Label1->text(), "5x 1000=");
    EXPECT_TRUE(Win().Edit1->isVisible());
}

TEST_F(UlmoTest, WindowFillsTheScreenScaledByItsHeightAndLongQuestionsStayWhole) {
    SetScreen(1280, 960);
    Settings({{2, 9}});
    Open();
    EXPECT_EQ(Win().size(), QSize(1280, 960));
    EXPECT_EQ(Win().Panel1->geometry(), QRect(16, 32, 1250, 850));
    EXPECT_EQ(Win().Panel4->geometry(), QRect(80, 272, 690, 210));
    EXPECT_EQ(Win().Edit1->geometry(), QRect(224, 36, 200, 52));
    EXPECT_EQ(Win().Panel4->font().pixelSize(), 32);
    // The longest operand pattern, dd0,0dd, with nines throughout; the last draw of 7 selects
    // operator 8 from the range 1–8.
    Start({19, 8, 8, 8, 8, 7});  // case 20 at level 9: "990,099: 10000="
    EXPECT_EQ(Win().Label1->text(), "990,099: 10000=");
    // A text too wide for the label is drawn smaller instead of being cut. The row's own size is
    // 32 pixels, so the font must be below that and the text must fit the width.
    EXPECT_LT(Win().Label1->font().pixelSize(), 32);
    EXPECT_LE(Win().Label1->fontMetrics().horizontalAdvance(Win().Label1->text()), Win().Label1->width());
    Type("0,0990099");
    random.Push({1, 0, 4, 0});  // praise, then case 1: "5x 10000="
    Return();
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"esatto2"});
    EXPECT_EQ(Win().Label1->text(), "5x 10000=");
    // The reduction holds for one question only: the next short text returns to the full size.
    EXPECT_EQ(Win().Label1->font().pixelSize(), 32);
}

// ---- The voice

TEST_F(UlmoTest, WithTheVoiceOnEachQuestionIsSaidWithItsUnitsInWords) {
    ChooseVoice();
    const struct {
        int32_t choice;
        // Draws in the order the question takes them. In the last case weight discards the first
        // 6, takes Kg with the second, and from the seven units within reach picks the highest, Mg
        // (t).
        std::initializer_list<int> draws;
        const char* shown;
        // Empty for the operations, which have no target unit; the label is then not compared.
        const char* target;
        // The spoken sentence agrees with the unit's gender: "quanti" for metres and grams,
        // "quante" for tonnes.
        const char* said;
    } cases[] = {
        {6, FiveHundredByThousand, "500: 1000=", "", "cinquecento diviso mille"},
        {6, ThreeFortyFiveTimesTen, "345x 10=", "", "trecentoquarantacinque per dieci"},
        {11, MetresToCentimetres, "25 m =", "cm", "venticinque metri, quanti centimetri?"},
        {17, {3, 6, 1, 4, 3, 4, 1}, "25,45 m =", "cm", "venticinque virgola quarantacinque metri, quanti centimetri?"},
        {33, {0, 9, 0, 3, 6, 0}, "47 Mg (t) =", "kg", "quarantasette tonnellate, quanti chilogrammi?"},
        {33, {6, 6, 0, 2, 4, 6}, "35 kg =", "Mg (t)", "trentacinque chilogrammi, quante tonnellate?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Settings({{2, c.choice}});
        Open();
        Start(c.draws);
        EXPECT_EQ(Win().Label1->text(), QString::fromLatin1(c.shown));
        if (*c.target) {
            EXPECT_EQ(Win().Label3->text(), QString::fromLatin1(c.target));
        }
        // The list of spoken sentences grows over the rounds, so only the latest one belongs to
        // this case.
        EXPECT_EQ(speech.Last(), c.said);
        // Ends this program before the next round writes new settings and opens another one.
        program.reset();
    }
}

TEST_F(UlmoTest, WithTheVoiceOnAWrongAnswersExplanationIsSaidThenTheNextQuestion) {
    ChooseVoice();
    SpeakingLibvd1 speaking(voice);
    ctx.feedback = &RealLibvd1();
    Settings({{2, 11}});
    Open();
    // Closes the dialog of the wrong answer; without it the modal dialog would wait for a pupil
    // and Return would never come back.
    DialogCloser closer;
    Start(MetresToCentimetres);
    Type("250");
    random.Push(MetresToCentimetres);
    Return();
    EXPECT_EQ(closer.closed, 1);
    // The order is what counts: the explanation first, then the next question. The same draws are
    // scripted twice, so the first and last sentences are equal.
    EXPECT_EQ(speech.said,
              (std::vector<std::string>{"venticinque metri, quanti centimetri?",
                                        "Ops! venticinque metri uguale duemilacinquecento centimetri",
                                        "venticinque metri, quanti centimetri?"}));
}

// The same course as the test before but without choosing the voice. The dialog must still appear
// once, so the silence is not due to missing feedback.
TEST_F(UlmoTest, WithTheVoiceOffNothingIsSaid) {
    SpeakingLibvd1 speaking(voice);
    ctx.feedback = &RealLibvd1();
    Settings({{2, 6}});
    Open();
    DialogCloser closer;
    Start(ThreeFortyFiveTimesTen);
    Type("345");
    random.Push(ThreeFortyFiveTimesTen);
    Return();
    EXPECT_EQ(closer.closed, 1);
    EXPECT_TRUE(speech.said.empty());
}

// ---- The record of every answer

// What the pupil typed goes in as typed, the right answer with its comma; the fact is the
// operator or the pair of units; an empty answer is none, a timeout is one.
TEST_F(UlmoTest, EveryAnswerIsRecordedWithItsFactAndTimeAndTheSessionWithIt) {
    KeepAnswers("ulmo");
    Settings({{1, 20}, {2, 6}});
    Open();
    Start(FiveHundredByThousand);
    // Moves the clock by which answers are timed. It is separate from the countdown ticks, so both
    // have to be driven by the test.
    answerClock.Advance(4000);
    Type("0.5");
    random.Push(0);
    random.Push(ThreeFortyFiveTimesTen);
    Return();
    Return();  // nothing typed: no answer
    answerClock.Advance(2500);
    // Judged without its blanks but recorded with them. Its time is 2500 and not 6500, since
    // counting starts afresh with each question.
    Type(" 345 ");
    random.Push(FiveHundredByThousand);
    Return();
    answerClock.Advance(21000);
    random.Push(FiveHundredByThousand);
    // With a limit of 20 the twenty-first tick is the one that times out. Nothing was typed, so
    // the recorded answer text is empty and the last field of the row is 1.
    for (int t = 0; t < 21; ++t) Win().Timer1Timer();
    EXPECT_EQ(feedback.calls, (std::vector<std::string>{"esatto1", "errore1||345x 10= 3450", "scaduto1|1||500: 1000= 0,5"}));
    QTest::mouseClick(Win().stopbtn, Qt::LeftButton);
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"answer|:1000|0.5|0,5|1|1|4000|0", "answer|x10| 345 |3450|0|1|2500|0",
                                                      "answer|:1000||0,5|0|1|21000|1"}));
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"ulmo|DIECI_6-20|6|1"});
}

// The fact is written as source>target, here m>cm. The clock is never moved, so the recorded time
// is 0.
TEST_F(UlmoTest, ConversionsAreRecordedByTheirPairOfUnits) {
    KeepAnswers("ulmo");
    Settings({{2, 11}});
    Open();
    Start(MetresToCentimetres);
    Type("2500");
    random.Push(0);
    random.Push(MetresToCentimetres);
    Return();
    EXPECT_EQ(AnswerRows(), std::vector<std::string>{"answer|m>cm|2500|2500|1|1|0|0"});
    // Stop has not been pressed here, so the session row must already be there once an answer has
    // been recorded.
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"ulmo|ULMO_L1-0|1|0"});
}
