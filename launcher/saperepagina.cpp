/*
 * Lays out, paints and prints the grids of facts, and lets the pupil walk them by keyboard. With a
 * painter the drawing functions paint; with a null one they measure, and can collect each cell's
 * rectangle and history. The chart keeps those rectangles for tooltips, keyboard, focus frame and
 * accessible cells; painting repeats the same layout at the same width and font, so the two agree.
 * The page owns the Knowledge and the chart points into it, so new knowledge must be handed to the
 * chart at once.
 */
#include "saperepagina.h"

#include "core/facts.h"
#include "sapereaccess.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QHBoxLayout>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextOption>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QColor Border(0x80, 0x80, 0x80);
const QColor RightBar(0x7d, 0xc4, 0x6b), WrongBar(0xc0, 0x39, 0x2b);

QFont Bold(QFont f, double factor = 1.0) {
    f.setBold(true);
    if (factor != 1.0) {
        // pixelSize() is -1 for a font set in points, so each font is scaled in the unit it was
        // set in. 11 pixels by 1.15 is 12.65, rounded to 13; a pixel size has to stay above 0.
        if (f.pixelSize() > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * factor))));
        else f.setPointSizeF(f.pointSizeF() * factor);
    }
    return f;
}

QFont Smaller(QFont f) {
    // Multiplied before dividing, as 5 / 6 alone is 0 in integers: 12 pixels become 10, 11 become
    // 9.
    if (f.pixelSize() > 0) f.setPixelSize(std::max(1, f.pixelSize() * 5 / 6));
    else f.setPointSizeF(f.pointSizeF() * 5 / 6);
    return f;
}

// A cell: its colour, and a pattern or mark of its own for a printer without colour. The
// slow ones hatched, the wrong ones crossed in white on their dark red, the mark of quattro's
// misses a black corner.
void DrawCell(QPainter& p, const QRectF& r, Sureness s, bool columnMiss) {
    p.fillRect(r, SurenessColor(s));
    if (s == Sureness::Slow) {
        QBrush hatch(QColor(0x40, 0x40, 0x40), Qt::BDiagPattern);
        p.fillRect(r, hatch);
    }
    if (s == Sureness::Wrong) {
        const double m = r.width() * 0.22;
        QPen pen(Qt::white);
        pen.setWidthF(std::max(1.0, r.width() / 12));
        p.setPen(pen);
        p.drawLine(QPointF(r.left() + m, r.top() + m), QPointF(r.right() - m, r.bottom() - m));
        p.drawLine(QPointF(r.right() - m, r.top() + m), QPointF(r.left() + m, r.bottom() - m));
    }
    if (columnMiss) {
        const double t = r.width() * 0.4;
        QPainterPath corner;
        corner.moveTo(r.topRight());
        corner.lineTo(r.right() - t, r.top());
        corner.lineTo(r.right(), r.top() + t);
        corner.closeSubpath();
        p.fillPath(corner, Qt::black);
    }
    // A pen of width 0 is one device pixel at whatever scale, so the border stays thin when Print
    // shrinks the grids. Without NoBrush, a brush left in the painter would fill the cell over.
    p.setPen(QPen(Border, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// One grid's measures. cell is the side of a square cell and columnWidth the step from one column
// to the next, wider when the headings are; height includes titleHeight, which is the title and
// the column headings together.
struct GridSize {
    double labelWidth, columnWidth, cell, width, height, titleHeight;
};

GridSize Measure(const FactGrid& g, double width, const QFont& font, const QFontMetricsF& fm, const QFontMetricsF& small) {
    GridSize s{};
    const double pad = fm.averageCharWidth();
    for (const QString& r : g.rows) s.labelWidth = std::max(s.labelWidth, small.horizontalAdvance(r));
    s.labelWidth += pad;
    double columnText = 0;
    for (const QString& c : g.columns) columnText = std::max(columnText, small.horizontalAdvance(c));
    s.cell = std::max(fm.height() * 1.2, small.horizontalAdvance(QStringLiteral("10")) + pad);
    s.columnWidth = std::max(s.cell, columnText + pad / 2);
    // At least 1, so that a grid without columns does not divide by zero below.
    const double columns = std::max<qsizetype>(1, g.columns.size());
    // A grid wider than the width narrows its cells, down to a few pixels.
    if (s.labelWidth + columns * s.columnWidth > width) {
        // With width 300, labels 30 and 10 columns of 40, the 430 needed becomes columns of 27 and
        // cells of at most 27. Cells stay square, so the grid gets lower too. At the floor of 4
        // the grid may still be wider than the width.
        s.columnWidth = std::max(4.0, (width - s.labelWidth) / columns);
        s.cell = std::min(s.cell, s.columnWidth);
    }
    s.titleHeight = fm.lineSpacing() * 1.1 + small.lineSpacing();
    // As wide as its title too, so that the next grid or the page's edge leaves it whole.
    s.width = std::max(s.labelWidth + columns * s.columnWidth, QFontMetricsF(Bold(font)).horizontalAdvance(g.title));
    s.height = s.titleHeight + g.rows.size() * s.cell;
    return s;
}

void DrawGrid(QPainter* p, const FactGrid& g, const QPointF& at, const GridSize& s, const QFont& font,
              std::vector<KnowledgeHit>* hits) {
    const QFont small = Smaller(font);
    const QFontMetricsF fm(font), sm(small);
    const double top = at.y() + s.titleHeight;
    for (int r = 0; r < g.rows.size(); ++r)
        for (int c = 0; c < g.columns.size(); ++c) {
            const QRectF cell(at.x() + s.labelWidth + c * s.columnWidth + (s.columnWidth - s.cell) / 2, top + r * s.cell,
                              s.cell, s.cell);
            const FactCell& f = g.At(r, c);
            if (p) DrawCell(*p, cell, f.sure, f.columnMisses > 0);
            // Row by row, one hit per cell: KnowledgeChart::CellRect computes an index from this
            // order, and its overload by name reads the start of this text.
            if (hits) hits->push_back({cell, f.History()});
        }
    if (!p) return;
    p->setPen(Qt::black);
    p->setFont(Bold(font));
    p->drawText(QPointF(at.x(), at.y() + fm.ascent()), g.title);
    p->setFont(small);
    const double columnsTop = at.y() + fm.lineSpacing() * 1.1;
    for (int c = 0; c < g.columns.size(); ++c)
        p->drawText(QRectF(at.x() + s.labelWidth + c * s.columnWidth, columnsTop, s.columnWidth, sm.lineSpacing()),
                    Qt::AlignCenter, g.columns[c]);
    for (int r = 0; r < g.rows.size(); ++r)
        p->drawText(QRectF(at.x(), top + r * s.cell, s.labelWidth - sm.averageCharWidth() / 2, s.cell),
                    Qt::AlignRight | Qt::AlignVCenter, g.rows[r]);
}

}  // namespace

QString ColumnMissMark() { return QStringLiteral("sbagliata anche nelle operazioni in colonna"); }

QColor SurenessColor(Sureness s) {
    switch (s) {
    case Sureness::Sure: return QColor(0xc8, 0xec, 0xb8);
    case Sureness::Slow: return QColor(0xf0, 0xa8, 0x30);
    case Sureness::Wrong: return QColor(0xa0, 0x28, 0x1c);
    case Sureness::Never: break;
    }
    return Qt::white;
}

namespace {

// One program's grids and bars from its top left corner at o, within width; its size.
QSizeF DrawSection(QPainter* p, const ProgramKnowledge& pk, const QPointF& o, double width, const QFont& font,
                   std::vector<KnowledgeHit>* hits) {
    const QFontMetricsF fm(font), sm(Smaller(font));
    const double line = fm.lineSpacing(), gap = line * 0.8;
    const QFont heading = Bold(font, 1.15);
    double y = 0, right = QFontMetricsF(heading).horizontalAdvance(ProgramName(pk.program));
    if (p) {
        p->setPen(Qt::black);
        p->setFont(heading);
        p->drawText(QPointF(o.x(), o.y() + QFontMetricsF(heading).ascent()), ProgramName(pk.program));
    }
    y += QFontMetricsF(heading).lineSpacing() + line * 0.3;
    double x = 0, rowHeight = 0;
    for (const FactGrid& g : pk.grids) {
        const GridSize s = Measure(g, width, font, fm, sm);
        // A grid that does not fit starts a new row, unless it is the first in its row, where
        // moving it would gain nothing. With width 500, grids 220 wide and a gap of 16, the second
        // runs from 252 to 472; the third would start at 504 and goes below.
        if (x > 0 && x + s.width > width) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        DrawGrid(p, g, QPointF(o.x() + x, o.y() + y), s, font, hits);
        right = std::max(right, x + s.width);
        x += s.width + gap * 2;
        rowHeight = std::max(rowHeight, s.height);
    }
    if (rowHeight > 0) y += rowHeight + gap;

    // quattro: each operation, each kind of step with a bar of its wrong answers.
    std::optional<Operation> shown;
    double textWidth = 0;
    for (const StepLine& l : pk.steps) textWidth = std::max(textWidth, fm.horizontalAdvance(l.Text()));
    const double indent = fm.averageCharWidth() * 2;
    textWidth += indent * 2;
    const double barWidth = std::max(0.0, std::min(width - textWidth, fm.averageCharWidth() * 30));
    if (!pk.steps.empty()) right = std::max(right, textWidth + barWidth);
    for (const StepLine& l : pk.steps) {
        // An unset optional differs from every operation, so the first line gets a heading too.
        // The lines must come grouped by operation, or a heading would appear again.
        if (shown != l.operation) {
            shown = l.operation;
            if (p) {
                p->setPen(Qt::black);
                p->setFont(Bold(font));
                p->drawText(QPointF(o.x(), o.y() + y + fm.ascent()), OperationName(l.operation));
            }
            y += line;
        }
        if (p) {
            p->setPen(Qt::black);
            p->setFont(font);
            p->drawText(QPointF(o.x() + indent, o.y() + y + fm.ascent()), l.Text());
            if (barWidth > 0 && l.answers > 0) {
                const QRectF bar(o.x() + textWidth, o.y() + y + line * 0.2, barWidth, line * 0.6);
                // The wrong share is at the right end: 12 wrong of 40 in a bar of 200 gives 140 of
                // right and 60 of wrong. The test above keeps 0 answers out of the division.
                const double wrong = bar.width() * static_cast<double>(l.wrong) / static_cast<double>(l.answers);
                p->fillRect(QRectF(bar.left(), bar.top(), bar.width() - wrong, bar.height()), RightBar);
                p->fillRect(QRectF(bar.right() - wrong, bar.top(), wrong, bar.height()), WrongBar);
                p->setPen(QPen(Border, 0));
                p->setBrush(Qt::NoBrush);
                p->drawRect(bar);
            }
        }
        y += line;
    }
    if (!pk.steps.empty()) y += gap;
    return QSizeF(std::min(right, width), y);
}

}  // namespace

// The programs side by side where the width has room for them, one under the other where not.
double DrawKnowledge(QPainter* p, const Knowledge& k, double width, const QFont& font, std::vector<KnowledgeHit>* hits) {
    const double gap = QFontMetricsF(font).lineSpacing() * 2;
    double x = 0, y = 0, rowHeight = 0;
    for (const ProgramKnowledge& pk : k.programs) {
        if (pk.grids.empty() && pk.steps.empty()) continue;
        // Measured at the full width first, since only its size tells whether the section fits
        // beside the last one. It is then drawn in width - x, which is no less than the width
        // measured, so its rows break in the same places.
        const QSizeF size = DrawSection(nullptr, pk, QPointF(), width, font, nullptr);
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (p || hits) DrawSection(p, pk, QPointF(x, y), width - x, font, hits);
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

// Draws from the painter's origin, so Print moves the origin first. Returns the height used; with
// a null painter it only measures.
double DrawKnowledgeLegend(QPainter* p, double width, const QFont& font) {
    const QFontMetricsF fm(font);
    const double box = fm.height() * 0.9, space = fm.averageCharWidth();
    struct Item {
        Sureness s;
        bool mark;
        QString text;
    };
    const Item items[] = {{Sureness::Sure, false, SurenessName(Sureness::Sure)},
                          {Sureness::Slow, false, SurenessName(Sureness::Slow)},
                          {Sureness::Wrong, false, SurenessName(Sureness::Wrong)},
                          {Sureness::Never, false, SurenessName(Sureness::Never)},
                          {Sureness::Never, true, ColumnMissMark()}};
    double x = 0, y = 0;
    for (const Item& i : items) {
        const double wide = box + space + fm.horizontalAdvance(i.text) + space * 3;
        if (x > 0 && x + wide > width) {
            x = 0;
            y += fm.lineSpacing() * 1.2;
        }
        if (p) {
            DrawCell(*p, QRectF(x, y + (fm.lineSpacing() - box) / 2, box, box), i.s, i.mark);
            p->setPen(Qt::black);
            p->setFont(font);
            p->drawText(QPointF(x + box + space, y + fm.ascent()), i.text);
        }
        x += wide;
    }
    return y + fm.lineSpacing() * 1.2;
}

// ---- The chart

KnowledgeChart::KnowledgeChart(QWidget* parent) : QWidget(parent) {
    // Before the name is set, which makes the interface Qt then keeps.
    InstallKnowledgeAccessibility();
    setObjectName(QStringLiteral("Caselle1"));
    setAccessibleName(QStringLiteral("Caselle dei calcoli"));
    setAccessibleDescription(QStringLiteral("Con le frecce da un calcolo all'altro; "
                                            "con Pagina gi\u00F9 e Pagina su alla griglia dopo e a quella prima"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
}

// Keeps k and pointers to its grids without copying them: k must live as long as it is shown here,
// and after a change to its grids this must be called again. Null shows nothing.
void KnowledgeChart::SetKnowledge(const Knowledge* k) {
    // The knowledge shown before may be gone already: the keyboard's fact is known by name.
    const QString onGrid = onGrid_, onFact = onFact_;
    k_ = k;
    grids_.clear();
    steps_.clear();
    current_ = {};
    if (k_)
        for (const ProgramKnowledge& pk : k_->programs) {
            // Grids without cells are left out, so that each grid in grids_ has a cell to be
            // current. They add no hits either, which keeps grids_ and hits_ in step.
            for (const FactGrid& g : pk.grids)
                if (!g.cells.empty()) grids_.push_back(&g);
            for (const StepLine& l : pk.steps) steps_ << OperationName(l.operation) + QStringLiteral(": ") + l.Text();
        }
    if (!grids_.empty()) current_.grid = 0;
    // The keyboard stays on the same fact when it is still shown.
    for (int g = 0; g < Grids(); ++g) {
        // Grid title and fact name both have to match, and a later match replaces an earlier one.
        // With no match the position set above stays.
        if (GridAt(g).title != onGrid) continue;
        for (int r = 0; r < GridAt(g).rows.size(); ++r)
            for (int c = 0; c < GridAt(g).columns.size(); ++c)
                if (GridAt(g).At(r, c).name == onFact) current_ = {g, r, c};
    }
    Remember();
    // Tab stops here only when there is a cell to be on.
    setFocusPolicy(grids_.empty() ? Qt::NoFocus : Qt::StrongFocus);
    // Measured before the notice goes out, because a reader answering it may ask at once where the
    // cells are.
    Measure();
    update();
    NotifyKnowledgeChanged(this);
}

QRectF KnowledgeChart::CellRect(int grid, int row, int column) const {
    if (grid < 0 || grid >= Grids()) return {};
    const FactGrid& g = GridAt(grid);
    if (row < 0 || row >= g.rows.size() || column < 0 || column >= g.columns.size()) return {};
    // The hits lie in one list, grid after grid. If the first grid has 100 cells, row 2, column 3
    // of a second grid with 11 columns is hit 100 + 25 = 125.
    const size_t at = firstHit_[static_cast<size_t>(grid)] + static_cast<size_t>(row * g.columns.size() + column);
    return at < hits_.size() ? hits_[at].rect : QRectF();
}

void KnowledgeChart::SetCurrent(Place at) {
    if (at.grid < 0 || at.grid >= Grids()) return;
    const FactGrid& g = GridAt(at.grid);
    // Row and column are brought into range, so arrows stop at the edges and a change to a smaller
    // grid lands on its nearest cell: row 9, column 9 becomes row 3, column 4 in a grid of 4 by 5.
    at.row = std::clamp(at.row, 0, static_cast<int>(g.rows.size()) - 1);
    at.column = std::clamp(at.column, 0, static_cast<int>(g.columns.size()) - 1);
    if (at.grid == current_.grid && at.row == current_.row && at.column == current_.column) return;
    // The focus frame reaches 3 pixels outside the cell, so the repainted area takes in 4.
    update(CellRect(current_.grid, current_.row, current_.column).toAlignedRect().adjusted(-4, -4, 4, 4));
    current_ = at;
    Remember();
    const QRectF r = CellRect(at.grid, at.row, at.column);
    update(r.toAlignedRect().adjusted(-4, -4, 4, 4));
    ShowInScrollArea(static_cast<int>(r.center().x()), static_cast<int>(r.center().y()), static_cast<int>(r.width()),
                     static_cast<int>(r.height()));
    NotifyCurrentFact(this);
}

void KnowledgeChart::ShowInScrollArea(int x, int y, int xMargin, int yMargin) {
    // The page's scroll area, the first one the chart lies in.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->ensureVisible(x, y, xMargin, yMargin);
            return;
        }
}

void KnowledgeChart::Remember() {
    onGrid_ = current_.grid >= 0 ? GridAt(current_.grid).title : QString();
    onFact_ = current_.grid >= 0 ? GridAt(current_.grid).At(current_.row, current_.column).name : QString();
}

void KnowledgeChart::keyPressEvent(QKeyEvent* e) {
    if (current_.grid < 0 || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    Place at = current_;
    const int columns = static_cast<int>(GridAt(at.grid).columns.size());
    switch (e->key()) {
    // The arrows may step to -1 or one past the end; SetCurrent brings them back, so a row does
    // not run on into the next.
    case Qt::Key_Left: --at.column; break;
    case Qt::Key_Right: ++at.column; break;
    case Qt::Key_Up: --at.row; break;
    case Qt::Key_Down: ++at.row; break;
    case Qt::Key_Home: at.column = 0; break;
    case Qt::Key_End: at.column = columns - 1; break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        at.grid += e->key() == Qt::Key_PageDown ? 1 : -1;
        if (at.grid < 0 || at.grid >= Grids()) {
            // Past the last grid, the end of the chart (quattro's lines); before the first, its top.
            ShowInScrollArea(0, at.grid < 0 ? 0 : height() - 1, 0, 0);
            // The key is taken here as well, so that the scroll area does not page on its own
            // after it.
            e->accept();
            return;
        }
        // The same row and column, where the other grid has them.
        break;
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
    SetCurrent(at);
}

void KnowledgeChart::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
    // The cell is told as the focus after the chart itself, which Qt tells once this handler
    // is over.
    QTimer::singleShot(0, this, [this] { NotifyCurrentFact(this); });
}

void KnowledgeChart::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

int KnowledgeChart::heightForWidth(int w) const {
    return k_ ? static_cast<int>(std::ceil(DrawKnowledge(nullptr, *k_, w, font()))) : 0;
}

QSize KnowledgeChart::sizeHint() const { return QSize(width(), heightForWidth(width())); }

void KnowledgeChart::Measure() {
    hits_.clear();
    // The same call as in paintEvent, with hits in place of a painter, so the rectangles are those
    // painted.
    const int h = k_ ? static_cast<int>(std::ceil(DrawKnowledge(nullptr, *k_, width(), font(), &hits_))) : 0;
    // The cells come grid after grid, as the grids are drawn.
    firstHit_.clear();
    size_t first = 0;
    for (const FactGrid* g : grids_) {
        firstHit_.push_back(first);
        first += g->cells.size();
    }
    // The scroll area fits its widget to the view but not below this minimum, so a chart taller
    // than the view scrolls.
    if (minimumHeight() != h) setMinimumHeight(h);
}

QString KnowledgeChart::TextAt(const QPoint& at) const {
    for (const KnowledgeHit& h : hits_)
        if (h.rect.contains(at)) return h.text;
    return {};
}

QRectF KnowledgeChart::CellRect(const QString& name) const {
    // Relies on History() beginning with the name and a colon. The colon keeps "7 × 1" from
    // matching "7 × 10: mai chiesta".
    for (const KnowledgeHit& h : hits_)
        if (h.text.startsWith(name + u':')) return h.rect;
    return {};
}

bool KnowledgeChart::event(QEvent* e) {
    // pos(), in the chart's coordinates, finds the cell, and globalPos() places the tip. Away from
    // the cells an earlier tip is hidden. Returning true ends the event here, so the base class
    // does not handle it as well.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString text = TextAt(help->pos());
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(e);
}

void KnowledgeChart::paintEvent(QPaintEvent*) {
    if (!k_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    DrawKnowledge(&p, *k_, width(), font());
    // The keyboard's cell, while the chart has the keys: a black frame lined in white, which
    // shows on every colour of cell.
    if (!hasFocus()) return;
    const QRectF r = CellRect(current_.grid, current_.row, current_.column);
    if (r.isEmpty()) return;
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its line: 3 pixels wide at 1.5 outside covers 0 to 3 outside the cell, 1
    // pixel at 0.5 inside covers 0 to 1 within, so black and white touch without overlapping.
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(r.adjusted(-1.5, -1.5, 1.5, 1.5));
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

void KnowledgeChart::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The layout depends on the width, not the height. Measure itself can change the height, and
    // without this test would run again from its own effect.
    if (e->oldSize().width() != e->size().width()) Measure();
}

// ---- The page

namespace {

class LegendStrip : public QWidget {
public:
    explicit LegendStrip(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Legenda2")); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return static_cast<int>(std::ceil(DrawKnowledgeLegend(nullptr, w, font()))); }
    QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DrawKnowledgeLegend(&p, width(), font());
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        // A narrower strip wraps into more rows; the minimum makes the layout give it their full
        // height.
        setMinimumHeight(heightForWidth(e->size().width()));
    }
};

}  // namespace

KnowledgePage::KnowledgePage(int fontPixels, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Sapere1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Ripasso1_ = new QLabel(this);
    Ripasso1_->setObjectName(QStringLiteral("Ripasso1"));
    Ripasso1_->setWordWrap(true);
    QFont sentence = font();
    sentence.setPixelSize(fontPixels * 13 / 11);
    sentence.setBold(true);
    Ripasso1_->setFont(sentence);
    auto* line = new QHBoxLayout;
    line->addWidget(Ripasso1_, 1);
    Ripasso2_ = new QPushButton(QStringLiteral("Inizia il ripasso"), this);
    Ripasso2_->setObjectName(QStringLiteral("Ripasso2"));
    Ripasso2_->hide();
    // The program is read at the click, not when connecting, so the button follows the latest
    // OfferReview.
    connect(Ripasso2_, &QPushButton::clicked, this, [this] {
        if (!reviewProgram_.isEmpty()) Q_EMIT ReviewAsked(reviewProgram_);
    });
    line->addWidget(Ripasso2_, 0, Qt::AlignTop);
    layout->addLayout(line);
    Nota1_ = new QLabel(this);
    Nota1_->setObjectName(QStringLiteral("Nota1"));
    Nota1_->setWordWrap(true);
    layout->addWidget(Nota1_);
    Legenda2_ = new LegendStrip(this);
    layout->addWidget(Legenda2_);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Scorri1"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chart inside takes the keys and scrolls its cell into view: the area is no stop of
    // Tab of its own.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Made without a parent: setWidget hands it to the scroll area, which then owns it.
    Caselle1_ = new KnowledgeChart;
    scroll_->setWidget(Caselle1_);
    layout->addWidget(scroll_, 1);
    Show({});
}

void KnowledgePage::Show(Knowledge k) {
    // k_ keeps its address but its old grids go, and the chart still points to them until
    // SetKnowledge below; the chart must not be used in between.
    k_ = std::move(k);
    unreadable_ = false;
    Ripasso1_->setText(ToReviewSentence(k_));
    Nota1_->setText(k_.Empty() ? QStringLiteral("Le caselle compariranno dopo le prime risposte agli esercizi.")
                               : QStringLiteral("Ogni casella \u00E8 un calcolo, colorato dalle sue ultime risposte; "
                                                "col puntatore sopra se ne legge la storia."));
    Legenda2_->setVisible(!k_.Empty());
    Caselle1_->SetKnowledge(&k_);
}

void KnowledgePage::OfferReview(const QString& program) {
    // An empty program takes the offer back. Show does not touch the offer, so the caller sets it
    // anew with new knowledge.
    reviewProgram_ = program;
    Ripasso2_->setVisible(!program.isEmpty());
    Ripasso2_->setToolTip(program == QLatin1String("tab") ? QStringLiteral("Le tabelline: ripasso delle tabelline da ripassare")
                          : program.isEmpty()             ? QString()
                                                          : QStringLiteral("Primi calcoli: ripasso dei calcoli da ripassare"));
}

void KnowledgePage::ShowUnreadable(const QString& why) {
    // Show comes first, as it clears unreadable_ and writes its own texts into the labels; the
    // other way round the message would be lost.
    Show({});
    OfferReview({});
    unreadable_ = true;
    Ripasso1_->setText(QStringLiteral("Il registro delle risposte non si pu\u00F2 leggere."));
    Nota1_->setText(why);
}

void KnowledgePage::Print(QPainter& p, const QRectF& r) const {
    QFont font = p.font();
    font.setBold(false);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double y = r.top();
    auto paragraph = [&](const QString& text, const QFont& f) {
        // Measured in a box 1e6 high to get the wrapped height, drawn in that height, then y moves
        // below it with a gap.
        p.setFont(f);
        const QRectF box = p.boundingRect(QRectF(r.left(), y, r.width(), 1e6), text, wrap);
        p.setPen(Qt::black);
        p.drawText(QRectF(r.left(), y, r.width(), box.height()), text, wrap);
        y += box.height() + QFontMetricsF(f).lineSpacing() * 0.4;
    };
    paragraph(Ripasso1_->text(), Bold(font, 1.1));
    if (k_.Empty()) {
        paragraph(Nota1_->text(), font);
        return;
    }
    p.save();
    p.translate(r.left(), y);
    y += DrawKnowledgeLegend(&p, r.width(), Smaller(font)) + QFontMetricsF(font).lineSpacing() * 0.4;
    p.restore();

    // The grids on what is left of the page: laid out wider and drawn smaller when they are
    // taller than that, so that the whole stays on one page.
    const double room = r.bottom() - y;
    double scale = 1.0;
    double height = DrawKnowledge(nullptr, k_, r.width(), font);
    // Each round shrinks by the missing ratio, but by 3% at least, so that it advances, and by
    // half at most. Height 1500 in room 1000 gives scale 0.667 and a layout 1.5 times as wide; if
    // more grids then stand side by side and the height falls to 1100, it prints as 733 and the
    // loop ends. It stops after 40 rounds whatever the result.
    for (int i = 0; i < 40 && height * scale > room; ++i) {
        scale *= std::max(0.5, std::min(0.97, room / (height * scale)));
        height = DrawKnowledge(nullptr, k_, r.width() / scale, font);
    }
    p.save();
    p.translate(r.left(), y);
    p.scale(scale, scale);
    DrawKnowledge(&p, k_, r.width() / scale, font);
    p.restore();
}
