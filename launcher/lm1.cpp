#include "lm1.h"

#include "schede1.h"
#include "showvoti.h"

#include "core/lumetvar.h"
#include "ui/accessibility.h"
#include "core/results.h"
#include "core/review.h"
#include "core/suitesettings.h"
#include "core/texts.h"
#include "ui/errorbox.h"
#include "ui/fonts.h"
#include "ui/helpwindow.h"
#include "ui/widgets.h"
#include "ui/windowscale.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QMessageBox>

namespace {

constexpr const char* HelpFile = "lm2.hlp";

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// "6 tabelline", "1 tabellina", "3 calcoli", "1 calcolo".
QString Counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

}  // namespace

Tlumetto1::Tlumetto1(AppContext& ctx, PrinterChooser& printers, QWidget* parent, HiddenWindows viewer)
    : QWidget(parent), ctx_(ctx), printers_(printers), progress_(QCoreApplication::applicationDirPath()) {
    InstallSuiteAccessibility();
    setObjectName(QStringLiteral("lumetto1"));
    setWindowTitle(QStringLiteral(" "));
    SetAccessibleTitle();
    setFont(DefaultWindowFont());
    // 491 x 300 with the frame of the design's platform: the client area is 483 x 273.
    setGeometry(303, 129, 483, 273);

    BitBtn1_ = new PictureButton(QStringLiteral("launcher_start"), this);
    BitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1_->setGeometry(16, 56, 145, 145);
    BitBtn1_->setToolTip(QStringLiteral("INIZIA UN ESERCIZIO"));
    BitBtn1_->setAccessibleName(QStringLiteral("Esercizi"));
    BitBtn2_ = new PictureButton(QStringLiteral("launcher_results"), this);
    BitBtn2_->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2_->setGeometry(176, 56, 145, 145);
    BitBtn2_->setToolTip(QStringLiteral("CONTROLLA I RISULTATI, ECC."));
    BitBtn2_->setAccessibleName(QStringLiteral("Risultati"));
    BitBtn3_ = new PictureButton(QStringLiteral("launcher_exit"), this);
    BitBtn3_->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3_->setGeometry(331, 56, 137, 145);
    BitBtn3_->setToolTip(QStringLiteral("PER USCIRE DAL PROGRAMMA"));
    BitBtn3_->setAccessibleName(QStringLiteral("Fine"));
    // Above the buttons, under the caption that names the pupil.
    ReviewLine_ = new QLabel(this);
    ReviewLine_->setObjectName(QStringLiteral("ReviewLine"));
    ReviewLine_->setGeometry(16, 20, 452, 24);
    ReviewLine_->setAlignment(Qt::AlignCenter);
    ReviewLine_->hide();

    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1_->setAccessibleName(QStringLiteral("Esercizi"));
    connect(AddItem(PopupMenu1_, "Contarello1", QStringLiteral("Primi calcoli")), &QAction::triggered, this,
            &Tlumetto1::Contarello1Click);
    connect(AddItem(PopupMenu1_, "Letabelline1", QStringLiteral("Le tabelline")), &QAction::triggered, this,
            &Tlumetto1::Letabelline1Click);
    connect(AddItem(PopupMenu1_, "Le4operazioni1", QStringLiteral("Le 4 operazioni")), &QAction::triggered, this,
            &Tlumetto1::Le4operazioni1Click);
    connect(AddItem(PopupMenu1_, "equvalenze1", QStringLiteral("10,100, 100, equivalenze")), &QAction::triggered,
            this, &Tlumetto1::equvalenze1Click);
    connect(AddItem(PopupMenu1_, "Lefrazioni1", QStringLiteral("Le frazioni")), &QAction::triggered, this,
            &Tlumetto1::Lefrazioni1Click);

    PopupMenu2_ = new QMenu(this);
    PopupMenu2_->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2_->setAccessibleName(QStringLiteral("Risultati"));
    Controllagliultimirisultati1_ =
        AddItem(PopupMenu2_, "Controllagliultimirisultati1", QStringLiteral("Controlla gli ultimi risultati"));
    Controllagliultimirisultati1_->setEnabled(false);
    connect(Controllagliultimirisultati1_, &QAction::triggered, this, &Tlumetto1::Controllagliultimirisultati1Click);
    controllairisultatiprecedenti1_ =
        AddItem(PopupMenu2_, "controllairisultatiprecedenti1", QStringLiteral("controlla i risultati precedenti"));
    controllairisultatiprecedenti1_->setEnabled(false);
    connect(controllairisultatiprecedenti1_, &QAction::triggered, this,
            &Tlumetto1::controllairisultatiprecedenti1Click);
    Andamentodeirisultati1_ = AddItem(PopupMenu2_, "Andamentodeirisultati1", QStringLiteral("Andamento dei risultati"));
    Andamentodeirisultati1_->setEnabled(false);
    connect(Andamentodeirisultati1_, &QAction::triggered, this, &Tlumetto1::Andamentodeirisultati1Click);
    connect(AddItem(PopupMenu2_, "Schedediesercizidastampare1", QStringLiteral("Schede di esercizi da stampare")),
            &QAction::triggered, this, &Tlumetto1::Schedediesercizidastampare1Click);
    AddSeparator(PopupMenu2_, "cancellagliultimirisultati1");
    connect(AddItem(PopupMenu2_, "cambiailnomedichieseguegliesercizi1",
                    QStringLiteral("cambia il nome di chi esegue gli esercizi")),
            &QAction::triggered, this, &Tlumetto1::cambiailnomedichieseguegliesercizi1Click);
    AddSeparator(PopupMenu2_, "N1");
    Leggiadaltavocedomandeerisposte1_ = AddItem(PopupMenu2_, "Leggiadaltavocedomandeerisposte1",
                                                QStringLiteral("Leggi ad alta voce domande e risposte"));
    Leggiadaltavocedomandeerisposte1_->setCheckable(true);
    connect(Leggiadaltavocedomandeerisposte1_, &QAction::triggered, this,
            &Tlumetto1::Leggiadaltavocedomandeerisposte1Click);
    PopupMenu2_->setToolTipsVisible(true);  // the voice item's hint when there is no voice
    connect(AddItem(PopupMenu2_, "Help1", QStringLiteral("Help")), &QAction::triggered, this, &Tlumetto1::Help1Click);
    connect(AddItem(PopupMenu2_, "informazionisulprogramma1", QStringLiteral("informazioni sul programma")),
            &QAction::triggered, this, &Tlumetto1::informazionisulprogramma1Click);

    connect(BitBtn1_, &QPushButton::clicked, this, &Tlumetto1::BitBtn1Click);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tlumetto1::BitBtn2Click);
    connect(BitBtn3_, &QPushButton::clicked, this, &Tlumetto1::BitBtn3Click);

    Launch = [this](const QByteArray& file) { LaunchProgram(ctx_.env, file, "", "", SW_SHOW); };

    FormCreate();

    // Created after the launcher window, hidden; it lives as long as the launcher.
    BuildHiddenWindows(this, viewer, [this, &printers] {
        showvotif_ = new Tshowvotif(ctx_, printers, Pupil, this);
        GiveKeysBackOnHide(showvotif_, this);
        showvotif_->RefreshResultsMenu = [this] { GuardIo(ctx_, this, [&] { RefreshResultsMenu(); }); };
    });
}

Tlumetto1::~Tlumetto1() = default;

void Tlumetto1::FormCreate() {
    ScaleSetupWindow(this, ctx_.Scaling(), ctx_.env.available);
    // The menus are windows of their own: they take the scaled font of the window.
    PopupMenu1_->setFont(font());
    PopupMenu2_->setFont(font());
    InstallHelpKey(this, ctx_, QLatin1String(HelpFile), QStringLiteral("1"));
    GuardIo(ctx_, this, [&] { RefreshResultsMenu(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) ApplicationActivate();
    });
}

void Tlumetto1::RefreshResultsMenu() {
    const QString& dir = ctx_.env.workDir;
    if (!PupilFileExists(dir)) {
        Controllagliultimirisultati1_->setEnabled(false);
        controllairisultatiprecedenti1_->setEnabled(false);
        Andamentodeirisultati1_->setEnabled(false);
        return;
    }
    ResultsKey = ::ResultsKey(ReadPupilFile(dir).Line1);
    // An archive cut short is finished before the items look at the files: its sessions may be
    // in none of the three until then.
    FinishInterruptedArchive(dir, ResultsKey);
    // A key that names no acceptable file ("/" among its characters) has no results files. A
    // file without a whole session (a first recording cut short) would show an empty grid;
    // what is not a file at all is left for the viewer to say.
    const auto exists = [&](const char* extension) {
        try {
            const QFileInfo info(ResultsFilePath(dir, ResultsKey, extension));
            return info.exists() && (!info.isFile() || info.size() >= ResultRecord::Size);
        } catch (const IoError&) {
            return false;
        }
    };
    Controllagliultimirisultati1_->setEnabled(exists(".rs1"));
    controllairisultatiprecedenti1_->setEnabled(exists(".rs2"));
    Andamentodeirisultati1_->setEnabled(exists(".rs1") || exists(".rs2") || exists(".rs3"));
}

void Tlumetto1::ApplicationActivate() {
    // The launcher becomes active again after every error box it shows: an error that stays
    // (an unreadable pupil file) is reported once, not each time the pupil comes back.
    try {
        RefreshResultsMenu();
        lastActivateError_.clear();
        // Back from a review, or from a session that missed a fact.
        RefreshReviewLine();
    } catch (const IoError& e) {
        if (e.Message() == lastActivateError_) return;
        lastActivateError_ = e.Message();
        if (ctx_.errors) ctx_.errors->Show(this, e);
    } catch (const std::bad_alloc&) {
        if (lastActivateError_ == OutOfMemoryMessage()) return;
        lastActivateError_ = OutOfMemoryMessage();
        if (ctx_.errors) ctx_.errors->ShowInputError(this, lastActivateError_);
    }
}

QString Tlumetto1::TitleText() const {
    return QStringLiteral("   ") + FromCp1252(Pupil.Line1) + QStringLiteral("  ") + FromCp1252(Pupil.Line2) +
           QStringLiteral(" - ") + FromCp1252(Pupil.Line3);
}

void Tlumetto1::SetTitle() {
    setWindowTitle(TitleText());
    SetAccessibleTitle();
    RefreshReviewLine();
}

void Tlumetto1::RefreshReviewLine() {
    QString line;
    if (windowTitle() != QLatin1String(" ") && !Pupil.Line1.isEmpty()) {
        const QString& dir = ctx_.env.workDir;
        const QByteArray key = ::ResultsKey(Pupil.Line1);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const int tables = PupilReviewSchedule(dir, key, ReviewSubject::Tables).DueCount(now);
        const int calculations = PupilReviewSchedule(dir, key, ReviewSubject::Calculations).DueCount(now);
        QStringList due;
        if (tables > 0) due << Counted(tables, "tabellina", "tabelline");
        if (calculations > 0) due << Counted(calculations, "calcolo", "calcoli");
        if (!due.isEmpty())
            line = (tables + calculations == 1 ? QStringLiteral("Oggi c'\u00E8 ") : QStringLiteral("Oggi ci sono ")) +
                   due.join(QStringLiteral(" e ")) + QStringLiteral(" da ripassare");
    }
    ReviewLine_->setText(line);
    ReviewLine_->setVisible(!line.isEmpty());
}

QString Tlumetto1::AccessibleTitle() const {
    // The caption is blank until a pupil is shown: a screen reader says where one is, and who.
    if (windowTitle() == QLatin1String(" ")) return QStringLiteral("Vindolo");
    QString pupil = (FromCp1252(Pupil.Line1) + QLatin1Char(' ') + FromCp1252(Pupil.Line2)).simplified();
    const QString school = FromCp1252(Pupil.Line3).simplified();
    if (!school.isEmpty()) pupil += (pupil.isEmpty() ? QString() : QStringLiteral(" - ")) + school;
    return pupil.isEmpty() ? QStringLiteral("Vindolo") : QStringLiteral("Vindolo: ") + pupil;
}

void Tlumetto1::SetAccessibleTitle() { setAccessibleName(AccessibleTitle()); }

void Tlumetto1::PopupFromButton(QMenu* menu, PictureButton* button, QPoint at) {
    menu->popup(at);
    // Opened from the keyboard, the menu shows its first item, which a screen reader says.
    if (!button->PressedByKey()) return;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
        menu->setActiveAction(a);
        break;
    }
}

void Tlumetto1::BitBtn1Click() {
    const QString& dir = ctx_.env.workDir;
    if (!PupilFileExists(dir)) {
        if (!GuardIo(ctx_, this, [&] { AskPupilName(*ctx_.feedback, Pupil, dir); })) return;
        SetTitle();
        // The file has just been written; should it be gone already, nothing more happens.
        if (!PupilFileExists(dir)) return;
    }
    if (!GuardIo(ctx_, this, [&] { Pupil = ReadPupilFile(dir); })) return;
    SetTitle();
    const Scaler s = ctx_.Scaling();
    PopupFromButton(PopupMenu1_, BitBtn1_, pos() + QPoint(s.ScaleX(40) + ContentShift(this), s.ScaleY(40)));
}

void Tlumetto1::BitBtn2Click() {
    const QString& dir = ctx_.env.workDir;
    if (windowTitle() == QLatin1String(" ") && PupilFileExists(dir)) {
        if (!GuardIo(ctx_, this, [&] { Pupil = ReadPupilFile(dir); })) return;
    }
    SetTitle();
    // Where the system does not tell the launcher that it is active again (no window manager),
    // the results items would keep the state from before the last exercise: the menu looks
    // at the files again as it opens. The menu opens even when that fails: it is the way to
    // give the pupil a new name.
    GuardIo(ctx_, this, [&] { RefreshResultsMenu(); });
    RefreshVoiceItem();
    const Scaler s = ctx_.Scaling();
    PopupFromButton(PopupMenu2_, BitBtn2_, pos() + QPoint(s.ScaleX(60) + ContentShift(this), s.ScaleY(40)));
}

void Tlumetto1::BitBtn3Click() { close(); }

void Tlumetto1::closeEvent(QCloseEvent* e) {
    e->accept();
    if (ctx_.quit) ctx_.quit();
}

void Tlumetto1::StartIfPresent(const char* programFile) {
    if (!QFileInfo(ctx_.env.PathOf(QLatin1String(programFile))).isFile()) return;
    if (Launch) Launch(QByteArray(programFile));
}

void Tlumetto1::Contarello1Click() { StartIfPresent("contarello"); }
void Tlumetto1::Letabelline1Click() { StartIfPresent("tab"); }
void Tlumetto1::Le4operazioni1Click() { StartIfPresent("quattro"); }
void Tlumetto1::equvalenze1Click() { StartIfPresent("ulmo"); }
void Tlumetto1::Lefrazioni1Click() { StartIfPresent("frazioni"); }

void Tlumetto1::ShowResults(const char* extension, bool withActions) {
    ShownResultsFile = CutText(ResultsKey + extension, 12);
    showvotif_->SetShownResults(ResultsKey, extension);
    showvotif_->SetActionsVisible(withActions);
    ShowMaximised(showvotif_, ctx_.env.available);
}

void Tlumetto1::Controllagliultimirisultati1Click() { ShowResults(".rs1", true); }
void Tlumetto1::controllairisultatiprecedenti1Click() { ShowResults(".rs2", false); }

void Tlumetto1::Andamentodeirisultati1Click() {
    // The pupil as the files know it now, as a printout of the viewer has it.
    PupilLines pupil = Pupil;
    GuardIo(ctx_, this, [&] {
        if (PupilFileExists(ctx_.env.workDir)) pupil = ReadPupilFile(ctx_.env.workDir);
        ProgressWindow& window = progress_.Window(ctx_, printers_, this);
        GiveKeysBackOnHide(window.Widget(), this);
        window.ShowFor(pupil, ResultsKey);
    });
}

void Tlumetto1::Schedediesercizidastampare1Click() {
    if (!schede_) {
        schede_ = new Tschede1f(ctx_, printers_, this);
        GiveKeysBackOnHide(schede_, this);
    }
    schede_->show();
}

void Tlumetto1::cambiailnomedichieseguegliesercizi1Click() {
    if (!GuardIo(ctx_, this, [&] { AskPupilName(*ctx_.feedback, Pupil, ctx_.env.workDir); })) return;
    SetTitle();
    GuardIo(ctx_, this, [&] { RefreshResultsMenu(); });
}

void Tlumetto1::RefreshVoiceItem() {
    QAction* item = Leggiadaltavocedomandeerisposte1_;
    if (!ctx_.voice) {
        ShowVoiceAnswer(SpeechAnswer::NoEngine);
        return;
    }
    item->setChecked(ctx_.voice->Chosen());
    QPointer<Tlumetto1> self(this);
    ctx_.voice->Probe([self](SpeechAnswer answer) {
        if (self) self->ShowVoiceAnswer(answer);
    });
}

void Tlumetto1::ShowVoiceAnswer(SpeechAnswer answer) {
    QAction* item = Leggiadaltavocedomandeerisposte1_;
    const bool ready = answer == SpeechAnswer::Ready;
    item->setEnabled(ready);
    item->setToolTip(VoiceInstallHint(answer));
    if (!ready) item->setChecked(false);  // shown off; the stored choice stays as it was
}

void Tlumetto1::Leggiadaltavocedomandeerisposte1Click(bool checked) {
    if (!ctx_.voice) return;
    QString why;
    if (ctx_.voice->Choose(checked, &why)) return;
    Leggiadaltavocedomandeerisposte1_->setChecked(!checked);
    if (ctx_.errors) ctx_.errors->Show(this, IoError(QString::fromLatin1(SuiteSettingsFileName), why));
}

void Tlumetto1::Help1Click() {
    if (ctx_.help) ctx_.help->ShowTopic(QLatin1String(HelpFile), QStringLiteral("SHM_contents9999"), this);
}

void Tlumetto1::informazionisulprogramma1Click() {
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("informazioni sul programma"),
                                QStringLiteral("Vindolo " VINDOLO_VERSION " - esercizi di aritmetica per la scuola primaria\n"
                                               "Per segnalare un problema: scrivete a chi ha installato Vindolo."),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("informazioni"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The size of the system's other messages (the error box), not the window's scaled font.
    box->setFont(DefaultWindowFont());
    // Opened without waiting: the launcher's handlers never block on it.
    box->open();
}

std::shared_ptr<void> StartLauncher(AppContext& ctx) {
    struct Launcher {
        PrintDialogChooser printers;
        std::unique_ptr<Tlumetto1> window;
    };
    auto launcher = std::make_shared<Launcher>();
    launcher->window = std::make_unique<Tlumetto1>(ctx, launcher->printers, nullptr, HiddenWindows::AfterFirstFrame);
    launcher->window->show();
    launcher->window->activateWindow();
    return launcher;
}
