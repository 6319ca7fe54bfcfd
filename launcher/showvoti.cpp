#include "showvoti.h"

#include "core/texts.h"
#include "ui/errorbox.h"
#include "ui/fonts.h"
#include "ui/widgets.h"
#include "ui/windowscale.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <algorithm>

// ---- the grid's model

void ResultsModel::SetRecords(std::vector<ResultRecord> records) {
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::BackgroundRole && index.column() == 0) return QApplication::palette().button();
    if (role != Qt::DisplayRole) return {};
    const ResultRecord& r = records_[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case 0: return QString::number(index.row() + 1);
    case 1: return FromCp1252(r.DateText);
    case 2: return FromCp1252(r.ExerciseCode);
    case 3: return FromCp1252(CutText(ResultText(r), ResultTextMax));
    }
    return {};
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (section) {
    case 0: return QStringLiteral("N\u00B0");
    case 1: return QStringLiteral("Data");
    case 2: return QStringLiteral("Esercizio");
    case 3: return QStringLiteral("Risp. esatte");
    }
    return {};
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The number column is a fixed header column: it cannot be selected.
    if (index.column() == 0) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- the printout

namespace {

QByteArray PadTo(QByteArray text, int width) {
    if (text.size() < width) text.append(QByteArray(width - text.size(), ' '));
    return text;
}

QByteArray ExtraText(const ResultRecord& r) {
    if (r.ExtraKind == 0) return {};
    if (r.Extra1 <= 0 && r.Extra3 <= 0) return {};
    return '[' + DecimalText(r.Extra1) + '/' + DecimalText(r.Extra2) + "][" + DecimalText(r.Extra3) + '/' +
           DecimalText(r.Extra4) + ']';
}

}  // namespace

std::vector<QByteArray> PrintedLines(const PupilLines& pupil, const std::vector<ResultRecord>& records) {
    std::vector<QByteArray> lines;
    lines.reserve(records.size() + 3);
    lines.emplace_back();
    lines.push_back(QByteArray(12, ' ') + pupil.Line2 + ' ' + pupil.Line1 + " - " + pupil.Line3);
    lines.emplace_back();
    for (const ResultRecord& r : records)
        lines.push_back(r.DateText + " - " + PadTo(r.ExerciseCode, 16) + " - " + PadTo(ResultText(r), 16) + ExtraText(r));
    return lines;
}

QFont GridFont() { return UiFont(FontFace::Mono, 13); }

void PrintLines(QPrinter& printer, const std::vector<QByteArray>& lines) {
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    const QString shown = target.isEmpty() ? QStringLiteral("stampante") : target;
    // The page from its top left, as close to the edge as the printer can print.
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    QPainter p;
    if (!p.begin(&printer)) throw IoError(shown, QStringLiteral("la stampante non accetta il documento"));
    // The grid's 13 pixels at 96 dpi, in points, so that the paper shows the same size.
    QFont font = GridFont();
    font.setPointSizeF(13.0 * 72.0 / 96.0);
    p.setFont(font);
    const QFontMetrics fm = p.fontMetrics();
    const int lineHeight = fm.lineSpacing();
    const int pageHeight = printer.height();
    int y = 0;
    for (const QByteArray& line : lines) {
        if (y > 0 && y + lineHeight > pageHeight) {
            if (!printer.newPage()) {
                printer.abort();
                p.end();
                throw IoError(shown, QStringLiteral("la stampa si è interrotta"));
            }
            y = 0;
        }
        if (!line.isEmpty()) p.drawText(0, y + fm.ascent(), FromCp1252(line));
        y += lineHeight;
    }
    if (!p.end()) throw IoError(shown, QStringLiteral("la stampa non è riuscita"));
}

// ---- the window

Tshowvotif::Tshowvotif(AppContext& ctx, PrinterChooser& printers, PupilLines& pupil, QWidget* launcher)
    : QWidget(launcher, Qt::Window), ctx_(ctx), printers_(printers), pupil_(pupil) {
    setObjectName(QStringLiteral("showvotif"));
    setWindowTitle(QStringLiteral("   Controllo dei risultati"));
    setAccessibleName(QStringLiteral("Controllo dei risultati"));
    // While it is open the pupil cannot change under it in the launcher.
    setWindowModality(Qt::WindowModal);
    setFont(DefaultWindowFont());

    model_ = new ResultsModel(this);
    stringgrid1_ = new QTableView(this);
    stringgrid1_->setObjectName(QStringLiteral("stringgrid1"));
    stringgrid1_->setAccessibleName(QStringLiteral("Risultati"));
    // Tab leaves the table for the buttons (the arrows go from cell to cell).
    stringgrid1_->setTabKeyNavigation(false);
    stringgrid1_->setModel(model_);
    stringgrid1_->setFrameShape(QFrame::NoFrame);
    stringgrid1_->setFont(GridFont());
    stringgrid1_->horizontalHeader()->setFont(GridFont());
    stringgrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stringgrid1_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    stringgrid1_->setWordWrap(false);
    stringgrid1_->setTextElideMode(Qt::ElideNone);
    stringgrid1_->verticalHeader()->hide();
    // Every row as high as the next: the view then never measures the rows one by one.
    stringgrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stringgrid1_->verticalHeader()->setDefaultSectionSize(QFontMetrics(GridFont()).height() + 6);
    stringgrid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stringgrid1_->horizontalHeader()->setHighlightSections(false);
    stringgrid1_->horizontalHeader()->setStretchLastSection(false);
    stringgrid1_->setGeometry(16, 8, 465, 321);

    stampabtn_ = new QPushButton(QStringLiteral("Stampa i risultati"), this);
    stampabtn_->setObjectName(QStringLiteral("stampabtn"));
    stampabtn_->setGeometry(24, 384, 145, 33);
    cancellabtn_ = new QPushButton(QStringLiteral("Cancella i risultati"), this);
    cancellabtn_->setObjectName(QStringLiteral("cancellabtn"));
    cancellabtn_->setGeometry(192, 384, 137, 33);
    BitBtn2_ = new GlyphButton(QStringLiteral("FINE"), Glyph::Close, this);
    BitBtn2_->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2_->setGeometry(368, 384, 89, 33);

    connect(stampabtn_, &QPushButton::clicked, this, &Tshowvotif::stampabtnClick);
    connect(cancellabtn_, &QPushButton::clicked, this, &Tshowvotif::cancellabtnClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tshowvotif::BitBtn2Click);
    // Escape closes the window as FINE does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &Tshowvotif::BitBtn2Click);
    SetGridHeaders();
}

Tshowvotif::~Tshowvotif() = default;

void Tshowvotif::SetShownResults(const QByteArray& key, const char* extension) {
    key_ = key;
    extension_ = extension;
}

void Tshowvotif::SetActionsVisible(bool visible) {
    stampabtn_->setVisible(visible);
    cancellabtn_->setVisible(visible);
}

QString Tshowvotif::ShownPath() const { return ResultsFilePath(ctx_.env.workDir, key_, extension_.constData()); }
QString Tshowvotif::ShownName() const { return ResultsFileDisplayName(key_, extension_.constData()); }

void Tshowvotif::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) FillResultsGrid();
}

void Tshowvotif::FillResultsGrid() {
    // A file that cannot be read leaves the rows that were shown before.
    GuardIo(ctx_, this, [&] {
        // An archive cut short is finished first, so that the grid shows each session once.
        FinishInterruptedArchive(ctx_.env.workDir, key_);
        std::vector<ResultRecord> records = ReadResultsFile(ShownPath(), ShownName());
        model_->SetRecords(std::move(records));
        SetGridHeaders();
        // The current cell starts at the first cell that is not a header, as in any text grid.
        if (model_->rowCount() > 0)
            stringgrid1_->selectionModel()->setCurrentIndex(model_->index(0, 1), QItemSelectionModel::NoUpdate);
    });
}

void Tshowvotif::SetGridHeaders() {
    // The design's widths, widened where the grid's font needs more: the longest row number,
    // a full date, a full exercise code and the 14 characters of a result.
    const QFontMetrics fm(GridFont());
    const int pad = 8;
    const QString digits(QString::number(std::max(1, model_->rowCount())).size(), QLatin1Char('0'));
    const int widths[4] = {
        std::max(30, fm.horizontalAdvance(digits) + pad),
        std::max(120, fm.horizontalAdvance(QString(8, QLatin1Char('0'))) + pad),
        std::max(196, fm.horizontalAdvance(QString(12, QLatin1Char('M'))) + pad),
        std::max(100, fm.horizontalAdvance(QString(ResultsModel::ResultTextMax, QLatin1Char('0'))) + pad),
    };
    int total = 0;
    for (int c = 0; c < 4; ++c) {
        stringgrid1_->setColumnWidth(c, widths[c]);
        total += widths[c];
    }
    // Wide enough for every column beside the scroll bar, never narrower than the design.
    const int scroll = stringgrid1_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, stringgrid1_);
    const int width = std::max(465, total + scroll + 2);
    stringgrid1_->setGeometry(16, 8, width, 321);
}

void Tshowvotif::BitBtn2Click() { close(); }

void Tshowvotif::cancellabtnClick() {
    if (!GuardIo(ctx_, this, [&] { ArchiveResults(ctx_.env.workDir, key_); })) return;
    if (RefreshResultsMenu) RefreshResultsMenu();
    close();
}

void Tshowvotif::stampabtnClick() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printers_.ChoosePrinter(*printer_, this)) return;
    // Everything is read before the printer is opened: a failure prints nothing, and a
    // printout that did not go through archives nothing.
    const bool done = GuardIo(ctx_, this, [&] {
        if (PupilFileExists(ctx_.env.workDir)) pupil_ = ReadPupilFile(ctx_.env.workDir);
        const std::vector<ResultRecord> records = ReadResultsFile(ShownPath(), ShownName());
        PrintLines(*printer_, PrintedLines(pupil_, records));
        ArchiveResults(ctx_.env.workDir, key_);
    });
    if (!done) return;
    if (RefreshResultsMenu) RefreshResultsMenu();
    close();
}
