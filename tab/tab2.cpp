/*
 * Collects the range of tables, the kind of question, the time and the schema, and passes them to
 * the quiz through TabState and the session. The constructor builds the controls with default
 * values, and FormCreate then puts the saved record over them. After the window is first shown,
 * UpdateReview reads the schedule and enables the review if a fact is due. BitBtn1Click turns the
 * controls into a session, saves the record and only then shows the quiz.
 */
#include "tab2.h"

#include "core/pupil.h"
#include "core/texts.h"
#include "tab1.h"
#include "tabrules.h"
#include "ui/fonts.h"
#include "ui/windowscale.h"

#include <QDateTime>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

Ttab2f::Ttab2f(ProgramCore& core, TabState& state)
    : SetupFrame(core, QStringLiteral("TABELLINE"), QSize(538, 317), 10), state_(state) {
    setObjectName(QStringLiteral("Ttab2f"));
    // The window's font at its scaled size before the children are made: each is laid out once.
    SetScaledFont(this, DefaultWindowFont(), ctx_.Scaling());

    Panel1 = new Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(24, 8, 185, 73);
    Label1 = new QLabel(QStringLiteral("Dalla tabellina del"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 16, 108, 16);
    SpinEdit1 = new SpinEdit(2, 8, 1, Panel1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(120, 8, 33, 22);
    SpinEdit1->setValue(2);
    Label2 = new QLabel(QStringLiteral("alla tabellina del"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 40, 108, 16);
    SpinEdit2 = new SpinEdit(2, 9, 1, Panel1);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setGeometry(120, 40, 33, 22);
    SpinEdit2->setValue(9);
    // Each label names its field for a screen reader.
    Label1->setBuddy(SpinEdit1);
    Label2->setBuddy(SpinEdit2);

    RadioGroup1 = new RadioGroup(QStringLiteral("TIPO DI TABELLINA"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(264, 8, 233, 73);
    // The review for a pupil who has a record of answers, offered once the schedule, read
    // after the first frame, says a fact is due.
    const bool review = PupilHasAnswers(ctx_.env.workDir);
    RadioGroup1->SetItems(review ? TableKindItems() << TableReviewItem() : TableKindItems());
    RadioGroup1->SetItemIndex(0);
    // Item 2 is the review. It exists only for a pupil with answers, which is what UpdateReview
    // tests when it looks for a third item.
    if (review) RadioGroup1->Button(2)->setEnabled(false);

    GroupBox1 = new TimeGroup(this, session_, {0, 96, 273, 65}, {8, 23, 49, 22}, {72, 24, 193, 25}, 15);

    GroupBox3 = new QGroupBox(QStringLiteral("Visualizzazione schema"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(336, 112, 129, 49);
    schemabutton = new QPushButton(QStringLiteral("Disattivata"), GroupBox3);
    schemabutton->setObjectName(QStringLiteral("schemabutton"));
    schemabutton->setGeometry(16, 16, 97, 25);
    connect(schemabutton, &QPushButton::clicked, this, &Ttab2f::schemabuttonClick);

    BitBtn1 = new GlyphButton(QStringLiteral("OK: inizia gli esercizi"), Glyph::Ok, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(280, 192, 153, 49);
    connect(BitBtn1, &QPushButton::clicked, this, &Ttab2f::BitBtn1Click);
    BitBtn2 = new GlyphButton(QStringLiteral("Esce dal programma"), Glyph::Close, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(66, 200, 127, 33);
    connect(BitBtn2, &QPushButton::clicked, this, &Ttab2f::BitBtn2Click);

    SetOkButton(BitBtn1);
    // Comes last because it scales the controls and fills them from the record, so all of them
    // must exist.
    FormCreate();
}

void Ttab2f::FormCreate() {
    ScaleAndHelp();
    lv_.GradeDisplayMode = 0;
    lv_.SetGradeDefaults();
    // When no record can be read, the values set in the constructor stay.
    if (!ReadSettings(SettingsRecordOf::Tab, settings_)) return;
    const auto& slot = settings_.Slot;
    session_.AnswerTime = slot[1];
    SpinEdit1->setValue(slot[2]);
    SpinEdit2->setValue(slot[3]);
    // One number holds both the kind and the schema: 0 and 1 are the two kinds with the schema
    // off, 2 and 3 the same kinds with it on. So 3 gives item 1 with the schema on; a value below
    // 0 is taken as 0 and one above 3 as 3.
    const int kind = slot[4];
    if (kind < 2) {
        RadioGroup1->SetItemIndex(std::max(kind, 0));
        schemabutton->setText(QStringLiteral("Disattivata"));
        state_.SchemaOn = false;
    } else {
        // The record knows the two kinds of question; the review is never restored from it.
        RadioGroup1->SetItemIndex(std::min(kind - 2, 1));
        schemabutton->setText(QStringLiteral("Attivata"));
        state_.SchemaOn = true;
    }
    GroupBox1->Restore(session_.AnswerTime);
}

void Ttab2f::showEvent(QShowEvent* e) {
    SetupFrame::showEvent(e);
    // The record of answers is read after the first frame, never before the window shows.
    if (!reviewRead_ && !e->spontaneous()) QTimer::singleShot(0, this, [this] {
        if (!reviewRead_) UpdateReview();
    });
}

void Ttab2f::UpdateReview() {
    reviewRead_ = true;
    // Emptied first, so that the early return below leaves no facts from an earlier reading.
    schedule_ = ReviewSchedule{};
    if (RadioGroup1->Count() < 3) return;
    schedule_ = CurrentPupilReviewSchedule(ctx_.env.workDir, ReviewSubject::Tables);
    const bool due = schedule_.DueCount(QDateTime::currentMSecsSinceEpoch()) > 0;
    RadioGroup1->Button(2)->setEnabled(due);
    if (due && state_.StartInReview) RadioGroup1->SetItemIndex(2);
    // A review with nothing due must not stay selected behind its disabled button, so the choice
    // falls back to the first kind.
    if (!due && RadioGroup1->ItemIndex() == 2) RadioGroup1->SetItemIndex(0);
}

void Ttab2f::schemabuttonClick() {
    state_.SchemaOn = !state_.SchemaOn;
    schemabutton->setText(state_.SchemaOn ? QStringLiteral("Attivata") : QStringLiteral("Disattivata"));
}

void Ttab2f::BitBtn1Click() {
    CommitSpinEdits();
    state_.FromTable = SpinEdit1->value();
    state_.ToTable = SpinEdit2->value();
    // A range given as 8 to 3 becomes 3 to 8, and the fields show it. This comes before the
    // review's facts are picked and the code is built, since both use the range.
    if (state_.FromTable > state_.ToTable) {
        std::swap(state_.FromTable, state_.ToTable);
        SpinEdit1->setValue(state_.FromTable);
        SpinEdit2->setValue(state_.ToTable);
    }
    session_.AnswerTime = GroupBox1->TimeForStart();
    int item = RadioGroup1->ItemIndex();
    state_.IsReview = item == 2;
    state_.ReviewFacts.clear();
    if (state_.IsReview) {
        state_.ReviewFacts = schedule_.SessionFacts(QDateTime::currentMSecsSinceEpoch(),
                                                    ReviewFactRange{state_.FromTable, state_.ToTable});
        // The record keeps the kind it had: lm1.ini has no value for the review.
        const int stored = settings_.Slot[4];
        // Takes the schema back out of the stored number: 3 gives 1 and 2 gives 0. The schema's
        // present state is added again when the record is filled below.
        item = std::clamp(stored < 2 ? stored : stored - 2, 0, 1);
    }
    // After the facts of the review, the tables' usual multiplications.
    state_.IsMultiplication = state_.IsReview || item == 0;
    const QByteArray prefix = state_.IsReview ? TableReviewPrefix : state_.IsMultiplication ? "TABLX" : "TABL:";
    // Multiplications from table 2 to table 9 with an answer time of 15 give TABLX_2_9-15.
    session_.ExerciseCode = prefix + '_' + DecimalText(state_.FromTable) + '_' + DecimalText(state_.ToTable) + '-' +
                            DecimalText(session_.AnswerTime);
    session_.TimeControlOn = session_.AnswerTime != 0;

    SettingsRecord record = settings_;
    record.Slot[1] = session_.AnswerTime;
    record.Slot[2] = state_.FromTable;
    record.Slot[3] = state_.ToTable;
    // The reverse of the reading in FormCreate: the second kind with the schema on is stored as 1
    // + 2 = 3. With no item selected, the -1 is stored as the first kind.
    record.Slot[4] = std::max(item, 0) + (state_.SchemaOn ? 2 : 0);
    // If the record is not written, the quiz does not open: this window stays, and settings_ keeps
    // the record it had.
    if (!WriteSettings(SettingsRecordOf::Tab, record)) return;
    settings_ = record;

    // The quiz takes its choices from TabState when it is shown, so everything above must be set
    // by now. It is shown before this window hides, so that one of the two is on the screen
    // throughout.
    quiz_->ShowMaximised();
    hide();
}

void Ttab2f::BitBtn2Click() { close(); }
