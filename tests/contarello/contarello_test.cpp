// The first calculations program driven as the pupil drives it: the setup window restored
// from and stored into record 11, the quiz with scripted draws, the counters drawn tick by
// tick, typed and clicked answers, the countdown, and the recorded session.
#include "contarelloprogram.h"
#include "core/results.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr int Rec = 11 * 80;  // where record 11 starts in "lm1.ini"

class ContarelloTest : public SessionTest {
protected:
    // lm1.ini with record 11 set to these slots and a recognisable pattern everywhere else,
    // the bytes of record 11 that the program does not own included.
    void Settings(std::initializer_list<std::pair<int, int32_t>> slotValues) {
        QByteArray file(960, '\0');
        for (int i = 0; i < 960; ++i) file[i] = static_cast<char>(i % 251);
        QByteArray rec = SettingsBytes(slotValues);
        for (int b : {0, 1, 2, 3, 16, 17, 18, 19}) rec[b] = static_cast<char>(0xA0 + b);
        for (int b = 24; b < 80; ++b) rec[b] = static_cast<char>(b);
        file.replace(Rec, 80, rec);
        WriteFile("lm1.ini", file);
    }
    // Kind 0/1, range item, difficulty item, seconds.
    void Choices(int kind, int rangeItem, int difficulty, int time) {
        Settings({{1, time}, {2, kind}, {3, rangeItem}, {5, difficulty}});
    }
    void Open(HiddenWindows quiz = HiddenWindows::Now) {
        program = std::make_unique<ContarelloProgram>(ctx, quiz);
        program->setup->show();
    }
    TPRIMI2F& Win2() { return *program->setup; }
    Tprimi1f& Quiz() { return *program->quiz; }
    // OK in the setup window, with the first question's draws scripted.
    void Start(std::initializer_list<int> draws) {
        random.Push(draws);
        QTest::mouseClick(Win2().BitBtn1, Qt::LeftButton);
        ASSERT_TRUE(Quiz().isVisible());
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) Quiz().Timer2Timer();
    }
    void Type(const char* text) { QTest::keyClicks(Quiz().Edit1, text); }
    void Click(const char* labelName) {
        auto* label = Quiz().findChild<QLabel*>(QString::fromLatin1(labelName));
        ASSERT_NE(label, nullptr) << labelName;
        ASSERT_TRUE(label->isVisible()) << labelName;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    QColor TextColour(QLabel* l) { return l->palette().color(QPalette::WindowText); }
    bool Shown(int n) { return !Quiz().Counter(n)->isHidden(); }
    bool Emptied(int n) { return Quiz().Counter(n)->Fill() == Quiz().palette().color(QPalette::Window); }
    QString Operation() {
        return Quiz().Label1->text() + ' ' + Quiz().Label2->text() + ' ' + Quiz().Label3->text();
    }
    SettingsRecord Record11() {
        const QByteArray f = ReadFile("lm1.ini");
        return SettingsRecord::Decode(reinterpret_cast<const unsigned char*>(f.constData()) + Rec);
    }
    std::unique_ptr<ContarelloProgram> program;
};

}  // namespace

// ---- The setup window

TEST_F(ContarelloTest, StoredChoicesAreRestoredAndValuesOutsideTheListsBroughtIn) {
    struct Case {
        int kind, rangeItem, difficulty, time;
        int kindItem, rangeShown, difficultyShown;
        bool timeOn;
    };
    const Case cases[] = {
        {1, 0, 2, 0, 1, 0, 2, false},
        {0, 1, 0, 45, 0, 1, 0, true},
        {7, 5, -3, 120, 1, 2, 0, true},  // any kind but 0 means subtractions
        {-1, -2, 9, -5, 1, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " range " << c.rangeItem << " difficulty " << c.difficulty);
        Choices(c.kind, c.rangeItem, c.difficulty, c.time);
        Open();
        EXPECT_EQ(Win2().RadioGroup1->ItemIndex(), c.kindItem);
        EXPECT_EQ(Win2().range->ItemIndex(), c.rangeShown);
        EXPECT_EQ(Win2().GdGroup->ItemIndex(), c.difficultyShown);
        EXPECT_EQ(program->core.session.TimeControlOn, c.timeOn);
        EXPECT_EQ(Win2().GroupBox1->SpinEditTime->isHidden(), !c.timeOn);
        EXPECT_EQ(Win2().GroupBox1->title(), c.timeOn ? "Tempo per le risposte" : "Nessun limite di tempo per le risposte");
        if (c.timeOn) {
            EXPECT_EQ(Win2().GroupBox1->SpinEditTime->value(), c.time);
        }
    }
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(Win2().windowTitle(), "PRIMI CALCOLI: SCELTE INIZIALI");
}

TEST_F(ContarelloTest, MissingSettingsFileKeepsTheDesignChoicesAndOkStartsNothing) {
    Remove("lm1.ini");
    Open();
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0], "lm1.ini: il file non esiste");
    EXPECT_EQ(Win2().RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Win2().range->ItemIndex(), 1);
    EXPECT_EQ(Win2().GdGroup->ItemIndex(), 0);
    EXPECT_EQ(Win2().GroupBox1->SpinEditTime->value(), 30);
    EXPECT_EQ(Win2().GroupBox1->title(), "tempo per le risposte");
    QTest::mouseClick(Win2().BitBtn1, Qt::LeftButton);
    EXPECT_EQ(errors.shown.size(), 2u);
    EXPECT_FALSE(Quiz().isVisible());
    EXPECT_TRUE(Win2().isVisible());
    EXPECT_TRUE(random.asked.empty());
    EXPECT_FALSE(Exists("lm1.ini"));
}

TEST_F(ContarelloTest, SettingsFileTooShortForRecordElevenFailsAgainAtOkAndIsLeftAlone) {
    const QByteArray head(900, '\x11');  // ends twenty bytes into record 11
    WriteFile("lm1.ini", head);
    Open();
    ASSERT_EQ(errors.shown.size(), 1u);
    QTest::mouseClick(Win2().BitBtn1, Qt::LeftButton);
    EXPECT_EQ(errors.shown.size(), 2u);
    EXPECT_FALSE(Quiz().isVisible());
    EXPECT_TRUE(Win2().isVisible());
    EXPECT_EQ(ReadFile("lm1.ini"), head);
}

TEST_F(ContarelloTest, OkStoresTheFourFieldsIntoRecordElevenReadAgainAndBuildsTheCode) {
    struct Case {
        int storedTime;
        bool toggleOff;
        int kindItem, rangeItem, difficulty;
        const char* code;
        int32_t time, kind;
        int limit, secondMax;
    };
    const Case cases[] = {
        {45, false, 0, 2, 1, "CONTAR+2_45", 45, 0, 30, 16},
        {30, true, 1, 0, 2, "CONTAR-3_0", 0, 1, 10, 6},
        {120, false, 1, 1, 0, "CONTAR-1_120", 120, 1, 20, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Choices(1 - c.kindItem, 0, 0, c.storedTime);
        Open();
        if (c.toggleOff) QTest::mouseClick(Win2().GroupBox1->Button1, Qt::LeftButton);
        Win2().RadioGroup1->Button(c.kindItem)->click();
        Win2().range->Button(c.rangeItem)->click();
        Win2().GdGroup->Button(c.difficulty)->click();
        // Another program changes the file while the window is open: its bytes must survive.
        QByteArray changed = ReadFile("lm1.ini");
        for (int b : {0, 1, 2, 3, 16, 17, 18, 19, 24, 79}) changed[Rec + b] = static_cast<char>(0x5A);
        changed[40] = static_cast<char>(0x77);
        WriteFile("lm1.ini", changed);

        random.asked.clear();
        Start({0, 0});
        EXPECT_EQ(program->core.session.ExerciseCode, c.code);
        EXPECT_EQ(program->state.Limit, c.limit);
        EXPECT_EQ(program->state.SecondMax, c.secondMax);
        EXPECT_EQ(random.asked, (std::vector<int>{c.secondMax, c.limit - 1}));
        EXPECT_EQ(Quiz().timepanel->isVisible(), c.time != 0);
        QByteArray expected = changed;
        expected.replace(Rec + 4, 12, SettingsBytes({{0, c.time}, {1, c.kind}, {2, c.rangeItem}}).left(12));
        expected.replace(Rec + 20, 4, SettingsBytes({{0, c.difficulty}}).left(4));
        EXPECT_EQ(ReadFile("lm1.ini").toHex(), expected.toHex());
        Quiz().Timer2->stop();
    }
}

TEST_F(ContarelloTest, F1OpensTheTopicOfFirstCalculations) {
    Open();
    Win2().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win2()));
    QTest::keyClick(&Win2(), Qt::Key_F1);
    EXPECT_EQ(help.topics, std::vector<std::string>{"vd0help.hlp#9"});
}

// ---- Questions

TEST_F(ContarelloTest, OperandsAreDrawnSecondFirstWithinTheLimit) {
    struct Case {
        int kind, rangeItem;
        std::initializer_list<int> draws;
        std::vector<int> asked;
        const char* operation;
        int expected;
    };
    const Case cases[] = {
        {0, 0, {0, 0}, {6, 9}, "1 + 1", 2},       // smallest sum within 10
        {0, 0, {5, 3}, {6, 4}, "4 + 6", 10},      // second operand at most 6, sum at most 10
        {0, 2, {15, 13}, {16, 14}, "14 + 16", 30},
        {1, 0, {0, 0}, {6, 9}, "2 - 1", 1},
        {1, 0, {5, 3}, {6, 4}, "10 - 6", 4},
        {1, 1, {10, 8}, {11, 9}, "20 - 11", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Choices(c.kind, c.rangeItem, 2, 0);
        Open();
        random.asked.clear();
        Start(c.draws);
        EXPECT_EQ(random.asked, c.asked);
        EXPECT_EQ(Operation(), c.operation);
        EXPECT_EQ(Quiz().ExpectedResult, c.expected);
    }
}

// The program itself builds the quiz after the setup window's first frame.
TEST_F(ContarelloTest, OkPressedBeforeTheFirstFrameStillOpensTheQuiz) {
    Choices(0, 0, 0, 10);
    Open(HiddenWindows::AfterFirstFrame);
    EXPECT_EQ(program->quiz, nullptr);
    Start({3, 2});
    EXPECT_EQ(Operation(), "3 + 4");
    EXPECT_FALSE(Win2().isVisible());
}

TEST_F(ContarelloTest, AdditionDrawsTheFirstOperandBlueThenTheSecondRedAndOnlyThenStartsTheClock) {
    Choices(0, 0, 0, 10);
    Open();
    Start({3, 2});  // 3 + 4
    ASSERT_EQ(Operation(), "3 + 4");
    EXPECT_TRUE(Quiz().Timer2->isActive());
    EXPECT_EQ(Quiz().Timer2->interval(), 200);
    EXPECT_TRUE(Quiz().Edit1->isHidden());
    for (int n = 1; n <= 30; ++n) EXPECT_FALSE(Shown(n)) << n;
    for (int t = 1; t <= 7; ++t) {
        SCOPED_TRACE(testing::Message() << "tick " << t);
        EXPECT_FALSE(Quiz().Timer1->isActive());
        Tick();
        for (int n = 1; n <= 30; ++n) EXPECT_EQ(Shown(n), n <= t) << n;
        EXPECT_EQ(Quiz().Counter(t)->Fill(), t <= 3 ? QColor(Qt::blue) : QColor(Qt::red));
        EXPECT_EQ(TextColour(Quiz().Label1), t >= 3 ? QColor(Qt::blue) : QColor(Qt::black));
        EXPECT_EQ(TextColour(Quiz().Label3), t == 7 ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(Quiz().Edit1->isHidden(), t < 7);
        EXPECT_EQ(Quiz().Timer2->isActive(), t < 7);
    }
    EXPECT_TRUE(Quiz().Timer1->isActive());
    EXPECT_EQ(Quiz().Gauge1->Progress(), 0);
    EXPECT_EQ(Quiz().focusWidget(), Quiz().Edit1);
    EXPECT_TRUE(feedback.calls.empty());
}

TEST_F(ContarelloTest, SubtractionEmptiesTheLastCountersForHalfOrLessAndTheFirstOnesForMore) {
    struct Case {
        std::initializer_list<int> draws;
        const char* operation;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{3, 3}, "8 - 4", {5, 6, 7, 8}},
        {{4, 2}, "8 - 5", {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Choices(1, 0, 0, 10);
        Open();
        Start(c.draws);
        ASSERT_EQ(Operation(), c.operation);
        for (int n = 1; n <= 30; ++n) {
            EXPECT_EQ(Shown(n), n <= 8) << n;
            EXPECT_EQ(Quiz().Counter(n)->Fill(), QColor(Qt::red)) << n;
        }
        std::vector<int> order;
        const size_t ticks = c.order.size();
        for (size_t t = 1; t <= ticks; ++t) {
            EXPECT_TRUE(Quiz().Edit1->isHidden());
            EXPECT_FALSE(Quiz().Timer1->isActive());
            Tick();
            for (int n = 1; n <= 8; ++n)
                if (Emptied(n) && std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
            EXPECT_EQ(order.size(), t);
        }
        EXPECT_EQ(order, c.order);
        for (int n = 1; n <= 30; ++n) EXPECT_EQ(Shown(n), n <= 8) << n;  // emptied ones stay as outlines
        EXPECT_FALSE(Quiz().Timer2->isActive());
        EXPECT_FALSE(Quiz().Edit1->isHidden());
        EXPECT_TRUE(Quiz().Timer1->isActive());
        EXPECT_EQ(TextColour(Quiz().Label1), QColor(Qt::black));
        EXPECT_EQ(TextColour(Quiz().Label3), QColor(Qt::black));
    }
}

TEST_F(ContarelloTest, NumberLinesAndTheOperationRowFollowModeAndLimit) {
    struct Case {
        int difficulty, rangeItem, screenH;
        bool linea, linea2, linea3;
        int rowTop, editTop;
    };
    const Case cases[] = {
        {0, 0, 480, false, false, true, 112, 108},
        {0, 1, 480, false, true, false, 112, 108},
        {0, 2, 480, true, true, false, 112, 108},
        {1, 0, 480, false, false, true, 180, 180},
        {1, 2, 480, true, true, false, 180, 180},
        {2, 1, 480, false, false, false, 180, 180},
        {2, 2, 480, false, false, false, 180, 180},
        {2, 2, 600, false, false, false, 225, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.difficulty + 1 << " range " << c.rangeItem << " height " << c.screenH);
        SetScreen(c.screenH * 4 / 3, c.screenH);
        Choices(1, c.rangeItem, c.difficulty, 0);
        Open();
        Start({0, 0});  // 2 - 1
        EXPECT_EQ(Quiz().linea->isVisible(), c.linea);
        EXPECT_EQ(Quiz().linea2->isVisible(), c.linea2);
        EXPECT_EQ(Quiz().linea3->isVisible(), c.linea3);
        for (QLabel* l : {Quiz().Label1, Quiz().Label2, Quiz().Label3, Quiz().Label4}) EXPECT_EQ(l->y(), c.rowTop);
        EXPECT_EQ(Quiz().Edit1->y(), c.editTop);
        EXPECT_EQ(Shown(1) && Shown(2), c.difficulty == 0);
        EXPECT_EQ(Quiz().Timer2->isActive(), c.difficulty == 0);
        EXPECT_EQ(Quiz().Edit1->isHidden(), c.difficulty == 0);
        Quiz().Timer2->stop();
    }
}

// ---- Answers

TEST_F(ContarelloTest, TwoDigitResultWaitsForTheSecondDigitAndALetterIsThrownAwayUncounted) {
    Choices(0, 1, 1, 20);
    Open();
    Start({4, 6});  // 7 + 5
    ASSERT_EQ(Operation(), "7 + 5");
    Type("1");
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(Quiz().Edit1->text(), "1");
    random.Push({1, 4, 6});  // praise, then 7 + 5 again
    Type("2");
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"esatto2"});
    EXPECT_EQ(Quiz().scorepanel->Caption(), "Totale operazioni: 1; calcoli esatti: 1");
    EXPECT_EQ(Quiz().Edit1->text(), "");

    Quiz().Timer1Timer();
    Quiz().Timer1Timer();
    const size_t draws = random.asked.size();
    Type("1a");
    EXPECT_EQ(Quiz().Edit1->text(), "");
    EXPECT_EQ(feedback.calls.size(), 1u);
    EXPECT_EQ(program->core.session.QuestionCount, 1);
    EXPECT_EQ(random.asked.size(), draws);
    EXPECT_TRUE(Quiz().Timer1->isActive());
    EXPECT_EQ(Quiz().Gauge1->Progress(), 2);

    random.Push({0, 0});
    Type("13");
    EXPECT_EQ(feedback.Last(), "errore1|7 + 5 = 12|");
    EXPECT_EQ(Quiz().scorepanel->Caption(), "Totale operazioni: 2; calcoli esatti: 1");
    EXPECT_EQ(Quiz().G1->Progress(), 50);
}

TEST_F(ContarelloTest, LetterForAOneDigitResultEmptiesTheFieldAndKeepsTheQuestion) {
    Choices(1, 0, 2, 0);
    Open();
    Start({3, 2});  // 7 - 4
    ASSERT_EQ(Operation(), "7 - 4");
    Type("x");
    EXPECT_EQ(Quiz().Edit1->text(), "");
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(program->core.session.QuestionCount, 0);
    EXPECT_EQ(Operation(), "7 - 4");
    random.Push({0, 0, 0});  // a wrong answer draws no praise; 2 - 1 comes next
    Type("4");
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"errore1|7 - 4 = 3|"});
    EXPECT_EQ(program->core.session.WrongCount, 1);
    EXPECT_EQ(Operation(), "2 - 1");
}

TEST_F(ContarelloTest, TimeoutComesWithTheTickAfterTheFullBarAndGivesTheEquation) {
    Choices(1, 1, 1, 5);
    Open();
    Start({4, 2});  // 8 - 5
    ASSERT_EQ(Operation(), "8 - 5");
    EXPECT_EQ(Quiz().Gauge1->MaxValue(), 5);
    random.Push({0, 0});
    for (int t = 0; t < 5; ++t) Quiz().Timer1Timer();
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(Quiz().Gauge1->Progress(), 5);
    Quiz().Timer1Timer();
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"scaduto1|1||8 - 5 = 3"});
    EXPECT_EQ(Quiz().scorepanel->Caption(), "Totale operazioni: 1; calcoli esatti: 0");
    EXPECT_FALSE(program->core.session.TimedOut);
    EXPECT_TRUE(Quiz().Timer1->isActive());
    EXPECT_EQ(Quiz().Gauge1->Progress(), 0);
}

TEST_F(ContarelloTest, NumberLineClickDuringTheDrawingIsJudgedAtOnceAndTheNextClockWaitsForItsDrawing) {
    Choices(0, 1, 0, 10);
    Open();
    Start({4, 6});  // 7 + 5
    Tick(3);
    ASSERT_TRUE(Quiz().Edit1->isHidden());
    bool drawingDuringFeedback = true, clockDuringFeedback = true;
    feedback.during = [&](const std::string&) {
        drawingDuringFeedback = Quiz().Timer2->isActive();
        clockDuringFeedback = Quiz().Timer1->isActive();
    };
    random.Push({0, 0, 0});  // praise, then 1 + 1
    Click("Label17");  // "12" on the line 0 to 20
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"esatto1"});
    EXPECT_FALSE(drawingDuringFeedback);
    EXPECT_FALSE(clockDuringFeedback);
    EXPECT_EQ(Quiz().scorepanel->Caption(), "Totale operazioni: 1; calcoli esatti: 1");
    // The next question starts its own drawing; its countdown waits for the end of it.
    ASSERT_EQ(Operation(), "1 + 1");
    EXPECT_EQ(Quiz().AnimationStep, 0);
    for (int n = 1; n <= 30; ++n) EXPECT_FALSE(Shown(n)) << n;
    EXPECT_TRUE(Quiz().Timer2->isActive());
    EXPECT_TRUE(Quiz().Edit1->isHidden());
    EXPECT_FALSE(Quiz().Timer1->isActive());
    Tick(2);
    EXPECT_TRUE(Quiz().Timer1->isActive());
    // A wrong click once the field is open.
    feedback.during = nullptr;
    random.Push({0, 0});
    Click("Label24");  // "19"
    EXPECT_EQ(feedback.Last(), "errore1|1 + 1 = 2|");
}

TEST_F(ContarelloTest, EachNumberLineGivesTheNumberItShows) {
    struct Case {
        int kind, rangeItem;
        std::initializer_list<int> draws;
        const char* label;
        std::initializer_list<int> praise;
        std::string call;
    };
    const Case cases[] = {
        {1, 0, {3, 3}, "Label30", {2}, "esatto3"},                    // "4" for 8 - 4, line 0 to 10
        {0, 2, {15, 13}, "Label46", {0}, "esatto1"},                  // "30" for 14 + 16, upright line
        {0, 2, {15, 13}, "Label37", {}, "errore1|14 + 16 = 30|"},     // "21"
        {0, 1, {4, 6}, "Label5", {}, "errore1|7 + 5 = 12|"},          // "0", line 0 to 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Choices(c.kind, c.rangeItem, 1, 0);
        Open();
        Start(c.draws);
        feedback.Clear();
        random.Push(c.praise);
        random.Push({0, 0});
        Click(c.label);
        EXPECT_EQ(feedback.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(program->core.session.QuestionCount, 1);
    }
}

// ---- Stop

TEST_F(ContarelloTest, StopDuringTheDrawingStopsItRecordsAndClosesBothWindows) {
    WritePupil("abc def ghi", "Rossi", "1A");
    Choices(0, 0, 0, 10);
    Open();
    Start({3, 2});  // 3 + 4
    Tick(2);
    random.Push({0, 1, 1});  // praise, then 2 + 2
    Click("Label33");        // "7"
    Tick(1);
    feedback.Clear();
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    EXPECT_FALSE(Quiz().Timer2->isActive());
    EXPECT_FALSE(Quiz().Timer1->isActive());
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|1|5|1|1"});
    const auto recs = DecodeResults(ReadFile("abc_def_.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "CONTAR+1_10");
    EXPECT_EQ(recs[0].RightCount, 1);
    EXPECT_EQ(recs[0].QuestionCount, 1);
    EXPECT_FALSE(Quiz().isVisible());
    EXPECT_FALSE(Win2().isVisible());
    EXPECT_EQ(quits, 1);
}

TEST_F(ContarelloTest, StopBeforeAnyAnswerRecordsNothing) {
    WritePupil("abc def ghi");
    Choices(0, 0, 0, 10);
    Open();
    Start({3, 2});
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_FALSE(Exists("abc_def_.rs1"));
    EXPECT_FALSE(Quiz().Timer2->isActive());
    EXPECT_FALSE(Quiz().isVisible());
    EXPECT_EQ(quits, 1);
}

TEST_F(ContarelloTest, FailedRecordingAfterStopCutTheDrawingFinishesItAndOpensTheField) {
    Remove("alunno.att");
    Choices(0, 0, 0, 10);
    Open();
    Start({3, 2});  // 3 + 4
    Tick(2);
    random.Push({0, 1, 1});  // praise, then 2 + 2
    Click("Label33");        // "7"
    Tick(1);
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(Quiz().isVisible());
    EXPECT_FALSE(Quiz().Timer2->isActive());
    EXPECT_FALSE(Quiz().Timer1->isActive());
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(Shown(n), n <= 4) << n;
    EXPECT_EQ(Quiz().Counter(2)->Fill(), QColor(Qt::blue));
    EXPECT_EQ(Quiz().Counter(4)->Fill(), QColor(Qt::red));
    EXPECT_EQ(TextColour(Quiz().Label3), QColor(Qt::red));
    EXPECT_FALSE(Quiz().Edit1->isHidden());
    EXPECT_EQ(Quiz().focusWidget(), Quiz().Edit1);
    EXPECT_EQ(Quiz().scorepanel->Caption(), "Totale operazioni: 1; calcoli esatti: 1");

    // The pupil goes on, and a later stop records both answers.
    random.Push({2, 0, 0});  // praise, then 1 + 1
    Type("4");
    EXPECT_EQ(feedback.Last(), "esatto3");
    EXPECT_TRUE(Quiz().Timer2->isActive());
    WritePupil("abc def ghi");
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    EXPECT_EQ(feedback.Last(), "voto3|1|5|2|2");
    EXPECT_EQ(DecodeResults(ReadFile("abc_def_.rs1")).size(), 1u);
    EXPECT_EQ(quits, 1);
}

// ---- The voice

TEST_F(ContarelloTest, WithTheVoiceOnTheOperationIsSaidAsItAppears) {
    ChooseVoice();
    const struct {
        int kind;
        std::initializer_list<int> draws;
        const char* said;
    } cases[] = {
        {0, {4, 6}, "sette più cinque"},
        {1, {2, 8}, "dodici meno tre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Choices(c.kind, 1, 2, 0);
        Open();
        Start(c.draws);
        EXPECT_EQ(speech.Last(), c.said);
        program.reset();
    }
}

TEST_F(ContarelloTest, WithTheVoiceOnAWrongAnswersExplanationIsSaidThenTheNextOperation) {
    ChooseVoice();
    SpeakingLibvd1 speaking(voice);
    ctx.feedback = &RealLibvd1();
    Choices(0, 1, 2, 0);
    Open();
    DialogCloser closer;
    Start({4, 6});  // 7 + 5
    random.Push({0, 0});  // 1 + 1
    Type("13");
    EXPECT_EQ(closer.closed, 1);
    EXPECT_EQ(speech.said, (std::vector<std::string>{"sette più cinque", "Ops! sette più cinque fa dodici", "uno più uno"}));
}

TEST_F(ContarelloTest, WithTheVoiceOffNothingIsSaid) {
    SpeakingLibvd1 speaking(voice);
    ctx.feedback = &RealLibvd1();
    Choices(0, 1, 2, 0);
    Open();
    DialogCloser closer;
    Start({4, 6});
    random.Push({0, 0});
    Type("13");
    EXPECT_EQ(closer.closed, 1);
    EXPECT_TRUE(speech.said.empty());
}

// ---- The record of every answer

// The time of an answer runs from the moment the field opens once the counters are drawn, or
// from the question when the pupil clicks the line before; what is no number is not an answer.
TEST_F(ContarelloTest, EveryAnswerIsRecordedWithItsFactAndTimeAndTheSessionWithIt) {
    KeepAnswers("contarello");
    Choices(0, 1, 0, 10);
    Open();
    Start({4, 6});  // 7 + 5
    answerClock.Advance(2000);
    Tick(12);
    ASSERT_FALSE(Quiz().Edit1->isHidden());
    answerClock.Advance(3500);
    random.Push({0, 0, 0});  // praise, then 1 + 1
    Type("12");
    answerClock.Advance(800);
    random.Push({0, 0});  // 1 + 1 again
    Click("Label8");       // "3" on the line, during the drawing
    Tick(2);
    Type("x");
    answerClock.Advance(11000);
    random.Push({0, 0});
    for (int t = 0; t < 11; ++t) Quiz().Timer1Timer();
    EXPECT_EQ(feedback.calls,
              (std::vector<std::string>{"esatto1", "errore1|1 + 1 = 2|", "scaduto1|1||1 + 1 = 2"}));
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"answer|7+5|12|12|1|1|3500|0", "answer|1+1|3|2|0|1|800|0",
                                                      "answer|1+1||2|0|1|11000|1"}));
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"contarello|CONTAR+1_10|1|1"});
}

TEST_F(ContarelloTest, SubtractionsAreRecordedAsAsked) {
    KeepAnswers("contarello");
    Choices(1, 0, 2, 0);
    Open();
    Start({3, 2});  // 7 - 4
    random.Push({0, 0});
    Type("4");
    EXPECT_EQ(AnswerRows(), std::vector<std::string>{"answer|7-4|4|3|0|1|0|0"});
    EXPECT_EQ(SessionRows(), std::vector<std::string>{"contarello|CONTAR-3_0|3|0"});
}

// ---- The review of the calculations due

namespace {

class ContarelloReviewTest : public ContarelloTest {
protected:
    static constexpr qint64 Day = 24 * 3600 * 1000;
    QRadioButton* ReviewItem() { return Win2().RadioGroup1->Button(2); }
};

}  // namespace

TEST_F(ContarelloReviewTest, TheThirdKindIsOfferedOnlyWhenACalculationIsDue) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const struct {
        const char* name;
        std::vector<FactAnswer> answers;
        bool enabled;
    } cases[] = {
        {"no record of answers", {}, false},
        {"a fact of the tables only", {{"tab", "7x8", now - 1000, false}}, false},
        {"a calculation in box 2", {{"contarello", "9+5", now - 1000, false}, {"contarello", "9+5", now, true}}, false},
        {"a column digit of quattro", {{"quattro", "9+5", now - 1000, false, "digit"}}, true},
        {"a calculation missed", {{"contarello", "12-3", now - 1000, false}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Remove("Anna.risposte.db");
        WritePupil("Anna");
        if (!c.answers.empty()) WriteFactAnswers(Path("Anna.risposte.db"), c.answers);
        Open();
        // A pupil without a record of answers sees the window as it always was.
        if (c.answers.empty()) {
            EXPECT_EQ(Win2().RadioGroup1->Items(), (QStringList{"ADDIZIONI", "SOTTRAZIONI"}));
            EXPECT_EQ(Win2().RadioGroup1->width(), 145);
            EXPECT_EQ(Win2().range->x() - Win2().RadioGroup1->x(), 176);
            program.reset();
            continue;
        }
        EXPECT_EQ(Win2().RadioGroup1->Items(),
                  (QStringList{"ADDIZIONI", "SOTTRAZIONI", "ripasso dei calcoli da ripassare"}));
        EXPECT_FALSE(ReviewItem()->isEnabled());
        QTRY_COMPARE(ReviewItem()->isEnabled(), c.enabled);
        QTest::qWait(20);
        EXPECT_EQ(ReviewItem()->isEnabled(), c.enabled);
        program.reset();
    }
}

TEST_F(ContarelloReviewTest, AReviewAsksTheDueCalculationsFirstAndAMissedOneAgainThreeQuestionsLater) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    WritePupil("Anna");
    WriteFactAnswers(Path("Anna.risposte.db"), {{"contarello", "7+5", now - 2 * Day, false},
                                                {"quattro", "12-3", now - 3600 * 1000, false, "borrow"},
                                                {"contarello", "4+4", now - 1000, false},
                                                {"contarello", "4+4", now, true},
                                                {"contarello", "25-5", now - 1000, false}});  // beyond 20
    Choices(1, 1, 2, 0);  // subtractions within 20, only calculations, no time limit
    Open();
    QTRY_VERIFY(ReviewItem()->isEnabled());
    QTest::mouseClick(ReviewItem(), Qt::LeftButton);
    QTest::mouseClick(Win2().BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(Quiz().isVisible());

    const struct {
        const char* operation;
        const char* typed;
        bool right;
    } steps[] = {
        {"7 + 5", "11", false},  // the most overdue first; missed
        {"12 - 3", "9", true},   // quattro's borrow
        {"4 + 4", "8", true},    // box 2, to fill the session
        {"7 + 5", "12", true},   // the missed one, three questions later
        {"5 + 3", "8", true},    // drawn: second 1 + 2, first 1 + 4, an addition
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.operation);
        EXPECT_EQ(Operation(), s.operation);
        if (s.right) random.Push(0);  // the praise
        if (&s == &steps[3]) random.Push({2, 4});
        if (&s == &steps[4]) random.Push({0, 0});
        feedback.Clear();
        Type(s.typed);
        ASSERT_FALSE(feedback.calls.empty());
        EXPECT_EQ(feedback.calls[0].rfind("errore1", 0) == 0, !s.right) << feedback.calls[0];
    }
    QTest::mouseClick(Quiz().stopbtn, Qt::LeftButton);
    const QByteArray rs1 = ReadFile("Anna.rs1");
    ASSERT_EQ(rs1.size(), 80);
    EXPECT_EQ(rs1.mid(9, 11), QByteArray("\x0a" "CONTARR3_0"));
    EXPECT_EQ(DecodeResults(rs1)[0].RightCount, 4);
    EXPECT_EQ(DecodeResults(rs1)[0].QuestionCount, 5);
    // lm1.ini has no kind for the review: record 11 keeps its subtractions.
    EXPECT_EQ(Record11().Slot[2], 1);
    EXPECT_EQ(Record11().Slot[3], 1);
}
