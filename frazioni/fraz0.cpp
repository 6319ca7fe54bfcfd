/*
 * Lets the pupil choose a kind of fraction exercise, a level and an answer time, and turns that
 * choice into the state the exercise windows start from. The constructor builds the widgets and
 * then restores the last stored choice; a click on a kind refills the list of levels. OK writes
 * the choice to the settings first and opens a window only when that succeeded. SetExerciseWindows
 * has to be called before the first OK, because the window pointers are null until then.
 */
#include "fraz0.h"

#include "core/texts.h"
#include "fraz1.h"
#include "fraz3.h"
#include "fraz4.h"
#include "frazrules.h"
#include "frazwidgets.h"
#include "ui/fonts.h"
#include "ui/windowscale.h"

Tfraz0f::Tfraz0f(ProgramCore& core, FrazState& state)
    : SetupFrame(core, QStringLiteral("Frazioni"), QSize(636, 397), 13), state_(state) {
    setObjectName(QStringLiteral("Tfraz0f"));
    SetScaledFont(this, UiFont(FontFace::Sans, 13), ctx_.Scaling());

    RadioGroup1 = new RadioGroup(QStringLiteral("Scelta esercizio"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(0, 166, 289, 193);
    QStringList kinds;
    // The buttons follow the order of the catalogue, so a button's index is also the index of its
    // kind there.
    for (const FractionKind& k : FractionCatalogue()) kinds << k.item;
    RadioGroup1->SetItems(kinds);
    connect(RadioGroup1, &RadioGroup::Clicked, this, &Tfraz0f::RadioGroup1Click);

    RadioGroup2 = new RadioGroup(QStringLiteral("Grado di difficoltà"), this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(299, 158, 321, 193);

    GroupBox2 = new TimeGroup(this, session_, {0, 48, 337, 57}, {8, 24, 57, 26}, {72, 24, 241, 25}, 30);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setTitle(QStringLiteral("Tempo per le risposte"));

    Panel1 = new Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(376, 32, 233, 105);
    BitBtn2 = new GlyphButton(QStringLiteral("OK  inizia gli esercizi"), Glyph::Ok, Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(24, 48, 185, 49);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfraz0f::BitBtn2Click);
    BitBtn1 = new GlyphButton(QStringLiteral("Fine: esce dal programma"), Glyph::Close, Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(24, 8, 185, 33);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfraz0f::BitBtn1Click);

    SetOkButton(BitBtn2);
    FormCreate();
}

void Tfraz0f::SetExerciseWindows(Tfraz1f* fraz1, Tfraz3f* fraz3, Tfraz4f* fraz4) {
    fraz1_ = fraz1;
    fraz3_ = fraz3;
    fraz4_ = fraz4;
}

void Tfraz0f::FormCreate() {
    ScaleAndHelp();
    lv_.GradeDisplayMode = 1;
    lv_.SetGradeDefaults();
    // The design's choice, kept when the settings cannot be read.
    RadioGroup1->SetItemIndex(0);
    // Called directly so that the levels are filled before one is selected, without counting on
    // SetItemIndex to report a click.
    RadioGroup1Click();
    RadioGroup2->SetItemIndex(0);
    if (!ReadSettings(SettingsRecordOf::Frazioni, settings_)) return;
    // The stored kind's level list is filled first, so that the stored level can be selected in it.
    const StoredChoice choice = ChoiceFromSlot(settings_.Slot[2]);
    RadioGroup1->SetItemIndex(choice.kind);
    RadioGroup1Click();
    // Stored levels count from 1 and list items from 0: level 3 selects item 2, and BitBtn2Click
    // adds the 1 back.
    RadioGroup2->SetItemIndex(choice.level - 1);
    GroupBox2->Restore(settings_.Slot[1]);
}

void Tfraz0f::RadioGroup1Click() {
    // No selection gives -1, which the cast to size_t below would turn into a huge index.
    const int kind = std::max(RadioGroup1->ItemIndex(), 0);
    const FractionKind& k = FractionCatalogue()[static_cast<size_t>(kind)];
    session_.ExerciseCode = k.prefix;
    // The selected level keeps its place when the new list is long enough, else the last is taken.
    RadioGroup2->SetItems(k.levels);
    if (RadioGroup2->ItemIndex() < 0) RadioGroup2->SetItemIndex(0);
}

void Tfraz0f::BitBtn2Click() {
    CommitSpinEdits();
    session_.AnswerTime = GroupBox2->TimeForStart();
    const int kind = std::max(RadioGroup1->ItemIndex(), 0);
    state_.Level = std::max(RadioGroup2->ItemIndex(), 0) + 1;
    session_.Level = state_.Level;

    // The other slots go back as they were read at start (zeros when that failed). A file too
    // short for the record is extended by the write; a missing one fails here.
    SettingsRecord record = settings_;
    record.Slot[1] = session_.AnswerTime;
    record.Slot[2] = SlotFromChoice(kind, state_.Level);
    // A failed write opens nothing and leaves settings_ as it was, so the next OK starts from the
    // same record.
    if (!WriteSettings(SettingsRecordOf::Frazioni, record)) return;
    settings_ = record;

    // Built from the kind's prefix, never added to an earlier code.
    session_.ExerciseCode = FractionCatalogue()[static_cast<size_t>(kind)].prefix + DecimalText(state_.Level) + '-' +
                            DecimalText(session_.AnswerTime);
    const char digit = KindDigit(session_);
    // A level without a limit of its own gives 0 or less and leaves the earlier LevelLimit in
    // place.
    if (const int limit = LevelLimitOf(digit, state_.Level); limit > 0) state_.LevelLimit = limit;
    switch (digit) {
    case '1':
    case '2':
        state_.GuidedCalc = GuidedCalcOf(state_.Level);
        // One window serves both kinds, so its sign is set at each start.
        SetLabelText(fraz1_->x1, digit == '2' ? QStringLiteral(":") : QStringLiteral("X"));
        fraz1_->StartFractionOfNumber();
        break;
    case '3':
        hide();
        fraz3_->setWindowTitle(QStringLiteral("FRAZIONI"));
        fraz3_->ShowMaximised();
        break;
    case '4': fraz4_->ShowMaximised(); break;
    case '5':
        // Kinds 3, 5 and 6 share this window, so each start sets the title again, or the last
        // kind's would stay.
        fraz3_->setWindowTitle(QStringLiteral("TRASFORMA I NUMERI DECIMALI IN FRAZIONI"));
        fraz3_->ShowMaximised();
        break;
    case '6':
        fraz3_->setWindowTitle(QStringLiteral("TRASFORMA LE FRAZIONI IN NUMERI DECIMALI"));
        fraz3_->ShowMaximised();
        break;
    default: break;
    }
}

void Tfraz0f::BitBtn1Click() { close(); }
