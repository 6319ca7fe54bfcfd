/*
 * Builds the setup window and carries the pupil's choice to the column sheet. The chosen operation
 * decides which levels are listed, so the level list is refilled before a level is selected in it.
 * On OK the choice is saved first, then copied into the shared QuattroState, and only then is the
 * sheet shown, since showing it starts the session.
 */
#include "quattro1.h"

#include "foglio.h"
#include "quattro2.h"
#include "ui/fonts.h"
#include "ui/windowscale.h"

Tquattro1f::Tquattro1f(ProgramCore& core, QuattroState& state)
    : SetupFrame(core, QStringLiteral("LE QUATTRO OPERAZIONI"), QSize(619, 406), 11), state_(state) {
    setObjectName(QStringLiteral("Tquattro1f"));
    SetScaledFont(this, UiFont(FontFace::Sans, 13), ctx_.Scaling());

    Image1 = new PictureBox(QStringLiteral("juggler"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(450, 16, 121, 153);

    RadioGroup1 = new RadioGroup(QStringLiteral("Scelta esercizio"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(0, 168, 161, 193);
    RadioGroup1->SetItems(OperationItems());
    RadioGroup1->SetItemIndex(0);
    // Connected after the initial selection, so that setting it cannot reach RadioGroup1Click
    // before RadioGroup2 exists.
    connect(RadioGroup1, &RadioGroup::Clicked, this, &Tquattro1f::RadioGroup1Click);

    RadioGroup2 = new RadioGroup(QStringLiteral("Grado di difficoltà"), this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(170, 168, 433, 193);

    GroupBox3 = new QGroupBox(this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(2, 32, 265, 113);
    esc1 = new GlyphButton(QStringLiteral("Fine: esci dal programma"), Glyph::Close, GroupBox3);
    esc1->setObjectName(QStringLiteral("esc1"));
    esc1->setGeometry(8, 16, 241, 33);
    connect(esc1, &QPushButton::clicked, this, &Tquattro1f::esc1Click);
    ok1 = new GlyphButton(QStringLiteral("OK  inizia gli esercizi"), Glyph::Ok, GroupBox3);
    ok1->setObjectName(QStringLiteral("ok1"));
    ok1->setGeometry(8, 56, 241, 49);
    connect(ok1, &QPushButton::clicked, this, &Tquattro1f::ok1Click);

    SetOkButton(ok1);
    FormCreate();
}

void Tquattro1f::FormCreate() {
    ScaleAndHelp();
    state_.KeysEnabled = true;
    lv_.SetGradeDefaults();
    // Without readable settings the level list stays empty here; ok1Click fills it when needed.
    if (!ReadSettings(SettingsRecordOf::Quattro, settings_)) return;
    // Tens hold the operation index and units the level counted from 1: 23 is operation 2, level
    // 3. A stored 0 becomes the first operation at level 1.
    const int v = settings_.Slot[2];
    int level = v % 10;
    if (level == 0) level = 1;
    // A stored value outside the lists selects the nearest item, never none.
    RadioGroup1->SetItemIndex(std::max(0, v / 10));
    RadioGroup1Click();
    RadioGroup2->SetItemIndex(std::max(0, level - 1));
    lv_.GradeDisplayMode = 1;
}

void Tquattro1f::RadioGroup1Click() {
    const int operation = RadioGroup1->ItemIndex();
    if (operation < 0) return;
    // SetItems keeps the selected index when it is still in the list, else selects the last.
    RadioGroup2->SetItems(LevelCatalogue(operation));
    session_.ExerciseCode = BaseCode(operation);
}

void Tquattro1f::ok1Click() {
    // After a failed creation the level list may be empty or have no selection: level 1.
    if (RadioGroup2->Count() == 0) RadioGroup1Click();
    if (RadioGroup2->ItemIndex() < 0) RadioGroup2->SetItemIndex(0);
    const int operation = std::max(0, RadioGroup1->ItemIndex());
    const int levelIndex = RadioGroup2->ItemIndex();

    SettingsRecord record = settings_;
    // The units digit has room for levels 1 to 9 only; a tenth would be read back as the next
    // operation.
    record.Slot[2] = operation * 10 + levelIndex + 1;
    // If the write fails, settings_ and the shared state keep their old values and the sheet does
    // not open.
    if (!WriteSettings(SettingsRecordOf::Quattro, record)) return;
    settings_ = record;

    state_.Operation = operation;
    state_.Level = levelIndex + 1;
    if (sheet_) sheet_->ShowMaximised();
}

void Tquattro1f::esc1Click() { close(); }

