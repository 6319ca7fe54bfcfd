#include "andamento.h"

#include "core/texts.h"
#include "ui/errorbox.h"
#include "ui/fonts.h"
#include "ui/helpwindow.h"
#include "ui/widgets.h"
#include "ui/windowscale.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Beyond this many points, more than the chart has pixels across, a line is drawn through
// the mean of each of DrawnBuckets stretches of sessions: every session drawn would only
// fill a band from the worst to the best, where the mean shows where the pupil is going.
constexpr size_t MaxDrawnPoints = 2000;
constexpr int DrawnBuckets = 1000;
// Dots on the points while they can be told apart.
constexpr int MaxDottedSessions = 300;
// Date labels along the bottom.
constexpr int DateLabels = 7;

struct Band {
    int from, to;
    QColor color;
};
// The five grades as light bands, lowest first (thresholds 70, 80, 90, 95).
const std::array<Band, 5>& Bands() {
    static const std::array<Band, 5> bands{{{0, 70, QColor(0xfb, 0xe3, 0xe0)},
                                            {70, 80, QColor(0xfd, 0xee, 0xd8)},
                                            {80, 90, QColor(0xfb, 0xf6, 0xd6)},
                                            {90, 95, QColor(0xe6, 0xf4, 0xdc)},
                                            {95, 100, QColor(0xd6, 0xef, 0xe4)}}};
    return bands;
}

QFont Scaled(FontFace face, int designPixels, const Scaler& s, bool bold = false) {
    return UiFont(face, std::max(8, s.ScaleContents(designPixels)), bold);
}

QString PupilText(const PupilLines& p) {
    return FromCp1252(p.Line1) + QStringLiteral("  ") + FromCp1252(p.Line2) + QStringLiteral(" - ") + FromCp1252(p.Line3);
}

QString SessionsText(size_t n) {
    return n == 1 ? QStringLiteral("1 seduta") : QStringLiteral("%1 sedute").arg(n);
}

QString WrongText(int64_t wrong, int64_t tried) {
    if (tried <= 0) return QStringLiteral("nessuna prova");
    return QStringLiteral("%1 %2 su %3")
        .arg(wrong)
        .arg(wrong == 1 ? QStringLiteral("sbagliato") : QStringLiteral("sbagliati"))
        .arg(tried);
}

// One of quattro's bars: the share of wrong over tried, its words written over it.
class ErrorBar : public QWidget {
public:
    ErrorBar(const QString& name, int64_t wrong, int64_t tried, QWidget* parent)
        : QWidget(parent), text_(name + QStringLiteral(": ") + WrongText(wrong, tried)),
          share_(tried > 0 ? static_cast<double>(wrong) / static_cast<double>(tried) : 0.0) {
        setMinimumHeight(fontMetrics().height() + 8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text_) + 12, fontMetrics().height() + 8}; }
    QString Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 1, -1, -2);
        p.fillRect(r, QColor(0xee, 0xee, 0xee));
        p.fillRect(QRect(r.left(), r.top(), static_cast<int>(std::lround(r.width() * share_)), r.height()),
                   QColor(0xe8, 0x8a, 0x80));
        p.setPen(QColor(0xaa, 0xaa, 0xaa));
        p.drawRect(r);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }

private:
    QString text_;
    double share_;
};

// The table's columns; the printout has the same.
const QStringList& Headers() {
    static const QStringList headers{QStringLiteral("Esercizio"),   QStringLiteral("Codice"),
                                     QStringLiteral("Sedute"),      QStringLiteral("Esatte / domande"),
                                     QStringLiteral("Media"),       QStringLiteral("Migliore"),
                                     QStringLiteral("Ultimo voto"), QStringLiteral("Andamento")};
    return headers;
}

QStringList Cells(const FamilyRow& r) {
    return {FamilyDescription(r.family),
            FromCp1252(r.family),
            QString::number(r.sessions),
            QStringLiteral("%1/%2").arg(r.right).arg(r.questions),
            QStringLiteral("%1%").arg(r.averagePercent),
            QStringLiteral("%1%").arg(r.bestPercent),
            QString::number(r.lastGrade),
            TrendText(r.trend)};
}

QColor TrendColor(Trend t) {
    switch (t) {
    case Trend::Improving: return QColor(0x1e, 0x7b, 0x34);
    case Trend::Declining: return QColor(0xb0, 0x2a, 0x1e);
    default: return QColor(Qt::black);
    }
}

QPixmap Swatch(const QColor& c, int size) {
    QPixmap pm(size, size);
    pm.fill(c);
    return pm;
}

}  // namespace

QColor ProgramColor(ProgramId program) {
    switch (program) {
    case ProgramId::Primi: return QColor(0xe6, 0x7e, 0x22);
    case ProgramId::Tabelline: return QColor(0x1f, 0x6f, 0xb4);
    case ProgramId::Quattro: return QColor(0x2a, 0x9d, 0x3c);
    case ProgramId::Dieci: return QColor(0x8e, 0x44, 0xad);
    case ProgramId::Frazioni: return QColor(0xc0, 0x39, 0x2b);
    }
    return Qt::black;
}

Tandamentof::Tandamentof(AppContext& ctx, PrinterChooser& printers, QWidget* launcher)
    : QWidget(launcher, Qt::Window), ctx_(ctx), printers_(printers) {
    setObjectName(QStringLiteral("andamentof"));
    setWindowTitle(QStringLiteral("   Andamento dei risultati"));
    // While it is open the pupil cannot change under it in the launcher.
    setWindowModality(Qt::WindowModal);
    const Scaler s = ctx.Scaling();
    const QFont font = Scaled(FontFace::Sans, 11, s);
    setFont(font);
    const int gap = s.ScaleContents(6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);

    auto* head = new QHBoxLayout;
    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setFont(Scaled(FontFace::Sans, 14, s, true));
    head->addWidget(Label1_, 1);
    show_ = new QLabel(QStringLiteral("Mostra:"), this);
    head->addWidget(show_);
    ComboBox1_ = new QComboBox(this);
    ComboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    head->addWidget(ComboBox1_);
    layout->addLayout(head);

    Legenda1_ = new QWidget(this);
    Legenda1_->setObjectName(QStringLiteral("Legenda1"));
    auto* legend = new QHBoxLayout(Legenda1_);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(gap * 3);
    for (int p = 0; p < ProgramCount; ++p) {
        auto* entry = new QLabel(Legenda1_);
        entry->setText(QStringLiteral("<span style=\"color:%1; font-size:%3px\">&#9632;</span>&nbsp;%2")
                           .arg(ProgramColor(static_cast<ProgramId>(p)).name(),
                                ProgramName(static_cast<ProgramId>(p)).toHtmlEscaped())
                           .arg(font.pixelSize() * 3 / 2));
        entry->setTextFormat(Qt::RichText);
        legend->addWidget(entry);
        legend_[static_cast<size_t>(p)] = entry;
    }
    legend->addStretch(1);
    layout->addWidget(Legenda1_);

    // The chart and quattro's bars side by side; the sentence of an empty history in their place.
    auto* middle = new QHBoxLayout;
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setBackgroundRoundness(0);
    // The legend is a row of the window's own, above the chart: a chart's legend cuts the
    // programs' names short as soon as they do not fit beside each other.
    chart_->legend()->hide();
    // The grade bands are the plot area's background: one vertical gradient with hard edges.
    QLinearGradient bands(0, 0, 0, 1);
    bands.setCoordinateMode(QGradient::ObjectBoundingMode);
    for (const Band& b : Bands()) {
        bands.setColorAt(1.0 - b.from / 100.0, b.color);
        bands.setColorAt(std::max(0.0, 1.0 - b.to / 100.0 + 0.0001), b.color);
    }
    chart_->setPlotAreaBackgroundBrush(bands);
    chart_->setPlotAreaBackgroundVisible(true);

    axisX_ = new QCategoryAxis;
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX_->setLabelsFont(font);
    axisX_->setTitleText(QStringLiteral("le sedute, dalla pi\u00F9 vecchia alla pi\u00F9 recente"));
    axisX_->setTitleFont(font);
    axisX_->setGridLineColor(QColor(0xd0, 0xd0, 0xd0));
    axisY_ = new QValueAxis;
    axisY_->setRange(0, 100);
    axisY_->setTickCount(11);
    axisY_->setLabelFormat(QStringLiteral("%d%%"));
    axisY_->setLabelsFont(font);
    axisY_->setTitleText(QStringLiteral("risposte esatte"));
    axisY_->setTitleFont(font);
    axisY_->setGridLineColor(QColor(0xd0, 0xd0, 0xd0));
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    // The grade of each band written at its right edge, in the chart's right margin; all
    // five, however narrow the bands of 4 and 5 get (an axis would drop labels that crowd).
    const QFont gradeFont = Scaled(FontFace::Sans, 9, s, true);
    int gradeWidth = 0;
    for (int g = 0; g < 5; ++g) {
        auto* text = new QGraphicsSimpleTextItem(QStringLiteral("voto %1").arg(g + 1), chart_);
        text->setFont(gradeFont);
        text->setBrush(QColor(0x55, 0x55, 0x55));
        gradeWidth = std::max(gradeWidth, static_cast<int>(std::ceil(text->boundingRect().width())));
        grades_[static_cast<size_t>(g)] = text;
    }
    chart_->setMargins(QMargins(gap, gap, gradeWidth + 2 * gap, gap));
    connect(chart_, &QChart::plotAreaChanged, this, &Tandamentof::PlaceGrades);
    for (int p = 0; p < ProgramCount; ++p) {
        const auto program = static_cast<ProgramId>(p);
        auto* series = new QLineSeries;
        series->setName(ProgramName(program));
        QPen pen(ProgramColor(program));
        pen.setWidth(std::max(2, s.ScaleContents(1) + 1));
        series->setPen(pen);
        series->setMarkerSize(std::max(5, s.ScaleContents(4)));
        chart_->addSeries(series);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
        connect(series, &QLineSeries::hovered, this,
                [this, program](const QPointF& point, bool over) { ShowTip(program, point, over); });
        series_[static_cast<size_t>(p)] = series;
    }
    Chart1_ = new QChartView(chart_, this);
    Chart1_->setObjectName(QStringLiteral("Chart1"));
    Chart1_->setRenderHint(QPainter::Antialiasing);
    Chart1_->setMinimumHeight(s.ScaleContents(150));
    middle->addWidget(Chart1_, 3);
    Label2_ = new QLabel(QStringLiteral("Non ci sono ancora sedute da mostrare.\n"
                                        "Il grafico comparir\u00E0 dopo il primo esercizio."),
                         this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setAlignment(Qt::AlignCenter);
    Label2_->setFont(Scaled(FontFace::Sans, 14, s));
    Label2_->hide();
    middle->addWidget(Label2_, 3);

    Errori1_ = new QScrollArea(this);
    Errori1_->setObjectName(QStringLiteral("Errori1"));
    Errori1_->setWidgetResizable(true);
    Errori1_->setFrameShape(QFrame::NoFrame);
    Errori1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    errorsBox_ = new QWidget;
    errorsLayout_ = new QVBoxLayout(errorsBox_);
    errorsLayout_->setContentsMargins(0, 0, 0, 0);
    Errori1_->setWidget(errorsBox_);
    middle->addWidget(Errori1_);
    layout->addLayout(middle, 1);

    Grid1_ = new QTableWidget(0, static_cast<int>(Headers().size()), this);
    Grid1_->setObjectName(QStringLiteral("Grid1"));
    Grid1_->setHorizontalHeaderLabels(Headers());
    Grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1_->setSelectionMode(QAbstractItemView::NoSelection);
    Grid1_->setFocusPolicy(Qt::NoFocus);
    Grid1_->verticalHeader()->hide();
    Grid1_->setWordWrap(false);
    Grid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid1_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grid1_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid1_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + gap);
    Grid1_->setIconSize(QSize(QFontMetrics(font).height() * 2 / 3, QFontMetrics(font).height() * 2 / 3));
    layout->addWidget(Grid1_);

    auto* foot = new QHBoxLayout;
    Label3_ = new QLabel(this);
    Label3_->setObjectName(QStringLiteral("Label3"));
    foot->addWidget(Label3_, 1);
    stampabtn_ = new QPushButton(QStringLiteral("Stampa"), this);
    stampabtn_->setObjectName(QStringLiteral("stampabtn"));
    stampabtn_->setMinimumSize(s.ScaleContents(89), s.ScaleContents(28));
    foot->addWidget(stampabtn_);
    BitBtn2_ = new GlyphButton(QStringLiteral("FINE"), Glyph::Close, this);
    BitBtn2_->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2_->setMinimumSize(s.ScaleContents(89), s.ScaleContents(28));
    foot->addWidget(BitBtn2_);
    layout->addLayout(foot);

    connect(ComboBox1_, &QComboBox::activated, this, &Tandamentof::SetChoice);
    connect(stampabtn_, &QPushButton::clicked, this, &Tandamentof::stampabtnClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tandamentof::BitBtn2Click);
    InstallHelpKey(this, ctx_, QStringLiteral("lm2.hlp"), QStringLiteral("andamento"));
    Load({}, {});
}

Tandamentof::~Tandamentof() = default;

bool Tandamentof::ShowFor(const PupilLines& pupil, const QByteArray& key) {
    // Nothing changes in the window when a file cannot be read: it stays closed.
    Progress progress;
    if (!GuardIo(ctx_, parentWidget() ? parentWidget() : this,
                 [&] { progress = ReadProgress(ctx_.env.workDir, key); }))
        return false;
    Load(pupil, std::move(progress));
    ShowMaximised(this, ctx_.env.available);
    return true;
}

void Tandamentof::Load(const PupilLines& pupil, Progress progress) {
    pupil_ = pupil;
    progress_ = std::move(progress);

    std::array<bool, ProgramCount> programs{};
    std::array<bool, OperationCount> operations{};
    for (const Session& s : progress_.sessions) {
        programs[static_cast<size_t>(s.program)] = true;
        if (s.operation != Operation::None) operations[static_cast<size_t>(s.operation)] = true;
    }
    choices_.clear();
    ComboBox1_->clear();
    choices_.push_back({});
    ComboBox1_->addItem(QStringLiteral("Tutti i programmi"));
    for (int p = 0; p < ProgramCount; ++p) {
        if (!programs[static_cast<size_t>(p)]) continue;
        const auto program = static_cast<ProgramId>(p);
        choices_.push_back({program, Operation::None});
        ComboBox1_->addItem(ProgramName(program));
        if (program != ProgramId::Quattro) continue;
        for (int o = 0; o < OperationCount; ++o) {
            if (!operations[static_cast<size_t>(o)]) continue;
            const auto op = static_cast<Operation>(o);
            choices_.push_back({program, op});
            ComboBox1_->addItem(QStringLiteral("Le 4 operazioni: ") + OperationName(op).toLower());
        }
    }
    ComboBox1_->setCurrentIndex(0);
    filter_ = {};

    const QString who = PupilText(pupil_).trimmed();
    Label1_->setText((who == QLatin1String("-") ? QString() : who + QStringLiteral(": ")) +
                     SessionsText(progress_.sessions.size()));
    Label3_->setText(UnreadableLine(progress_.unreadable));
    Fill();
}

void Tandamentof::SetChoice(int index) {
    if (index < 0 || index >= static_cast<int>(choices_.size())) return;
    if (ComboBox1_->currentIndex() != index) ComboBox1_->setCurrentIndex(index);
    filter_ = choices_[static_cast<size_t>(index)];
    Fill();
}

void Tandamentof::Fill() {
    const bool none = progress_.sessions.empty();
    Chart1_->setVisible(!none);
    Legenda1_->setVisible(!none);
    Label2_->setVisible(none);
    Grid1_->setVisible(!none);
    ComboBox1_->setVisible(!none);
    show_->setVisible(!none);
    stampabtn_->setEnabled(!none);

    std::vector<const Session*> shown;
    shown.reserve(progress_.sessions.size());
    for (const Session& s : progress_.sessions)
        if (filter_.Matches(s)) shown.push_back(&s);
    FillChart(shown);
    FillTable(progress_.Rows(filter_));
    FillColumns(progress_.Columns(filter_));
}

void Tandamentof::FillChart(const std::vector<const Session*>& shown) {
    for (auto& p : points_) p.clear();
    double x = 0;
    for (const Session* s : shown) points_[static_cast<size_t>(s->program)].emplace_back(++x, s);
    const double n = static_cast<double>(shown.size());

    for (int p = 0; p < ProgramCount; ++p) {
        const auto& pts = points_[static_cast<size_t>(p)];
        QList<QPointF> drawn;
        if (pts.size() <= MaxDrawnPoints) {
            drawn.reserve(static_cast<qsizetype>(pts.size()));
            for (const auto& [px, s] : pts) drawn.append(QPointF(px, s->Percent));
        } else {
            // The mean place and percentage of the program's sessions in each stretch.
            const double width = n / DrawnBuckets;
            drawn.reserve(DrawnBuckets + 1);
            size_t i = 0;
            while (i < pts.size()) {
                const int bucket = static_cast<int>((pts[i].first - 1) / width);
                double xs = 0, ys = 0;
                size_t j = i;
                for (; j < pts.size() && static_cast<int>((pts[j].first - 1) / width) == bucket; ++j) {
                    xs += pts[j].first;
                    ys += pts[j].second->Percent;
                }
                const double k = static_cast<double>(j - i);
                drawn.append(QPointF(xs / k, ys / k));
                i = j;
            }
        }
        QLineSeries* series = series_[static_cast<size_t>(p)];
        series->replace(drawn);
        series->setPointsVisible(shown.size() <= static_cast<size_t>(MaxDottedSessions));
        series->setVisible(!drawn.isEmpty());
        legend_[static_cast<size_t>(p)]->setVisible(!drawn.isEmpty());
    }

    axisX_->setStartValue(0.5);
    axisX_->setRange(0.5, std::max(1.5, n + 0.5));
    dates_.clear();
    dates_.reserve(shown.size());
    for (const Session* s : shown) dates_.push_back(s->DateText);
    dateLabels_ = -1;
    PlaceDates(chart_->plotArea().width());
}

void Tandamentof::PlaceDates(double plotWidth) {
    // As many dates as fit side by side with room between them, up to DateLabels.
    const double wide = QFontMetrics(axisX_->labelsFont()).horizontalAdvance(QStringLiteral("00/00/00")) * 1.8;
    const int count = static_cast<int>(dates_.size());
    const int labels = std::min({count, DateLabels, std::max(2, static_cast<int>(plotWidth / wide))});
    if (labels == dateLabels_) return;
    dateLabels_ = labels;
    for (const QString& label : axisX_->categoriesLabels()) axisX_->remove(label);
    QStringList used;
    for (int k = 0; k < labels; ++k) {
        const int at = labels == 1 ? 1 : 1 + static_cast<int>(std::lround(static_cast<double>(k) * (count - 1) / (labels - 1)));
        QString label = FromCp1252(dates_[static_cast<size_t>(at - 1)]);
        // The axis needs labels that differ: the same day twice gets an invisible mark.
        while (used.contains(label)) label += QChar(0x200B);
        used << label;
        axisX_->append(label, at);
    }
}

void Tandamentof::FillTable(const std::vector<FamilyRow>& rows) {
    Grid1_->setRowCount(static_cast<int>(rows.size()));
    // As high as its rows, the chart taking the rest, up to two fifths of the screen.
    const int rowHeight = Grid1_->verticalHeader()->defaultSectionSize();
    const int frame = 2 * Grid1_->frameWidth();
    const int header = Grid1_->horizontalHeader()->sizeHint().height();
    const int most = std::max(3, (ctx_.env.available.height() * 2 / 5 - header - frame) / rowHeight);
    const int shownRows = std::clamp(static_cast<int>(rows.size()), 2, most);
    Grid1_->setFixedHeight(header + frame + shownRows * rowHeight + 1);
    const int swatch = Grid1_->iconSize().height();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const FamilyRow& row = rows[static_cast<size_t>(r)];
        const QStringList cells = Cells(row);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 2 && c <= 6) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) item->setIcon(Swatch(ProgramColor(row.program), swatch));
            if (c == 7) item->setForeground(TrendColor(row.trend));
            Grid1_->setItem(r, c, item);
        }
    }
}

void Tandamentof::FillColumns(const std::array<ColumnErrors, OperationCount>& columns) {
    while (QLayoutItem* item = errorsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    bool any = false;
    const Scaler s = ctx_.Scaling();
    int widest = QFontMetrics(font()).horizontalAdvance(QStringLiteral("incolonnamento: 9 sbagliati su 99"));
    for (const ColumnErrors& e : columns) {
        if (!e.Any()) continue;
        any = true;
        auto* title = new QLabel(OperationName(e.operation), errorsBox_);
        title->setFont(Scaled(FontFace::Sans, 12, s, true));
        errorsLayout_->addWidget(title);
        for (auto* bar : {new ErrorBar(CarryName(e.operation), e.carryErrors, e.carryTries, errorsBox_),
                          new ErrorBar(PlacementName(e.operation), e.placementErrors, e.placementTries, errorsBox_)}) {
            widest = std::max(widest, bar->sizeHint().width());
            errorsLayout_->addWidget(bar);
        }
        auto* sentence = new QLabel(PracticeSentence(e), errorsBox_);
        sentence->setObjectName(QStringLiteral("Consiglio%1").arg(static_cast<int>(e.operation) + 1));
        sentence->setWordWrap(true);
        errorsLayout_->addWidget(sentence);
        errorsLayout_->addSpacing(s.ScaleContents(6));
    }
    errorsLayout_->addStretch(1);
    Errori1_->setVisible(any && !progress_.sessions.empty());
    // As wide as the longest bar's words beside the scroll bar, the sentences wrapping below
    // them; never more than a third of the screen.
    Errori1_->setFixedWidth(std::min(ctx_.env.available.width() / 3,
                                     widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + s.ScaleContents(10)));
}

void Tandamentof::PlaceGrades(const QRectF& plot) {
    const qreal gap = ctx_.Scaling().ScaleContents(6);
    for (size_t g = 0; g < grades_.size(); ++g) {
        const Band& b = Bands()[g];
        const qreal middle = plot.bottom() - (b.from + b.to) / 200.0 * plot.height();
        grades_[g]->setPos(plot.right() + gap, middle - grades_[g]->boundingRect().height() / 2);
    }
    // Ten steps while their labels have room, five below that.
    const int label = QFontMetrics(axisY_->labelsFont()).height();
    const int ticks = plot.height() / 10 >= label * 1.2 ? 11 : plot.height() / 5 >= label * 1.2 ? 6 : 3;
    if (axisY_->tickCount() != ticks) axisY_->setTickCount(ticks);
    PlaceDates(plot.width());
}

QString Tandamentof::PointText(ProgramId program, double x) const {
    const auto& pts = points_[static_cast<size_t>(program)];
    if (pts.empty()) return {};
    auto it = std::lower_bound(pts.begin(), pts.end(), x, [](const auto& p, double v) { return p.first < v; });
    if (it == pts.end() || (it != pts.begin() && x - std::prev(it)->first < it->first - x)) --it;
    return SessionText(*it->second);
}

void Tandamentof::ShowTip(ProgramId program, const QPointF& point, bool over) {
    if (!over) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), PointText(program, point.x()), Chart1_);
}

void Tandamentof::Print(QPrinter& printer) const {
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    const QString shown = target.isEmpty() ? QStringLiteral("stampante") : target;
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);

    QPainter p;
    if (!p.begin(&printer)) throw IoError(shown, QStringLiteral("la stampante non accetta il documento"));
    const int width = printer.width();
    const int height = printer.height();
    auto pointFont = [](double points, bool bold = false) {
        QFont f = UiFont(FontFace::Sans, 12, bold);
        f.setPointSizeF(points);
        return f;
    };

    // The heading: what it is and whose.
    p.setFont(pointFont(14, true));
    int y = p.fontMetrics().ascent();
    p.drawText(0, y, QStringLiteral("Andamento dei risultati"));
    y += p.fontMetrics().descent() + p.fontMetrics().leading();
    p.setFont(pointFont(11));
    y += p.fontMetrics().ascent();
    p.drawText(0, y, Label1_->text());
    if (filter_.program)
        p.drawText(width / 2, y, QStringLiteral("Mostra: ") + ComboBox1_->currentText());
    y += p.fontMetrics().descent() + p.fontMetrics().lineSpacing() / 2;

    // The legend of the lines, as above the chart on the screen.
    {
        const QFontMetrics fm = p.fontMetrics();
        int x = 0;
        y += fm.ascent();
        for (int i = 0; i < ProgramCount; ++i) {
            if (legend_[static_cast<size_t>(i)]->isHidden()) continue;
            const int mark = fm.ascent() * 3 / 4;
            p.fillRect(QRect(x, y - mark, mark, mark), ProgramColor(static_cast<ProgramId>(i)));
            x += mark + fm.averageCharWidth();
            const QString name = ProgramName(static_cast<ProgramId>(i));
            p.drawText(x, y, name);
            x += fm.horizontalAdvance(name) + fm.averageCharWidth() * 3;
        }
        y += fm.descent() + fm.lineSpacing() / 2;
    }

    // The chart as it is on the screen, over the page's width and at most half its height.
    const QSize view = Chart1_->viewport()->size();
    const int chartHeight = std::min(height / 2, view.width() > 0 ? width * view.height() / view.width() : height / 2);
    Chart1_->render(&p, QRectF(0, y, width, chartHeight), Chart1_->viewport()->rect(), Qt::KeepAspectRatio);
    y += chartHeight + p.fontMetrics().lineSpacing() / 2;

    // The table, one text line a row, each column as wide as its widest text; everything on
    // one page, the font shrinking for a long or wide table down to 6 points.
    const std::vector<FamilyRow> rows = progress_.Rows(filter_);
    std::vector<QStringList> table{Headers()};
    for (const FamilyRow& r : rows) table.push_back(Cells(r));
    std::vector<QString> notes;
    for (const ColumnErrors& e : progress_.Columns(filter_))
        if (e.Any())
            notes.push_back(OperationName(e.operation) + QStringLiteral(": ") + CarryName(e.operation) + QStringLiteral(" ") +
                            WrongText(e.carryErrors, e.carryTries) + QStringLiteral(", ") + PlacementName(e.operation) +
                            QStringLiteral(" ") + WrongText(e.placementErrors, e.placementTries) + QStringLiteral(". ") +
                            PracticeSentence(e));
    if (progress_.unreadable > 0) notes.push_back(UnreadableLine(progress_.unreadable));
    const int columns = static_cast<int>(Headers().size());
    std::vector<int> left(static_cast<size_t>(columns) + 1, 0);
    double points = 10;
    auto measure = [&] {
        p.setFont(pointFont(points, true));
        const QFontMetrics fm = p.fontMetrics();
        std::vector<int> wide(static_cast<size_t>(columns), 0);
        for (const QStringList& cells : table)
            for (int c = 0; c < columns && c < cells.size(); ++c)
                wide[static_cast<size_t>(c)] = std::max(wide[static_cast<size_t>(c)], fm.horizontalAdvance(cells[c]));
        for (int c = 0; c < columns; ++c)
            left[static_cast<size_t>(c) + 1] = left[static_cast<size_t>(c)] + wide[static_cast<size_t>(c)] + fm.averageCharWidth() * 2;
        const int lines = static_cast<int>(table.size() + notes.size()) + 1;
        return left.back() <= width && y + lines * fm.lineSpacing() <= height;
    };
    while (!measure() && points > 6) points -= 0.5;
    // Still too wide at the smallest size: the exercise's words give way.
    if (left.back() > width) {
        const int excess = left.back() - width;
        for (int c = 1; c <= columns; ++c) left[static_cast<size_t>(c)] -= std::min(excess, left[1] / 2);
    }
    p.setFont(pointFont(points));
    const int line = p.fontMetrics().lineSpacing();
    auto drawRow = [&](const QStringList& cells, bool bold) {
        p.setFont(pointFont(points, bold));
        y += p.fontMetrics().ascent();
        for (int c = 0; c < cells.size() && c < columns; ++c) {
            const int w = (c + 1 < columns ? left[static_cast<size_t>(c) + 1] : width) - left[static_cast<size_t>(c)];
            p.drawText(left[static_cast<size_t>(c)], y, p.fontMetrics().elidedText(cells[c], Qt::ElideRight, w));
        }
        y += p.fontMetrics().descent() + p.fontMetrics().leading();
    };
    drawRow(Headers(), true);
    int printed = 0;
    for (const FamilyRow& r : rows) {
        if (y + 2 * line > height) break;
        drawRow(Cells(r), false);
        ++printed;
    }
    if (printed < static_cast<int>(rows.size()))
        drawRow({QStringLiteral("(altre %1 righe non stampate)").arg(rows.size() - static_cast<size_t>(printed))}, false);
    y += line / 2;
    p.setFont(pointFont(points));
    for (const QString& note : notes) {
        const QRect box(0, y, width, height - y);
        const QRect used = p.boundingRect(box, Qt::TextWordWrap, note);
        if (used.bottom() > height) break;
        p.drawText(box, Qt::TextWordWrap, note);
        y += used.height();
    }
    if (!p.end()) throw IoError(shown, QStringLiteral("la stampa non \u00E8 riuscita"));
}

void Tandamentof::stampabtnClick() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printers_.ChoosePrinter(*printer_, this)) return;
    GuardIo(ctx_, this, [&] { Print(*printer_); });
}

void Tandamentof::BitBtn2Click() { close(); }
