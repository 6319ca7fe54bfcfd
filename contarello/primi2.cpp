#include "primi2.h"

#include "core/pupil.h"
#include "core/texts.h"
#include "primi1.h"
#include "primirules.h"
#include "ui/fonts.h"
#include "ui/windowscale.h"

#include <QDateTime>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

namespace {
// The slots of record 11 that this program owns; every other byte is kept as read.
constexpr int TimeSlot = 1;
constexpr int KindSlot = 2;
constexpr int RangeSlot = 3;
constexpr int DifficultySlot = 5;
}  // namespace

TPRIMI2F::TPRIMI2F(ProgramCore& core, ContarelloState& state)
    : SetupFrame(core, QStringLiteral("PRIMI CALCOLI: SCELTE INIZIALI"), QSize(535, 266), 9), state_(state) {
    setObjectName(QStringLiteral("TPRIMI2F"));
    // The window's font at its scaled size before the children are made: each is laid out once.
    SetScaledFont(this, DefaultWindowFont(), ctx_.Scaling());

    RadioGroup1 = new RadioGroup(QString(), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The review for a pupil who has a record of answers, offered once the schedule, read
    // after the first frame, says a calculation is due; the kinds are wider then, for the
    // review's words, and the limits move right to make room.
    const bool review = PupilHasAnswers(ctx_.env.workDir);
    RadioGroup1->setGeometry(8, 16, review ? 185 : 145, 65);
    RadioGroup1->SetItems(review ? CalculationKindItems() << CalculationReviewItem() : CalculationKindItems());
    RadioGroup1->SetItemIndex(0);
    if (review) RadioGroup1->Button(2)->setEnabled(false);

    range = new RadioGroup(QStringLiteral("Calcoli entro il..."), this);
    range->setObjectName(QStringLiteral("range"));
    range->setGeometry(review ? 200 : 184, 16, 129, 65);
    range->SetColumns(3);
    range->SetItems(RangeItems());
    range->SetItemIndex(1);

    GdGroup = new RadioGroup(QStringLiteral("Grado di difficoltà"), this);
    GdGroup->setObjectName(QStringLiteral("GdGroup"));
    GdGroup->setGeometry(336, 16, 185, 110);
    GdGroup->SetItems({QStringLiteral("1 - con linea dei numeri e simboli"), QStringLiteral("2 - solo linea dei numeri"),
                       QStringLiteral("3 - solo calcoli")});
    GdGroup->SetItemIndex(0);

    GroupBox1 = new TimeGroup(this, session_, {16, 96, 249, 57}, {8, 23, 49, 22}, {72, 22, 161, 25}, 30);

    BitBtn1 = new GlyphButton(QStringLiteral("OK: inizia gli esercizi"), Glyph::Ok, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(232, 168, 137, 49);
    connect(BitBtn1, &QPushButton::clicked, this, &TPRIMI2F::BitBtn1Click);
    BitBtn2 = new GlyphButton(QStringLiteral("Fine: esce dal programma"), Glyph::Close, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(10, 176, 151, 33);
    connect(BitBtn2, &QPushButton::clicked, this, &TPRIMI2F::BitBtn2Click);

    SetOkButton(BitBtn1);
    FormCreate();
}

void TPRIMI2F::FormCreate() {
    ScaleAndHelp();
    lv_.GradeDisplayMode = 1;
    lv_.SetGradeDefaults();
    SettingsRecord settings;
    if (!ReadSettings(SettingsRecordOf::Contarello, settings)) return;
    const auto& slot = settings.Slot;
    state_.IsSubtraction = slot[KindSlot] != 0;
    RadioGroup1->SetItemIndex(state_.IsSubtraction ? 1 : 0);
    GroupBox1->Restore(slot[TimeSlot]);
    range->SetItemIndex(std::max(slot[RangeSlot], 0));
    GdGroup->SetItemIndex(std::max(slot[DifficultySlot], 0));
}

void TPRIMI2F::showEvent(QShowEvent* e) {
    SetupFrame::showEvent(e);
    // The record of answers is read after the first frame, never before the window shows.
    if (!reviewRead_ && !e->spontaneous()) QTimer::singleShot(0, this, [this] {
        if (!reviewRead_) UpdateReview();
    });
}

void TPRIMI2F::UpdateReview() {
    reviewRead_ = true;
    schedule_ = ReviewSchedule{};
    if (RadioGroup1->Count() < 3) return;
    schedule_ = CurrentPupilReviewSchedule(ctx_.env.workDir, ReviewSubject::Calculations);
    const bool due = schedule_.DueCount(QDateTime::currentMSecsSinceEpoch()) > 0;
    RadioGroup1->Button(2)->setEnabled(due);
    if (due && state_.StartInReview) RadioGroup1->SetItemIndex(2);
    if (!due && RadioGroup1->ItemIndex() == 2) RadioGroup1->SetItemIndex(0);
}

void TPRIMI2F::BitBtn1Click() {
    CommitSpinEdits();
    session_.AnswerTime = GroupBox1->TimeForStart();
    // Kept in step with the field, also when the toggle never ran (settings unreadable at start).
    session_.TimeControlOn = session_.AnswerTime != 0;
    state_.IsReview = RadioGroup1->ItemIndex() == 2;
    // After the calculations of the review, the usual additions.
    state_.IsSubtraction = !state_.IsReview && RadioGroup1->ItemIndex() != 0;
    const int difficulty = std::max(GdGroup->ItemIndex(), 0);
    const int rangeItem = std::max(range->ItemIndex(), 0);
    state_.DifficultyMode = difficulty + 1;
    const QByteArray prefix = state_.IsReview ? CalculationReviewPrefix : state_.IsSubtraction ? "CONTAR-" : "CONTAR+";
    session_.ExerciseCode = prefix + DecimalText(state_.DifficultyMode) + '_' + DecimalText(session_.AnswerTime);
    session_.Level = state_.DifficultyMode;

    // Read again now: whatever else the file holds by now stays as it is.
    SettingsRecord record;
    if (!ReadSettings(SettingsRecordOf::Contarello, record)) return;
    record.Slot[TimeSlot] = session_.AnswerTime;
    // lm1.ini has no value for the review: the record keeps the kind it had.
    if (!state_.IsReview) record.Slot[KindSlot] = state_.IsSubtraction ? 1 : 0;
    record.Slot[RangeSlot] = rangeItem;
    record.Slot[DifficultySlot] = difficulty;
    if (!WriteSettings(SettingsRecordOf::Contarello, record)) return;

    state_.Limit = rangeItem * 10 + 10;
    state_.SecondMax = state_.Limit / 2 + 1;
    state_.ReviewFacts.clear();
    if (state_.IsReview)
        state_.ReviewFacts = schedule_.SessionFacts(QDateTime::currentMSecsSinceEpoch(), ReviewFactRange{2, 9, state_.Limit});
    hide();
    quiz_->ShowMaximised();
}

void TPRIMI2F::BitBtn2Click() { close(); }
