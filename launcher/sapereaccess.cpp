/*
 * Presents a KnowledgeChart, a single widget that paints its own content, to assistive technology
 * as a tree: the chart, then its grids and step lines, then the cells of each grid. Chart and
 * grids make their children on first request, register them with QAccessible and keep the ids, so
 * asking twice gives the same object. Grids, lines and cells store positions rather than data and
 * go to the chart for texts and rectangles. Since a position means something else once the
 * knowledge is replaced, NotifyKnowledgeChanged drops the whole tree before it announces the
 * change.
 */
#include "sapereaccess.h"

#include "saperepagina.h"
#include "ui/accessibility.h"

#include <QAccessibleTableInterface>
#include <QPointer>
#include <QWindow>
#include <map>
#include <vector>

namespace {

// What the grids and lines below the chart share: the chart, read afresh at each question,
// and nothing of their own; the chart's interface drops them all when the grids change.
class ChartPart : public QAccessibleInterface {
public:
    explicit ChartPart(KnowledgeChart* chart) : chart_(chart) {}
    // The parts have no QObject of their own, so window and parent lead back to the chart; the
    // QPointer turns null when the chart is destroyed, and both then answer null.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return chart_ ? chart_->window()->windowHandle() : nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessibleInterface* parent() const override { return chart_ ? QAccessible::queryAccessibleInterface(chart_.data()) : nullptr; }

protected:
    QPointer<KnowledgeChart> chart_;
};

// A cell kept as grid, row and column. GridAccessible::cellAt makes it after checking the
// position, so isValid tests only the upper bounds, against the knowledge shown at that moment.
class FactAccessible : public DrawnCellAccessible {
public:
    FactAccessible(KnowledgeChart* chart, int grid, int row, int column)
        : DrawnCellAccessible(row, column), chart_(chart), grid_(grid) {}

    bool isValid() const override {
        return chart_ && grid_ < chart_->Grids() && row_ < chart_->GridAt(grid_).rows.size() &&
               column_ < chart_->GridAt(grid_).columns.size();
    }
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const FactCell& c = Cell();
        switch (t) {
        case QAccessible::Name: return FactCellName(c, chart_->Shown()->toPractise.contains(c.name));
        case QAccessible::Description: return c.History();
        default: return {};
        }
    }
    QRect rect() const override { return isValid() ? OnScreen(chart_, chart_->CellRect(grid_, row_, column_)) : QRect(); }

protected:
    QWidget* Owner() const override { return chart_; }
    bool IsCurrent() const override {
        const KnowledgeChart::Place at = chart_->Current();
        return at.grid == grid_ && at.row == row_ && at.column == column_;
    }

private:
    const FactCell& Cell() const { return chart_->GridAt(grid_).At(row_, column_); }
    QPointer<KnowledgeChart> chart_;
    int grid_;
};

// One grid: a table of its facts, its rows and columns described as the grid heads them
// ("tabellina 7", "per 8"), how many facts of each colour its description.
class GridAccessible : public ChartPart, public DrawnTableAccessible {
public:
    GridAccessible(KnowledgeChart* chart, int grid) : ChartPart(chart), grid_(grid) {}
    ~GridAccessible() override {
        // The cells were registered by cellAt, so they are deleted through QAccessible by id,
        // which also takes them out of its registry.
        for (const auto& [key, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return chart_ && grid_ < chart_->Grids(); }
    int childCount() const override { return isValid() ? rowCount() * columnCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        // Children are numbered row by row: with 10 columns, index 23 is row 2, column 3. An
        // invalid grid has no columns and stops here, before the division.
        const int columns = columnCount();
        if (columns == 0 || index < 0 || index >= childCount()) return nullptr;
        return cellAt(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexOfCell(child); }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!isValid()) return nullptr;
        // The point arrives in screen coordinates, the cells are in the chart's own. Points on the
        // title, the headings or the gaps between columns fall in no cell and give null.
        const QPointF at = chart_->mapFromGlobal(QPoint(x, y));
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                if (chart_->CellRect(grid_, r, c).contains(at)) return cellAt(r, c);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (!isValid() || !chart_->hasFocus() || chart_->Current().grid != grid_) return nullptr;
        return cellAt(chart_->Current().row, chart_->Current().column);
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const FactGrid& g = Grid();
        if (t == QAccessible::Name) return g.title;
        if (t != QAccessible::Description) return {};
        // One counter for each Sureness, indexed by its value: Never 0, Sure 1, Slow 2, Wrong 3. A
        // value added to the enum needs a longer array here.
        int counts[4] = {};
        for (const FactCell& c : g.cells) ++counts[static_cast<int>(c.sure)];
        return QStringLiteral("sa bene %1, esatte ma lente %2, sbagliate di recente %3, mai chieste %4")
            .arg(counts[static_cast<int>(Sureness::Sure)])
            .arg(counts[static_cast<int>(Sureness::Slow)])
            .arg(counts[static_cast<int>(Sureness::Wrong)])
            .arg(counts[static_cast<int>(Sureness::Never)]);
    }
    QRect rect() const override {
        if (!isValid() || Grid().cells.empty()) return {};
        return OnScreen(chart_, chart_->CellRect(grid_, 0, 0).united(chart_->CellRect(grid_, rowCount() - 1, columnCount() - 1)));
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        if (!chart_->isVisible()) s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: with two base classes the table part sits at another address than the
        // object's start, and the caller turns the void pointer straight back into a table
        // interface.
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (!isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        // A missing key is inserted with id 0, which marks a cell not made yet; the reference lets
        // the new id be stored in place. Later calls return the same interface.
        QAccessible::Id& id = cells_[{row, column}];
        if (!id) id = QAccessible::registerAccessibleInterface(new FactAccessible(chart_, grid_, row, column));
        return QAccessible::accessibleInterface(id);
    }
    QString columnDescription(int column) const override {
        if (!isValid() || column < 0 || column >= columnCount()) return {};
        return Grid().columnsTitle + u' ' + Grid().columns[column];
    }
    QString rowDescription(int row) const override {
        if (!isValid() || row < 0 || row >= rowCount()) return {};
        return Grid().rowsTitle + u' ' + Grid().rows[row];
    }
    int columnCount() const override { return isValid() ? static_cast<int>(Grid().columns.size()) : 0; }
    int rowCount() const override { return isValid() ? static_cast<int>(Grid().rows.size()) : 0; }

private:
    const FactGrid& Grid() const { return chart_->GridAt(grid_); }
    int grid_;
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// quattro's line of a kind of step, as the page writes it.
class LineAccessible : public ChartPart {
public:
    LineAccessible(KnowledgeChart* chart, int line) : ChartPart(chart), line_(line) {}
    bool isValid() const override { return chart_ && line_ < static_cast<int>(chart_->StepTexts().size()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        return chart_->StepTexts()[static_cast<size_t>(line_)];
    }
    // The chart keeps rectangles for cells, not for lines, so the whole chart stands for the line.
    QRect rect() const override { return chart_ ? OnScreen(chart_, chart_->rect()) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) s.invalid = true;
        else if (!chart_->isVisible()) s.invisible = true;
        s.readOnly = true;
        return s;
    }

private:
    int line_;
};

// The chart: its grids, then quattro's lines; the keyboard's cell its focus.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(KnowledgeChart* chart) : QAccessibleWidget(chart, QAccessible::Pane) {}
    ~ChartAccessible() override { Forget(); }

    // The grids changed: every interface below goes.
    void Forget() {
        // Deleting a grid's interface runs its destructor, which deletes its cells in turn, so one
        // pass over the direct children clears the tree. Zero ids are children nobody has asked
        // for.
        for (QAccessible::Id id : children_)
            if (id) QAccessible::deleteAccessibleInterface(id);
        children_.clear();
    }

    int childCount() const override { return Chart()->Grids() + static_cast<int>(Chart()->StepTexts().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // The ids are indexed as the children are: with 2 grids and 3 lines, index 1 is the second
        // grid and index 3 the second line. The vector only grows here; after the grids change
        // Forget has to empty it, or an index would keep returning the interface of its old
        // meaning.
        if (children_.size() < static_cast<size_t>(childCount())) children_.resize(static_cast<size_t>(childCount()), 0);
        QAccessible::Id& id = children_[static_cast<size_t>(index)];
        if (!id) {
            auto* chart = const_cast<KnowledgeChart*>(Chart());
            QAccessibleInterface* made = index < Chart()->Grids()
                                             ? static_cast<QAccessibleInterface*>(new GridAccessible(chart, index))
                                             : new LineAccessible(chart, index - Chart()->Grids());
            id = QAccessible::registerAccessibleInterface(made);
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only children already made can match; going through child() here would create the others
        // for nothing.
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i] && QAccessible::accessibleInterface(children_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Grids only: a line's rectangle is the whole chart and would answer for every point in
        // it.
        for (int g = 0; g < Chart()->Grids(); ++g) {
            QAccessibleInterface* grid = child(g);
            if (grid && grid->rect().contains(x, y)) return grid;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const KnowledgeChart::Place at = Chart()->Current();
        if (!widget()->hasFocus() || at.grid < 0) return nullptr;
        QAccessibleInterface* grid = child(at.grid);
        // The focus goes straight to the cell, past the grid. cellAt gives null for a position the
        // grid does not have.
        return grid ? grid->tableInterface()->cellAt(at.row, at.column) : nullptr;
    }

private:
    const KnowledgeChart* Chart() const { return static_cast<const KnowledgeChart*>(widget()); }
    mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* FactAccessible::parent() const {
    if (!chart_) return nullptr;
    // Asks the chart's interface for the child at this index, so a reader going up meets the same
    // registered grid it came down through.
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(chart_.data());
    return chart ? chart->child(grid_) : nullptr;
}

}  // namespace

QString FactCellName(const FactCell& cell, bool due) {
    // The order is fixed: fact, sureness, column mark, due mark. A fact 7 × 8 missed lately, with
    // columnMisses 1 and due, reads "7 × 8, sbagliata di recente, sbagliata anche nelle operazioni
    // in colonna, da ripassare".
    QString name = cell.name + QStringLiteral(", ") + SurenessName(cell.sure);
    if (cell.columnMisses > 0) name += QStringLiteral(", ") + ColumnMissMark();
    if (due) name += QStringLiteral(", da ripassare");
    return name;
}

void InstallKnowledgeAccessibility() { RegisterAccessible<KnowledgeChart, ChartAccessible>(); }

void NotifyKnowledgeChanged(KnowledgeChart* chart) {
    // The old cells go even with no reader listening now: one that comes later reads the new.
    if (auto* iface = dynamic_cast<ChartAccessible*>(QAccessible::queryAccessibleInterface(chart))) iface->Forget();
    if (!QAccessible::isActive()) return;
    // Sent after Forget: a reader may ask for the children at once in answer to the event, and
    // must then get new ones.
    QAccessibleEvent event(chart, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void NotifyCurrentFact(KnowledgeChart* chart) {
    if (!QAccessible::isActive() || !chart->hasFocus() || !chart->isVisible()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(chart);
    // The event names the cell, not the chart. Without a grid there is no cell, and the event
    // needs an interface to be built on.
    QAccessibleInterface* cell = iface ? iface->focusChild() : nullptr;
    if (!cell) return;
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
