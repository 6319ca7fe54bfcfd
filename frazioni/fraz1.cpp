/*
 * Runs the exercises on the fraction of a number, with the answer typed either at once or through
 * three intermediate steps. StartFractionOfNumber arranges the window for the mode, opens the
 * session and asks the first question; after that each judged answer leads to the next question
 * from within OKBtnClick. In the guided mode GuidedStep unlocks the fields one after another, and
 * OKBtn stays disabled until the fourth is open. q_ holds the current question and is what the
 * texts, the checks and the record of answers read, so an answer must be reported before a new
 * question is drawn.
 */
#include "fraz1.h"

#include "core/facts.h"
#include "core/texts.h"
#include "core/trim.h"
#include "frazwidgets.h"
#include "ui/fonts.h"
#include "ui/windowscale.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

ExerciseLayout Fraz1Layout() {
    ExerciseLayout l;
    l.scorepanel = {4, 12, 411, 37};
    l.G1 = {22, 2, 379, 6};
    l.smile = {2, 0, 16, 14};
    l.smileName = QStringLiteral("Image13");
    l.timepanel = {8, 392, 473, 25};
    l.Gauge1 = {8, 8, 457, 9};
    l.stopbtn = {516, 367, 63, 63};
    l.Image1 = {420, 8, 217, 177};
    return l;
}


bool IsEnter(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter on the numeric keypad carries KeypadModifier and still counts; with Shift, Ctrl or Alt
    // held it does not.
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
}

}  // namespace

Tfraz1f::Tfraz1f(ProgramCore& core, FrazState& state)
    : ExerciseFrame(core, QStringLiteral("FRAZIONI"), Fraz1Layout(), TimeoutTick::OnFull), state_(state) {
    setObjectName(QStringLiteral("Tfraz1f"));
    SetScaledFont(this, UiFont(FontFace::Sans, 13), ctx_.Scaling());

    Panel1 = new Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 208, 514, 153);

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 16, 161, 73);

    num1 = MakeCentredLabel(Panel1, QStringLiteral("num1"), {24, 33, 33, 16});
    segno1 = new BarLabel(QStringLiteral("------"), Panel1);
    segno1->setObjectName(QStringLiteral("segno1"));
    segno1->SetStretch(true);
    segno1->setGeometry(24, 48, 33, 16);
    den1 = MakeCentredLabel(Panel1, QStringLiteral("den1"), {24, 64, 33, 16});
    x1 = MakeLabel(Panel1, QStringLiteral("x1"), QStringLiteral("X"), 80, 48, 24);
    numero = MakeLabel(Panel1, QStringLiteral("numero"), QString(), 96, 48, 24);
    uguale = MakeLabel(Panel1, QStringLiteral("uguale"), QStringLiteral("="), 152, 48, 24);
    numero1 = MakeLabel(Panel1, QStringLiteral("numero1"), QString(), 176, 48, 24);
    diviso = MakeLabel(Panel1, QStringLiteral("diviso"), QString(), 224, 48, 24);
    diviso->setFont(UiFont(FontFace::Sans, 13, true));
    SetLabelText(diviso, QStringLiteral(":"));
    diviso->hide();
    Edit1 = MakeAnswerField(Panel1, QStringLiteral("Edit1"), {232, 48, 49, 24});
    uguale1 = MakeLabel(Panel1, QStringLiteral("uguale1"), QStringLiteral("="), 288, 48, 24);
    uguale1->hide();
    Edit2 = MakeAnswerField(Panel1, QStringLiteral("Edit2"), {304, 48, 49, 24});
    Edit2->hide();
    x2 = MakeLabel(Panel1, QStringLiteral("x2"), QStringLiteral("X"), 360, 48, 24);
    x2->hide();
    Edit3 = MakeAnswerField(Panel1, QStringLiteral("Edit3"), {376, 48, 49, 24});
    Edit3->hide();
    uguale2 = MakeLabel(Panel1, QStringLiteral("uguale2"), QStringLiteral("="), 432, 48, 24);
    uguale2->hide();
    Edit4 = MakeAnswerField(Panel1, QStringLiteral("Edit4"), {448, 48, 49, 24});
    Edit4->hide();

    OKBtn = new GlyphButton(QStringLiteral("OK"), Glyph::Ok, Panel1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(192, 96, 97, 41);
    connect(OKBtn, &QPushButton::clicked, this, &Tfraz1f::OKBtnClick);

    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(Edit4), static_cast<QWidget*>(OKBtn)})
        w->installEventFilter(this);

    SetFrazColours(this, {scorepanel, timepanel, Panel1});
    ScaleWindow();
}

// Enter presses OKBtn while it is enabled; otherwise it reaches the field's own key handler.
bool Tfraz1f::eventFilter(QObject* watched, QEvent* e) {
    if (IsEnter(e)) {
        if (OKBtn->isEnabled()) OKBtn->click();
        else if (watched == Edit1) Edit1KeyDown();
        else if (watched == Edit2) Edit2KeyDown();
        else if (watched == Edit3) Edit3KeyDown();
        // Enter ends here even when no handler took it, so neither the field nor the button acts
        // on it a second time.
        return true;
    }
    return ExerciseFrame::eventFilter(watched, e);
}

void Tfraz1f::StartFractionOfNumber() {
    // ScaleWindow already ran in the constructor, so the design's x and width are scaled by hand
    // here, while y and height are kept as they stand.
    const Scaler s = ctx_.Scaling();
    const bool guided = state_.GuidedCalc;
    if (guided) {
        Panel1->setGeometry(s.ScaleX(8), Panel1->y(), s.ScaleX(545), Panel1->height());
        // Further right than in the plain mode, to leave room for numero1 and the division sign
        // before the field.
        Edit1->move(s.ScaleX(232), Edit1->y());
    } else {
        Panel1->setGeometry(s.ScaleX(64), Panel1->y(), s.ScaleX(314), Panel1->height());
        Edit1->move(s.ScaleX(192), Edit1->y());
    }
    for (QWidget* w : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4),
                       static_cast<QWidget*>(diviso), static_cast<QWidget*>(uguale1), static_cast<QWidget*>(uguale2),
                       static_cast<QWidget*>(x2), static_cast<QWidget*>(numero1)})
        w->setVisible(guided);
    // What each field asks, for a screen reader: the steps of the calculation, or the answer.
    Edit1->setAccessibleName(guided ? QStringLiteral("Diviso") : QStringLiteral("Risposta"));
    Edit2->setAccessibleName(QStringLiteral("Quoziente"));
    Edit3->setAccessibleName(QStringLiteral("Per"));
    Edit4->setAccessibleName(QStringLiteral("Risultato"));

    ShowMaximised();
    // Covered or not, the setup window goes: a second OK there would start a second session.
    if (SetupWindow()) SetupWindow()->hide();
    StartSession();
    NewQuestion();
}

void Tfraz1f::NewQuestion() {
    if (state_.GuidedCalc) NewGuidedQuestion();
    else NewPlainQuestion();
}

void Tfraz1f::DrawQuestion() {
    q_ = DrawFractionOfNumber(*ctx_.random, KindDigit(session_) == '2', state_.LevelLimit);
    num1->setText(QString::number(q_.a));
    den1->setText(QString::number(q_.b));
    SetLabelText(numero, QString::number(q_.N));
    SayQuestion(q_.SpokenQuestion(), Panel1, Edit1);
    for (QLineEdit* e : {Edit2, Edit3, Edit4}) e->setAccessibleDescription(q_.SpokenQuestion());
    core_.Asked();
}

void Tfraz1f::TellAnswer(const QString& step, const QString& typed, const QByteArray& expected, bool right,
                         bool timedOut) {
    Answer a;
    // Built from q_, so this must run while the question judged is still the current one.
    a.fact = FractionOfNumberFactText(q_.a, q_.b, q_.N, q_.fromFraction);
    a.step = step;
    a.typed = typed;
    a.expected = FromCp1252(expected);
    a.right = right;
    a.timedOut = timedOut;
    core_.Answered(a);
}

void Tfraz1f::NewPlainQuestion() {
    UpdateScore();
    Edit1->clear();
    DrawQuestion();
    StartCountdown();
    Edit1->setFocus();
}

void Tfraz1f::NewGuidedQuestion() {
    UpdateScore();
    Edit1->setEnabled(true);
    Edit1->clear();
    // The later fields are locked, so the steps can only be taken in order.
    for (QLineEdit* e : {Edit2, Edit3, Edit4}) {
        e->clear();
        e->setEnabled(false);
    }
    DrawQuestion();
    StartCountdown();
    // While OKBtn is disabled the event filter sends Enter to the field's step; enabled, it would
    // judge the still empty Edit4 instead.
    OKBtn->setEnabled(false);
    SetLabelText(numero1, QString::number(q_.N));
    Edit1->setFocus();
}

void Tfraz1f::Edit1KeyDown() { GuidedStep(1); }
void Tfraz1f::Edit2KeyDown() { GuidedStep(2); }
void Tfraz1f::Edit3KeyDown() { GuidedStep(3); }

// A step leaves the countdown running; the explanation pauses it while it is shown.
void Tfraz1f::GuidedStep(int step) {
    // step runs from 1 to 3 and picks a field and the one after it: step 3 judges Edit3 and opens
    // Edit4, which OKBtnClick judges.
    QLineEdit* const fields[] = {Edit1, Edit2, Edit3, Edit4};
    QLineEdit* field = fields[step - 1];
    QLineEdit* next = fields[step];
    if (!state_.GuidedCalc || field->text().isEmpty()) return;
    // Each step counts as a question of its own, so a guided calculation carried through to the
    // end adds 4: three here and one in OKBtnClick.
    ++session_.QuestionCount;
    // Kept before the trim, because the record of answers gets the text as the pupil left it.
    const QString shown = field->text();
    QByteArray typed = ToCp1252(shown);
    TrimToDigits(typed);
    field->setText(FromCp1252(typed));
    const QByteArray expected = DecimalText(q_.StepExpected(step));
    static const char* const kinds[] = {Steps::Divisor, Steps::GuidedQuotient, Steps::Multiplier};
    TellAnswer(QString::fromLatin1(kinds[step - 1]), shown, expected, typed == expected, false);
    // Steps are compared as text, while the final answer is compared as a number.
    if (typed == expected) {
        ++session_.RightCount;
    } else {
        ++session_.WrongCount;
        lv_.Messages().messaggio1(q_.StepExplanation(step));
        // The right value replaces a wrong one, so the next step can be worked out from a correct
        // calculation.
        field->setText(FromCp1252(expected));
    }
    UpdateScore();
    next->setEnabled(true);
    field->setEnabled(false);
    next->setFocus();
    if (step == 3) OKBtn->setEnabled(true);
}

void Tfraz1f::OKBtnClick() {
    // The result stands in the last field of the guided calculation, but in the only field of the
    // plain one.
    QLineEdit* answer = state_.GuidedCalc ? Edit4 : Edit1;
    if (session_.TimedOut) {
        StopCountdown();
        // After the time limit the text is recorded but not judged: even a right number counts as
        // wrong, and an empty field is accepted here. In the guided mode this closes the whole
        // question, whichever step was open.
        TellAnswer(QString::fromLatin1(Steps::Answer), answer->text(), DecimalText(q_.R), false, true);
        lv_.Messages().scaduto1(lv_.FeedbackMode, "", q_.SolutionText());
        ++session_.WrongCount;
        ++session_.QuestionCount;
    } else {
        // An empty field counts nothing and leaves the countdown running.
        if (answer->text().isEmpty()) {
            answer->setFocus();
            return;
        }
        StopCountdown();
        const QString shown = answer->text();
        QByteArray typed = ToCp1252(shown);
        TrimToDigits(typed);
        answer->setText(FromCp1252(typed));
        const std::optional<int32_t> value = WholeNumber(typed);
        if (!value) {
            // Nothing is counted; the question stays open, its countdown stopped.
            if (ctx_.errors)
                ctx_.errors->ShowInputError(this, QStringLiteral("'%1' non è un numero intero valido.").arg(FromCp1252(typed)));
            answer->setFocus();
            return;
        }
        // Counted only from here on, when the text is known to be a number, so that right and
        // wrong answers add up to the questions.
        ++session_.QuestionCount;
        TellAnswer(QString::fromLatin1(Steps::Answer), shown, DecimalText(q_.R), *value == q_.R, false);
        if (*value == q_.R) {
            lv_.PraiseAnswer();
            ++session_.RightCount;
        } else {
            lv_.Messages().errore1("", q_.SolutionText());
            ++session_.WrongCount;
        }
    }
    UpdateScore();
    // Draws over q_ and starts the countdown again, so it has to come after the record and the
    // feedback.
    NewQuestion();
}
