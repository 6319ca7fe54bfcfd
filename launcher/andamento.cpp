#include "andamento.h"

#include "saperepagina.h"

#include "core/lumetvar.h"
#include "core/review.h"
#include "core/texts.h"
#include "ui/accessibility.h"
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
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextOption>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Beyond this many sessions of one program its line is drawn through every so many of its
// means, and its faint points are an even sample of its sessions: more than the chart has
// pixels across would only cost time. The means are of many sessions by then, so the line is
// as smooth either way, and the sample shows the spread as well as all of them would.
constexpr size_t MaxDrawnPoints = 1000;
constexpr size_t MaxFaintPoints = 600;
// Date labels along the bottom.
constexpr int DateLabels = 7;
// Exercises to practise named on the screen; the printout names all.
constexpr int NamedOnScreen = 4;

struct Band {
    int from, to;
    QColor color;
};
// The five grades as light bands, lowest first (thresholds 70, 80, 90, 95).
const std::array<Band, 5>& Bands() {
    static const std::array<Band, 5> bands{{{0, 70, QColor(GradeBandRgb(1))},
                                            {70, 80, QColor(GradeBandRgb(2))},
                                            {80, 90, QColor(GradeBandRgb(3))},
                                            {90, 95, QColor(GradeBandRgb(4))},
                                            {95, 100, QColor(GradeBandRgb(5))}}};
    return bands;
}

const QColor WeakRow(0xfd, 0xdc, 0xd8);
const QColor WeakText(0xa3, 0x1f, 0x14);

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

// The pupil and the count on one line however long the pupil's lines are: cut in the middle
// with an ellipsis where the window has no room (the count stays in view), the whole text
// as its tooltip. A plain label would widen the window to its text.
class HeaderLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override {
        return {fontMetrics().averageCharWidth() * 12, QLabel::minimumSizeHint().height()};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect r = contentsRect();
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width()));
    }
};

// One of quattro's bars: the share of wrong over tried, its words written over it and
// wrapped onto more lines when the column is narrower than they are.
class ErrorBar : public QWidget {
public:
    ErrorBar(const QString& name, int64_t wrong, int64_t tried, QWidget* parent)
        : QWidget(parent), text_(name + QStringLiteral(": ") + WrongText(wrong, tried)),
          share_(tried > 0 ? static_cast<double>(wrong) / static_cast<double>(tried) : 0.0) {
        setProperty("text", text_);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text_) + Padding * 2, heightForWidth(1 << 20)}; }
    QSize minimumSizeHint() const override { return {fontMetrics().averageCharWidth() * 8, heightForWidth(1 << 20)}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        const QRect text = fontMetrics().boundingRect(QRect(0, 0, std::max(1, w - Padding * 2), 1 << 20),
                                                      Qt::TextWordWrap | Qt::TextWrapAnywhere, text_);
        return text.height() + 8;
    }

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
        p.drawText(rect().adjusted(Padding, 0, -Padding, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap | Qt::TextWrapAnywhere,
                   text_);
    }

private:
    static constexpr int Padding = 6;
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

// Why a row is marked, for its tooltip.
QString WeakReason(const FamilyRow& r) {
    QStringList why;
    if (r.averagePercent < 70) why << QStringLiteral("la media \u00E8 sotto il 70%");
    if (r.lastGrade == 1) why << QStringLiteral("l'ultimo voto \u00E8 1");
    return QStringLiteral("Da esercitare: ") + why.join(QStringLiteral(" e "));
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

// A session's point: a filled circle in a light colour, drawn at twice the size for a sharp
// edge on screens and pages of higher resolution.
QImage FaintDot(const QColor& color, int size) {
    QImage image(size * 2, size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, size, size));
    return image;
}

// The column operations' sentences of the printout: the two counters and the advice.
QString ColumnNote(const ColumnErrors& e) {
    return OperationName(e.operation) + QStringLiteral(": ") + CarryName(e.operation) + QStringLiteral(" ") +
           WrongText(e.carryErrors, e.carryTries) + QStringLiteral(", ") + PlacementName(e.operation) +
           QStringLiteral(" ") + WrongText(e.placementErrors, e.placementTries) + QStringLiteral(". ") + PracticeSentence(e);
}

// A character that a file name cannot hold, or that would make it a path, becomes "_".
QString FileNamePart(QString s) {
    for (QChar& c : s)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) c = QLatin1Char('_');
    return s.simplified().left(80);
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
    setAccessibleName(QStringLiteral("Andamento dei risultati"));
    // The pages and the sentences of the column operations are panes a reader names, not
    // fillers.
    RegisterAccessible<QTabWidget, PaneAccessible<QTabWidget>>();
    RegisterAccessible<QScrollArea, PaneAccessible<QScrollArea>>();
    // While it is open the pupil cannot change under it in the launcher.
    setWindowModality(Qt::WindowModal);
    const Scaler s = ctx.Scaling();
    const QFont font = Scaled(FontFace::Sans, 11, s);
    setFont(font);
    const int gap = s.ScaleContents(6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);

    Label1_ = new HeaderLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setFont(Scaled(FontFace::Sans, 14, s, true));
    layout->addWidget(Label1_);

    // The pages of the window: with one alone its tab is not shown.
    Pagine1_ = new QTabWidget(this);
    Pagine1_->setObjectName(QStringLiteral("Pagine1"));
    Pagine1_->setTabBarAutoHide(true);
    Pagine1_->setDocumentMode(true);
    Pagine1_->setAccessibleName(QStringLiteral("Pagine"));
    // The pages' own tabs take the focus when they show; the pages themselves never do: the
    // focus given to them while their one tab is hidden went nowhere, and Tab stopped there.
    Pagine1_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Pagine1_, 1);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Sedute1"));
    Pagine1_->addTab(page, QStringLiteral("Risultati delle sedute"));
    auto* body = new QVBoxLayout(page);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(gap);

    // The choice on a line of its own, with the exercise shown alone beside it.
    // The choice, the programs' colours with what the lines and points are (wrapping onto a
    // second line in a narrow window), and the exercise shown alone with the way back.
    auto* choice = new QHBoxLayout;
    choice->setSpacing(gap * 2);
    show_ = new QLabel(QStringLiteral("Mostra:"), page);
    choice->addWidget(show_, 0, Qt::AlignTop);
    choice->addSpacing(-gap);
    ComboBox1_ = new QComboBox(page);
    ComboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    show_->setBuddy(ComboBox1_);
    choice->addWidget(ComboBox1_, 0, Qt::AlignTop);
    show_->setMinimumHeight(ComboBox1_->sizeHint().height());
    Legenda1_ = new QLabel(page);
    Legenda1_->setObjectName(QStringLiteral("Legenda1"));
    Legenda1_->setTextFormat(Qt::RichText);
    Legenda1_->setWordWrap(true);
    choice->addWidget(Legenda1_, 3);
    Solo1_ = new QLabel(page);
    Solo1_->setObjectName(QStringLiteral("Solo1"));
    Solo1_->setWordWrap(true);
    Solo1_->setTextFormat(Qt::RichText);
    choice->addWidget(Solo1_, 3);
    Tutti1_ = new QPushButton(QStringLiteral("Tutti gli esercizi"), page);
    Tutti1_->setObjectName(QStringLiteral("Tutti1"));
    choice->addWidget(Tutti1_, 0, Qt::AlignTop);
    body->addLayout(choice);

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
        // The sessions first, under the line: a line without its stroke, one small picture
        // drawn at each point (a scatter series makes a graphics item of every marker, far
        // too slow for a long history). The pointer over one names its session.
        auto* dots = new QLineSeries;
        dots->setName(ProgramName(program));
        QColor faint = ProgramColor(program);
        faint.setAlpha(80);
        QPen hidden(Qt::transparent);
        hidden.setWidth(std::max(5, s.ScaleContents(5)));
        dots->setPen(hidden);
        const int dot = std::max(5, s.ScaleContents(5));
        dots->setMarkerSize(dot);
        dots->setLightMarker(FaintDot(faint, dot));
        chart_->addSeries(dots);
        dots->attachAxis(axisX_);
        dots->attachAxis(axisY_);
        connect(dots, &QLineSeries::hovered, this,
                [this, program](const QPointF& point, bool over) { ShowTip(PointText(program, point.x()), over); });
        points_[static_cast<size_t>(p)] = dots;

        auto* series = new QLineSeries;
        series->setName(ProgramName(program));
        QPen pen(ProgramColor(program));
        pen.setWidth(std::max(2, s.ScaleContents(2)));
        series->setPen(pen);
        chart_->addSeries(series);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
        connect(series, &QLineSeries::hovered, this,
                [this, program](const QPointF& point, bool over) { ShowTip(LineText(program, point.x()), over); });
        series_[static_cast<size_t>(p)] = series;
    }
    Chart1_ = new QChartView(chart_, page);
    Chart1_->setObjectName(QStringLiteral("Chart1"));
    Chart1_->setRenderHint(QPainter::Antialiasing);
    Chart1_->setMinimumHeight(s.ScaleContents(150));
    // The chart answers only the mouse: Tab goes past it to the table, which holds the same
    // sessions in words.
    Chart1_->setFocusPolicy(Qt::NoFocus);
    Chart1_->viewport()->setFocusPolicy(Qt::NoFocus);
    Chart1_->setAccessibleName(QStringLiteral("Grafico dei voti di ogni seduta"));
    middle->addWidget(Chart1_, 3);
    Label2_ = new QLabel(QStringLiteral("Non ci sono ancora sedute da mostrare.\n"
                                        "Il grafico comparir\u00E0 dopo il primo esercizio."),
                         page);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setAlignment(Qt::AlignCenter);
    Label2_->setFont(Scaled(FontFace::Sans, 14, s));
    Label2_->hide();
    middle->addWidget(Label2_, 3);

    Errori1_ = new QScrollArea(page);
    Errori1_->setObjectName(QStringLiteral("Errori1"));
    Errori1_->setWidgetResizable(true);
    Errori1_->setFrameShape(QFrame::NoFrame);
    Errori1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Errori1_->setAccessibleName(QStringLiteral("Errori nelle operazioni in colonna"));
    errorsBox_ = new QWidget;
    errorsLayout_ = new QVBoxLayout(errorsBox_);
    errorsLayout_->setContentsMargins(0, 0, 0, 0);
    Errori1_->setWidget(errorsBox_);
    middle->addWidget(Errori1_);
    body->addLayout(middle, 1);

    Esercitare1_ = new QLabel(page);
    Esercitare1_->setObjectName(QStringLiteral("Esercitare1"));
    Esercitare1_->setWordWrap(true);
    Esercitare1_->setFont(Scaled(FontFace::Sans, 12, s, true));
    body->addWidget(Esercitare1_);

    Grid1_ = new QTableWidget(0, static_cast<int>(Headers().size()), page);
    Grid1_->setObjectName(QStringLiteral("Grid1"));
    Grid1_->setHorizontalHeaderLabels(Headers());
    Grid1_->setAccessibleName(QStringLiteral("Esercizi"));
    // Tab leaves the table for the next control (the arrows go from cell to cell), or a
    // keyboard would stay caught in it.
    Grid1_->setTabKeyNavigation(false);
    Grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on a row shows that exercise alone on the chart.
    Grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1_->verticalHeader()->hide();
    // The exercise's words wrap in a narrow window rather than lose their level.
    Grid1_->setWordWrap(true);
    Grid1_->setTextElideMode(Qt::ElideNone);
    Grid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid1_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grid1_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid1_->verticalHeader()->setMinimumSectionSize(QFontMetrics(font).height() + gap);
    Grid1_->setIconSize(QSize(QFontMetrics(font).height() * 2 / 3, QFontMetrics(font).height() * 2 / 3));
    body->addWidget(Grid1_);

    // What the pupil knows fact by fact, from the record of every answer.
    Sapere1_ = new KnowledgePage(font.pixelSize());
    Pagine1_->addTab(Sapere1_, QStringLiteral("Cosa sa e cosa ripassare"));
    connect(Pagine1_, &QTabWidget::currentChanged, this, [this](int index) {
        if (Pagine1_->widget(index) == Sapere1_) LoadKnowledge();
    });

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
    connect(Grid1_, &QTableWidget::cellClicked, this, [this](int row, int) { Grid1Click(row); });
    // Return on a row does what a click on it does, for a pupil or parent at the keyboard.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* press = new QShortcut(QKeySequence(key), Grid1_);
        press->setContext(Qt::WidgetShortcut);
        connect(press, &QShortcut::activated, this, [this] {
            if (Grid1_->currentRow() >= 0) Grid1Click(Grid1_->currentRow());
        });
    }
    connect(Tutti1_, &QPushButton::clicked, this, &Tandamentof::Tutti1Click);
    connect(stampabtn_, &QPushButton::clicked, this, &Tandamentof::stampabtnClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tandamentof::BitBtn2Click);
    InstallHelpKey(this, ctx_, QStringLiteral("lm2.hlp"), QStringLiteral("andamento"));
    Launch = [this](const QByteArray& file, const QByteArray& parameters) {
        if (QFileInfo::exists(QDir(ctx_.env.workDir).filePath(QString::fromLatin1(file))))
            LaunchProgram(ctx_.env, file, parameters, "", 1);
    };
    connect(Sapere1_, &KnowledgePage::ReviewAsked, this,
            [this](const QString& program) { Launch(program.toLatin1(), "--ripasso"); });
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
    key_ = key;
    knowledgeRead_ = false;
    // Answers without a recorded session print their page all the same.
    if (QFileInfo::exists(AnswersFilePath(ctx_.env.workDir, key))) stampabtn_->setEnabled(true);
    if (Pagine1_->currentWidget() == Sapere1_) LoadKnowledge();
    ShowMaximised(this, ctx_.env.available);
    return true;
}

void Tandamentof::LoadKnowledge() {
    if (knowledgeRead_) return;
    knowledgeRead_ = true;
    // A record that cannot be read takes nothing from the sessions' page: this page says why.
    try {
        Sapere1_->Show(ReadKnowledge(ctx_.env.workDir, key_));
        // The review of the tables when one is due, else of the first calculations.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QString review;
        if (PupilReviewSchedule(ctx_.env.workDir, key_, ReviewSubject::Tables).DueCount(now) > 0)
            review = QStringLiteral("tab");
        else if (PupilReviewSchedule(ctx_.env.workDir, key_, ReviewSubject::Calculations).DueCount(now) > 0)
            review = QStringLiteral("contarello");
        Sapere1_->OfferReview(review);
    } catch (const IoError& e) {
        Sapere1_->ShowUnreadable(e.Message());
    }
}

void Tandamentof::Load(const PupilLines& pupil, Progress progress) {
    pupil_ = pupil;
    progress_ = std::move(progress);
    key_.clear();
    knowledgeRead_ = true;
    Sapere1_->Show({});
    Sapere1_->OfferReview({});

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
    alone_.reset();
    Label3_->setText(UnreadableLine(progress_.unreadable));
    Fill();
}

void Tandamentof::SetChoice(int index) {
    if (index < 0 || index >= static_cast<int>(choices_.size())) return;
    if (ComboBox1_->currentIndex() != index) ComboBox1_->setCurrentIndex(index);
    filter_ = choices_[static_cast<size_t>(index)];
    alone_.reset();
    Fill();
}

void Tandamentof::Grid1Click(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const int family = rows_[static_cast<size_t>(row)].index;
    if (alone_ == family) {
        Tutti1Click();
        return;
    }
    alone_ = family;
    Grid1_->selectRow(row);
    FillChart();
}

void Tandamentof::Tutti1Click() {
    alone_.reset();
    Grid1_->clearSelection();
    FillChart();
}

void Tandamentof::keyPressEvent(QKeyEvent* e) {
    // Escape closes the window as FINE does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        BitBtn2Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tandamentof::Fill() {
    const bool none = progress_.sessions.empty();
    Chart1_->setVisible(!none);
    Label2_->setVisible(none);
    Grid1_->setVisible(!none);
    Esercitare1_->setVisible(!none);
    ComboBox1_->setVisible(!none);
    show_->setVisible(!none);
    stampabtn_->setEnabled(!none);

    size_t shown = 0;
    for (const Session& s : progress_.sessions) shown += filter_.Matches(s);
    FillHeader(shown);
    rows_ = progress_.Rows(filter_);
    FillTable(rows_);
    FillChart();
    FillColumns(progress_.Columns(filter_));
}

void Tandamentof::FillHeader(size_t shown) {
    const QString who = PupilText(pupil_).trimmed();
    const size_t all = progress_.sessions.size();
    // The count of what is shown, and of every session when a choice shows fewer.
    const QString count = shown == all ? SessionsText(all) : SessionsText(shown) + QStringLiteral(" su %1").arg(all);
    const QString text = (who == QLatin1String("-") ? QString() : who + QStringLiteral(": ")) + count;
    Label1_->setText(text);
    Label1_->setToolTip(text);
}

void Tandamentof::FillChart() {
    for (auto& r : runs_) r.clear();
    dates_.clear();
    double x = 0;
    for (const Session& s : progress_.sessions) {
        if (!filter_.Matches(s) || (alone_ && s.family != *alone_)) continue;
        runs_[static_cast<size_t>(s.program)].push_back({++x, &s});
        dates_.push_back(s.DateText);
    }
    const double n = x;

    for (int p = 0; p < ProgramCount; ++p) {
        const std::vector<Point>& run = runs_[static_cast<size_t>(p)];
        std::vector<int> percents;
        percents.reserve(run.size());
        for (const Point& pt : run) percents.push_back(pt.session->Percent);
        means_[static_cast<size_t>(p)] = RollingMeans(percents, RollingWindow(run.size()));
        const std::vector<MeanPoint>& means = means_[static_cast<size_t>(p)];

        QList<QPointF> line, dots;
        const size_t lineStep = (run.size() + MaxDrawnPoints - 1) / MaxDrawnPoints;
        const size_t dotStep = (run.size() + MaxFaintPoints - 1) / MaxFaintPoints;
        for (size_t i = 0; i < run.size(); ++i) {
            if (i % lineStep == 0 || i + 1 == run.size()) line.append(QPointF(run[i].x, means[i].mean));
            if (i % dotStep == 0) dots.append(QPointF(run[i].x, run[i].session->Percent));
        }
        series_[static_cast<size_t>(p)]->replace(line);
        points_[static_cast<size_t>(p)]->replace(dots);
        series_[static_cast<size_t>(p)]->setVisible(!run.empty());
        points_[static_cast<size_t>(p)]->setVisible(!run.empty());
        legend_[static_cast<size_t>(p)] = !run.empty();
    }
    const QString key = QStringLiteral("<span style=\"color:#666666\">(linea:&nbsp;media&nbsp;delle&nbsp;ultime&nbsp;sedute; "
                                       "punti&nbsp;chiari:&nbsp;una&nbsp;seduta&nbsp;ciascuno)</span>");
    const auto mark = [this](int p) {
        return QStringLiteral("<span style=\"color:%1; font-size:%2px\">&#9632;</span>&nbsp;")
            .arg(ProgramColor(static_cast<ProgramId>(p)).name())
            .arg(font().pixelSize() * 3 / 2);
    };
    QStringList entries;
    for (int p = 0; p < ProgramCount; ++p)
        if (legend_[static_cast<size_t>(p)])
            entries << mark(p) + ProgramName(static_cast<ProgramId>(p)).toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    Legenda1_->setText((entries + QStringList{key}).join(QStringLiteral(" &nbsp; &nbsp; ")));

    // One exercise alone: its name in place of the programs'.
    const bool alone = alone_.has_value();
    Legenda1_->setVisible(!alone && !progress_.sessions.empty());
    Solo1_->setVisible(alone);
    Tutti1_->setVisible(alone);
    if (alone) {
        const CodeInfo& family = progress_.families[static_cast<size_t>(*alone_)];
        Solo1_->setText(mark(static_cast<int>(family.program)) +
                        QStringLiteral("<b>Nel grafico solo: %1 (%2)</b> &nbsp; &nbsp; ")
                            .arg(FamilyDescription(family.family).toHtmlEscaped(), SessionsText(dates_.size())) +
                        key);
    }

    axisX_->setStartValue(0.5);
    axisX_->setRange(0.5, std::max(1.5, n + 0.5));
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
    Grid1_->clearSelection();
    Grid1_->setRowCount(static_cast<int>(rows.size()));
    // As high as its rows, the chart taking the rest, up to two fifths of the screen (a third
    // of a low one, where the chart would have too little).
    const int rowHeight = Grid1_->verticalHeader()->minimumSectionSize();
    const int frame = 2 * Grid1_->frameWidth();
    const int header = Grid1_->horizontalHeader()->sizeHint().height();
    const int screen = ctx_.env.available.height();
    const int most = std::max(3, ((screen < 700 ? screen / 3 : screen * 2 / 5) - header - frame) / rowHeight);
    const int shownRows = std::clamp(static_cast<int>(rows.size()), 2, most);
    Grid1_->setFixedHeight(header + frame + shownRows * rowHeight + 1);
    const int swatch = Grid1_->iconSize().height();
    QFont bold = Grid1_->font();
    bold.setBold(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const FamilyRow& row = rows[static_cast<size_t>(r)];
        const QStringList cells = Cells(row);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 2 && c <= 6) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) item->setIcon(Swatch(ProgramColor(row.program), swatch));
            if (c == 7) item->setForeground(TrendColor(row.trend));
            if (row.needsPractice) {
                item->setBackground(WeakRow);
                item->setToolTip(WeakReason(row));
                if (c == 0) {
                    item->setFont(bold);
                    item->setForeground(WeakText);
                }
            }
            Grid1_->setItem(r, c, item);
        }
    }
    Esercitare1_->setText(ToPractiseSentence(rows, NamedOnScreen));
    const bool any = std::any_of(rows.begin(), rows.end(), [](const FamilyRow& r) { return r.needsPractice; });
    Esercitare1_->setStyleSheet(any ? QStringLiteral("color: %1").arg(WeakText.name()) : QStringLiteral("color: #1e7b34"));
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
        const int n = static_cast<int>(e.operation) + 1;
        auto* carry = new ErrorBar(CarryName(e.operation), e.carryErrors, e.carryTries, errorsBox_);
        carry->setObjectName(QStringLiteral("Riporti%1").arg(n));
        auto* placement = new ErrorBar(PlacementName(e.operation), e.placementErrors, e.placementTries, errorsBox_);
        placement->setObjectName(QStringLiteral("Posto%1").arg(n));
        for (ErrorBar* bar : {carry, placement}) {
            widest = std::max(widest, bar->sizeHint().width());
            errorsLayout_->addWidget(bar);
        }
        auto* sentence = new QLabel(PracticeSentence(e), errorsBox_);
        sentence->setObjectName(QStringLiteral("Consiglio%1").arg(n));
        sentence->setWordWrap(true);
        errorsLayout_->addWidget(sentence);
        errorsLayout_->addSpacing(s.ScaleContents(6));
    }
    errorsLayout_->addStretch(1);
    Errori1_->setVisible(any && !progress_.sessions.empty());
    // As wide as the longest bar's words beside the scroll bar, the sentences and words too
    // long for it wrapping below; never more than a third of the screen.
    Errori1_->setFixedWidth(std::min(ctx_.env.available.width() / 3,
                                     widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + s.ScaleContents(10)));
}

void Tandamentof::PlaceGrades(const QRectF& plot) {
    const qreal gap = ctx_.Scaling().ScaleContents(6);
    // Each label at the middle of its band, from voto 5 at the top down; a label that would
    // overlap the one above it (the bands of 4 and 5 are narrow) goes just below it.
    qreal above = plot.top() - gap;
    for (size_t g = grades_.size(); g-- > 0;) {
        const Band& b = Bands()[g];
        const qreal height = grades_[g]->boundingRect().height();
        const qreal middle = plot.bottom() - (b.from + b.to) / 200.0 * plot.height();
        const qreal top = std::max(middle - height / 2, above);
        grades_[g]->setPos(plot.right() + gap, top);
        above = top + height;
    }
    // Ten steps while their labels have room, five below that.
    const int label = QFontMetrics(axisY_->labelsFont()).height();
    const int ticks = plot.height() / 10 >= label * 1.2 ? 11 : plot.height() / 5 >= label * 1.2 ? 6 : 3;
    if (axisY_->tickCount() != ticks) axisY_->setTickCount(ticks);
    PlaceDates(plot.width());
}

std::array<QRectF, 5> Tandamentof::GradeLabels() const {
    std::array<QRectF, 5> out;
    for (size_t g = 0; g < grades_.size(); ++g) out[g] = grades_[g]->mapRectToScene(grades_[g]->boundingRect());
    return out;
}

size_t Tandamentof::Nearest(ProgramId program, double x) const {
    const auto& run = runs_[static_cast<size_t>(program)];
    auto it = std::lower_bound(run.begin(), run.end(), x, [](const Point& p, double v) { return p.x < v; });
    if (it == run.end() || (it != run.begin() && x - std::prev(it)->x < it->x - x)) --it;
    return static_cast<size_t>(it - run.begin());
}

QString Tandamentof::PointText(ProgramId program, double x) const {
    const auto& run = runs_[static_cast<size_t>(program)];
    if (run.empty()) return {};
    return SessionText(*run[Nearest(program, x)].session);
}

QString Tandamentof::LineText(ProgramId program, double x) const {
    const auto& run = runs_[static_cast<size_t>(program)];
    if (run.empty()) return {};
    const size_t i = Nearest(program, x);
    const MeanPoint& m = means_[static_cast<size_t>(program)][i];
    return MeanText(*run[m.first].session, *run[i].session, m.mean, i + 1 - m.first);
}

void Tandamentof::ShowTip(const QString& text, bool over) {
    if (!over) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), text, Chart1_);
}

QString Tandamentof::DocumentName() const {
    const QString who = FileNamePart(FromCp1252(pupil_.Line1));
    return who.isEmpty() ? QStringLiteral("Andamento") : QStringLiteral("Andamento - ") + who;
}

void Tandamentof::RenderChart(QPainter& p, const QRectF& target) {
    // The chart laid out again at the page's proportions and drawn into the page; then back
    // as it was on the screen.
    const QSizeF onScreen = chart_->size();
    // As wide as makes the axes' labels about 9 points over an A4 page's width.
    const qreal wide = axisY_->labelsFont().pixelSize() * 58.0;
    chart_->resize(QSizeF(wide, wide * target.height() / target.width()));
    chart_->layout()->activate();
    Chart1_->scene()->render(&p, target, QRectF(chart_->pos(), chart_->size()), Qt::KeepAspectRatio);
    chart_->resize(onScreen);
    chart_->layout()->activate();
}

int Tandamentof::Paginate(QPainter& p, QPrinter& printer, int pages, bool draw) {
    const int width = printer.width();
    auto pointFont = [](double points, bool bold = false) {
        QFont f = UiFont(FontFace::Sans, 12, bold);
        f.setPointSizeF(points);
        return f;
    };
    // Each page ends with its number; what is above it may go down to there.
    p.setFont(pointFont(8));
    const int footer = p.fontMetrics().lineSpacing() * 2;
    const int bottom = printer.height() - footer;
    int page = 1;
    int y = 0;
    auto endPage = [&] {
        if (!draw) return;
        p.save();
        p.setFont(pointFont(8));
        p.setPen(QColor(0x55, 0x55, 0x55));
        const QString who = FileNamePart(FromCp1252(pupil_.Line1));
        p.drawText(QRect(0, printer.height() - p.fontMetrics().lineSpacing(), width, p.fontMetrics().lineSpacing()),
                   Qt::AlignRight | Qt::AlignBottom,
                   (who.isEmpty() ? QString() : who + QStringLiteral(" - ")) +
                       QStringLiteral("Andamento dei risultati - pagina %1 di %2").arg(page).arg(pages));
        p.restore();
    };
    auto newPage = [&] {
        endPage();
        if (draw && !printer.newPage()) throw IoError(QStringLiteral("stampante"), QStringLiteral("la stampante non accetta una nuova pagina"));
        ++page;
        y = 0;
    };
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A paragraph over the page's width; on the next page when it does not fit on this one.
    auto paragraph = [&](const QString& text, const QFont& font, int after) {
        p.setFont(font);
        const QRectF box = p.boundingRect(QRectF(0, 0, width, 1e6), text, wrap);
        if (y > 0 && y + box.height() > bottom) newPage();
        if (draw) p.drawText(QRectF(0, y, width, box.height()), text, wrap);
        y += static_cast<int>(std::ceil(box.height())) + after;
    };

    // The heading: what it is, whose, and what is shown, each on its own lines.
    const int line = [&] {
        p.setFont(pointFont(11));
        return p.fontMetrics().lineSpacing();
    }();
    paragraph(QStringLiteral("Andamento dei risultati"), pointFont(15, true), line / 4);
    paragraph(Label1_->text(), pointFont(11), line / 4);
    if (filter_.program) paragraph(QStringLiteral("Mostra: ") + ComboBox1_->currentText(), pointFont(11), 0);
    if (alone_)
        paragraph(QStringLiteral("Nel grafico solo: %1 (%2)")
                      .arg(FamilyDescription(progress_.families[static_cast<size_t>(*alone_)].family), SessionsText(dates_.size())),
                  pointFont(11), 0);
    y += line / 2;

    // The legend of the lines, as above the chart on the screen, wrapping when it must.
    {
        p.setFont(pointFont(10));
        const QFontMetrics fm = p.fontMetrics();
        const int mark = fm.ascent() * 3 / 4;
        int x = 0;
        y += fm.ascent();
        for (int i = 0; i < ProgramCount; ++i) {
            if (!legend_[static_cast<size_t>(i)]) continue;
            const QString name = ProgramName(static_cast<ProgramId>(i));
            const int wide = mark + fm.averageCharWidth() + fm.horizontalAdvance(name);
            if (x > 0 && x + wide > width) {
                x = 0;
                y += fm.lineSpacing();
            }
            if (draw) {
                p.fillRect(QRect(x, y - mark, mark, mark), ProgramColor(static_cast<ProgramId>(i)));
                p.drawText(x + mark + fm.averageCharWidth(), y, name);
            }
            x += wide + fm.averageCharWidth() * 3;
        }
        y += fm.descent() + fm.lineSpacing() / 2;
    }

    // The chart over the page's width and two fifths of its height.
    const int chartHeight = std::min(bottom - y - line * 4, printer.height() * 2 / 5);
    if (draw) RenderChart(p, QRectF(0, y, width, chartHeight));
    y += chartHeight + line;

    // The table's rows and the sentences that go with them.
    const std::vector<FamilyRow> rows = progress_.Rows(filter_);
    paragraph(ToPractiseSentence(rows), pointFont(11, true), line / 2);

    // The table: each column as wide as its widest text and its header's longest word, the
    // exercise's words taking the rest; the font a little smaller, down to 8 points, while
    // they do not fit in one line, and wrapping below that. Its header again on each page.
    const int columns = static_cast<int>(Headers().size());
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const FamilyRow& r : rows) cells.push_back(Cells(r));
    double points = 10;
    std::vector<int> left(static_cast<size_t>(columns) + 1, 0);
    auto measure = [&] {
        p.setFont(pointFont(points, true));
        const QFontMetrics fm = p.fontMetrics();
        const int space = fm.averageCharWidth() * 2;
        int fixed = 0, words = 0;
        std::vector<int> wide(static_cast<size_t>(columns), 0);
        for (const QStringList& row : cells) words = std::max(words, fm.horizontalAdvance(row[0]) + space);
        for (int c = 1; c < columns; ++c) {
            int w = 0;
            for (const QString& word : Headers()[c].split(QLatin1Char(' '))) w = std::max(w, fm.horizontalAdvance(word));
            for (const QStringList& row : cells) w = std::max(w, fm.horizontalAdvance(row[c]));
            wide[static_cast<size_t>(c)] = w + space;
            fixed += w + space;
        }
        wide[0] = std::max(width - fixed, width * 3 / 10);
        for (int c = 0; c < columns; ++c) left[static_cast<size_t>(c) + 1] = left[static_cast<size_t>(c)] + wide[static_cast<size_t>(c)];
        return wide[0] >= words;
    };
    while (!measure() && points > 8) points -= 0.5;
    auto cellRect = [&](int c, int top, int height) {
        const int right = c + 1 < columns ? left[static_cast<size_t>(c) + 1] - p.fontMetrics().averageCharWidth() : width;
        return QRectF(left[static_cast<size_t>(c)], top, std::max(1, right - left[static_cast<size_t>(c)]), height);
    };
    auto rowHeight = [&](const QStringList& row, int from) {
        qreal h = p.fontMetrics().height();
        for (int c = from; c < columns; ++c) h = std::max(h, p.boundingRect(cellRect(c, 0, 1 << 20), row[c], wrap).height());
        return static_cast<int>(std::ceil(h));
    };
    auto drawHeader = [&] {
        p.setFont(pointFont(points, true));
        const int h = rowHeight(Headers(), 0);
        if (draw) {
            for (int c = 0; c < columns; ++c) p.drawText(cellRect(c, y, h), Headers()[c], wrap);
            p.drawLine(0, y + h + 1, width, y + h + 1);
        }
        y += h + p.fontMetrics().descent();
    };
    if (!rows.empty()) {
        p.setFont(pointFont(points, true));
        if (y + rowHeight(Headers(), 0) + 2 * p.fontMetrics().lineSpacing() > bottom) newPage();
        drawHeader();
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool weak = rows[r].needsPractice;
        p.setFont(pointFont(points, weak));
        const int h = rowHeight(cells[r], 0);
        if (y + h > bottom) {
            newPage();
            drawHeader();
            p.setFont(pointFont(points, weak));
        }
        if (draw) {
            if (weak) p.fillRect(QRectF(0, y, width, h), WeakRow);
            for (int c = 0; c < columns; ++c) {
                const Qt::Alignment align = c >= 2 && c <= 6 ? Qt::AlignRight : Qt::AlignLeft;
                QTextOption o = wrap;
                o.setAlignment(align);
                p.drawText(cellRect(c, y, h), cells[r][c], o);
            }
        }
        y += h + p.fontMetrics().leading() + 1;
    }
    y += line / 2;

    // quattro's counters and advice, and the sessions left out.
    for (const ColumnErrors& e : progress_.Columns(filter_))
        if (e.Any()) paragraph(ColumnNote(e), pointFont(10), line / 4);
    if (progress_.unreadable > 0) paragraph(UnreadableLine(progress_.unreadable), pointFont(10), 0);

    // What the pupil knows, on one page of its own.
    if (!Sapere1_->Shown().Empty() || Sapere1_->Unreadable()) {
        newPage();
        paragraph(QStringLiteral("Cosa sa e cosa ripassare"), pointFont(15, true), line / 4);
        paragraph(Label1_->text(), pointFont(11), line / 2);
        if (draw) {
            p.setFont(pointFont(10));
            Sapere1_->Print(p, QRectF(0, y, width, bottom - y));
        }
    }
    endPage();
    return page;
}

void Tandamentof::Print(QPrinter& printer) {
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    const QString shown = target.isEmpty() ? QStringLiteral("stampante") : target;
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);

    LoadKnowledge();
    QPainter p;
    if (!p.begin(&printer)) throw IoError(shown, QStringLiteral("la stampante non accetta il documento"));
    // Laid out once to count the pages, then drawn with "pagina N di M" under each.
    const int pages = Paginate(p, printer, 0, false);
    try {
        Paginate(p, printer, pages, true);
    } catch (const IoError&) {
        p.end();
        throw IoError(shown, QStringLiteral("la stampante non accetta una nuova pagina"));
    }
    if (!p.end()) throw IoError(shown, QStringLiteral("la stampa non \u00E8 riuscita"));
}

void Tandamentof::stampabtnClick() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The print dialog offers "<document name>.pdf" as the file to print to, or, after a
    // printout to a file, the same folder with this pupil's name.
    printer_->setDocName(DocumentName());
    if (!printer_->outputFileName().isEmpty())
        printer_->setOutputFileName(QFileInfo(printer_->outputFileName()).absoluteDir().filePath(DocumentName() + QStringLiteral(".pdf")));
    if (!printers_.ChoosePrinter(*printer_, this)) return;
    GuardIo(ctx_, this, [&] { Print(*printer_); });
}

void Tandamentof::BitBtn2Click() { close(); }
