#include "primi1.h"

#include "core/facts.h"
#include "core/ioerror.h"
#include "core/spokenwords.h"
#include "core/texts.h"
#include "primirules.h"
#include "ui/accessibility.h"
#include "ui/fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

ExerciseLayout PrimiLayout() {
    ExerciseLayout l;
    l.scorepanel = {36, 4, 411, 37};
    l.G1 = {22, 2, 379, 6};
    l.smile = {2, 0, 16, 14};
    l.smileName = QStringLiteral("Image13");
    l.timepanel = {40, 344, 409, 25};
    l.Gauge1 = {8, 8, 393, 9};
    l.timepanelVisibleAtDesign = true;
    l.stopbtn = {522, 377, 63, 63};
    l.Image1 = {440, 104, 145, 169};
    return l;
}

const QColor Lime(0, 255, 0);

void SetTextColour(QLabel* label, const QColor& c) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

QLabel* OperationLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(UiFont(FontFace::Sans, 37));
    SetTextColour(l, Qt::black);
    l->move(left, top);
    l->adjustSize();
    return l;
}

// A number of a number line: bold black on a lime tile with a thin dark edge, so that the
// tiles stand apart and read as things to press. The fonts fill the tiles without touching
// their edges ("10" on the short line, two digits on the long ones).
NumberTile* NumberLabel(QWidget* line, int labelNumber, int value, QRect place, int fontPixels) {
    auto* l = new NumberTile(value, line);
    l->setObjectName(QStringLiteral("Label%1").arg(labelNumber));
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(UiFont(FontFace::Sans, fontPixels, true));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Lime);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

Panel* NumberLine(QWidget* parent, const char* name, QRect place) {
    auto* p = new Panel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setAccessibleName(QStringLiteral("Linea dei numeri"));
    p->setGeometry(place);
    p->hide();
    return p;
}

// A counter as a reader says it: its colour, or emptied.
class CounterAccessible : public QAccessibleWidget {
public:
    explicit CounterAccessible(CounterShape* c) : QAccessibleWidget(c, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QColor fill = static_cast<const CounterShape*>(widget())->Fill();
        if (fill == QColor(Qt::blue)) return QStringLiteral("gettone blu");
        if (fill == QColor(Qt::red)) return QStringLiteral("gettone rosso");
        return QStringLiteral("gettone tolto");
    }
};

// A number of the line: a button named by the number in words, pressed as a click does.
class NumberTileAccessible : public QAccessibleWidget {
public:
    explicit NumberTileAccessible(NumberTile* t) : QAccessibleWidget(t, QAccessible::PushButton) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return NumberWords(Tile()->Value());
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) Q_EMIT Tile()->Picked(Tile());
        else QAccessibleWidget::doAction(action);
    }

private:
    NumberTile* Tile() const { return static_cast<NumberTile*>(widget()); }
};

const QColor FocusTile(255, 226, 90);

}  // namespace

// ---- NumberTile

NumberTile::NumberTile(int value, QWidget* parent) : QLabel(parent), value_(value) {
    // Before the text is set: a reader that asks for the tile then gets its interface.
    RegisterAccessible<NumberTile, NumberTileAccessible>();
    setText(QString::number(value));
    setFocusPolicy(Qt::NoFocus);  // Tab reaches one number of the lines: the Tprimi1f says which
}

void NumberTile::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!e->isAutoRepeat()) Q_EMIT Picked(this);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        Q_EMIT Step(this, +1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        Q_EMIT Step(this, -1);
        break;
    default:
        QLabel::keyPressEvent(e);
        return;
    }
    e->accept();
}

void NumberTile::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    ShowFocus(true);
}

void NumberTile::focusOutEvent(QFocusEvent* e) {
    QLabel::focusOutEvent(e);
    ShowFocus(false);
}

void NumberTile::ShowFocus(bool on) {
    // The number the keys are on stands out: yellow, in a thick frame.
    QPalette p = palette();
    p.setColor(QPalette::Window, on ? FocusTile : Lime);
    setPalette(p);
    setLineWidth(on ? 2 : 1);
}

// ---- CounterShape

CounterShape::CounterShape(QWidget* parent) : QWidget(parent) { RegisterAccessible<CounterShape, CounterAccessible>(); }

void CounterShape::SetFill(const QColor& fill) {
    if (fill == fill_) return;
    fill_ = fill;
    update();
}

void CounterShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(1.0, std::min(width(), height()) / 14.0);
    p.setPen(QPen(QColor(48, 48, 48), pen));
    p.setBrush(fill_);
    const qreal d = std::min(width(), height()) - pen;
    p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
}

// ---- Tprimi1f

Tprimi1f::Tprimi1f(ProgramCore& core, ContarelloState& state)
    : ExerciseFrame(core, QStringLiteral("     PRIMI CALCOLI"), PrimiLayout(), TimeoutTick::AfterFull), state_(state) {
    setObjectName(QStringLiteral("Tprimi1f"));

    Label1 = OperationLabel(this, "Label1", QStringLiteral("AA"), 48, 112);
    Label2 = OperationLabel(this, "Label2", QStringLiteral("+"), 104, 112);
    Label3 = OperationLabel(this, "Label3", QStringLiteral("BB"), 144, 112);
    Label4 = OperationLabel(this, "Label4", QStringLiteral("="), 192, 112);

    Edit1 = new QLineEdit(QStringLiteral("CC"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(224, 108, 65, 50);
    Edit1->setFont(UiFont(FontFace::Sans, 37));
    Edit1->setMaxLength(2);
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->installEventFilter(this);
    Edit1->setAccessibleName(QStringLiteral("Risposta"));

    for (int r = 0; r < 3; ++r)
        for (int k = 1; k <= 10; ++k) {
            auto* c = new CounterShape(this);
            c->setObjectName(QStringLiteral("Shape%1").arg(10 * r + k));
            c->setGeometry(96 + 32 * (k - 1), 168 + 48 * r, 25, 25);
            c->hide();
            Shape.at(static_cast<size_t>(10 * r + k - 1)) = c;
        }

    // Label5 .. Label25 on the line 0 to 20, Label26 .. Label36 on 0 to 10, Label37 .. Label46
    // on the upright line 21 to 30.
    linea3 = NumberLine(this, "linea3", {2, 52, 630, 49});
    linea2 = NumberLine(this, "linea2", {4, 56, 630, 33});
    linea = NumberLine(this, "linea", {600, 89, 33, 281});
    static constexpr int lefts2[21] = {5,   35,  65,  94,  124, 154, 184, 213, 243, 273, 303,
                                       332, 362, 392, 422, 451, 481, 511, 541, 570, 600};
    static constexpr int lefts3[11] = {5, 63, 121, 178, 236, 294, 352, 410, 467, 525, 583};
    static constexpr int tops[10] = {5, 33, 60, 88, 115, 143, 170, 198, 225, 253};
    size_t i = 0;
    for (int v = 0; v <= 20; ++v, ++i) NumberLabels.at(i) = NumberLabel(linea2, 5 + v, v, {lefts2[v], 5, 26, 20}, 18);
    for (int v = 0; v <= 10; ++v, ++i) NumberLabels.at(i) = NumberLabel(linea3, 26 + v, v, {lefts3[v], 5, 40, 32}, 30);
    for (int v = 21; v <= 30; ++v, ++i)
        NumberLabels.at(i) = NumberLabel(linea, 16 + v, v, {3, tops[v - 21], 26, 20}, 18);
    for (QLabel* l : NumberLabels) {
        l->installEventFilter(this);
        auto* tile = static_cast<NumberTile*>(l);
        connect(tile, &NumberTile::Picked, this, [this](NumberTile* t) { Label5Click(t); });
        connect(tile, &NumberTile::Step, this, &Tprimi1f::MoveOnLine);
    }

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(200);
    connect(Timer2, &QTimer::timeout, this, &Tprimi1f::Timer2Timer);

    ScaleWindow();
    for (QLabel* l : {Label1, Label2, Label3, Label4}) l->adjustSize();
}

QString Tprimi1f::ScoreText() const {
    return QStringLiteral("Totale operazioni: %1; calcoli esatti: %2").arg(session_.QuestionCount).arg(session_.RightCount);
}

void Tprimi1f::showEvent(QShowEvent* e) {
    ExerciseFrame::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void Tprimi1f::FormShow() {
    const bool lines = state_.DifficultyMode == 1 || state_.DifficultyMode == 2;
    linea->setVisible(lines && state_.Limit == 30);
    linea2->setVisible(lines && (state_.Limit == 20 || state_.Limit == 30));
    linea3->setVisible(lines && state_.Limit == 10);
    // Tab reaches the lines at their 0, the arrows go on from there.
    if (lines) SetLineStop(static_cast<NumberTile*>(NumberLabels.at(state_.Limit == 10 ? 21 : 0)));
    if (state_.DifficultyMode != 1) {
        // No counters in these modes: the operation sits lower, in the middle of the window.
        const int top = lv_.ScaleY(180);
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Edit1}) w->move(w->x(), top);
    }
    review_ = ReviewQueue(state_.IsReview ? state_.ReviewFacts : std::vector<QString>{});
    StartSession();
    NewQuestion();
    Gauge1->SetProgress(0);
}

void Tprimi1f::NewQuestion() {
    core_.Asked();
    AnimationStep = 0;
    for (CounterShape* c : Shape) {
        c->hide();
        c->SetFill(Qt::red);
    }
    // A review asks its listed calculations (and those missed, again) before the usual draws.
    const std::optional<ReviewCalculation> listed =
        state_.IsReview ? CalculationReviewQuestion(review_.Next()) : std::optional<ReviewCalculation>();
    AskingSubtraction = listed ? listed->isSubtraction : state_.IsSubtraction;
    const FirstCalculation c =
        listed ? listed->calculation
               : DrawFirstCalculation(*ctx_.random, state_.IsSubtraction, state_.Limit, state_.SecondMax);
    FirstOperand = c.FirstOperand;
    SecondOperand = c.SecondOperand;
    ExpectedResult = c.ExpectedResult;
    Edit1->clear();
    if (AskingSubtraction) {
        Label2->setText(QStringLiteral("-"));
        if (state_.DifficultyMode == 1)
            for (int n = 1; n <= std::min(FirstOperand, 30); ++n) Counter(n)->show();
    } else {
        Label2->setText(QStringLiteral("+"));
    }
    Edit1->hide();
    SetTextColour(Label1, Qt::black);
    Label1->setText(QString::number(FirstOperand));
    Label1->adjustSize();
    SetTextColour(Label3, Qt::black);
    Label3->setText(QString::number(SecondOperand));
    Label3->adjustSize();
    SayQuestion(SpokenWords(Label1->text() + QLatin1Char(' ') + Label2->text() + QLatin1Char(' ') + Label3->text()),
                nullptr, Edit1);
    if (state_.DifficultyMode == 1) {
        Timer2->start();  // the countdown waits for the end of the drawing
    } else {
        ShowAnswerField();
        StartCountdown();
    }
}

bool Tprimi1f::DrawStep() {
    if (!AskingSubtraction) {
        // The first operand as blue counters, then the second as red ones.
        if (AnimationStep <= ExpectedResult) {
            if (AnimationStep <= 29) {
                CounterShape* c = Counter(AnimationStep + 1);
                c->SetFill(AnimationStep < FirstOperand ? QColor(Qt::blue) : QColor(Qt::red));
                c->show();
            }
            ++AnimationStep;
            if (AnimationStep == FirstOperand) SetTextColour(Label1, Qt::blue);
        }
        if (AnimationStep < ExpectedResult) return false;
        SetTextColour(Label3, Qt::red);
        return true;
    }
    // Taking away half or less empties the last counters, more empties the first ones.
    if (AnimationStep <= SecondOperand) {
        const int n = FirstOperand / 2 >= SecondOperand ? AnimationStep + ExpectedResult + 1 : AnimationStep + 1;
        if (n <= 30) Counter(n)->SetFill(palette().color(QPalette::Window));
        ++AnimationStep;
    }
    return AnimationStep >= SecondOperand;
}

void Tprimi1f::Timer2Timer() {
    if (!DrawStep()) return;
    Timer2->stop();
    ShowAnswerField();
    StartCountdown();
}

void Tprimi1f::ShowAnswerField() {
    // Answered from now on: the time of the answer leaves the drawing of the counters out.
    core_.Asked();
    Edit1->show();
    Edit1->setFocus();
}

bool Tprimi1f::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Edit1 && e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
        Edit1KeyUp();
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto* label = qobject_cast<QLabel*>(watched);
        auto* m = static_cast<QMouseEvent*>(e);
        if (label && m->button() == Qt::LeftButton && label->rect().contains(m->position().toPoint()))
            Label5Click(label);
    }
    return ExerciseFrame::eventFilter(watched, e);
}

void Tprimi1f::Edit1KeyUp() {
    if (ExpectedResult < 10 && ToCp1252(Edit1->text()).size() == 1) CheckAnswer();
    if (ExpectedResult > 9 && ToCp1252(Edit1->text()).size() == 2) CheckAnswer();
}

void Tprimi1f::SetLineStop(NumberTile* tile) {
    if (lineStop_ == tile) return;
    if (lineStop_) lineStop_->setFocusPolicy(Qt::NoFocus);
    lineStop_ = tile;
    tile->setFocusPolicy(Qt::TabFocus);
}

void Tprimi1f::MoveOnLine(NumberTile* from, int direction) {
    // The next number on the lines shown, from the long line on to the upright one.
    const int value = from->Value() + direction;
    for (QLabel* l : NumberLabels) {
        auto* tile = static_cast<NumberTile*>(l);
        if (tile->Value() != value || !tile->isVisibleTo(this)) continue;
        SetLineStop(tile);
        tile->setFocus(Qt::TabFocusReason);
        return;
    }
}

void Tprimi1f::Label5Click(QLabel* sender) {
    Edit1->setText(sender->text());
    CheckAnswer();
}

QString Tprimi1f::FactText() const {
    return AskingSubtraction ? SubtractionFactText(FirstOperand, SecondOperand) : AdditionFactText(FirstOperand, SecondOperand);
}

QByteArray Tprimi1f::Equation() const {
    const QByteArray sign = AskingSubtraction ? "-" : "+";
    return DecimalText(FirstOperand) + " " + sign + " " + DecimalText(SecondOperand) + " = " + DecimalText(ExpectedResult);
}

void Tprimi1f::CheckAnswer() {
    const QByteArray equation = Equation();
    if (session_.TimedOut) {
        Timer2->stop();
        StopCountdown();
        TellAnswer(false, true);
        session_.TimedOut = false;
        lv_.Messages().scaduto1(lv_.FeedbackMode, "", equation);
        CountWrong();
        if (state_.IsReview) review_.Missed(FactText());
    } else {
        // What is no number at all is thrown away: no count, no feedback, the clock goes on.
        const QByteArray text = ToCp1252(Edit1->text());
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (text.isEmpty() || !digit(text[0]) || (text.size() > 1 && !digit(text[1]))) {
            Edit1->clear();
            return;
        }
        // A click may come while the counters are still drawn: the drawing ends here, or it
        // would finish under the feedback and start the countdown of the next question early.
        Timer2->stop();
        StopCountdown();
        TellAnswer(text.toInt() == ExpectedResult, false);
        if (text.toInt() == ExpectedResult) {
            lv_.PraiseAnswer();
            CountRight();
        } else {
            lv_.Messages().errore1(equation, "");
            CountWrong();
            if (state_.IsReview) review_.Missed(FactText());
        }
    }
    UpdateScore();
    NewQuestion();
}

void Tprimi1f::TellAnswer(bool right, bool timedOut) {
    Answer a;
    a.fact = FactText();
    a.typed = Edit1->text();
    a.expected = QString::number(ExpectedResult);
    a.right = right;
    a.timedOut = timedOut;
    core_.Answered(a);
}

void Tprimi1f::StopOtherTimers() { Timer2->stop(); }

void Tprimi1f::RecordSession() {
    try {
        ExerciseFrame::RecordSession();
    } catch (const IoError&) {
        // The pupil stays here: a drawing that stop cut short is finished at once and the
        // answer field shown, so the question can still be answered.
        if (state_.DifficultyMode == 1 && Edit1->isHidden()) {
            while (!DrawStep()) {
            }
            ShowAnswerField();
        }
        throw;
    }
}

void Tprimi1f::EndProgram() { close(); }
