// The frame every exercise program shares: the session state, the time group of a setup
// window, the setup window itself (scaling, F1, settings record, Return for OK, closing ends
// the program) and the exercise window (score line and bar, countdown, stop, closing).
// Programs derive their windows from SetupFrame and ExerciseFrame and fill in the rest.
#pragma once

#include "context.h"
#include "core/lumetvar.h"
#include "core/settings.h"
#include "widgets.h"

#include <QByteArray>
#include <QGroupBox>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;

// The state of one session, shared by a program's windows for its whole run.
struct SessionState {
    int AnswerTime = 0;          // seconds per answer, 0 for no limit
    bool TimeControlOn = false;
    bool TimedOut = false;       // only while the check the countdown started runs
    int QuestionCount = 0;
    int RightCount = 0;
    int WrongCount = 0;
    QByteArray ExerciseCode;     // Windows-1252
    int Level = 0;               // the level in ExerciseCode; 0 where it has none (tab)
};

// Stops every running timer of the program's windows for its lifetime and starts them again
// afterwards: Qt timers go on firing under a modal dialog.
class TimerPause {
public:
    TimerPause();
    ~TimerPause();
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    std::vector<std::pair<QPointer<QTimer>, int>> paused_;
};

// Feedback that pauses the program's timers around every call, so no tick can time out a
// question while its praise or error is still shown; the record of answers is told when it is
// over, so that the time of the next answer leaves it out.
class PausingFeedback : public Feedback {
public:
    explicit PausingFeedback(Feedback& inner, const AppContext* ctx = nullptr) : inner_(inner), ctx_(ctx) {}
    void voto3(int32_t mode, int32_t grade, int32_t right, int32_t count) override;
    void esatto1() override;
    void esatto2() override;
    void esatto3() override;
    void errore1(const QByteArray& t1, const QByteArray& t2) override;
    void errore2(const QByteArray& t) override;
    void scaduto1(int32_t mode, const QByteArray& t1, const QByteArray& t2) override;
    void messaggio1(const QByteArray& t) override;
    void getname(QByteArray& l1, QByteArray& l2, QByteArray& l3, uint8_t& flag) override;
    void KeepInView(const QRect& area, const QRect& alsoWhereRoom = QRect()) override {
        inner_.KeepInView(area, alsoWhereRoom);
    }

private:
    // For the life of a feedback call.
    struct Shown {
        explicit Shown(const AppContext* c) : ctx(c) {}
        ~Shown() {
            if (ctx && ctx->answers) ctx->answers->FeedbackOver();
        }
        TimerPause pause;
        const AppContext* ctx;
    };
    Feedback& inner_;
    const AppContext* ctx_;
};

// What every exercise program holds for its run: the context, the pausing feedback, LumetVar
// built on it, and the session state.
struct ProgramCore {
    explicit ProgramCore(AppContext& c) : ctx(c), feedback(*c.feedback, &c), lv(c.env, feedback, *c.random) {}
    AppContext& ctx;
    PausingFeedback feedback;
    LumetVar lv;
    SessionState session;

    // The record of every answer: a question can be answered from now on; an answer judged,
    // told before its feedback is shown.
    void Asked() {
        if (ctx.answers) ctx.answers->Asked();
    }
    void Answered(const Answer& answer) {
        if (ctx.answers) ctx.answers->Record(SessionInfo{session.ExerciseCode, session.Level}, answer);
    }
};

// The time group of a setup window: GroupBox1 with SpinEditTime (5..120, three characters)
// and the toggle Button1.
class TimeGroup : public QGroupBox {
    Q_OBJECT
public:
    // Geometry in design pixels, relative to the parent and to the group.
    TimeGroup(QWidget* parent, SessionState& session, QRect box, QRect spin, QRect button, int designTime);
    SpinEdit* SpinEditTime;
    QPushButton* Button1;

    // The stored time goes to AnswerTime and to the field; the toggle then runs once, so the
    // group ends ON for a positive time and OFF otherwise.
    void Restore(int storedTime);
    void Button1Click();
    // AnswerTime for a session that starts now: the field when it is shown, otherwise 0.
    int TimeForStart();

private:
    SessionState& session_;
};

// Reads / writes a settings record from a handler; a failure is shown and reported as false.
bool ReadSettingsGuarded(AppContext& ctx, QWidget* parent, int record, SettingsRecord& into);
bool WriteSettingsGuarded(AppContext& ctx, QWidget* parent, int record, const SettingsRecord& from);

// Return and keypad Enter in the window press the default button unless another push
// button has the focus (which is then pressed). Spin fields are committed first. The filter
// watches the application, so children created later are covered too.
class DefaultButton : public QObject {
    Q_OBJECT
public:
    DefaultButton(QWidget* window, QAbstractButton* button);
    void SetButton(QAbstractButton* button) { button_ = button; }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* window_;
    QPointer<QAbstractButton> button_;
};

// When a program builds the windows it keeps hidden until the pupil asks for them.
enum class HiddenWindows {
    Now,              // together with the main window
    AfterFirstFrame,  // once the main window has painted its first frame
};

// Builds a program's hidden windows right after its main window has painted its first frame,
// so the pupil sees that window sooner, yet never later than the pupil's first input: a key,
// a click or a wheel turn anywhere, or a press of a guarded button however it comes (click()
// included), builds them before it is handled. The build runs once; the object belongs to the
// main window.
class DeferredWindows : public QObject {
    Q_OBJECT
public:
    DeferredWindows(QWidget* mainWindow, std::function<void()> build);
    // Builds the windows now unless they are built.
    void Ensure();
    bool Built() const { return built_; }
    // The windows exist before the button's clicked() is emitted.
    void Guard(QAbstractButton* button);
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* main_;
    std::function<void()> build_;
    bool built_ = false;
    bool queued_ = false;
};

// Runs build at once (Now) or after the main window's first frame (AfterFirstFrame, the
// returned object guards; null for Now).
DeferredWindows* BuildHiddenWindows(QWidget* mainWindow, HiddenWindows when, std::function<void()> build);

// Base of the setup windows: the program's main window.
class SetupFrame : public QWidget {
    Q_OBJECT
public:
    SetupFrame(ProgramCore& core, const QString& caption, QSize designSize, int helpTopic);

    // Ends the program when the window closes, even while it is hidden.
    void closeEvent(QCloseEvent* e) override;
    // Takes the keyboard focus when shown: without a window manager nobody else gives it.
    void showEvent(QShowEvent* e) override;

protected:
    // Scales the window to the screen and wires F1 to the help topic.
    void ScaleAndHelp();
    // Reads / writes the program's settings record; a failure is shown and reported as false.
    bool ReadSettings(int record, SettingsRecord& into);
    bool WriteSettings(int record, const SettingsRecord& from);
    // Return and keypad Enter press ok unless another push button has the focus.
    void SetOkButton(QAbstractButton* ok);
    // Brings every spin field's typed text into its bounds (what reading its value does).
    void CommitSpinEdits();

    ProgramCore& core_;
    AppContext& ctx_;
    LumetVar& lv_;
    SessionState& session_;

private:
    int helpTopic_;
    DefaultButton* default_ = nullptr;
};

// Where the frame's components stand in an exercise window (design pixels).
struct ExerciseLayout {
    QRect scorepanel, G1, smile;
    QString smileName = QStringLiteral("Image3");
    bool countdown = true;           // quattro has no countdown components
    QRect timepanel, Gauge1;
    bool timepanelVisibleAtDesign = false;
    QRect stopbtn, Image1;
    QString image1Picture = QStringLiteral("thinker");
};

enum class TimeoutTick {
    AfterFull,  // the bar fills in T ticks and the timeout comes with tick T + 1
    OnFull,     // the timeout comes with the tick that fills the bar
};

// Base of the full-screen exercise windows.
class ExerciseFrame : public QWidget {
    Q_OBJECT
public:
    ExerciseFrame(ProgramCore& core, const QString& caption, const ExerciseLayout& layout, TimeoutTick tick);

    Panel* scorepanel;
    BarGauge* G1;
    PictureBox* smile;  // Image3 or Image13
    Panel* timepanel = nullptr;
    BarGauge* Gauge1 = nullptr;
    PictureButton* stopbtn;
    PictureBox* Image1;
    QTimer* Timer1;

    // The setup window that FormClose closes.
    void SetSetupWindow(QWidget* setup) { setup_ = setup; }
    QWidget* SetupWindow() const { return setup_; }

    // Score text and bar from the counters.
    void UpdateScore();
    virtual QString ScoreText() const = 0;

    // The countdown tick (Timer1's handler by default).
    virtual void Timer1Timer();
    // The program's check of the current answer; reads TimedOut.
    virtual void CheckAnswer() = 0;

    void stopbtnClick();

    // Shows the window maximised over the screen's available area.
    void ShowMaximised();

    // A new question in the words the voice says (SpokenWords): they become the accessible
    // name of the widget that shows the question and the description of the control that
    // takes the answer, so that a screen reader says each new question, and the voice says
    // them when it is chosen.
    void SayQuestion(const QString& words, QWidget* display, QWidget* answer = nullptr);

protected:
    // Scales the contents (position, size and font of each control) by screen height / 480;
    // on a screen wider than 4:3 they keep the 4:3 area in the middle (PlaceOnStage). A
    // widget added to the window after this goes through ScaleWidget.
    void ScaleWindow();
    // The frame's part of showing the window: time panel and bar maximum, the generator
    // seeded, counters at 0, UpdateScore. The program then asks its first question.
    void StartSession();
    // When the question becomes answerable: bar at 0 and the countdown running (time limit on).
    void StartCountdown();
    // Countdown off and bar at 0 (time limit on).
    void StopCountdown();
    // A right answer: praise, RightCount + 1; a wrong one: WrongCount + 1 (the caller gives
    // the feedback); both count the question.
    void CountRight();
    void CountWrong();

    // Stop's steps that differ: the program's other timers, the record, how the program ends.
    virtual void StopOtherTimers() {}
    virtual void RecordSession();
    virtual void EndProgram();

    void closeEvent(QCloseEvent* e) override;
    // Puts stop last in the Tab order (also for controls the program makes later).
    void showEvent(QShowEvent* e) override;
    void PutStopLast();

    ProgramCore& core_;
    AppContext& ctx_;
    LumetVar& lv_;
    SessionState& session_;

private:
    TimeoutTick tick_;
    QPointer<QWidget> setup_;
};

// The session frame's window flags: a caption, a fixed border, no border icons.
Qt::WindowFlags ExerciseWindowFlags();
