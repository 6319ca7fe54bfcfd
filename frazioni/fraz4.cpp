/*
 * Runs the window in which the pupil compares two fractions by pressing one of three signs. Each
 * time the program shows the window, a session starts and the first question is put. After that
 * each question leads to the next: a sign button goes to Button1Click and a timeout to
 * CheckAnswer. Both record the answer, count it, give feedback and end in facciodomanda, which
 * overwrites q_. Whatever concerns the current question, record and messages alike, must therefore
 * come before that last call.
 */
#include "fraz4.h"

#include "core/facts.h"
#include "core/texts.h"
#include "frazwidgets.h"
#include "ui/fonts.h"
#include "ui/windowscale.h"

#include <QEvent>
#include <QShowEvent>

namespace {

ExerciseLayout Fraz4Layout() {
    ExerciseLayout l;
    l.scorepanel = {36, 4, 411, 37};
    l.G1 = {22, 2, 379, 6};
    l.smile = {2, 0, 16, 14};
    l.smileName = QStringLiteral("Image13");
    l.timepanel = {8, 392, 473, 25};
    l.Gauge1 = {8, 8, 457, 9};
    l.stopbtn = {552, 361, 63, 63};
    l.Image1 = {376, 72, 217, 177};
    return l;
}

// The sign buttons carry their ComparisonCode under this property and Button1Click reads it back,
// so both places must use the same name.
const char* const TagProperty = "Tag";
const char* const Button4Caption = "Scegli il segno <  >  =";

QFrame* MakeBevel(QWidget* parent, const QString& name, QRect geometry) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    f->setGeometry(geometry);
    return f;
}

BarLabel* MakeBar(QWidget* parent, const QString& name, QRect geometry) {
    auto* b = new BarLabel(QStringLiteral("-----------"), parent);
    b->setObjectName(name);
    b->SetStretch(true);  // as wide as the numbers above and below it
    b->setGeometry(geometry);
    return b;
}

}  // namespace

Tfraz4f::Tfraz4f(ProgramCore& core, FrazState& state)
    : ExerciseFrame(core, QStringLiteral("FRAZIONI"), Fraz4Layout(), TimeoutTick::OnFull), state_(state) {
    setObjectName(QStringLiteral("Tfraz4f"));
    SetScaledFont(this, UiFont(FontFace::Sans, 13), ctx_.Scaling());

    // The widgets get Panel1 or the window as parent, and Qt deletes them with it; the pointers
    // kept here must not be deleted.
    Panel1 = new Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(24, 80, 313, 161);

    Bevel1 = MakeBevel(Panel1, QStringLiteral("Bevel1"), {16, 16, 73, 73});
    num1 = MakeCentredLabel(Panel1, QStringLiteral("num1"), {32, 33, 33, 16});
    segno1 = MakeBar(Panel1, QStringLiteral("segno1"), {32, 48, 33, 16});
    den1 = MakeCentredLabel(Panel1, QStringLiteral("den1"), {32, 64, 33, 16});
    Bevel2 = MakeBevel(Panel1, QStringLiteral("Bevel2"), {200, 16, 73, 73});
    num2 = MakeCentredLabel(Panel1, QStringLiteral("num2"), {216, 32, 36, 16});
    segno2 = MakeBar(Panel1, QStringLiteral("segno2"), {216, 48, 36, 16});
    den2 = MakeCentredLabel(Panel1, QStringLiteral("den2"), {216, 64, 36, 16});

    // The inner lambda copies b because this local pointer is gone by the time a click comes.
    // Passing the window as context ends the connection when the window is destroyed.
    auto sign = [&](const char* name, const char* caption, QRect g, int tag) {
        auto* b = new QPushButton(QString::fromLatin1(caption), Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(g);
        b->setProperty(TagProperty, tag);
        connect(b, &QPushButton::clicked, this, [this, b] { Button1Click(b); });
        return b;
    };
    Button2 = sign("Button2", "<", {120, 16, 49, 25}, Less);
    Button1 = sign("Button1", ">", {120, 40, 49, 25}, Greater);
    Button3 = sign("Button3", "=", {120, 65, 49, 25}, Equal);
    // The signs by name: the first fraction is smaller, larger or equal.
    Button2->setAccessibleName(QStringLiteral("minore"));
    Button1->setAccessibleName(QStringLiteral("maggiore"));
    Button3->setAccessibleName(QStringLiteral("uguale"));
    Button4 = new QPushButton(QString::fromLatin1(Button4Caption), Panel1);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(16, 104, 281, 33);
    Button4->installEventFilter(this);

    SetFrazColours(this, {scorepanel, timepanel, Panel1});
    ScaleWindow();
}

bool Tfraz4f::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Button4) {
        if (e->type() == QEvent::MouseButtonPress) Button4MouseDown();
        else if (e->type() == QEvent::MouseButtonRelease) Button4MouseUp();
    }
    return ExerciseFrame::eventFilter(watched, e);
}

void Tfraz4f::Button4MouseDown() { Button4->setText(QStringLiteral("Premi uno dei pulsanti qui sopra")); }
void Tfraz4f::Button4MouseUp() { Button4->setText(QString::fromLatin1(Button4Caption)); }

void Tfraz4f::showEvent(QShowEvent* e) {
    ExerciseFrame::showEvent(e);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Starting again there would throw away the running session and its question.
    if (!e->spontaneous()) FormShow();
}

void Tfraz4f::FormShow() {
    if (SetupWindow()) SetupWindow()->hide();
    StartSession();
    // Done after StartSession and before the gauge takes AnswerTime as its maximum.
    if (!session_.TimeControlOn) session_.AnswerTime = 0;
    facciodomanda();
    Gauge1->SetMaxValue(session_.AnswerTime);
}

void Tfraz4f::facciodomanda() {
    q_ = DrawComparison(*ctx_.random, state_.Level, state_.LevelLimit);
    num1->setText(QString::number(q_.A));
    den1->setText(QString::number(q_.B));
    num2->setText(QString::number(q_.C));
    den2->setText(QString::number(q_.D));
    // Button4 keeps the focus between questions: it says each new one to a screen reader.
    SayQuestion(q_.SpokenQuestion(), Panel1, Button4);
    for (QPushButton* b : {Button1, Button2, Button3}) b->setAccessibleDescription(q_.SpokenQuestion());
    // The bar is put back to 0 by the answer and by the timeout, not here.
    if (session_.TimeControlOn) {
        timepanel->show();
        // CheckAnswer stops Timer1, so the next question has to start it again.
        Timer1->start();
    }
    core_.Asked();
}

void Tfraz4f::TellAnswer(const QString& typed, bool right, bool timedOut) {
    Answer a;
    a.fact = ComparisonFactText(q_.A, q_.B, q_.C, q_.D);
    a.typed = typed;
    // The rules give the sign as Windows-1252 bytes, hence the conversion; the typed sign is
    // already a QString.
    a.expected = FromCp1252(q_.Sign());
    a.right = right;
    a.timedOut = timedOut;
    core_.Answered(a);
}

void Tfraz4f::Button1Click(QPushButton* sender) {
    StopCountdown();
    Button4->setFocus();  // no sign button keeps the focus
    // The tag is checked against the code worked out from q_. For 2/3 and 3/5 the cross products
    // are 10 and 9, so the code is Greater, 2, and only ">" is right.
    TellAnswer(sender->text(), sender->property(TagProperty).toInt() == q_.Code(), false);
    if (sender->property(TagProperty).toInt() == q_.Code()) {
        lv_.PraiseAnswer();
        ++session_.RightCount;
    } else {
        lv_.Messages().errore1(q_.ErrorLeft(), q_.ErrorRight());
        ++session_.WrongCount;
    }
    ++session_.QuestionCount;
    UpdateScore();
    facciodomanda();
}

void Tfraz4f::CheckAnswer() {
    Gauge1->SetProgress(0);
    ++session_.QuestionCount;
    ++session_.WrongCount;
    Timer1->stop();
    // The typed text is empty and timedOut is set, which tells a timeout from a wrong sign in the
    // record.
    TellAnswer(QString(), false, true);
    lv_.Messages().scaduto1(lv_.FeedbackMode, q_.TimeoutLeft(), q_.TimeoutRight());
    UpdateScore();
    facciodomanda();
}
