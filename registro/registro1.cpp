/*
 * The register's window: it opens a school or class folder, shows the pupils in a sortable table
 * with the class's missed facts above, and leads on to a pupil's progress, printing and export.
 * OpenFolder sorts out what was chosen and hands on to ShowSchool, OpenClass or ShowMessage, each
 * of which decides which widgets are visible. The window owns one ClassRegister, and the table
 * model and the times tables grid only point into it, so it is replaced through SetRegister alone.
 * Print and export take the rows from the sorting proxy, so they come out in the order on screen.
 */
#include "registro1.h"

#include "esporta.h"
#include "stampa.h"

#include "core/suitesettings.h"
#include "core/texts.h"
#include "ui/errorbox.h"
#include "ui/fonts.h"
#include "ui/helpwindow.h"
#include "ui/widgets.h"
#include "ui/windowscale.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The settings key of the recent class folders, latest first.
constexpr const char* RecentKey = "registro/classi";

QColor TrendColor(Trend t) {
    switch (t) {
    case Trend::Improving: return QColor(0x1e, 0x7b, 0x34);
    case Trend::Declining: return QColor(0xb0, 0x2a, 0x1e);
    default: return QColor(Qt::black);
    }
}

// Who has not practised for two weeks: the row's name and last day on a warm colour.
const QColor StaleText(0xa0, 0x3c, 0x00);
const QColor StaleBack(0xff, 0xf0, 0xd0);
// For the whole row of a pupil whose record is not readable.
const QColor ProblemText(0x80, 0x80, 0x80);

QString PupilsText(int n) { return n == 1 ? QStringLiteral("1 alunno") : QStringLiteral("%1 alunni").arg(n); }

// Gives paths that can be compared as text, with symbolic links resolved. canonicalFilePath() is
// empty for a path that does not exist, and then the absolute path is tidied without resolving
// links.
QString Canonical(const QString& folder) {
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : c;
}

// Names and notes as a teacher reads a list, whatever the machine's locale: in Italian,
// capitals or not, "Alunno 2" before "Alunno 10"; numbers and days by their value.
class RegisterSort : public QSortFilterProxyModel {
public:
    explicit RegisterSort(QObject* parent) : QSortFilterProxyModel(parent), collator_(QLocale(QLocale::Italian)) {
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        collator_.setNumericMode(true);
        setSortRole(RegisterModel::SortRole);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const QVariant a = left.data(sortRole()), b = right.data(sortRole());
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return collator_.compare(a.toString(), b.toString()) < 0;
        return a.toDouble() < b.toDouble();
    }

private:
    QCollator collator_;
};

}  // namespace

// ---- the rows

void RegisterModel::SetRows(const std::vector<PupilRow>* rows) {
    // The reset makes the proxy and the view drop what they know of the old rows. The rows are not
    // owned and must stay in place until the next call.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int RegisterModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no rows beneath them in a flat table.
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
}

int RegisterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RegisterColumnCount; }

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
    if (!rows_ || !index.isValid()) return {};
    const PupilRow& r = Row(index.row());
    const auto column = static_cast<RegisterColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole: return CellText(r, column);
    case Qt::ToolTipRole: {
        const QString tip = CellToolTip(r, column);
        // An invalid variant rather than an empty text tells the view that there is no tooltip.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case SortRole: return SortValue(r, column);
    case Qt::TextAlignmentRole:
        if (column == RegisterColumn::Sedute7 || column == RegisterColumn::Sedute30 || ProgramOfColumn(column))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        // A grade of 0 means no colour from the grades, and only then is the cell considered for
        // the mark of a stale pupil.
        if (const int grade = CellGrade(r, column)) return QColor(GradeBandRgb(grade));
        if (r.Readable() && r.stale && (column == RegisterColumn::Alunno || column == RegisterColumn::Ultima))
            return StaleBack;
        return {};
    }
    case Qt::ForegroundRole:
        // Comes first, so that grey wins over the colours for stale pupils and trends.
        if (!r.Readable()) return ProblemText;
        if (r.stale && (column == RegisterColumn::Alunno || column == RegisterColumn::Ultima)) return StaleText;
        if (column == RegisterColumn::Andamento) return TrendColor(r.trend);
        return {};
    case Qt::FontRole:
        // FitColumns repeats this condition to measure the name in bold; the two must change
        // together.
        if (r.Readable() && r.stale && column == RegisterColumn::Alunno) return bold_;
        return {};
    default: return {};
    }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The view hides its row headings, so only the horizontal ones have texts.
    if (orientation != Qt::Horizontal || section < 0 || section >= RegisterColumnCount) return {};
    const auto column = static_cast<RegisterColumn>(section);
    // Two lines where a header has two words, so that the columns of numbers stay narrow.
    if (role == Qt::DisplayRole) return ColumnHeader(column).replace(u' ', u'\n');
    if (role == Qt::ToolTipRole) return ColumnTitle(column);
    return {};
}

// ---- the teacher's choices

QString DialogRegisterChooser::ChooseFolder(QWidget* parent, const QString& start) {
    // Qt's own dialog: it lists folders only, and opens no pupil's file to show them.
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Apri la cartella di una classe"), start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

QString DialogRegisterChooser::ChooseExportFile(QWidget* parent, const QString& suggested) {
    const QString xlsx = QStringLiteral("Foglio di calcolo (*.xlsx)");
    const QString csv = QStringLiteral("Testo separato da punti e virgola (*.csv)");
    // Goes in as the filter first selected and comes back as the one the teacher chose.
    QString filter = xlsx;
    QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("Esporta il registro"), suggested,
                                                xlsx + QStringLiteral(";;") + csv, &filter,
                                                QFileDialog::DontUseNativeDialog);
    if (file.isEmpty()) return {};
    // The filter matters only for a name without a known extension: "Registro" with the CSV filter
    // becomes "Registro.csv", while "Registro.csv" stays CSV whatever the filter. ExportRegister
    // later goes by that ending.
    const QString suffix = filter == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    if (!file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) && !file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += suffix;
    return file;
}

QStringList RecentClasses(const QString& workDir) {
    return OpenSuiteSettings(workDir)->value(QLatin1String(RecentKey)).toStringList();
}

void RememberClass(const QString& workDir, const QString& classFolder) {
    auto settings = OpenSuiteSettings(workDir);
    QStringList recent = settings->value(QLatin1String(RecentKey)).toStringList();
    // Removed before it is put in front, so a class opened again moves to the top instead of
    // appearing twice.
    recent.removeAll(classFolder);
    recent.prepend(classFolder);
    while (recent.size() > RecentClassesKept) recent.removeLast();
    // Stored only after the list has been cut to RecentClassesKept entries.
    settings->setValue(QLatin1String(RecentKey), recent);
}

// ---- the window

Tregistro1f::Tregistro1f(AppContext& ctx, PrinterChooser& printers, RegisterChooser& chooser,
                         const QString& programsDir, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), printers_(printers), chooser_(chooser), pupilCtx_(ctx),
      progress_(programsDir) {
    // The object names here and below are those of the members.
    setObjectName(QStringLiteral("registro1f"));
    setWindowTitle(QStringLiteral("Registro della classe"));
    const Scaler s = ctx.Scaling();
    // Sizes follow the suite's scale but have a lower limit, so that text stays legible in a small
    // window.
    const QFont font = UiFont(FontFace::Sans, std::max(12, s.ScaleContents(9)));
    setFont(font);
    const int gap = std::max(4, s.ScaleContents(5));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Classe:"), this));
    ComboBox1_ = new QComboBox(this);
    ComboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1_->setMinimumContentsLength(30);
    ComboBox1_->setAccessibleName(QStringLiteral("Classe"));
    top->addWidget(ComboBox1_, 1);
    apribtn_ = new QPushButton(QStringLiteral("Apri un'altra cartella\u2026"), this);
    apribtn_->setObjectName(QStringLiteral("apribtn"));
    top->addWidget(apribtn_);
    aggiornabtn_ = new QPushButton(QStringLiteral("Aggiorna"), this);
    aggiornabtn_->setObjectName(QStringLiteral("aggiornabtn"));
    top->addWidget(aggiornabtn_);
    layout->addLayout(top);

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setFont(UiFont(FontFace::Sans, std::max(14, s.ScaleContents(11)), true));
    Label1_->setWordWrap(true);
    layout->addWidget(Label1_);

    Classe1_ = new QWidget(this);
    Classe1_->setObjectName(QStringLiteral("Classe1"));
    auto* classRow = new QHBoxLayout(Classe1_);
    classRow->setContentsMargins(0, 0, 0, 0);
    classRow->setSpacing(gap * 3);
    auto* words = new QVBoxLayout;
    words->setSpacing(gap);
    Label3_ = new QLabel(Classe1_);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Label3_->setWordWrap(true);
    Label3_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    words->addWidget(Label3_);
    words->addStretch(1);
    Griglia1_ = new ClassGridView(Classe1_);
    Griglia1_->setFont(UiFont(FontFace::Sans, std::max(11, s.ScaleContents(7))));
    Legenda2_ = new QLabel(Classe1_);
    Legenda2_->setObjectName(QStringLiteral("Legenda2"));
    Legenda2_->setWordWrap(true);
    QStringList gridBands;
    // Colours and words come from the functions the grid itself uses, so the legend follows any
    // change of the bands. The text is escaped before its spaces become &nbsp;, or the ampersands
    // of these would be escaped too.
    for (GridBand b : {GridBand::Few, GridBand::Tenth, GridBand::Quarter, GridBand::Half, GridBand::NotAsked})
        gridBands << QStringLiteral("<span style=\"background:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;%2")
                         .arg(GridBandColor(b).name(), GridBandText(b).toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;")));
    Legenda2_->setText(QStringLiteral("Accanto, le tabelline della classe all'ultima risposta di ciascuno; nella casella, "
                                      "quanti l'hanno sbagliata: ") +
                       gridBands.join(QStringLiteral("&nbsp;&nbsp; ")) + QStringLiteral("."));
    words->addWidget(Legenda2_);
    classRow->addLayout(words, 1);
    classRow->addWidget(Griglia1_, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(Classe1_);

    // This label, the table and the list of classes take the same stretch in the layout. One of
    // them is meant to be visible at a time, and the methods that show one hide the other two.
    Label2_ = new QLabel(this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setAlignment(Qt::AlignCenter);
    Label2_->setWordWrap(true);
    layout->addWidget(Label2_, 1);

    model_ = new RegisterModel(this);
    // The model needs the window's font to make the bold one for stale pupils.
    model_->SetFont(font);
    sorted_ = new RegisterSort(this);
    sorted_->setSourceModel(model_);
    Grid1_ = new QTableView(this);
    Grid1_->setObjectName(QStringLiteral("Grid1"));
    Grid1_->setModel(sorted_);
    Grid1_->setAccessibleName(QStringLiteral("Alunni della classe"));
    Grid1_->setSortingEnabled(true);
    // Turning sorting on sorts at once by the header's current column. Column -1 undoes that, so
    // the rows start in folder order until a header is clicked.
    Grid1_->sortByColumn(-1, Qt::AscendingOrder);
    Grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1_->setWordWrap(false);
    Grid1_->verticalHeader()->hide();
    Grid1_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + gap);
    Grid1_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Has to follow the general mode set just before, which would overwrite it. The notes take
    // whatever width the other columns leave.
    Grid1_->horizontalHeader()->setSectionResizeMode(static_cast<int>(RegisterColumn::Note), QHeaderView::Stretch);
    Grid1_->horizontalHeader()->setSortIndicatorShown(true);
    layout->addWidget(Grid1_, 1);

    Classi1_ = new QListWidget(this);
    Classi1_->setObjectName(QStringLiteral("Classi1"));
    Classi1_->setAccessibleName(QStringLiteral("Classi della scuola"));
    Classi1_->setSpacing(gap / 2);
    layout->addWidget(Classi1_, 1);

    auto* foot = new QHBoxLayout;
    Legenda1_ = new QLabel(this);
    Legenda1_->setObjectName(QStringLiteral("Legenda1"));
    Legenda1_->setWordWrap(true);
    // The buttons keep their place when there is no table to explain.
    QSizePolicy keep = Legenda1_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Legenda1_->setSizePolicy(keep);
    QStringList bands;
    // One text per grade from 1 to 5, read as ranges[g - 1]: grade 3 is shown with "dall'80%".
    static const char* const ranges[] = {"sotto il 70%", "dal 70%", "dall'80%", "dal 90%", "dal 95%"};
    for (int g = 1; g <= 5; ++g)
        bands << QStringLiteral("<span style=\"background:%1\">&nbsp;voto %2&nbsp;</span> %3")
                     .arg(QColor(GradeBandRgb(g)).name())
                     .arg(g)
                     .arg(QString::fromUtf8(ranges[g - 1]).toHtmlEscaped());
    Legenda1_->setText(QStringLiteral("Medie degli ultimi 30 giorni: ") + bands.join(QStringLiteral("&nbsp; ")) +
                       QStringLiteral("&nbsp; <span style=\"color:%1; background:%2\"><b>&nbsp;Alunno&nbsp;</b></span> "
                                      "senza esercizi da almeno %3 giorni. Doppio clic su un alunno: il suo andamento.")
                           .arg(StaleText.name(), StaleBack.name())
                           .arg(StaleDays));
    foot->addWidget(Legenda1_, 1);
    stampabtn_ = new QPushButton(QStringLiteral("Stampa"), this);
    stampabtn_->setObjectName(QStringLiteral("stampabtn"));
    esportabtn_ = new QPushButton(QStringLiteral("Esporta"), this);
    esportabtn_->setObjectName(QStringLiteral("esportabtn"));
    BitBtn2_ = new GlyphButton(QStringLiteral("FINE"), Glyph::Close, this);
    BitBtn2_->setObjectName(QStringLiteral("BitBtn2"));
    // The cast gives the list a single element type, as BitBtn2_ is a GlyphButton.
    for (QPushButton* b : {stampabtn_, esportabtn_, static_cast<QPushButton*>(BitBtn2_)}) {
        b->setMinimumSize(std::max(90, s.ScaleContents(70)), std::max(30, s.ScaleContents(22)));
        foot->addWidget(b);
    }
    layout->addLayout(foot);

    connect(apribtn_, &QPushButton::clicked, this, &Tregistro1f::apribtnClick);
    connect(aggiornabtn_, &QPushButton::clicked, this, &Tregistro1f::Reload);
    connect(stampabtn_, &QPushButton::clicked, this, &Tregistro1f::stampabtnClick);
    connect(esportabtn_, &QPushButton::clicked, this, &Tregistro1f::esportabtnClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tregistro1f::BitBtn2Click);
    // activated comes only from the user's choice, not from setCurrentIndex(), so FillRecent can
    // change the selection without opening a class again.
    connect(ComboBox1_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) OpenFolder(ComboBox1_->itemData(index).toString());
    });
    // The index belongs to the sorted proxy, so its row is the one on screen and OpenPupil has to
    // map it back.
    connect(Grid1_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { OpenPupil(index.row()); });
    connect(Classi1_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenFolder(item->data(Qt::UserRole).toString()); });
    InstallHelpKey(this, ctx_, QStringLiteral("lm2.hlp"), QStringLiteral("registro"));

    // No class is opened at the start: the recent ones are offered and the message says what to
    // do.
    FillRecent();
    ShowMessage(QStringLiteral("Scegliete la cartella della classe con \u00AB%1\u00BB: vi si trovano le cartelle degli alunni.")
                    .arg(apribtn_->text()));
}

// The rows go before the widgets (the base class deletes them): the table lets go first.
Tregistro1f::~Tregistro1f() {
    model_->SetRows(nullptr);
    Griglia1_->SetGrid(nullptr);
}

// Replaces the register, or empties it when given a default one. Only the table is connected to
// the new data here; the grid stays without any until FillClass, which OpenClass calls once it
// knows there are pupils to show.
void Tregistro1f::SetRegister(ClassRegister reg) {
    // The table and the grid let go of the old rows before they go.
    model_->SetRows(nullptr);
    Griglia1_->SetGrid(nullptr);
    register_ = std::move(reg);
    model_->SetRows(&register_.rows);
}

void Tregistro1f::FillRecent() {
    ComboBox1_->clear();
    for (const QString& folder : RecentClasses(ctx_.env.workDir)) {
        // The entry reads like "1A — /scuola/1A", which tells classes of the same name apart, and
        // the path is kept as its data for opening.
        ComboBox1_->addItem(QStringLiteral("%1 \u2014 %2").arg(QFileInfo(folder).fileName(), folder), folder);
    }
    // findData() gives -1 for a folder not among the recent ones, which leaves the box without a
    // selection, as when no class is open.
    ComboBox1_->setCurrentIndex(register_.folder.isEmpty() ? -1 : ComboBox1_->findData(register_.folder));
}

// Puts a message in place of the content and disables print and export, since there is no table to
// take rows from.
void Tregistro1f::ShowMessage(const QString& text) {
    Label2_->setText(text);
    Label2_->show();
    Grid1_->hide();
    Classe1_->hide();
    Classi1_->hide();
    Legenda1_->hide();
    stampabtn_->setEnabled(false);
    esportabtn_->setEnabled(false);
}

void Tregistro1f::OpenFolder(const QString& folder) {
    // An empty path is what a cancelled folder dialog gives; the present class stays open.
    if (folder.isEmpty()) return;
    const QString path = Canonical(folder);
    FolderKind kind = FolderKind::Other;
    try {
        kind = KindOfFolder(path);
    } catch (const IoError& e) {
        // The old class is let go, so that Aggiorna does not bring it back under a message about
        // another folder.
        SetRegister({});
        Label1_->setText(path);
        ShowMessage(QStringLiteral("La cartella non si pu\u00F2 aprire: %1.").arg(e.Reason()));
        return;
    }
    switch (kind) {
    case FolderKind::School: ShowSchool(path); return;
    case FolderKind::Pupil:
        // A pupil's folder is not opened as a class; the message names it and asks for the one
        // above.
        SetRegister({});
        Label1_->setText(path);
        ShowMessage(QStringLiteral("\u00AB%1\u00BB \u00E8 la cartella di un alunno: aprite la cartella della classe che la contiene.")
                        .arg(QFileInfo(path).fileName()));
        return;
    case FolderKind::Class:
    // A folder of unknown kind is read as a class too, and OpenClass then says if it has no pupils
    // or cannot be read.
    case FolderKind::Other: OpenClass(path); return;
    }
}

void Tregistro1f::ShowSchool(const QString& folder) {
    std::vector<ClassEntry> classes;
    try {
        classes = ListSchool(folder);
    } catch (const IoError& e) {
        ShowMessage(QStringLiteral("La cartella non si pu\u00F2 aprire: %1.").arg(e.Reason()));
        return;
    }
    // Only after the listing has succeeded. No class is open while the school is shown, so Reload
    // does nothing.
    SetRegister({});
    Classi1_->clear();
    for (const ClassEntry& c : classes) {
        // Given the list as its parent, the item adds itself and is deleted with it.
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(c.name, PupilsText(c.pupils)), Classi1_);
        item->setData(Qt::UserRole, c.path);
    }
    Label1_->setText(QStringLiteral("%1: %2 classi. Scegliete la classe con un doppio clic.")
                         .arg(QFileInfo(folder).fileName())
                         .arg(classes.size()));
    Label2_->hide();
    Grid1_->hide();
    Classe1_->hide();
    Legenda1_->hide();
    Classi1_->show();
    stampabtn_->setEnabled(false);
    esportabtn_->setEnabled(false);
    // None of the recent classes is open now.
    ComboBox1_->setCurrentIndex(-1);
}

void Tregistro1f::OpenClass(const QString& folder) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The day comes from the environment when it supplies one, else from the system clock. The
    // folder may be a reference to register_.folder itself, as when Reload calls, so it must not
    // be read once SetRegister has replaced the register; the code below uses register_.folder
    // instead.
    SetRegister(ReadClass(folder, ctx_.env.today ? ctx_.env.today() : QDate::currentDate(), ctx_.env.shortDatePattern));
    QApplication::restoreOverrideCursor();
    if (register_.problem.isEmpty()) {
        // The teacher's own settings, never a pupil's folder of this class.
        const QString here = Canonical(ctx_.env.workDir);
        // The settings are kept by work directory. If that is the folder of a pupil in this class,
        // remembering the class would write there, so it is left out. Both sides are made
        // canonical, so that a link to the folder counts as the folder.
        const bool inside = std::any_of(register_.rows.begin(), register_.rows.end(),
                                        [&](const PupilRow& r) { return Canonical(r.folder) == here; });
        if (!inside) RememberClass(ctx_.env.workDir, register_.folder);
    }
    // After RememberClass, so that the class just opened is in the box and can be selected.
    FillRecent();
    // Before the checks below, so that the title names the folder even when only a message is
    // shown.
    FillHeader();
    if (!register_.problem.isEmpty()) {
        ShowMessage(QStringLiteral("La cartella non si pu\u00F2 aprire: %1.").arg(register_.problem));
        return;
    }
    if (register_.rows.empty()) {
        ShowMessage(QStringLiteral("Nella cartella non ci sono cartelle di alunni."));
        return;
    }
    Label2_->hide();
    Classi1_->hide();
    // Fills the part above the table, which a message or a list of classes had hidden.
    FillClass();
    FitColumns();
    Grid1_->show();
    Legenda1_->show();
    stampabtn_->setEnabled(true);
    esportabtn_->setEnabled(true);
}

void Tregistro1f::FillHeader() {
    setWindowTitle(RegisterTitle(register_));
    QString text = QStringLiteral("Classe %1: %2").arg(register_.name, PupilsText(static_cast<int>(register_.rows.size())));
    // Added only when the count is not zero, so a class in order reads just "Classe 1A: 22
    // alunni".
    if (const int stale = register_.Stale())
        text += stale == 1 ? QStringLiteral(" \u00B7 1 senza esercizi da due settimane")
                           : QStringLiteral(" \u00B7 %1 senza esercizi da due settimane").arg(stale);
    if (const int bad = register_.WithProblems())
        text += bad == 1 ? QStringLiteral(" \u00B7 1 cartella da controllare")
                         : QStringLiteral(" \u00B7 %1 cartelle da controllare").arg(bad);
    Label1_->setText(text);
}

void Tregistro1f::FillClass() {
    QStringList lines;
    for (const ClassMisses& m : register_.misses) lines << m.Sentence();
    Label3_->setText(lines.isEmpty() ? QStringLiteral("Nessun alunno ha ancora risposte registrate: i fatti sbagliati "
                                                      "dalla classe si vedranno qui.")
                                     : lines.join(u'\n'));
    // Points into register_, so it holds until the next SetRegister, which takes it away first.
    Griglia1_->SetGrid(&register_.grid);
    // Without any table asked, the grid and its legend are both hidden and the sentence stands
    // alone.
    Griglia1_->setVisible(!register_.grid.Empty());
    Legenda2_->setVisible(!register_.grid.Empty());
    Classe1_->show();
}

// Each column as wide as its widest cell or the widest line of its header, with room for the
// sort mark: narrower than the header view's own fit, which sizes a header on one line.
void Tregistro1f::FitColumns() {
    QHeaderView* header = Grid1_->horizontalHeader();
    const QFontMetrics cell(Grid1_->font()), bold(model_->BoldFont()), head(header->font());
    // The style's margin on both sides of the text, and a few pixels to spare.
    const int margin = 2 * (Grid1_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid1_) + 1) + 6;
    const int mark = head.height() * 2 / 3;
    for (int c = 0; c < RegisterColumnCount; ++c) {
        const auto column = static_cast<RegisterColumn>(c);
        // This column stretches to fill the table, so a width set here would have no effect.
        if (column == RegisterColumn::Note) continue;
        int width = 0;
        // headerData puts line breaks for spaces, so each word is measured by itself and the
        // widest decides, with the sort mark's room added.
        for (const QString& line : model_->headerData(c, Qt::Horizontal).toString().split(u'\n'))
            width = std::max(width, head.horizontalAdvance(line) + mark);
        for (const PupilRow& r : register_.rows) {
            // The name of a stale pupil is drawn in bold and so is wider than the plain font would
            // tell.
            const bool stands = column == RegisterColumn::Alunno && r.Readable() && r.stale;
            width = std::max(width, (stands ? bold : cell).horizontalAdvance(CellText(r, column)));
        }
        header->resizeSection(c, width + margin);
    }
}

void Tregistro1f::Reload() {
    if (!register_.folder.isEmpty()) OpenClass(register_.folder);
}

void Tregistro1f::apribtnClick() {
    // The folder above the open class, so that its neighbours are listed: from /scuola/1A the
    // dialog starts in /scuola. With no class open it starts at home.
    QString start = register_.folder.isEmpty() ? QString() : QFileInfo(register_.folder).absolutePath();
    if (start.isEmpty()) start = QDir::homePath();
    OpenFolder(chooser_.ChooseFolder(this, start));
}

// The rows as sorted on screen, for print and export. The pointers lead into register_ and must
// not be kept past the next SetRegister.
std::vector<const PupilRow*> Tregistro1f::ShownRows() const {
    std::vector<const PupilRow*> out;
    // Each proxy row is mapped to its row in the model, which is its place in register_.rows.
    for (int r = 0; r < sorted_->rowCount(); ++r) out.push_back(&model_->Row(sorted_->mapToSource(sorted_->index(r, 0)).row()));
    return out;
}

void Tregistro1f::OpenPupil(int shownRow) {
    // The row is one of the table as shown. Pupils whose record is not readable are passed over
    // below, without a message.
    if (shownRow < 0 || shownRow >= sorted_->rowCount()) return;
    const PupilRow& row = model_->Row(sorted_->mapToSource(sorted_->index(shownRow, 0)).row());
    if (!row.Readable()) return;
    // A copy, so that the name put in for want of a pupil file does not get into the register.
    PupilLines pupil = row.pupil;
    if (!row.hasPupilFile) pupil.Line1 = ToCp1252(row.folderName);
    // Set before the window is asked for. It goes on pupilCtx_ and not on ctx_, whose work
    // directory is where the recent classes are remembered.
    pupilCtx_.env.workDir = row.folder;
    GuardIo(ctx_, this, [&] { progress_.Window(pupilCtx_, printers_, this).ShowFor(pupil, row.key); });
}

void Tregistro1f::Print(QPrinter& printer) const {
    QStringList sentences;
    // The same sentences that FillClass puts above the table.
    for (const ClassMisses& m : register_.misses) sentences << m.Sentence();
    PrintRegister(printer, register_, ShownRows(), sentences);
}

void Tregistro1f::stampabtnClick() {
    // Made at the first print and kept, so the same printer object goes to the dialog each time.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set at each print, as another class may have been opened since.
    printer_->setDocName(RegisterTitle(register_));
    // Before the dialog, which thus starts from landscape; a false answer from it ends the print.
    printer_->setPageOrientation(QPageLayout::Landscape);
    if (!printers_.ChoosePrinter(*printer_, this)) return;
    GuardIo(ctx_, this, [&] { Print(*printer_); });
}

void Tregistro1f::esportabtnClick() {
    // May be empty where the system names no documents folder; the home folder serves then.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(documents.isEmpty() ? QDir::homePath() : documents)
                                  .filePath(QStringLiteral("Registro %1 %2.xlsx")
                                                .arg(register_.name, register_.today.toString(QStringLiteral("yyyy-MM-dd"))));
    const QString file = chooser_.ChooseExportFile(this, suggested);
    if (file.isEmpty()) return;
    // The register never writes into a pupil's folder, not even what the teacher asks for.
    const QString into = Canonical(QFileInfo(file).absolutePath());
    for (const PupilRow& r : register_.rows) {
        const QString pupil = Canonical(r.folder);
        // The slash keeps a folder from matching a longer name: /1A/01 covers /1A/01/x but not
        // /1A/010. Both paths are canonical, so a link into a pupil's folder is recognised too.
        if (into == pupil || into.startsWith(pupil + u'/')) {
            // Without an error display the export is still given up, only silently.
            if (ctx_.errors)
                ctx_.errors->ShowInputError(this, QStringLiteral("\u00AB%1\u00BB \u00E8 la cartella di un alunno: "
                                                                 "il registro non vi scrive. Sceglietene un'altra.")
                                                      .arg(r.folderName));
            return;
        }
    }
    // The file gets the rows in the order on screen, and the ending of its name decides the
    // format.
    GuardIo(ctx_, this, [&] { ExportRegister(file, register_, ShownRows()); });
}

void Tregistro1f::BitBtn2Click() {
    close();
    // quit may be unset, and then closing the window is all that happens.
    if (ctx_.quit) ctx_.quit();
}
