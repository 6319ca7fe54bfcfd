/*
 * Runs three exercises in one window: the complement of a fraction to 1, a decimal number written
 * as a fraction, and a fraction written as a decimal. Each non-spontaneous show opens a session
 * and fixes kind_, which decides the question, the expected value and the explanation. The first
 * two are answered in two judged steps, Edit1KeyDown for the numerator and okClick for the
 * denominator; the third uses okClick alone. The countdown stops while a numerator is judged and
 * goes on when the pupil enters Edit2, with checking_ blocking that restart during the judging.
 */
#include "fraz3.h"

#include "core/facts.h"
#include "core/texts.h"
#include "core/trim.h"
#include "frazwidgets.h"
#include "ui/fonts.h"
#include "ui/windowscale.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

namespace {

ExerciseLayout Fraz3Layout() {
    ExerciseLayout l;
    l.scorepanel = {4, 12, 411, 37};
    l.G1 = {22, 2, 379, 6};
    l.smile = {2, 0, 16, 14};
    l.smileName = QStringLiteral("Image13");
    l.timepanel = {8, 392, 473, 25};
    l.Gauge1 = {8, 8, 457, 9};
    l.stopbtn = {521, 375, 63, 63};
    l.Image1 = {416, 72, 217, 177};
    return l;
}


// Clears a flag when the scope ends, however the handler leaves.
struct Flag {
    // Not made for nesting: the end of an inner scope would clear the flag while the outer one
    // still runs.
    explicit Flag(bool& f) : f_(f) { f_ = true; }
    ~Flag() { f_ = false; }
    bool& f_;
};

// The dashes are the fraction bar; the blanks around them place it between Label2 and Label3,
// which lie above and below.
const char* const ComplementLine = " 1 -   -----------   =  ";
const char* const FractionLine = "        ----------- =";

}  // namespace

Tfraz3f::Tfraz3f(ProgramCore& core, FrazState& state)
    : ExerciseFrame(core, QStringLiteral("FRAZIONI"), Fraz3Layout(), TimeoutTick::OnFull), state_(state) {
    setObjectName(QStringLiteral("Tfraz3f"));
    SetScaledFont(this, UiFont(FontFace::Sans, 13), ctx_.Scaling());

    Panel1 = new Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(16, 128, 345, 121);
    Panel1->setFont(UiFont(FontFace::Sans, 13));

    Label1 = new BarLabel(QString::fromLatin1(ComplementLine), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 48);
    Label2 = MakeCentredLabel(Panel1, QStringLiteral("Label2"), {48, 36, 41, 16});
    Label3 = MakeCentredLabel(Panel1, QStringLiteral("Label3"), {48, 58, 41, 16});
    Label4 = new BarLabel(QStringLiteral("------------------"), Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(128, 48);
    Edit1 = MakeAnswerField(Panel1, QStringLiteral("Edit1"), {136, 34, 73, 17});
    Edit2 = MakeAnswerField(Panel1, QStringLiteral("Edit2"), {136, 58, 73, 24});
    Edit1->setAccessibleName(QStringLiteral("Numeratore"));
    Edit2->setAccessibleName(QStringLiteral("Denominatore"));
    ok = new GlyphButton(QStringLiteral("OK"), Glyph::Ok, Panel1);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(232, 32, 81, 41);
    connect(ok, &QPushButton::clicked, this, &Tfraz3f::okClick);

    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(ok)})
        w->installEventFilter(this);

    SetFrazColours(this, {scorepanel, timepanel, Panel1});
    ScaleWindow();
}

bool Tfraz3f::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter =
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
        if (enter) {
            // Enter presses ok while it is enabled; otherwise it reaches the numerator's handler.
            if (ok->isEnabled()) ok->click();
            else if (watched == Edit1) Edit1KeyDown();
            return true;
        }
    }
    // The window coming back after a dialog gives Edit2 the focus again: that is no move of the
    // pupil's and does not restart the countdown.
    if (watched == Edit2 && e->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
        Edit2Enter();
    return ExerciseFrame::eventFilter(watched, e);
}

void Tfraz3f::showEvent(QShowEvent* e) {
    ExerciseFrame::showEvent(e);
    // Spontaneous events come from the window system, as when a minimised window is restored; they
    // must not start a new session.
    if (!e->spontaneous()) FormShow();
}

void Tfraz3f::FormShow() {
    if (SetupWindow()) SetupWindow()->hide();
    StartSession();
    if (!session_.TimeControlOn) {
        session_.AnswerTime = 0;
    } else {
        Gauge1->SetMaxValue(session_.AnswerTime);
        StartCountdown();
        timepanel->show();
    }
    kind_ = KindDigit(session_);
    const Scaler s = ctx_.Scaling();
    if (kind_ == '5') {
        Label2->hide();
        Label3->hide();
    } else if (kind_ == '6') {
        Label1->setText(QString::fromLatin1(FractionLine));
        Label4->hide();
        Edit1->hide();
        Edit2->move(Edit2->x(), s.ScaleY(48));
        Edit2->setAccessibleName(QStringLiteral("Numero decimale"));
        // This kind has no numerator step to unlock Edit2 and ok, so both are enabled from the
        // start.
        Edit2->setEnabled(true);
        ok->setEnabled(true);
    }
    NewQuestion();
}

void Tfraz3f::NewQuestion() {
    switch (kind_) {
    case '5': NewDecimalToFractionQuestion(); break;
    case '6': NewFractionToDecimalQuestion(); break;
    default: NewComplementQuestion(); break;
    }
    core_.Asked();
}

QString Tfraz3f::AnswerFact() const {
    switch (kind_) {
    case '5': return FromCp1252(decimal_.CommaForm());
    // With numerator 3 and denominator 10 the fact is "3/10", while kind '5' records the decimal
    // with its comma.
    case '6': return FromCp1252(decimal_.numerator + '/' + decimal_.denominator);
    default: return ComplementFactText(complement_.a, complement_.b);
    }
}

void Tfraz3f::TellAnswer(const char* step, const QString& typed, const QByteArray& expected, bool right, bool timedOut) {
    Answer a;
    a.fact = AnswerFact();
    a.step = QString::fromLatin1(step);
    a.typed = typed;
    a.expected = FromCp1252(expected);
    a.right = right;
    a.timedOut = timedOut;
    core_.Answered(a);
}

// With ok disabled, Enter in Edit1 reaches Edit1KeyDown, and the denominator cannot be given
// before the numerator has been judged.
void Tfraz3f::OpenNumeratorStep() {
    Edit1->setEnabled(true);
    Edit1->clear();
    Edit2->clear();
    Edit2->setEnabled(false);
    ok->setEnabled(false);
    Edit1->setFocus();
}

void Tfraz3f::NewComplementQuestion() {
    // For 1 - 3/8 the fields expect 5 and then 8.
    complement_ = DrawComplement(*ctx_.random, state_.LevelLimit);
    Label2->setText(QString::number(complement_.a));
    Label3->setText(QString::number(complement_.b));
    OpenNumeratorStep();
    SayQuestion(complement_.SpokenQuestion(), Panel1, Edit1);
    Edit2->setAccessibleDescription(complement_.SpokenQuestion());
}

void Tfraz3f::NewDecimalToFractionQuestion() {
    decimal_ = DrawDecimalQuestion(*ctx_.random, state_.Level);
    Label1->setText(FromCp1252(decimal_.Shown()));
    OpenNumeratorStep();
    SayQuestion(decimal_.SpokenToFraction(), Panel1, Edit1);
    Edit2->setAccessibleDescription(decimal_.SpokenToFraction());
}

void Tfraz3f::NewFractionToDecimalQuestion() {
    Edit2->clear();
    decimal_ = DrawDecimalQuestion(*ctx_.random, state_.Level);
    Label2->setText(FromCp1252(decimal_.numerator));
    Label3->setText(FromCp1252(decimal_.denominator));
    Edit2->setFocus();
    SayQuestion(decimal_.SpokenToDecimal(), Panel1, Edit2);
}

// Kind '6' has a single answer and never asks for this: the callers test for it first, and here it
// would fall to the complement.
QByteArray Tfraz3f::ExpectedNumerator() const {
    return kind_ == '5' ? decimal_.numerator : DecimalText(complement_.c);
}

QByteArray Tfraz3f::ExpectedDenominator() const {
    return kind_ == '5' ? decimal_.denominator : DecimalText(complement_.b);
}

QByteArray Tfraz3f::TimeoutText() const {
    switch (kind_) {
    case '5': return decimal_.FractionSolution();
    case '6': return decimal_.DecimalSolution();
    default: return complement_.Solution();
    }
}

void Tfraz3f::Edit1KeyDown() {
    if (kind_ == '6' || Edit1->text().isEmpty()) return;
    {
        // While checking_ is set, Edit2Enter does nothing, so focus moving during the explanation
        // cannot start the timer. The block ends before Edit2 gets the focus, because the restart
        // wanted there would be blocked as well.
        Flag running(checking_);
        ++session_.QuestionCount;
        if (session_.TimeControlOn) Timer1->stop();  // the bar keeps its position
        const QString shown = Edit1->text();
        QByteArray typed = ToCp1252(shown);
        TrimToDigits(typed);
        Edit1->setText(FromCp1252(typed));
        // The comparison is on text and wants the expected terms, not an equal fraction: for 1 -
        // 2/4 it takes 2 and 4, and 1/2 is counted wrong in both steps.
        const QByteArray expected = ExpectedNumerator();
        TellAnswer(Steps::Numerator, shown, expected, typed == expected, false);
        if (typed == expected) {
            ++session_.RightCount;
            UpdateScore();
            // Remembered for okClick, which praises only when both steps were right.
            numeratorRight_ = true;
        } else {
            lv_.Messages().errore1("", kind_ == '5' ? decimal_.NumeratorExplanation() : complement_.NumeratorExplanation());
            ++session_.WrongCount;
            Edit1->setText(FromCp1252(expected));
            UpdateScore();
        }
    }
    // Edit2 must be enabled before setFocus can work, and the disabled Edit1 later tells okClick
    // that the numerator is done.
    Edit2->setEnabled(true);
    Edit1->setEnabled(false);
    Edit2->setFocus();
    // The focus event does not come while the window is not active (right after a dialog).
    Edit2Enter();
    ok->setEnabled(true);
}

void Tfraz3f::Edit2Enter() {
    // After a numerator both the focus event and the direct call can arrive; the second finds the
    // timer active and leaves it alone.
    if (checking_ || !session_.TimeControlOn || Timer1->isActive()) return;
    Timer1->start();
}

void Tfraz3f::okClick() {
    {
        Flag running(checking_);
        // This focus change may call Edit2Enter, which the flag above turns into nothing.
        if (kind_ == '6') Edit2->setFocus();
        if (session_.TimedOut) {
            ++session_.WrongCount;
            StopCountdown();
            // A two-step question adds 1 in all when time runs out at the numerator, and 2 when it
            // runs out at the denominator, the same as a full answer.
            ++session_.QuestionCount;
            // An enabled Edit1 means the numerator was never judged, so the lapse is recorded
            // against that step.
            if (kind_ == '6') TellAnswer(Steps::Answer, Edit2->text(), decimal_.CommaForm(), false, true);
            else if (Edit1->isEnabled()) TellAnswer(Steps::Numerator, Edit1->text(), ExpectedNumerator(), false, true);
            else TellAnswer(Steps::Denominator, Edit2->text(), ExpectedDenominator(), false, true);
            lv_.Messages().scaduto1(lv_.FeedbackMode, "", TimeoutText());
            UpdateScore();
        } else {
            // Nothing is counted, the countdown goes on and numeratorRight_ is kept, since the
            // question is still open; the flag is cleared by the return.
            if (Edit2->text().isEmpty()) {
                Edit2->setFocus();
                return;
            }
            StopCountdown();
            ++session_.QuestionCount;
            const QString shown = Edit2->text();
            QByteArray typed = ToCp1252(shown);
            TrimToDigits(typed);
            Edit2->setText(FromCp1252(typed));
            if (kind_ == '6') TellAnswer(Steps::Answer, shown, decimal_.CommaForm(), decimal_.AcceptsDecimal(typed), false);
            else TellAnswer(Steps::Denominator, shown, ExpectedDenominator(), typed == ExpectedDenominator(), false);
            if (kind_ == '6') {
                if (decimal_.AcceptsDecimal(typed)) {
                    ++session_.RightCount;
                    UpdateScore();
                    lv_.PraiseAnswer();
                } else {
                    ++session_.WrongCount;
                    UpdateScore();
                    lv_.Messages().errore1("", decimal_.DecimalSolution());
                }
            } else {
                const QByteArray expected = ExpectedDenominator();
                if (typed == expected) {
                    ++session_.RightCount;
                    UpdateScore();
                    // A wrong numerator has already been explained, so a right denominator then
                    // scores without praise.
                    if (numeratorRight_) lv_.PraiseAnswer();
                } else {
                    ++session_.WrongCount;
                    UpdateScore();
                    lv_.Messages().errore1("", DenominatorExplanation(expected));
                }
            }
        }
        // Reset for each new question, or a wrong numerator would inherit the earlier success.
        numeratorRight_ = false;
    }
    // Both calls come after the block, so checking_ is already clear when the next question
    // begins.
    StartCountdown();
    NewQuestion();
}
