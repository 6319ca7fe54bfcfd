// The session frame on a small exercise window of its own: score line, countdown, stop and
// its failure path, the timers paused around feedback, the time group of a setup window, and
// hidden windows built after the main window's first frame.
#include "support/testsupport.h"
#include "ui/frame.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <new>
#include <utility>

namespace {

// Runs the exercise frame against a fake random source, feedback and error display, most often
// without ever showing the window. Tests call Make, then TimeLimit if wanted, then Start; ticks
// are produced by calling Timer1Timer directly, so no test waits for the clock. Probe's
// CheckAnswer is reached by a timeout or by a direct call, updates the shared SessionState and
// restarts the countdown, and the stop button leads to RecordSession. Further down, TimeGroupTest
// checks how the setup controls write the limit into a session, and DeferredWindowsTest counts
// when a build callback runs relative to paints, keys and clicks.
class Probe : public ExerciseFrame {
public:
    Probe(ProgramCore& core, TimeoutTick tick)
        : ExerciseFrame(core, QStringLiteral("     Prova"), Layout(), tick) {
        ScaleWindow();
    }
    // Static because its result is an argument to the base constructor, when no Probe exists yet.
    static ExerciseLayout Layout() {
        ExerciseLayout l;
        l.scorepanel = {14, 4, 435, 37};
        l.G1 = {22, 2, 403, 6};
        l.smile = {2, 0, 16, 14};
        l.timepanel = {48, 376, 329, 25};
        l.Gauge1 = {8, 8, 313, 9};
        l.stopbtn = {553, 390, 63, 63};
        l.Image1 = {464, 24, 137, 169};
        return l;
    }
    QString ScoreText() const override {
        return QStringLiteral("domande: %1; esatte: %2").arg(session_.QuestionCount).arg(session_.RightCount);
    }
    // A check that counts a timeout as wrong and restarts the countdown, as the programs do.
    void CheckAnswer() override {
        // Noted first because the flag does not outlast the check: the countdown test finds
        // TimedOut false once the tick returns.
        checks.push_back(session_.TimedOut);
        StopCountdown();
        // A timeout wins over nextRight, so a late question counts as wrong even though nextRight
        // starts out true.
        if (session_.TimedOut) {
            lv_.Messages().scaduto1(lv_.FeedbackMode, "", "7 x 3 = 21");
            CountWrong();
        } else if (nextRight) {
            lv_.PraiseAnswer();
            CountRight();
        } else {
            lv_.Messages().errore1("", "7 x 3 = 21");
            CountWrong();
        }
        // Must follow CountRight or CountWrong, or the bar and caption would lag one answer
        // behind.
        UpdateScore();
        StartCountdown();
    }
    void Start() { StartSession(); StartCountdown(); }
    // The next recording runs out of memory, as reading a damaged file of absurd size would.
    void RecordSession() override {
        // The exchange lowers the flag before the throw, so only one attempt fails and the next
        // press of stop reaches the real recording.
        if (std::exchange(outOfMemory, false)) throw std::bad_alloc();
        ExerciseFrame::RecordSession();
    }
    // One entry per check, in order: true for a timeout, false for an answer given in time.
    std::vector<bool> checks;
    bool nextRight = true;
    bool outOfMemory = false;
    using ExerciseFrame::StartCountdown;
};

class FrameTest : public SessionTest {
protected:
    // Call it once per test: a second call would destroy the old core while the old window still
    // refers to it.
    void Make(TimeoutTick tick = TimeoutTick::AfterFull) {
        core = std::make_unique<ProgramCore>(ctx);
        core->lv.SetGradeDefaults();
        window = std::make_unique<Probe>(*core, tick);
    }
    // Needs the core that Make creates, and must precede Start, which decides there whether the
    // countdown runs.
    void TimeLimit(int t) {
        core->session.TimeControlOn = true;
        core->session.AnswerTime = t;
    }
    // Declared before window, so the window is destroyed first and never outlives the core it was
    // built on.
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<Probe> window;
};

}  // namespace

struct TickCase {
    TimeoutTick tick;
    int limit;
    // Which call of Timer1Timer brings the timeout, counting from 1: the limit itself for OnFull,
    // one more for AfterFull.
    int timeoutOnTick;
};
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << "T=" << c.limit << (c.tick == TimeoutTick::AfterFull ? " after full" : " on full");
}

class CountdownTest : public FrameTest, public ::testing::WithParamInterface<TickCase> {};

// With a limit of 5, AfterFull shows 1 to 5 on the bar over five ticks and times out on the sixth;
// OnFull shows 1 to 4 and times out on the fifth, so the full bar is never seen by the loop.
TEST_P(CountdownTest, BarGrowsOneATickAndTheTimeoutComesOnItsTick) {
    const auto [tick, limit, timeoutOn] = GetParam();
    Make(tick);
    TimeLimit(limit);
    window->Start();
    // The window is never shown here, so isVisible would be false regardless; isVisibleTo tells
    // whether the panel would appear with it.
    EXPECT_TRUE(window->timepanel->isVisibleTo(window.get()));
    EXPECT_EQ(window->Gauge1->MaxValue(), limit);
    EXPECT_TRUE(window->Timer1->isActive());
    for (int t = 1; t < timeoutOn; ++t) {
        window->Timer1Timer();
        EXPECT_EQ(window->Gauge1->Progress(), std::min(t, limit)) << "tick " << t;
        EXPECT_TRUE(window->checks.empty()) << "tick " << t;
    }
    window->Timer1Timer();
    ASSERT_EQ(window->checks, std::vector<bool>{true});
    EXPECT_FALSE(core->session.TimedOut);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"scaduto1|1||7 x 3 = 21"});
    EXPECT_EQ(core->session.WrongCount, 1);
    // Back to zero because CheckAnswer has already started the countdown for the next question.
    EXPECT_EQ(window->Gauge1->Progress(), 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, CountdownTest,
                         ::testing::Values(TickCase{TimeoutTick::AfterFull, 5, 6}, TickCase{TimeoutTick::AfterFull, 120, 121},
                                           TickCase{TimeoutTick::OnFull, 5, 5}, TickCase{TimeoutTick::OnFull, 30, 30}));

TEST_F(FrameTest, AnswerRightAfterATimeoutIsJudgedAsTyped) {
    Make();
    TimeLimit(5);
    window->Start();
    // Make defaults to AfterFull, so a limit of 5 needs six ticks to time out.
    for (int t = 0; t < 6; ++t) window->Timer1Timer();
    // Praising a right answer draws on the random source; the tests queue one value for each right
    // answer they give.
    random.Push(0);
    window->CheckAnswer();
    EXPECT_EQ(window->checks, (std::vector<bool>{true, false}));
    EXPECT_EQ(feedback.Last(), "esatto1");
}

TEST_F(FrameTest, NoTimeLimitHidesTheTimePanelAndNeverTicks) {
    Make();
    window->Start();
    EXPECT_FALSE(window->timepanel->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Timer1->isActive());
}

TEST_F(FrameTest, ScoreBarShowsTheTruncatedPercentage) {
    Make();
    window->Start();
    // With no questions asked yet the bar stands at full rather than at zero.
    EXPECT_EQ(window->G1->Progress(), 100);
    EXPECT_EQ(window->scorepanel->Caption(), "domande: 0; esatte: 0");
    random.Push({1, 2});
    window->CheckAnswer();
    window->nextRight = false;
    window->CheckAnswer();
    window->nextRight = true;
    window->CheckAnswer();
    // Two right out of three is 66.67 percent, cut to 66 and not rounded to 67.
    EXPECT_EQ(window->G1->Progress(), 66);
    EXPECT_EQ(window->scorepanel->Caption(), "domande: 3; esatte: 2");
}

TEST_F(FrameTest, TimersArePausedWhileFeedbackIsShownAndResumedAfter) {
    Make();
    TimeLimit(5);
    window->Start();
    // A timer the frame knows nothing about except that it is a child of the window; it must pause
    // as well.
    auto* other = new QTimer(window.get());
    other->start(200);
    // Set by hand so that a pause which restarted the countdown would show up as a bar back at 0.
    window->Gauge1->SetProgress(3);
    std::vector<bool> activeDuring;
    feedback.during = [&](const std::string&) {
        activeDuring.push_back(window->Timer1->isActive());
        activeDuring.push_back(other->isActive());
    };
    // Called directly instead of through CheckAnswer, which stops and restarts the countdown
    // itself and would hide whether the feedback did the pausing.
    core->feedback.errore1("", "x");
    EXPECT_EQ(activeDuring, (std::vector<bool>{false, false}));
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(other->isActive());
    EXPECT_EQ(window->Gauge1->Progress(), 3);
}

TEST_F(FrameTest, StopWithoutQuestionsRecordsNothingAndEnds) {
    // With a pupil on file, the missing results can only be due to the session having no
    // questions.
    WritePupil("anna");
    Make();
    window->Start();
    QTest::mouseClick(window->stopbtn, Qt::LeftButton);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_FALSE(Exists("anna.rs1"));
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameTest, StopRecordsShowsTheGradeAndEnds) {
    WritePupil("anna");
    Make();
    TimeLimit(10);
    window->Start();
    core->session.ExerciseCode = "TABLX_2_9-10";
    random.Push(0);
    window->CheckAnswer();
    // Drops the praise, so that the list compared below holds only what stop itself shows.
    feedback.Clear();
    QTest::mouseClick(window->stopbtn, Qt::LeftButton);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|0|5|1|1"});
    EXPECT_EQ(ReadFile("anna.rs1").size(), 80);
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameTest, FailedRecordingKeepsTheWindowAndTheCountersAndStopCanBePressedAgain) {
    // No pupil is written, so the recording fails on the missing alunno.att.
    Make();
    TimeLimit(10);
    window->Start();
    random.Push({0, 0});
    window->CheckAnswer();
    QTest::mouseClick(window->stopbtn, Qt::LeftButton);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0], "alunno.att: il file non esiste");
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(core->session.QuestionCount, 1);
    EXPECT_EQ(core->session.RightCount, 1);
    // The pupil answers on; the next question starts the countdown again.
    window->CheckAnswer();
    EXPECT_TRUE(window->Timer1->isActive());
    WritePupil("anna");
    QTest::mouseClick(window->stopbtn, Qt::LeftButton);
    // Two questions in one record: the one answered before the failed stop was kept and the later
    // one added to it.
    EXPECT_EQ(DecodeResults(ReadFile("anna.rs1")).at(0).QuestionCount, 2);
    EXPECT_EQ(quits, 1);
}

// Another program holds the results and stalls: stop answers within a few seconds, the pupil
// stays in the exercise, and once the other program lets go the session is recorded once.
TEST_F(FrameTest, StopWhileAnotherProgramHoldsTheResultsSaysSoAndKeepsThePupilHere) {
    WritePupil("anna");
    StalledLockHolder holder(Path("risultati.lck"));
    // Without the lock really held, the first press would simply succeed and the test would prove
    // nothing.
    ASSERT_TRUE(holder.Holding());
    Make();
    window->Start();
    random.Push({0});
    window->CheckAnswer();
    QElapsedTimer clock;
    clock.start();
    // The click is handled before mouseClick returns, so the clock covers the whole wait for the
    // lock.
    QTest::mouseClick(window->stopbtn, Qt::LeftButton);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(errors.shown, std::vector<std::string>{"risultati.lck: I risultati sono in uso da un altro programma: riprova."});
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(core->session.QuestionCount, 1);
    EXPECT_FALSE(Exists("anna.rs1"));
    holder.Release();
    QTest::mouseClick(window->stopbtn, Qt::LeftButton);
    // Exactly one record, so the refused press left nothing behind for this one to duplicate.
    EXPECT_EQ(DecodeResults(ReadFile("anna.rs1")).size(), 1u);
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameTest, RecordingThatRunsOutOfMemoryIsReportedAndStopCanBePressedAgain) {
    WritePupil("anna");
    Make();
    window->Start();
    random.Push({0});
    window->CheckAnswer();
    // Raised only now, so the answer above is counted normally and just the first stop fails.
    window->outOfMemory = true;
    QTest::mouseClick(window->stopbtn, Qt::LeftButton);
    EXPECT_EQ(errors.shown, std::vector<std::string>{"Memoria insufficiente: l'operazione non è stata completata."});
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(Exists("anna.rs1"));
    QTest::mouseClick(window->stopbtn, Qt::LeftButton);
    EXPECT_EQ(DecodeResults(ReadFile("anna.rs1")).at(0).QuestionCount, 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameTest, ClosingTheExerciseWindowClosesTheSetupWindowWithoutRecording) {
    WritePupil("anna");
    Make();
    QWidget setup;
    bool setupClosed = false;
    setup.show();
    window->SetSetupWindow(&setup);
    QObject::connect(&setup, &QObject::destroyed, [] {});
    window->Start();
    random.Push(0);
    // One answered question, so that the absence of results below comes from closing and not from
    // an empty session.
    window->CheckAnswer();
    window->show();
    window->close();
    setupClosed = !setup.isVisible();
    EXPECT_TRUE(setupClosed);
    EXPECT_FALSE(Exists("anna.rs1"));
}

// ---- the time group

namespace {
class TimeGroupTest : public SessionTest {
protected:
    TimeGroupTest() : group(&parent, session, {0, 96, 273, 65}, {8, 23, 49, 22}, {72, 24, 193, 25}, 15) {}
    // The parent and the session come before the group because it is constructed from them; being
    // destroyed in reverse order, the group also leaves its parent before the parent would delete
    // its children.
    QWidget parent;
    SessionState session;
    TimeGroup group;
};
}  // namespace

TEST_F(TimeGroupTest, StoredZeroStartsOffAndOnePressTurnsItOnWithTwentySeconds) {
    group.Restore(0);
    EXPECT_FALSE(session.TimeControlOn);
    EXPECT_EQ(group.title(), "Nessun limite di tempo per le risposte");
    EXPECT_EQ(group.Button1->text(), "Riattiva il controllo sul tempo");
    // isHidden reflects an explicit hide; isVisible would be false anyway, as the parent is not
    // shown.
    EXPECT_TRUE(group.SpinEditTime->isHidden());
    EXPECT_EQ(group.TimeForStart(), 0);
    QTest::mouseClick(group.Button1, Qt::LeftButton);
    EXPECT_TRUE(session.TimeControlOn);
    EXPECT_EQ(session.AnswerTime, 20);
    EXPECT_EQ(group.SpinEditTime->value(), 20);
    EXPECT_EQ(group.title(), "Tempo per le risposte");
    EXPECT_EQ(group.Button1->text(), "Disattiva il controllo sul tempo");
    EXPECT_EQ(group.TimeForStart(), 20);
}

TEST_F(TimeGroupTest, StoredPositiveStartsOnAndTwoPressesKeepTheValueShown) {
    group.Restore(45);
    EXPECT_TRUE(session.TimeControlOn);
    EXPECT_EQ(session.AnswerTime, 45);
    EXPECT_FALSE(group.SpinEditTime->isHidden());
    // Changing the field does not touch the session: AnswerTime stays 45 through the switch off,
    // and the press that switches back on takes over the 60.
    group.SpinEditTime->setValue(60);
    QTest::mouseClick(group.Button1, Qt::LeftButton);
    EXPECT_FALSE(session.TimeControlOn);
    EXPECT_EQ(session.AnswerTime, 45);  // kept while off
    QTest::mouseClick(group.Button1, Qt::LeftButton);
    EXPECT_TRUE(session.TimeControlOn);
    EXPECT_EQ(session.AnswerTime, 60);
}

TEST_F(TimeGroupTest, StoredTimeOutsideTheBoundsIsBroughtIn) {
    group.Restore(500);
    EXPECT_EQ(session.AnswerTime, 120);
    // A negative time is treated like a stored zero and switches the control off; it is not raised
    // to the lower bound.
    group.Restore(-3);
    EXPECT_FALSE(session.TimeControlOn);
}

TEST_F(TimeGroupTest, TypedValueIsBroughtToTheNearerBoundWhenTheFieldIsLeft) {
    group.Restore(30);
    parent.show();
    parent.activateWindow();
    // Focus moves between fields only in an active window, and the last check depends on the field
    // losing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    group.SpinEditTime->setFocus();
    group.SpinEditTime->selectAll();
    QTest::keyClicks(group.SpinEditTime, "999");
    // Read while the field still has focus: the start value is bounded even if the pupil never
    // leaves the field.
    EXPECT_EQ(group.TimeForStart(), 120);
    group.SpinEditTime->selectAll();
    QTest::keyClicks(group.SpinEditTime, "3");
    // Leaving the field ends the edit, and 3 is raised to the lower bound of 5.
    group.Button1->setFocus();
    EXPECT_EQ(group.SpinEditTime->value(), 5);
}

// ---- hidden windows built after the main window's first frame

namespace {

// A child of the main window that notes, at each paint, whether the windows were built yet.
class PaintProbe : public QWidget {
public:
    PaintProbe(QWidget* parent, const int& builds) : QWidget(parent), builds_(builds) {}
    std::vector<int> buildsAtPaint;

protected:
    void paintEvent(QPaintEvent*) override { buildsAtPaint.push_back(builds_); }

private:
    // A reference, so each paint reads the count as it is at that moment; the counter must outlive
    // the widget.
    const int& builds_;
};

// Notes the number of builds when a watched object receives a key press.
class KeyProbe : public QObject {
public:
    explicit KeyProbe(const int& builds) : builds_(builds) {}
    std::vector<int> buildsAtKey;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) buildsAtKey.push_back(builds_);
        // Passes the key on, so the field still receives it and its text can be checked.
        return false;
    }

private:
    const int& builds_;
};

class DeferredWindowsTest : public ::testing::Test {
protected:
    DeferredWindowsTest() {
        main.resize(200, 100);
        probe = new PaintProbe(&main, builds);
        probe->setGeometry(0, 0, 200, 100);
        field = new QLineEdit(&main);
        ok = new QPushButton(QStringLiteral("OK"), &main);
        later = BuildHiddenWindows(&main, HiddenWindows::AfterFirstFrame, [this] { ++builds; });
    }
    // Declared before main, whose child PaintProbe refers to it and is destroyed along with main.
    int builds = 0;
    QWidget main;
    PaintProbe* probe;
    QLineEdit* field;
    QPushButton* ok;
    DeferredWindows* later;
};

}  // namespace

TEST_F(DeferredWindowsTest, BuiltOnceJustAfterTheFirstPaint) {
    ASSERT_NE(later, nullptr);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Runs the event loop until the build has happened, since it comes after the paint and not
    // within show.
    QTRY_COMPARE(builds, 1);
    ASSERT_FALSE(probe->buildsAtPaint.empty());
    EXPECT_EQ(probe->buildsAtPaint.front(), 0);
    EXPECT_TRUE(later->Built());
    // Asking again once built does nothing, and neither does the repaint that follows: the count
    // stays at 1.
    later->Ensure();
    probe->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(builds, 1);
}

TEST_F(DeferredWindowsTest, NothingIsBuiltWhileTheMainWindowIsNeverShown) {
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Gives a wrongly queued build time to run before the count is read.
    QTest::qWait(20);
    EXPECT_EQ(builds, 0);
}

TEST_F(DeferredWindowsTest, AKeyBeforeTheFirstFrameBuildsThemBeforeItIsHandled) {
    KeyProbe keys(builds);
    // Qt runs the filter installed last first, so a count of 1 here means the build came before
    // any other filter on the field had its turn.
    field->installEventFilter(&keys);
    QTest::keyClick(field, Qt::Key_5);
    ASSERT_EQ(keys.buildsAtKey.size(), 1u);
    EXPECT_EQ(keys.buildsAtKey.front(), 1);
    EXPECT_EQ(field->text(), "5");
}

TEST_F(DeferredWindowsTest, AGuardedButtonPressedInCodeBuildsThemBeforeItsClick) {
    std::vector<int> buildsAtClick;
    QObject::connect(ok, &QPushButton::clicked, [&] { buildsAtClick.push_back(builds); });
    // Slots run in the order they were connected, so a guard that merely connected to clicked
    // would run second and the handler would note 0.
    later->Guard(ok);  // after the program's own handler, as the programs guard their OK
    ok->click();
    ok->click();
    EXPECT_EQ(buildsAtClick, (std::vector<int>{1, 1}));
}

TEST(HiddenWindows, NowBuildsAtOnceWithNothingLeftToGuard) {
    QWidget main;
    int builds = 0;
    // No event loop runs here, so the count of 1 below shows that the callback was called before
    // the function returned.
    EXPECT_EQ(BuildHiddenWindows(&main, HiddenWindows::Now, [&] { ++builds; }), nullptr);
    EXPECT_EQ(builds, 1);
}
