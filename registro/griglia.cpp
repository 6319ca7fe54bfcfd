/*
 * Shows how a class fares at the times tables, as a coloured grid with tooltips and a description
 * for screen readers. BandOfCell sorts a cell into a band, from which the colour and the legend's
 * words follow. The view only points to a grid owned elsewhere, and its size, painting and hit
 * test all derive from the square side given by Cell(), with one extra row and column for the
 * headings. Without a grid, or with an empty one, it takes no room and paints nothing.
 */
#include "griglia.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

GridBand BandOfCell(const ClassGridCell* cell) {
    if (!cell || cell->asked == 0) return GridBand::NotAsked;
    // The largest share is tested first, and multiplying keeps the limits exact: 3 missed of 12
    // gives 6 < 12, then 12 >= 12, so Quarter. 1 of 12 fails all three tests and is Few.
    if (cell->missed * 2 >= cell->asked) return GridBand::Half;
    if (cell->missed * 4 >= cell->asked) return GridBand::Quarter;
    if (cell->missed * 10 >= cell->asked) return GridBand::Tenth;
    return GridBand::Few;
}

QColor GridBandColor(GridBand band) {
    switch (band) {
    case GridBand::NotAsked: return QColor(0xf2, 0xf2, 0xf2);
    case GridBand::Few: return QColor(0xb9, 0xe4, 0xb0);
    case GridBand::Tenth: return QColor(0xff, 0xf1, 0xb0);
    case GridBand::Quarter: return QColor(0xfb, 0xc4, 0x7a);
    case GridBand::Half: return QColor(0xef, 0x85, 0x75);
    }
    return {};
}

QString GridBandText(GridBand band) {
    switch (band) {
    case GridBand::NotAsked: return QStringLiteral("mai chiesto");
    case GridBand::Few: return QStringLiteral("sbagliato da meno di 1 su 10");
    case GridBand::Tenth: return QStringLiteral("da 1 su 10");
    case GridBand::Quarter: return QStringLiteral("da 1 su 4");
    case GridBand::Half: return QStringLiteral("da met\u00E0 o pi\u00F9");
    }
    return {};
}

QString GridCellText(int table, int times, const ClassGridCell* cell) {
    const QString fact = QStringLiteral("%1 \u00D7 %2").arg(table).arg(times);
    if (!cell || cell->asked == 0) return fact + QStringLiteral(": non \u00E8 stato chiesto a nessuno");
    const QString asked = cell->asked == 1 ? QStringLiteral("chiesto a 1 alunno") : QStringLiteral("chiesto a %1 alunni").arg(cell->asked);
    if (cell->missed == 0) return QStringLiteral("%1: %2, giusto per tutti all'ultima risposta").arg(fact, asked);
    return QStringLiteral("%1: %2, sbagliato all'ultima risposta da %3: %4")
        .arg(fact, asked)
        .arg(cell->missed)
        .arg(cell->missedBy.join(QStringLiteral(", ")));
}

ClassGridView::ClassGridView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Griglia1"));
    setAccessibleName(QStringLiteral("Tabelline della classe"));
    // The fixed policy holds the widget to sizeHint(), so the squares are not stretched.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ClassGridView::SetGrid(const ClassTimesGrid* grid) {
    // Not owned: whoever destroys or replaces the grid must first call this with another one or
    // with null.
    grid_ = grid;
    QString description;
    if (grid_ && !grid_->Empty()) {
        QStringList missed;
        for (const auto& [at, cell] : grid_->cells)
            if (cell.missed > 0) missed << QStringLiteral("%1 \u00D7 %2 da %3").arg(at.first).arg(at.second).arg(cell.missed);
        description = missed.isEmpty() ? QStringLiteral("Nessuna tabellina sbagliata all'ultima risposta.")
                                       : QStringLiteral("Sbagliate: ") + missed.join(QStringLiteral(", ")) + u'.';
    }
    setAccessibleDescription(description);
    // The size hint depends on the range of the grid, so the layout has to ask for it again.
    updateGeometry();
    update();
}

int ClassGridView::Cell() const { return QFontMetrics(font()).height() + 4; }

QSize ClassGridView::sizeHint() const {
    if (!grid_ || grid_->Empty()) return {0, 0};
    const int c = Cell();
    // One square more than the tables shown, for the headings, and one pixel for the closing edge:
    // with squares of 20 and times 1 to 10 the width is 20 * 11 + 1 = 221.
    return {c * (grid_->lastTimes - grid_->firstTimes + 2) + 1, c * (grid_->lastTable - grid_->firstTable + 2) + 1};
}

// Reads grid_ without a test, so it may be called only while a grid is set.
QRect ClassGridView::CellRect(int table, int times) const {
    const int c = Cell();
    return {c * (times - grid_->firstTimes + 1), c * (table - grid_->firstTable + 1), c, c};
}

std::optional<std::pair<int, int>> ClassGridView::CellAt(const QPoint& at) const {
    if (!grid_ || grid_->Empty()) return std::nullopt;
    const int c = Cell();
    // The inverse of CellRect: with squares of 20 and times from 1, x = 45 gives 2 - 1 + 1 = 2,
    // whose square spans 40 to 59.
    const int times = at.x() / c - 1 + grid_->firstTimes, table = at.y() / c - 1 + grid_->firstTable;
    // Points over the headings, or left of or above the widget, are dropped by the first two
    // tests.
    if (at.x() < c || at.y() < c || times > grid_->lastTimes || table > grid_->lastTable) return std::nullopt;
    return std::pair{table, times};
}

void ClassGridView::paintEvent(QPaintEvent*) {
    if (!grid_ || grid_->Empty()) return;
    QPainter p(this);
    const int c = Cell();
    QFont bold = font();
    bold.setBold(true);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(bold);
    p.drawText(QRect(0, 0, c, c), Qt::AlignCenter, QStringLiteral("\u00D7"));
    for (int k = grid_->firstTimes; k <= grid_->lastTimes; ++k)
        p.drawText(QRect(c * (k - grid_->firstTimes + 1), 0, c, c), Qt::AlignCenter, QString::number(k));
    for (int t = grid_->firstTable; t <= grid_->lastTable; ++t)
        p.drawText(QRect(0, c * (t - grid_->firstTable + 1), c, c), Qt::AlignCenter, QString::number(t));
    p.setFont(font());
    for (int t = grid_->firstTable; t <= grid_->lastTable; ++t)
        for (int k = grid_->firstTimes; k <= grid_->lastTimes; ++k) {
            const ClassGridCell* cell = grid_->At(t, k);
            const QRect r = CellRect(t, k);
            p.fillRect(r, GridBandColor(BandOfCell(cell)));
            p.setPen(QColor(0x90, 0x90, 0x90));
            p.drawRect(r.adjusted(0, 0, -1, -1).translated(0, 0));
            p.setPen(Qt::black);
            // The cell is null where the grid has no entry; such a square gets its colour but no
            // number.
            if (cell && cell->missed > 0) p.drawText(r, Qt::AlignCenter, QString::number(cell->missed));
        }
}

bool ClassGridView::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // The square is handed to the tooltip, which goes away once the pointer leaves it, so the
        // next cell can show its own text.
        if (const auto cell = CellAt(help->pos()))
            QToolTip::showText(help->globalPos(), GridCellText(cell->first, cell->second, grid_->At(cell->first, cell->second)), this,
                               CellRect(cell->first, cell->second));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}
