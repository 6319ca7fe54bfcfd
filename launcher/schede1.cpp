/*
 * Runs a window that makes numbered sheets of exercises, previews them and prints them, and
 * remembers the choices between openings. The widgets hold the choice being edited: Choice() reads
 * it from them and SetChoice() writes it back, while kept_ holds the last choice of each program.
 * Showing the window loads the choices from the settings file. Preview and print both go through
 * MakeSheet(), which draws a number or takes the typed one, or hands over to the review, and then
 * through Print(). While code fills the widgets filling_ must be true, or their change signals
 * would count as the user's and wipe the sheet number.
 */
#include "schede1.h"

#include "pagina.h"
#include "printerchooser.h"

#include "core/pupil.h"
#include "core/review.h"
#include "core/suitesettings.h"
#include "core/texts.h"
#include "ui/errorbox.h"
#include "ui/fonts.h"
#include "ui/helpwindow.h"
#include "ui/widgets.h"
#include "ui/windowscale.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>

namespace {

// SpinEdit3 works within this range, and LoadChoices clamps a stored count to it.
constexpr int CountMin = 6, CountMax = 40, CountDefault = 20;

// The settings file's name of each program, in the order of SheetProgramOf.
const char* const ProgramKeys[SheetProgramOf::Count] = {"contarello", "tab", "quattro", "ulmo", "frazioni"};

// Each program's own first choice: contarello within 20, as its setup window; the others their
// first exercise and level.
SheetChoice FirstChoiceOf(int program) {
    // The level counts tens for contarello's calculations: level 2 gives the limit 2 * 10 = 20, as
    // MakeReviewSheet works it out.
    SheetChoice c;
    c.Program = program;
    c.Level = program == SheetProgramOf::Contarello ? 2 : 1;
    return Normalised(c);
}

// The parent owns the label, so a caller needs the pointer only to set a buddy or, for Label5, to
// change the text later.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    return l;
}

}  // namespace

Tschede1f::Tschede1f(AppContext& ctx, PrinterChooser& printers, QWidget* launcher)
    : QWidget(launcher, Qt::Window), ctx_(ctx), printers_(printers) {
    setObjectName(QStringLiteral("Tschede1f"));
    setWindowTitle(QStringLiteral("   Schede di esercizi"));
    setAccessibleName(QStringLiteral("Schede di esercizi"));
    // The launcher is the parent, yet Qt::Window makes this a window of its own; the modality
    // blocks the launcher while it is open.
    setWindowModality(Qt::WindowModal);
    SetScaledFont(this, UiFont(FontFace::Sans, 13), ctx_.Scaling());
    setGeometry(0, 0, 620, 440);

    RadioGroup1 = new RadioGroup(QStringLiteral("Programma"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 8, 180, 128);
    RadioGroup1->SetItems(SheetProgramItems());
    connect(RadioGroup1, &RadioGroup::Clicked, this, &Tschede1f::RadioGroup1Click);

    RadioGroup2 = new RadioGroup(QStringLiteral("Scelta esercizio"), this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(196, 8, 416, 128);
    connect(RadioGroup2, &RadioGroup::Clicked, this, &Tschede1f::RadioGroup2Click);

    // Takes the same rectangle as GroupBox1 below; ShowLevels leaves just one of the two visible.
    RadioGroup3 = new RadioGroup(SheetLevelCaption(SheetProgramOf::Quattro), this);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    RadioGroup3->setGeometry(8, 144, 604, 186);
    connect(RadioGroup3, &RadioGroup::Clicked, this, &Tschede1f::NewSheet);

    GroupBox1 = new QGroupBox(QStringLiteral("Tabelline"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 144, 604, 186);
    QLabel* from = MakeLabel(GroupBox1, "Label1", QStringLiteral("Dalla tabellina del"), {16, 40, 120, 16});
    SpinEdit1 = new SpinEdit(2, 8, 1, GroupBox1);
    from->setBuddy(SpinEdit1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(144, 36, 41, 22);
    QLabel* to = MakeLabel(GroupBox1, "Label2", QStringLiteral("alla tabellina del"), {16, 72, 120, 16});
    SpinEdit2 = new SpinEdit(2, 9, 1, GroupBox1);
    to->setBuddy(SpinEdit2);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setGeometry(144, 68, 41, 22);
    for (SpinEdit* s : {SpinEdit1, SpinEdit2})
        connect(s, &QSpinBox::valueChanged, this, [this] {
            // valueChanged also comes when SetChoice sets the value. Without the test, a typed
            // number that brings back its tables would be cleared by its own effect.
            if (!filling_) NewSheet();
        });

    QLabel* count = MakeLabel(this, "Label3", QStringLiteral("Numero di esercizi"), {8, 346, 116, 16});
    SpinEdit3 = new SpinEdit(CountMin, CountMax, 2, this);
    count->setBuddy(SpinEdit3);
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    SpinEdit3->setGeometry(128, 342, 49, 22);
    SpinEdit3->setValue(CountDefault);

    CheckBox1 = new QCheckBox(QStringLiteral("con le soluzioni"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(200, 344, 140, 20);
    CheckBox1->setChecked(true);
    // The answers alone: for the teacher, of a sheet already handed out.
    CheckBox2 = new QCheckBox(QStringLiteral("solo le soluzioni"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(200, 366, 140, 20);
    // These two handlers keep out the state "answers alone, but no answers". They cannot loop:
    // switching one box sets off a change of the other in one direction only, and that change asks
    // for nothing more.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) CheckBox2->setChecked(false);
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (on) CheckBox1->setChecked(true);
    });

    QLabel* number = MakeLabel(this, "Label4", QStringLiteral("Scheda n."), {372, 346, 64, 16});
    Edit1 = new QLineEdit(this);
    number->setBuddy(Edit1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(440, 342, 81, 22);
    Edit1->setMaxLength(6);
    // The pattern accepts empty text as well, so editingFinished still comes when the field is
    // emptied and Edit1Exit can clear the message. Empty means that a new number is to be drawn.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    Edit1->setPlaceholderText(QStringLiteral("nuova"));
    connect(Edit1, &QLineEdit::editingFinished, this, &Tschede1f::Edit1Exit);
    Label5 = MakeLabel(this, "Label5", QString(), {372, 368, 240, 16});

    anteprimabtn = new GlyphButton(QStringLiteral("Anteprima"), Glyph::None, this);
    anteprimabtn->setObjectName(QStringLiteral("anteprimabtn"));
    anteprimabtn->setGeometry(8, 392, 150, 37);
    connect(anteprimabtn, &QPushButton::clicked, this, &Tschede1f::anteprimabtnClick);
    stampabtn = new GlyphButton(QStringLiteral("Stampa"), Glyph::Ok, this);
    stampabtn->setObjectName(QStringLiteral("stampabtn"));
    stampabtn->setGeometry(170, 392, 150, 37);
    connect(stampabtn, &QPushButton::clicked, this, &Tschede1f::stampabtnClick);
    finebtn = new GlyphButton(QStringLiteral("FINE"), Glyph::Close, this);
    finebtn->setObjectName(QStringLiteral("finebtn"));
    finebtn->setGeometry(492, 392, 120, 37);
    connect(finebtn, &QPushButton::clicked, this, &Tschede1f::finebtnClick);
    // Escape closes the window as FINE does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &Tschede1f::finebtnClick);

    // Every program gets a choice before the first SetChoice, so the window is consistent even
    // before LoadChoices reads the file.
    for (int p = 0; p < SheetProgramOf::Count; ++p) kept_[static_cast<size_t>(p)] = FirstChoiceOf(p);
    SetChoice(kept_[0]);

    // Comes after all the widgets have their places, as the coordinates above are written for a
    // window of 620 by 440.
    ScaleSetupWindow(this, ctx_.Scaling(), ctx_.env.available);
    InstallHelpKey(this, ctx_, QStringLiteral("lm2.hlp"), QStringLiteral("schede"));
}

Tschede1f::~Tschede1f() = default;

// ---- The choice

SheetChoice Tschede1f::Choice() const {
    SheetChoice c;
    // A group with no button chosen gives a negative index, which counts here as the first one.
    c.Program = std::max(0, RadioGroup1->ItemIndex());
    // For a program with three exercises of its own the indexes are 0 to 2, and the review, when
    // offered, is 3.
    c.Exercise = std::max(0, RadioGroup2->ItemIndex());
    // The review comes after the program's own exercises.
    c.Review = reviewOffered_ && SheetHasReview(c.Program) &&
               c.Exercise == static_cast<int>(SheetExerciseItems(c.Program).size());
    // Levels count from 1 and the buttons from 0; SetChoice takes the 1 away again.
    c.Level = std::max(0, RadioGroup3->ItemIndex()) + 1;
    c.FromTable = SpinEdit1->value();
    c.ToTable = SpinEdit2->value();
    return Normalised(c);
}

// The inverse of Choice(): puts a choice into the widgets and records it in kept_. It does not
// clear the sheet number, so a caller that changes the choice must call NewSheet afterwards. It
// leaves filling_ false whatever it was before, so it must not be called inside another filling.
void Tschede1f::SetChoice(const SheetChoice& choice) {
    SheetChoice c = Normalised(choice);
    c.Review = c.Review && reviewOffered_;
    // An exercise that cannot be printed yet gives way to the first one that can.
    if (!SheetExerciseReady(c.Program, c.Exercise)) {
        c.Exercise = 0;
        // The level belonged to the exercise given up, so it starts again too.
        c.Level = 1;
    }
    filling_ = true;
    RadioGroup1->SetItemIndex(c.Program);
    QStringList exercises = SheetExerciseItems(c.Program);
    const int own = static_cast<int>(exercises.size());
    if (reviewOffered_ && SheetHasReview(c.Program)) exercises << SheetReviewItem();
    RadioGroup2->SetItems(exercises);
    // Exercises not ready stay in the list but cannot be picked, so that the indexes still match
    // the exercise numbers.
    for (int i = 0; i < own; ++i) RadioGroup2->Button(i)->setEnabled(SheetExerciseReady(c.Program, i));
    RadioGroup2->SetItemIndex(c.Review ? own : c.Exercise);
    // A review sheet is the pupil's of the day: it has no number to make it again.
    Edit1->setEnabled(!c.Review);
    SpinEdit1->setValue(c.FromTable);
    SpinEdit2->setValue(c.ToTable);
    // Needs the program and the exercise already set in their groups, since it reads both, and
    // must come before the level is chosen because it replaces the level buttons.
    ShowLevels();
    RadioGroup3->SetItemIndex(c.Level - 1);
    kept_[static_cast<size_t>(c.Program)] = c;
    filling_ = false;
}

void Tschede1f::ShowLevels() {
    const int program = std::max(0, RadioGroup1->ItemIndex());
    const bool tables = program == SheetProgramOf::Tab;
    GroupBox1->setVisible(tables);
    RadioGroup3->setVisible(!tables);
    if (tables) return;
    RadioGroup3->setTitle(SheetLevelCaption(program));
    // contarello's review keeps the limit of its calculations.
    const int exercise = std::max(0, RadioGroup2->ItemIndex());
    // The review's index lies past the program's own exercises and has no levels to look up, so it
    // borrows those of exercise 0.
    RadioGroup3->SetItems(SheetLevelItems(program, exercise < SheetExerciseItems(program).size() ? exercise : 0));
}

// A sheet number stands for one choice, so once the choice changes the number shown no longer fits
// and is cleared; the next sheet draws a new one.
void Tschede1f::NewSheet() {
    if (filling_) return;
    kept_[static_cast<size_t>(Choice().Program)] = Choice();
    Edit1->clear();
    Label5->clear();
}

void Tschede1f::RadioGroup1Click() {
    const int program = std::max(0, RadioGroup1->ItemIndex());
    // Each program comes back as it was left, since NewSheet stores every change in kept_ under
    // its own program.
    SetChoice(kept_[static_cast<size_t>(program)]);
    NewSheet();
}

void Tschede1f::RadioGroup2Click() {
    filling_ = true;
    ShowLevels();
    Edit1->setEnabled(!Choice().Review);
    // Lowered before NewSheet, which would otherwise return at once and keep the old number.
    filling_ = false;
    NewSheet();
}

// Brings back the choice that a typed number stands for. NewSheet is not called, so the number
// stays in the field for MakeSheet.
void Tschede1f::Edit1Exit() {
    const QString typed = Edit1->text().trimmed();
    Label5->clear();
    if (typed.isEmpty()) return;
    const std::optional<int> number = ParseSheetNumber(typed);
    if (!number) {
        // The wrong number stays in the field and the choice is untouched; MakeSheet gives the
        // same message if asked for the sheet.
        Label5->setText(QStringLiteral("Nessuna scheda ha questo numero"));
        return;
    }
    // Relies on ParseSheetNumber passing only numbers that ChoiceOfNumber can turn into a choice.
    SetChoice(*ChoiceOfNumber(*number));
}

// ---- The sheet

std::optional<Worksheet> Tschede1f::MakeSheet() {
    // Must come before Edit1 is read: if a table's value changes here, NewSheet clears the number
    // and a new one is drawn below.
    SpinEdit1->Commit();
    SpinEdit2->Commit();
    SpinEdit3->Commit();
    if (Choice().Review) return MakeReviewSheet();
    int number = 0;
    const QString typed = Edit1->text().trimmed();
    if (typed.isEmpty()) {
        // Written back: the tables in order, as the times tables' window shows them.
        SetChoice(Choice());
        ctx_.random->Randomize();
        number = SheetNumber(Choice(), ctx_.random->Random(SheetDraws));
        // With the number left in the field, Stampa after Anteprima prints the sheet just seen
        // rather than a fresh draw.
        Edit1->setText(QString::number(number));
    } else {
        const std::optional<int> parsed = ParseSheetNumber(typed);
        if (!parsed) {
            Label5->setText(QStringLiteral("Nessuna scheda ha questo numero"));
            return std::nullopt;
        }
        number = *parsed;
        // The typed number wins over what the widgets show, and they are set to match it.
        SetChoice(*ChoiceOfNumber(number));
    }
    Label5->clear();
    // The count goes in beside the number and is not part of the choice, so changing SpinEdit3
    // keeps the number in the field.
    Worksheet sheet = MakeWorksheet(number, SpinEdit3->value());
    if (sheet.Exercises.empty()) {
        Label5->setText(QStringLiteral("Questi esercizi non si possono ancora stampare"));
        return std::nullopt;
    }
    return sheet;
}

std::optional<Worksheet> Tschede1f::MakeReviewSheet() {
    // Puts the choice back in its normal form, so that the window shows the tables or the level
    // that the review really uses.
    SetChoice(Choice());
    Edit1->clear();
    Label5->clear();
    const SheetChoice c = Choice();
    const bool tables = c.Program == SheetProgramOf::Tab;
    std::vector<QString> facts;
    if (PupilFileExists(ctx_.env.workDir)) {
        QByteArray key;
        // The key to the answers comes from the first line of the pupil's file; if that cannot be
        // read there is no sheet. With no pupil file at all the facts simply stay empty.
        if (!GuardIo(ctx_, this, [&] { key = ResultsKey(ReadPupilFile(ctx_.env.workDir).Line1); }))
            return std::nullopt;
        const ReviewSchedule schedule =
            PupilReviewSchedule(ctx_.env.workDir, key, tables ? ReviewSubject::Tables : ReviewSubject::Calculations);
        // Holds both kinds of limit: the first and last table, and the largest calculation, 30 for
        // level 3.
        const ReviewFactRange range{c.FromTable, c.ToTable, c.Level * 10};
        facts = schedule.SessionFacts(QDateTime::currentMSecsSinceEpoch(), range, SpinEdit3->value());
    }
    Worksheet sheet = MakeReviewWorksheet(c, facts, SpinEdit3->value());
    if (sheet.Exercises.empty()) {
        Label5->setText(tables ? QStringLiteral("Nessuna tabellina da ripassare")
                               : QStringLiteral("Nessun calcolo da ripassare"));
        return std::nullopt;
    }
    return sheet;
}

SheetParts Tschede1f::Parts() const {
    // CheckBox1 decides first; CheckBox2 matters only while it is on.
    if (!CheckBox1->isChecked()) return SheetParts::Exercises;
    return CheckBox2->isChecked() ? SheetParts::Answers : SheetParts::ExercisesAndAnswers;
}

// Serves both the preview's repaints and the real printing. The pupil's file and the check boxes
// are read at each call and are not part of the sheet.
void Tschede1f::Print(QPrinter& printer, const Worksheet& sheet) {
    GuardIo(ctx_, this, [&] {
        PupilLines pupil;
        if (PupilFileExists(ctx_.env.workDir)) pupil = ReadPupilFile(ctx_.env.workDir);
        PrintWorksheet(printer, sheet, HeadingFor(pupil, FromCp1252(ctx_.env.TodayText())), Parts());
    });
}

void Tschede1f::anteprimabtnClick() {
    std::optional<Worksheet> sheet = MakeSheet();
    if (!sheet) return;
    // Saved after MakeSheet, which may have changed the choice to that of a typed number.
    SaveChoices();
    if (preview_) preview_->close();
    // The dialog's own printer, which it keeps as long as it lives.
    preview_ = new QPrintPreviewDialog(this);
    SetUpSheetPrinter(*preview_->printer());
    preview_->printer()->setDocName(SheetName(*sheet));
    preview_->setObjectName(QStringLiteral("anteprima"));
    preview_->setWindowTitle(sheet->Choice.Review ? QStringLiteral("Anteprima della scheda di ripasso")
                                                  : QStringLiteral("Anteprima della scheda n. ") + QString::number(sheet->Number));
    preview_->setAttribute(Qt::WA_DeleteOnClose);
    // The sheet moves into the handler, which needs it for each repaint after this method has
    // returned. The document name and title are taken from it above, before the move.
    connect(preview_, &QPrintPreviewDialog::paintRequested, this,
            [this, shown = std::move(*sheet)](QPrinter* printer) { Print(*printer, shown); });
    const QRect area = ctx_.env.available;
    // Multiplies before dividing, since whole numbers would turn 9 / 10 into 0: a width of 1366
    // gives 1229.
    preview_->resize(area.width() * 9 / 10, area.height() * 9 / 10);
    preview_->move(area.center() - preview_->rect().center());
    preview_->open();
}

void Tschede1f::stampabtnClick() {
    std::optional<Worksheet> sheet = MakeSheet();
    if (!sheet) return;
    SaveChoices();
    // Made at the first print and kept, so the printer or file chosen last time is there for the
    // next sheet.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetUpSheetPrinter(*printer_);
    const QString name = SheetName(*sheet);
    printer_->setDocName(name);
    // The last sheet went to a file: this one is offered beside it under its own name.
    if (!printer_->outputFileName().isEmpty())
        printer_->setOutputFileName(QFileInfo(printer_->outputFileName()).dir().filePath(name + QStringLiteral(".pdf")));
    // Giving up here prints nothing, but the choices are already saved and the number stays in the
    // field.
    if (!printers_.ChoosePrinter(*printer_, this)) return;
    Print(*printer_, *sheet);
}

void Tschede1f::finebtnClick() { close(); }

// ---- The settings file

void Tschede1f::LoadChoices() {
    // The review sheet for a pupil who has a record of answers.
    reviewOffered_ = PupilHasAnswers(ctx_.env.workDir);
    const std::unique_ptr<QSettings> s = OpenSuiteSettings(ctx_.env.workDir);
    s->beginGroup(QStringLiteral("Schede"));
    // A missing key or a value that is not a number gives the fallback.
    const auto number = [&](const QString& key, int fallback) {
        bool ok = false;
        const int v = s->value(key).toInt(&ok);
        return ok ? v : fallback;
    };
    for (int p = 0; p < SheetProgramOf::Count; ++p) {
        const QString group = QLatin1String(ProgramKeys[p]) + QLatin1Char('/');
        SheetChoice c = FirstChoiceOf(p);
        c.Exercise = number(group + QStringLiteral("Esercizio"), c.Exercise);
        c.Review = number(group + QStringLiteral("Ripasso"), 0) == 1;
        c.Level = number(group + QStringLiteral("Livello"), c.Level);
        if (p == SheetProgramOf::Tab) {
            c.FromTable = number(group + QStringLiteral("Dalla"), c.FromTable);
            c.ToTable = number(group + QStringLiteral("Alla"), c.ToTable);
        }
        // The file may hold anything, so what it gives is normalised before it is kept.
        kept_[static_cast<size_t>(p)] = Normalised(c);
    }
    // A stored program outside the list would index past kept_: -1 becomes 0, and a number too
    // large becomes the last program.
    const int program = std::clamp(number(QStringLiteral("Programma"), 0), 0, SheetProgramOf::Count - 1);
    // reviewOffered_ has to be set by now, because SetChoice drops the review when it is false.
    SetChoice(kept_[static_cast<size_t>(program)]);
    SpinEdit3->setValue(std::clamp(number(QStringLiteral("Esercizi"), CountDefault), CountMin, CountMax));
    const auto flag = [&](const QString& key, bool fallback) {
        const QVariant v = s->value(key);
        // Only "0" and "false" mean off; any other stored value means on, and a missing key gives
        // the fallback.
        return v.isValid() ? v.toString() != QLatin1String("0") && v.toString() != QLatin1String("false") : fallback;
    };
    CheckBox1->setChecked(flag(QStringLiteral("Soluzioni"), true));
    // Tests CheckBox1 first, because switching CheckBox2 on would switch CheckBox1 on again
    // through its handler.
    CheckBox2->setChecked(CheckBox1->isChecked() && flag(QStringLiteral("SoloSoluzioni"), false));
    Edit1->clear();
    Label5->clear();
}

void Tschede1f::SaveChoices() {
    // Takes in what the widgets show now, so the loop below can write all the programs from kept_
    // alone.
    kept_[static_cast<size_t>(Choice().Program)] = Choice();
    const std::unique_ptr<QSettings> s = OpenSuiteSettings(ctx_.env.workDir);
    s->beginGroup(QStringLiteral("Schede"));
    s->setValue(QStringLiteral("Programma"), Choice().Program);
    for (int p = 0; p < SheetProgramOf::Count; ++p) {
        const SheetChoice& c = kept_[static_cast<size_t>(p)];
        const QString group = QLatin1String(ProgramKeys[p]) + QLatin1Char('/');
        s->setValue(group + QStringLiteral("Esercizio"), c.Exercise);
        // Programs without a review get no such key, which LoadChoices reads as 0.
        if (SheetHasReview(p)) s->setValue(group + QStringLiteral("Ripasso"), c.Review ? 1 : 0);
        if (p == SheetProgramOf::Tab) {
            s->setValue(group + QStringLiteral("Dalla"), c.FromTable);
            s->setValue(group + QStringLiteral("Alla"), c.ToTable);
        } else {
            s->setValue(group + QStringLiteral("Livello"), c.Level);
        }
    }
    s->setValue(QStringLiteral("Esercizi"), SpinEdit3->value());
    s->setValue(QStringLiteral("Soluzioni"), CheckBox1->isChecked() ? 1 : 0);
    s->setValue(QStringLiteral("SoloSoluzioni"), CheckBox2->isChecked() ? 1 : 0);
    s->endGroup();
    // Choices that cannot be kept (a full disk) are said; the sheet is made all the same.
    GuardIo(ctx_, this, [&] { SaveSuiteSettings(*s, ctx_.env.workDir); });
}

void Tschede1f::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window system also sends show events, as when a minimised window comes back; reloading
    // then would throw away the number and any choice not yet saved.
    if (!e->spontaneous()) {
        LoadChoices();
        // Without a window manager nobody else gives it the keyboard; once it is mapped, too,
        // as a window not yet on the screen may not be made active.
        raise();
        activateWindow();
        // Runs once control is back in the event loop. The window may have been closed meanwhile,
        // hence the test, and with this as context the call is dropped if the window is destroyed.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) activateWindow();
        });
    }
}

void Tschede1f::closeEvent(QCloseEvent* e) {
    // FINE and Escape arrive here through close(), as does the window's own close button, so the
    // choices are saved in each case.
    SaveChoices();
    if (preview_) preview_->close();
    e->accept();
}
