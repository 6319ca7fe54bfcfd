/*
 * Shared base behaviour of the exercise programs: a setup window keeps the time limit and
 * settings, and an exercise window runs questions against a countdown and keeps the score. Both
 * work on the one SessionState in ProgramCore, so AnswerTime and TimeControlOn chosen in setup
 * must be in place before StartSession and StartCountdown read them. Timer1 drives Timer1Timer,
 * which hands an expired question to the program's CheckAnswer. Feedback goes through a wrapper
 * that stops the timers while it shows. Stop records the session and closes the setup window,
 * whose closeEvent ends the program.
 */
#include "frame.h"

#include "accessibility.h"
#include "errorbox.h"
#include "fonts.h"
#include "helpwindow.h"
#include "windowscale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QCheckBox>

// ---- TimerPause and PausingFeedback

TimerPause::TimerPause() {
    // The search goes through the children of the top-level windows at every depth, so a timer
    // without such a window above it is not paused. Only active timers are noted. A pause nested
    // in another therefore finds those timers already stopped, notes nothing, and leaves the
    // restart to the outer one.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QTimer* t : top->findChildren<QTimer*>()) {
            if (t->isActive()) {
                paused_.emplace_back(t, t->interval());
                t->stop();
            }
        }
    }
}

TimerPause::~TimerPause() {
    // The QPointer is null if the timer was deleted during the pause. start() begins a whole
    // interval: a 1000 ms timer paused 900 ms into its second ticks 1000 ms after the pause ends,
    // not 100.
    for (auto& [timer, interval] : paused_)
        if (timer) timer->start(interval);
}

// Each override here keeps a Shown alive until the inner call returns, also when it leaves by an
// exception. Shown's destructor body runs before its pause member is destroyed, so FeedbackOver is
// told first and the timers start after it.
void PausingFeedback::voto3(int32_t mode, int32_t grade, int32_t right, int32_t count) {
    const Shown shown(ctx_);
    inner_.voto3(mode, grade, right, count);
}
void PausingFeedback::esatto1() {
    const Shown shown(ctx_);
    inner_.esatto1();
}
void PausingFeedback::esatto2() {
    const Shown shown(ctx_);
    inner_.esatto2();
}
void PausingFeedback::esatto3() {
    const Shown shown(ctx_);
    inner_.esatto3();
}
void PausingFeedback::errore1(const QByteArray& t1, const QByteArray& t2) {
    const Shown shown(ctx_);
    inner_.errore1(t1, t2);
}
void PausingFeedback::errore2(const QByteArray& t) {
    const Shown shown(ctx_);
    inner_.errore2(t);
}
void PausingFeedback::scaduto1(int32_t mode, const QByteArray& t1, const QByteArray& t2) {
    const Shown shown(ctx_);
    inner_.scaduto1(mode, t1, t2);
}
void PausingFeedback::messaggio1(const QByteArray& t) {
    const Shown shown(ctx_);
    inner_.messaggio1(t);
}
// The strings and the flag are passed by reference straight to the inner feedback, so what it
// writes reaches the caller; the time spent typing a name is paused like any other feedback.
void PausingFeedback::getname(QByteArray& l1, QByteArray& l2, QByteArray& l3, uint8_t& flag) {
    const Shown shown(ctx_);
    inner_.getname(l1, l2, l3, flag);
}

// ---- TimeGroup

TimeGroup::TimeGroup(QWidget* parent, SessionState& session, QRect box, QRect spin, QRect button, int designTime)
    : QGroupBox(QStringLiteral("tempo per le risposte"), parent), session_(session) {
    setObjectName(QStringLiteral("GroupBox1"));
    setGeometry(box);
    SpinEditTime = new SpinEdit(5, 120, 3, this);
    SpinEditTime->setObjectName(QStringLiteral("SpinEditTime"));
    SpinEditTime->setGeometry(spin);
    // This fills only the field. AnswerTime and TimeControlOn in the session stay as they are
    // until Restore or Button1Click runs.
    SpinEditTime->setValue(designTime);
    // The group's caption says whether there is a limit, not what the field holds.
    SpinEditTime->setAccessibleName(QStringLiteral("Secondi per ogni risposta"));
    Button1 = new QPushButton(QStringLiteral("Disattiva il controllo sul tempo"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(button);
    connect(Button1, &QPushButton::clicked, this, &TimeGroup::Button1Click);
}

// The flag is set to the opposite of the wanted state because Button1Click then flips it. With 30
// stored it becomes false, and the click turns the limit on with AnswerTime 30. With 0 it becomes
// true, and the click turns the limit off and hides the field. With 200 the field holds 120, and
// the click copies that back to AnswerTime.
void TimeGroup::Restore(int storedTime) {
    session_.AnswerTime = storedTime;
    SpinEditTime->setValue(storedTime);  // brought into 5..120
    session_.TimeControlOn = storedTime <= 0;
    Button1Click();
}

void TimeGroup::Button1Click() {
    if (session_.TimeControlOn) {
        // AnswerTime keeps its last value here, so code that needs to know whether a limit applies
        // must look at TimeControlOn or TimeForStart.
        session_.TimeControlOn = false;
        setTitle(QStringLiteral("Nessun limite di tempo per le risposte"));
        Button1->setText(QStringLiteral("Riattiva il controllo sul tempo"));
        SpinEditTime->hide();
    } else {
        session_.TimeControlOn = true;
        // After Restore(0) the field stands at its lower bound, 5. An AnswerTime still at 0 shows
        // that no limit has been chosen yet, so the first switch-on proposes 20 seconds instead of
        // 5.
        if (session_.AnswerTime == 0) SpinEditTime->setValue(20);
        // Typed text must be committed before value() is read, or AnswerTime could miss what was
        // just typed.
        SpinEditTime->Commit();
        session_.AnswerTime = SpinEditTime->value();
        setTitle(QStringLiteral("Tempo per le risposte"));
        Button1->setText(QStringLiteral("Disattiva il controllo sul tempo"));
        SpinEditTime->show();
    }
}

int TimeGroup::TimeForStart() {
    // isHidden() follows the show() and hide() made by Button1Click even while the setup window
    // itself is off the screen; isVisible() would then be false in both cases and lose the limit.
    if (SpinEditTime->isHidden()) return 0;
    SpinEditTime->Commit();
    return SpinEditTime->value();
}

// ---- SetupFrame

SetupFrame::SetupFrame(ProgramCore& core, const QString& caption, QSize designSize, int helpTopic)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      core_(core),
      ctx_(core.ctx),
      lv_(core.lv),
      session_(core.session),
      helpTopic_(helpTopic) {
    InstallSuiteAccessibility();
    setWindowTitle(caption);
    resize(designSize);
}

// To be called once the window's controls exist, since scaling works on what is there. The size is
// fixed last: fixed earlier, it would hold the window at its design size.
void SetupFrame::ScaleAndHelp() {
    ScaleSetupWindow(this, ctx_.Scaling(), ctx_.env.available);
    setFixedSize(size());
    InstallHelpKey(this, ctx_, QStringLiteral("vd0help.hlp"), QString::number(helpTopic_));
}

bool ReadSettingsGuarded(AppContext& ctx, QWidget* parent, int record, SettingsRecord& into) {
    // The assignment happens only after ReadSettingsRecord has returned, so a read that throws
    // leaves the caller's record as it was.
    return GuardIo(ctx, parent, [&] { into = ReadSettingsRecord(ctx.env.workDir, record); });
}

bool WriteSettingsGuarded(AppContext& ctx, QWidget* parent, int record, const SettingsRecord& from) {
    return GuardIo(ctx, parent, [&] { WriteSettingsRecord(ctx.env.workDir, record, from); });
}

bool SetupFrame::ReadSettings(int record, SettingsRecord& into) { return ReadSettingsGuarded(ctx_, this, record, into); }

bool SetupFrame::WriteSettings(int record, const SettingsRecord& from) {
    return WriteSettingsGuarded(ctx_, this, record, from);
}

void SetupFrame::SetOkButton(QAbstractButton* ok) {
    // A second call only changes the target of the existing filter; the application never gets two
    // filters for one window.
    if (default_) default_->SetButton(ok);
    else default_ = new DefaultButton(this, ok);
}

DefaultButton::DefaultButton(QWidget* window, QAbstractButton* button) : QObject(window), window_(window), button_(button) {
    qApp->installEventFilter(this);
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* e) {
    // The button may be deleted before the window; the QPointer is then null and Return goes its
    // normal way.
    if (e->type() != QEvent::KeyPress || !button_ || !window_->isVisible()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // An application filter also sees the key on its way to the native window object, which is not
    // a QWidget and is passed over here, so one press is not handled twice. A dialog opened over
    // this window is a window of its own and keeps its Return key.
    if (!w || w->window() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that one is masked out; with Shift, Ctrl or Alt held
    // the key is left to the focused control.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    QWidget* focus = QApplication::focusWidget();
    auto* button = qobject_cast<QAbstractButton*>(focus);
    // Radio buttons and check boxes are QAbstractButtons too, but Return on them must press the
    // default button, not toggle them.
    const bool otherButton = button && button != button_ && !qobject_cast<QRadioButton*>(button) &&
                             !qobject_cast<QCheckBox*>(button);
    // Committed before the click, because the click handlers run at once and may read the fields.
    for (SpinEdit* s : window_->findChildren<SpinEdit*>()) s->Commit();
    if (otherButton) button->click();
    else if (button_->isEnabled() && button_->isVisible()) button_->click();
    // The key is consumed even if the default button is disabled or hidden, so the focused control
    // does not act on it as well.
    return true;
}

void SetupFrame::CommitSpinEdits() {
    for (SpinEdit* s : findChildren<SpinEdit*>()) s->Commit();
}

void SetupFrame::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    raise();
    activateWindow();
}

// Also reached from the exercise window, which closes its setup window to end the program; Qt
// sends the close event to a hidden window too.
void SetupFrame::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (ctx_.quit) ctx_.quit();
}

// ---- DeferredWindows

DeferredWindows::DeferredWindows(QWidget* mainWindow, std::function<void()> build)
    : QObject(mainWindow), main_(mainWindow), build_(std::move(build)) {
    qApp->installEventFilter(this);
}

// The first paint, the first input and a guarded button can all lead here. built_ is set before
// build runs, so a call made from inside the build returns at once instead of building twice.
// Moving the function to a local frees whatever it captured when Ensure ends.
void DeferredWindows::Ensure() {
    if (built_) return;
    built_ = true;
    qApp->removeEventFilter(this);
    const auto build = std::move(build_);
    build_ = nullptr;
    if (build) build();
}

void DeferredWindows::Guard(QAbstractButton* button) {
    // pressed() comes before clicked() on every path: mouse, keyboard, click(), animateClick().
    connect(button, &QAbstractButton::pressed, this, &DeferredWindows::Ensure);
}

bool DeferredWindows::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::Paint:
        // The first paint of the main window runs inside the pass that paints and flushes the
        // whole frame; a zero timer fires once that pass is over.
        if (!queued_ && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == main_) {
            // One queued call is enough; later paints before it fires add no more timers.
            queued_ = true;
            QTimer::singleShot(0, this, &DeferredWindows::Ensure);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::ContextMenu:
        // The filter runs before the event reaches its target, so the handler already finds the
        // windows built.
        Ensure();
        break;
    default:
        break;
    }
    // Nothing is swallowed: the paint or input goes on to its widget.
    return false;
}

// With Now the result is null, so a caller must test it before using Guard or Ensure. In that case
// build must also hold a function, since calling an empty std::function throws; Ensure checks for
// that itself.
DeferredWindows* BuildHiddenWindows(QWidget* mainWindow, HiddenWindows when, std::function<void()> build) {
    if (when == HiddenWindows::Now) {
        build();
        return nullptr;
    }
    return new DeferredWindows(mainWindow, std::move(build));
}

// ---- ExerciseFrame

Qt::WindowFlags ExerciseWindowFlags() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

ExerciseFrame::ExerciseFrame(ProgramCore& core, const QString& caption, const ExerciseLayout& l, TimeoutTick tick)
    : QWidget(nullptr, ExerciseWindowFlags()),
      core_(core),
      ctx_(core.ctx),
      lv_(core.lv),
      session_(core.session),
      tick_(tick) {
    InstallSuiteAccessibility();
    setWindowTitle(caption);
    setAutoFillBackground(true);
    resize(640, 461);

    scorepanel = new Panel(this);
    scorepanel->setObjectName(QStringLiteral("scorepanel"));
    scorepanel->setGeometry(l.scorepanel);
    scorepanel->SetAccessibleRole(QAccessible::StatusBar);
    SetScaledFont(scorepanel, UiFont(FontFace::Sans, 13), ctx_.Scaling());
    G1 = new BarGauge(scorepanel);
    G1->setObjectName(QStringLiteral("G1"));
    G1->setGeometry(l.G1);
    G1->SetColors(QColor(0, 128, 0), Qt::black);
    G1->SetMinMax(0, 100);
    // This full bar is what shows before the first answer, as UpdateScore leaves the bar alone
    // while QuestionCount is 0.
    G1->SetProgress(100);
    G1->setAccessibleName(QStringLiteral("Risposte esatte"));
    G1->SetValueText(QStringLiteral("%1 per cento"));
    smile = new PictureBox(QStringLiteral("smile"), scorepanel);
    smile->setObjectName(l.smileName);
    smile->setGeometry(l.smile);

    // Without a countdown, timepanel and Gauge1 stay null. The session and countdown methods test
    // Gauge1 before touching either, and code in derived windows needs the same test.
    if (l.countdown) {
        timepanel = new Panel(this);
        timepanel->setObjectName(QStringLiteral("timepanel"));
        timepanel->setGeometry(l.timepanel);
        timepanel->setVisible(l.timepanelVisibleAtDesign);
        timepanel->SetAccessibleRole(QAccessible::StatusBar);
        timepanel->setAccessibleName(QStringLiteral("Tempo per la risposta"));
        Gauge1 = new BarGauge(timepanel);
        Gauge1->setObjectName(QStringLiteral("Gauge1"));
        Gauge1->setGeometry(l.Gauge1);
        Gauge1->SetColors(Qt::red, QColor(0, 255, 0));
        Gauge1->SetMinMax(0, 100);
        Gauge1->SetProgress(0);
        Gauge1->setAccessibleName(QStringLiteral("Secondi passati"));
        Gauge1->SetValueText(QStringLiteral("%1 su %2 secondi"));
    }

    stopbtn = new PictureButton(QStringLiteral("stop"), this);
    stopbtn->setObjectName(QStringLiteral("stopbtn"));
    stopbtn->setGeometry(l.stopbtn);
    // Reached with Tab, last in the window; a click leaves the focus where the answer is typed.
    stopbtn->setFocusPolicy(Qt::TabFocus);
    stopbtn->setToolTip(QStringLiteral("STOP"));
    stopbtn->setAccessibleName(QStringLiteral("Stop: termina gli esercizi"));
    connect(stopbtn, &QPushButton::clicked, this, &ExerciseFrame::stopbtnClick);

    Image1 = new PictureBox(l.image1Picture, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(l.Image1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second makes the bar's progress a count of seconds, which Timer1Timer compares
    // with AnswerTime. The timer is created in every layout but runs only from StartCountdown.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void ExerciseFrame::ScaleWindow() {
    const Scaler s = ctx_.Scaling();
    ScaleContents(this, s);
    PlaceOnStage(this, s);
}

// The leading :: reaches the free function; without it the member of the same name would hide it.
void ExerciseFrame::ShowMaximised() { ::ShowMaximised(this, ctx_.env.available); }

void ExerciseFrame::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    PutStopLast();
}

void ExerciseFrame::PutStopLast() {
    // The frame's components are made before the program's: stop goes to the end of the
    // window's Tab order, after the question and its answer.
    QWidget* last = this;
    // The focus chain is a ring that comes back to the window, so the walk ends there with the
    // last widget other than stop. For window, stop, Image1, answer, that is the answer, and stop
    // is moved behind it. If stop already follows, nothing changes, so running this at each show
    // does no harm.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w != stopbtn) last = w;
    if (last != this && last->nextInFocusChain() != stopbtn) setTabOrder(last, stopbtn);
}

void ExerciseFrame::SayQuestion(const QString& words, QWidget* display, QWidget* answer) {
    if (display) display->setAccessibleName(words);
    if (answer) answer->setAccessibleDescription(words);
    ctx_.SayWords(words);
}

// ScoreText is pure virtual, so this must not be called from the base constructor. The count test
// keeps a total of 0 away from ScorePercent.
void ExerciseFrame::UpdateScore() {
    scorepanel->SetCaption(ScoreText());
    if (session_.QuestionCount > 0) G1->SetProgress(ScorePercent(session_.RightCount, session_.QuestionCount));
}

void ExerciseFrame::StartSession() {
    if (Gauge1) {
        if (session_.TimeControlOn) {
            timepanel->show();
            // The bar's full length is the limit itself, so AnswerTime has to be set before the
            // session starts.
            Gauge1->SetMaxValue(session_.AnswerTime);
        } else {
            timepanel->hide();
        }
    }
    ctx_.random->Randomize();
    session_.QuestionCount = 0;
    session_.RightCount = 0;
    session_.WrongCount = 0;
    UpdateScore();
}

void ExerciseFrame::StartCountdown() {
    if (!session_.TimeControlOn || !Gauge1) return;
    Gauge1->SetProgress(0);
    Gauge1->show();
    // start() on a running timer restarts it, so the first second of a new question is always a
    // whole one.
    Timer1->start();
}

void ExerciseFrame::StopCountdown() {
    if (!session_.TimeControlOn || !Gauge1) return;
    Timer1->stop();
    Gauge1->SetProgress(0);
}

// With AnswerTime 5, OnFull raises the bar to 5 on the fifth tick and times out in that same tick.
// AfterFull uses five ticks to fill the bar, returning each time, and times out on the sixth, so
// the pupil sees it full for a second.
void ExerciseFrame::Timer1Timer() {
    if (!Gauge1) return;
    session_.TimedOut = false;
    if (tick_ == TimeoutTick::OnFull) {
        Gauge1->SetProgress(Gauge1->Progress() + 1);
        if (Gauge1->Progress() < session_.AnswerTime) return;
    } else if (Gauge1->Progress() != session_.AnswerTime) {
        Gauge1->SetProgress(Gauge1->Progress() + 1);
        return;
    }
    // CheckAnswer runs inside this call and can tell a timeout from a given answer only by this
    // flag, which is cleared again for the next one. Timer1 is not stopped here; what the
    // countdown does next is up to CheckAnswer.
    session_.TimedOut = true;
    CheckAnswer();
    session_.TimedOut = false;
}

// Only the counters change: the caller shows the feedback and calls UpdateScore. Used with
// CountWrong, it keeps QuestionCount equal to RightCount plus WrongCount.
void ExerciseFrame::CountRight() {
    ++session_.QuestionCount;
    ++session_.RightCount;
}

void ExerciseFrame::CountWrong() {
    ++session_.QuestionCount;
    ++session_.WrongCount;
}

void ExerciseFrame::RecordSession() {
    // The wrong answers are not passed on, as they are the difference between the two counts.
    lv_.RecordResult("", "", "", session_.ExerciseCode, session_.RightCount, session_.QuestionCount, 0, 0, 0, 0, 0);
}

void ExerciseFrame::stopbtnClick() {
    // The timers stop before anything is written, because the error box of a failed recording is
    // modal and ticks would go on under it. A session without a counted question skips the
    // recording and simply ends.
    StopCountdown();
    StopOtherTimers();
    if (session_.QuestionCount > 0) {
        // A failed recording keeps the pupil here, counters unchanged; stop may be pressed again.
        if (!GuardIo(ctx_, this, [&] { RecordSession(); })) return;
        if (ctx_.answers) ctx_.answers->SessionRecorded();
    }
    EndProgram();
}

void ExerciseFrame::EndProgram() {
    // setup_ becomes null if the setup window is deleted first; quitting directly then still ends
    // the program.
    if (setup_) setup_->close();
    else if (ctx_.quit) ctx_.quit();
}

// Closing the window does not pass through stopbtnClick or the virtual EndProgram, so it records
// no session and an override of EndProgram has no effect on it.
void ExerciseFrame::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (setup_) setup_->close();
    else if (ctx_.quit) ctx_.quit();
}
