/*
 * Runs setup and exercise in one window: pressing OK on Panel1 turns the choices into session
 * values, and from then on question, countdown and check follow one another in a loop. The two
 * question methods copy a drawn question into the members, AskQuestion shows it, and CheckAnswer
 * judges the typed text against those members before it asks the next one. The first letter of the
 * session's ExerciseCode tells the operations from the conversions. The question row has to exist
 * before OK is handled, since the steps after it use its widgets.
 */
#include "ulmo1.h"

#include "core/facts.h"
#include "core/spokenwords.h"
#include "core/texts.h"
#include "core/trim.h"
#include "ui/fonts.h"
#include "ui/helpwindow.h"
#include "ui/windowscale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

ExerciseLayout UlmoLayout() {
    ExerciseLayout l;
    l.scorepanel = {22, 36, 403, 37};
    l.G1 = {22, 2, 371, 6};
    l.smile = {2, 0, 16, 14};
    l.smileName = QStringLiteral("Image3");
    l.timepanel = {48, 312, 385, 25};
    l.Gauge1 = {8, 8, 369, 9};
    l.timepanelVisibleAtDesign = false;
    l.stopbtn = {536, 357, 65, 60};
    l.Image1 = {430, 32, 185, 177};  // moved into Panel6 below
    return l;
}

// The panels keep the button face; the window itself is teal.
Panel* FacePanel(QWidget* parent, const char* name, QRect geometry) {
    auto* p = new Panel(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(geometry);
    p->SetBackground(QApplication::palette().color(QPalette::Button));
    return p;
}

}  // namespace

Tulmo1f::Tulmo1f(ProgramCore& core, HiddenWindows questionRow)
    : ExerciseFrame(core, QStringLiteral("EQUIVALENZE E OPERAZIONI PER 10, 100, 1000"), UlmoLayout(),
                    TimeoutTick::AfterFull) {
    setObjectName(QStringLiteral("Tulmo1f"));
    // Fonts at their scaled size as each widget is made: nothing is laid out twice.
    const Scaler s = ctx_.Scaling();
    SetScaledFont(this, UiFont(FontFace::Sans, 13), s);
    QPalette teal = palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(teal);
    scorepanel->SetBackground(QApplication::palette().color(QPalette::Button));

    Panel2 = timepanel;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->SetBackground(QApplication::palette().color(QPalette::Button));

    Panel5 = FacePanel(this, "Panel5", {2, 2, 457, 25});
    Panel5->hide();

    Panel6 = FacePanel(this, "Panel6", {430, 32, 185, 177});
    // setParent hides a widget, so Image1 has to be shown again. Its geometry now counts from the
    // corner of Panel6, which lies where Image1 was, at 430, 32.
    Image1->setParent(Panel6);
    Image1->setGeometry(0, 0, 185, 177);
    Image1->show();
    Panel6->hide();

    Panel1 = FacePanel(this, "Panel1", {8, 16, 625, 425});
    RadioGroup1 = new RadioGroup(QStringLiteral("Scelta esercizio"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 24, 289, 121);
    SetScaledFont(RadioGroup1, UiFont(FontFace::Serif, 13), s);
    RadioGroup1->SetItems(ExerciseItems());
    RadioGroup1->SetItemIndex(0);
    connect(RadioGroup1, &RadioGroup::Clicked, this, &Tulmo1f::RadioGroup1Click);

    GroupBox3 = new TimeGroup(Panel1, session_, {312, 16, 273, 49}, {8, 16, 49, 26}, {64, 16, 193, 25}, 20);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));

    BitBtn3 = new GlyphButton(QStringLiteral("Fine: esce dal programma"), Glyph::Close, Panel1);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    // A little wider than designed: the caption in this font would touch the border.
    BitBtn3->setGeometry(24, 168, 185, 33);
    connect(BitBtn3, &QPushButton::clicked, this, &Tulmo1f::BitBtn3Click);
    BitBtn2 = new GlyphButton(QStringLiteral("OK inizia gli esercizi"), Glyph::Ok, Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(256, 160, 169, 41);
    connect(BitBtn2, &QPushButton::clicked, this, &Tulmo1f::BitBtn2Click);

    RadioGroup2 = new RadioGroup(QStringLiteral("Grado di difficoltà"), Panel1);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(8, 224, 521, 169);
    RadioGroup2->SetItems(LevelTexts(0));
    RadioGroup2->SetItemIndex(0);
    Panel1->raise();
    // Stop lies under Panel1 too until OK.
    stopbtn->setFocusPolicy(Qt::NoFocus);

    default_ = new DefaultButton(this, BitBtn2);
    // FormCreate comes first because BuildQuestionRow scales its own panel and counts on the
    // window having been scaled already.
    FormCreate();
    // The question row lies under Panel1 until OK: it may wait for the first frame.
    if (DeferredWindows* later = BuildHiddenWindows(this, questionRow, [this] { BuildQuestionRow(); }))
        later->Guard(BitBtn2);
}

void Tulmo1f::BuildQuestionRow() {
    const Scaler s = ctx_.Scaling();
    Panel4 = FacePanel(this, "Panel4", {40, 136, 345, 105});
    SetScaledFont(Panel4, UiFont(FontFace::Sans, 16), s);
    Label1 = new QLabel(Panel4);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(9, 18, 100, 20);
    // On the baseline of the answer, also when the text is made smaller to fit.
    Label1->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    Edit1 = new QLineEdit(Panel4);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(112, 18, 100, 26);
    Edit1->setFrame(false);
    Edit1->setAccessibleName(QStringLiteral("Risposta"));
    QPalette face = Edit1->palette();
    face.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    Edit1->setPalette(face);
    Label3 = new QLabel(Panel4);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(217, 18, 48, 20);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    BitBtn1 = new GlyphButton(QStringLiteral("OK"), Glyph::Ok, Panel4);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(232, 56, 73, 33);
    connect(BitBtn1, &QPushButton::clicked, this, &Tulmo1f::BitBtn1Click);
    // Under Panel1 nothing of the question row may take the focus.
    Panel4->setEnabled(false);

    // Built after the window was scaled: its place and size are scaled here, under Panel1.
    ScaleWidget(Panel4, s);
    // A new child lies on top of its siblings, so Panel4 is put below Panel1 before it is shown;
    // otherwise it would cover the setup choices.
    Panel4->stackUnder(Panel1);
    Panel4->show();
    questionFontSize_ = Panel4->font().pixelSize();
}

void Tulmo1f::FormCreate() {
    ScaleWindow();
    InstallHelpKey(this, ctx_, QStringLiteral("vd0help.hlp"), QStringLiteral("12"));
    lv_.GradeDisplayMode = 1;
    lv_.SetGradeDefaults();
    // When this gives false the rest is skipped, and both lists stay at the first item, as the
    // constructor set them.
    if (!ReadSettingsGuarded(ctx_, this, SettingsRecordOf::Ulmo, settings_)) return;
    // The slot holds exercise * 10 + level: 25 is exercise 2 at level 5. A last digit of 0 counts
    // as level 1, so 30 is exercise 3 at level 1.
    const int stored = settings_.Slot[2];
    const int level = stored % 10 == 0 ? 1 : stored % 10;
    // A choice outside the lists is brought into them.
    RadioGroup1->SetItemIndex(std::clamp(stored / 10, 0, ExerciseCount - 1));
    RadioGroup2->SetItemIndex(std::clamp(level - 1, 0, LevelCount - 1));
    // The constructor filled RadioGroup2 with the texts of exercise 0; here they are brought in
    // line with the restored exercise.
    RadioGroup1Click();
    GroupBox3->Restore(settings_.Slot[1]);
}

QString Tulmo1f::ScoreText() const {
    return QStringLiteral("totale domande %1; risposte esatte %2; errori %3")
        .arg(session_.QuestionCount)
        .arg(session_.RightCount)
        .arg(session_.WrongCount);
}

// Only the texts are replaced, item by item, and the chosen index is left alone, so the level
// number carries over when the exercise changes. A negative index counts as 0.
void Tulmo1f::RadioGroup1Click() {
    const QStringList texts = LevelTexts(std::max(RadioGroup1->ItemIndex(), 0));
    for (int i = 0; i < RadioGroup2->Count() && i < texts.size(); ++i) RadioGroup2->SetItemText(i, texts[i]);
}

void Tulmo1f::BitBtn2Click() {
    session_.AnswerTime = GroupBox3->TimeForStart();
    // An answer time of 0 means that the questions have no time limit.
    session_.TimeControlOn = session_.AnswerTime != 0;
    const int exercise = std::max(RadioGroup1->ItemIndex(), 0);
    LevelNumber = std::max(RadioGroup2->ItemIndex(), 0) + 1;
    session_.Level = LevelNumber;

    // The choices go into a copy, which replaces settings_ only once it has been written. If
    // writing fails, the method returns with Panel1 still in place, and the next OK sets the
    // session values again.
    SettingsRecord record = settings_;
    record.Slot[1] = session_.AnswerTime;
    record.Slot[2] = exercise * 10 + LevelNumber;
    if (!WriteSettingsGuarded(ctx_, this, SettingsRecordOf::Ulmo, record)) return;
    settings_ = record;

    Panel1->hide();
    Panel6->show();
    Panel4->setEnabled(true);
    stopbtn->setFocusPolicy(Qt::TabFocus);
    PutStopLast();
    default_->SetButton(BitBtn1);
    // The prefix has to be set before the session starts, because the start methods append to it.
    // Its first letter later decides which kind of question and solution is made.
    session_.ExerciseCode = ExerciseCodePrefix(exercise);
    if (exercise == 0) {
        MeasureKind = 0;
        StartPowersSession();
        Label3->hide();
    } else {
        // The exercise indices 1 to 3 are also the measure kinds, so the index is used unchanged.
        MeasureKind = exercise;
        StartConversionSession();
    }
}

void Tulmo1f::StartPowersSession() {
    // Level 3 with an answer time of 20 adds "3-20" to the prefix. The code is complete before
    // StartSession runs.
    session_.ExerciseCode += DecimalText(LevelNumber) + '-' + DecimalText(session_.AnswerTime);
    StartSession();
    NewPowersQuestion();
}

void Tulmo1f::StartConversionSession() {
    session_.ExerciseCode += DecimalText(LevelNumber) + '-' + DecimalText(session_.AnswerTime);
    StartSession();
    // The level stays the same through the session, so the visibility is set once; the caption is
    // filled in by NewConversionQuestion.
    Panel5->setVisible(ShowsUnitScale(LevelNumber));
    NewConversionQuestion();
}

void Tulmo1f::NewPowersQuestion() {
    // The leading :: is needed: without it the name would mean this member, which hides the free
    // function.
    const PowersQuestion q = ::NewPowersQuestion(LevelNumber, *ctx_.random);
    OperandText = q.OperandText;
    OperatorText = q.OperatorText;
    CommaAnswer = q.CommaAnswer;
    PointAnswer = q.PointAnswer;
    // The fact is made from the operator alone, so questions with different operands and the same
    // operator share it.
    fact_ = PowerFactText(FromCp1252(q.OperatorText));
    AskQuestion(q.QuestionText());
    SayQuestion(SpokenWords(FromCp1252(q.QuestionText())), Label1, Edit1);
}

void Tulmo1f::NewConversionQuestion() {
    if (ShowsUnitScale(LevelNumber)) Panel5->SetCaption(UnitScale(MeasureKind));
    const ConversionQuestion q = ::NewConversionQuestion(MeasureKind, LevelNumber, *ctx_.random);
    OperandText = q.OperandText;
    OperatorText.clear();
    SourceUnit = q.SourceUnit;
    TargetUnit = q.TargetUnit;
    CommaAnswer = q.CommaAnswer;
    PointAnswer = q.PointAnswer;
    // The label and the fact use the full unit names, while SolutionText uses the units cut to
    // three characters.
    Label3->setText(FromCp1252(q.TargetName));
    fact_ = UnitFactText(FromCp1252(q.SourceName), FromCp1252(q.TargetName));
    AskQuestion(q.QuestionText());
    SayQuestion(q.SpokenQuestion(), Label1, Edit1);
}

void Tulmo1f::AskQuestion(const QByteArray& question) {
    // The text is set before FitQuestionText, which measures what Label1 holds.
    Label1->setText(FromCp1252(question));
    FitQuestionText();
    Edit1->clear();
    Edit1->setFocus();
    StartCountdown();
    core_.Asked();
}

void Tulmo1f::FitQuestionText() {
    // The longest operands with their operator are wider than the label: the text is made
    // smaller rather than cut on the left.
    QFont f = Label1->font();
    // Each question starts again from the full size, so a short one after a long one is not left
    // small. The size drops a pixel at a time until the text fits or 6 is reached, where it may
    // still be too wide.
    int size = questionFontSize_;
    f.setPixelSize(size);
    while (size > 6 && QFontMetrics(f).horizontalAdvance(Label1->text()) > Label1->width() - 1) f.setPixelSize(--size);
    Label1->setFont(f);
}

// CommaAnswer is the form shown, although CheckAnswer accepts PointAnswer as well.
QByteArray Tulmo1f::SolutionText() const {
    if (session_.ExerciseCode.startsWith('D')) return OperandText + OperatorText + "= " + CommaAnswer;
    return OperandText + ' ' + SourceUnit + " = " + CommaAnswer + ' ' + TargetUnit;
}

void Tulmo1f::BitBtn1Click() { CheckAnswer(); }

void Tulmo1f::CheckAnswer() {
    // After a timeout the content of the field is not judged: even a correct text, or an empty
    // one, counts as wrong and is recorded as typed.
    if (session_.TimedOut) {
        StopCountdown();
        CountWrong();
        TellAnswer(Edit1->text(), false, true);
        lv_.Messages().scaduto1(lv_.FeedbackMode, "", SolutionText());
    } else {
        const QString typed = Edit1->text();
        QByteArray answer = ToCp1252(typed);
        // An empty field is no answer: nothing is counted, the countdown is not stopped, and the
        // focus goes back to the field.
        if (answer.isEmpty()) {
            Edit1->setFocus();
            return;
        }
        StopCountdown();
        ++session_.QuestionCount;
        // The answer is trimmed in place and the field then shows the form that is compared, while
        // typed keeps the original for the record. The comparison is between texts, not numbers.
        TrimToDigits(answer);
        Edit1->setText(FromCp1252(answer));
        TellAnswer(typed, answer == CommaAnswer || answer == PointAnswer, false);
        if (answer == CommaAnswer || answer == PointAnswer) {
            lv_.PraiseAnswer();
            ++session_.RightCount;
        } else {
            lv_.Messages().errore1("", SolutionText());
            ++session_.WrongCount;
        }
    }
    UpdateScore();
    // A timeout and a judged answer both lead straight to the next question, which overwrites the
    // members that the feedback has just used.
    if (session_.ExerciseCode.startsWith('D')) NewPowersQuestion();
    else NewConversionQuestion();
}

// Has to run before the next question is drawn, because it reads fact_ and CommaAnswer. The
// expected text is the comma form, even when the point form was typed.
void Tulmo1f::TellAnswer(const QString& typed, bool right, bool timedOut) {
    Answer a;
    a.fact = fact_;
    a.typed = typed;
    a.expected = FromCp1252(CommaAnswer);
    a.right = right;
    a.timedOut = timedOut;
    core_.Answered(a);
}

void Tulmo1f::BitBtn3Click() { close(); }

void Tulmo1f::EndProgram() { close(); }

void Tulmo1f::closeEvent(QCloseEvent* e) {
    // The only window: closing it ends the program, with nothing recorded.
    QWidget::closeEvent(e);
    // The quit function may be unset, so it is tested before the call.
    if (ctx_.quit) ctx_.quit();
}
