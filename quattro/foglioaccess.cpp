/*
 * Turns the column sheet into spoken words, an exercise string and a tree of accessible objects.
 * ShownText settles what a cell displays, CellWords puts that into words, and both the cell
 * interfaces and the change notices speak through CellWords, so they agree. A cell's number is row
 * * Cols + col in the child order, the id cache, SaidCells and the events alike, so these must
 * change together. The notices keep what was last told on the grid itself, in SaidCells and
 * ToldCurrent, and compare with it before sending an event.
 */
#include "foglioaccess.h"

#include "core/spokenwords.h"
#include "core/texts.h"
#include "foglio.h"
#include "quattro2.h"
#include "ui/accessibility.h"

#include <QAccessibleTableInterface>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

constexpr int kCells = ColumnSheet::Cols * ColumnSheet::Rows;

// A lone "-" is a piece of rule unless IsSign holds for its cell, which is what keeps a minus
// apart from the line. The empty test is needed because all_of is true for an empty text.
bool IsRule(const ColumnSheet& sheet, int col, int row) {
    const QByteArray& text = sheet.Cell(col, row);
    return !text.isEmpty() && !sheet.IsSign(col, row) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '-'; });
}

bool IsBlank(const QByteArray& text) { return text.trimmed().isEmpty(); }

// An empty result means "not a single digit", which CellWords takes as the cue to try the signs
// next.
QString NumberOf(const QString& shown) {
    return shown.size() == 1 && shown[0].isDigit() ? NumberWords(shown[0].digitValue()) : QString();
}

// One cell of the sheet, kept by Qt's cache until the sheet goes.
class CellAccessible : public DrawnCellAccessible {
public:
    // The order here is row, column, as in Qt's tables, while the sheet and the grid take column,
    // row.
    CellAccessible(SheetGrid* grid, int row, int col) : DrawnCellAccessible(row, col), grid_(grid) {}

    // The QPointer turns null when the grid is destroyed, so an interface that is still held
    // reports itself invalid instead of reaching a dead widget.
    bool isValid() const override { return !grid_.isNull(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
    QString text(QAccessible::Text t) const override {
        if (!grid_) return {};
        const ColumnSheet& sheet = grid_->Model();
        switch (t) {
        case QAccessible::Name:
            return QStringLiteral("riga %1, colonna %2, %3").arg(row_ + 1).arg(column_ + 1).arg(CellWords(sheet, column_, row_));
        case QAccessible::Value: return ShownText(sheet, column_, row_);
        default: return {};
        }
    }
    QRect rect() const override { return grid_ ? OnScreen(grid_, grid_->CellRect(column_, row_)) : QRect(); }

protected:
    QWidget* Owner() const override { return grid_; }
    bool IsCurrent() const override {
        const ColumnSheet& sheet = grid_->Model();
        return sheet.CurrentCol == column_ && sheet.CurrentRow == row_;
    }

private:
    QPointer<SheetGrid> grid_;
};

// The sheet: a table of its cells, the current one its focus.
class SheetAccessible : public QAccessibleWidget, public DrawnTableAccessible {
public:
    explicit SheetAccessible(SheetGrid* grid) : QAccessibleWidget(grid, QAccessible::Table), cells_(kCells, 0) {}
    // An id of 0 marks a cell that was never asked for, so only registered interfaces are deleted.
    ~SheetAccessible() override {
        for (QAccessible::Id id : cells_)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    // The cast matters: with two base classes the table part lies at another address than the
    // object, and a plain this passed as void* would be misread.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return QStringLiteral("Foglio a quadretti");
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return kCells; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kCells) return nullptr;
        return cellAt(index / ColumnSheet::Cols, index % ColumnSheet::Cols);
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexOfCell(child); }
    QAccessibleInterface* focusChild() const override {
        if (!widget()->hasFocus()) return nullptr;
        const ColumnSheet& sheet = Grid()->Model();
        return cellAt(sheet.CurrentRow, sheet.CurrentCol);
    }
    // Takes screen coordinates, and gives null for a point that falls in no cell's rectangle.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = Grid()->mapFromGlobal(QPoint(x, y));
        for (int r = 0; r < ColumnSheet::Rows; ++r)
            for (int c = 0; c < ColumnSheet::Cols; ++c)
                if (Grid()->CellRect(c, r).contains(p)) return cellAt(r, c);
        return nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= ColumnSheet::Rows || column < 0 || column >= ColumnSheet::Cols) return nullptr;
        // A reference into the cache, so that the id made on the first request is stored and later
        // requests get the same object.
        QAccessible::Id& id = cells_[static_cast<size_t>(row * ColumnSheet::Cols + column)];
        if (!id) id = QAccessible::registerAccessibleInterface(new CellAccessible(Grid(), row, column));
        return QAccessible::accessibleInterface(id);
    }
    QString columnDescription(int column) const override { return QStringLiteral("colonna %1").arg(column + 1); }
    QString rowDescription(int row) const override { return QStringLiteral("riga %1").arg(row + 1); }
    int columnCount() const override { return ColumnSheet::Cols; }
    int rowCount() const override { return ColumnSheet::Rows; }

private:
    SheetGrid* Grid() const { return static_cast<SheetGrid*>(widget()); }
    mutable std::vector<QAccessible::Id> cells_;
};

}  // namespace

QString ShownText(const ColumnSheet& sheet, int col, int row) {
    const QByteArray& own = sheet.Cell(col, row);
    if (col == sheet.CursorCol && row == sheet.CursorRow) {
        // The cursor blinks: its mark, or the comma being placed, in one phase only.
        if (sheet.CommaMode) return QStringLiteral(",");
        if (own == "*") return {};
    }
    // A longer text gives only its first character here, the others belonging to the cells on its
    // right; a rule is returned whole.
    if (!IsBlank(own)) return FromCp1252(own.size() > 1 && !IsRule(sheet, col, row) ? own.left(1) : own);
    // A text of several characters is drawn one character a cell from its own cell on.
    for (int from = col - 1; from >= std::max(0, col - 2); --from) {
        const QByteArray& text = sheet.Cell(from, row);
        if (text.size() > col - from && !IsRule(sheet, from, row)) {
            const char c = text.at(col - from);
            return c == ' ' ? QString() : FromCp1252(QByteArray(1, c));
        }
        // The nearest text that isn't blank hides whatever starts further left, even when it is
        // too short to reach this cell.
        if (!IsBlank(text)) break;
    }
    return {};
}

QString CellWords(const ColumnSheet& sheet, int col, int row) {
    // Tested before the signs, or a rule of "-" would be read as "meno". The cell where the comma
    // is being placed is left out, since it shows the comma.
    if (IsRule(sheet, col, row) && !(col == sheet.CursorCol && row == sheet.CursorRow && sheet.CommaMode))
        return QStringLiteral("linea");
    const QString shown = ShownText(sheet, col, row);
    if (shown.isEmpty()) return QStringLiteral("vuota");
    if (const QString n = NumberOf(shown); !n.isEmpty()) return n;
    static const struct {
        const char* sign;
        const char* words;
    } signs[] = {{",", "virgola"}, {"+", "più"}, {"-", "meno"}, {"X", "per"},
                 {"x", "per"},     {":", "diviso"}, {"=", "uguale"}};
    for (const auto& s : signs)
        if (shown == QLatin1String(s.sign)) return QString::fromUtf8(s.words);
    return SpokenWords(shown);
}

QString SheetQuestion(const ColumnSheet& sheet, int operation) {
    static const char* const kSigns[] = {"+", "-", "X", ":"};
    // kSigns needs an entry for each operation below Count. Any other value leaves the sign empty,
    // and neighbouring numbers are then joined by a space only.
    const QString sign = operation >= 0 && operation < OperationOf::Count ? QLatin1String(kSigns[operation]) : QString();
    QStringList tokens;
    // Lives across rows, so that "345" on one row and "278" on the next, with no sign between,
    // become "345 + 278" for operation 0.
    bool lastIsNumber = false;
    for (int r = 0; r < ColumnSheet::Rows; ++r) {
        QString number;
        auto endNumber = [&] {
            if (number.isEmpty()) return;
            // Two numbers one after the other, with no sign between them: the operation's.
            if (lastIsNumber && !sign.isEmpty()) tokens << sign;
            tokens << number;
            number.clear();
            lastIsNumber = true;
        };
        for (int c = 0; c < ColumnSheet::Cols; ++c) {
            if (IsRule(sheet, c, r)) {
                endNumber();
                continue;
            }
            const QString shown = ShownText(sheet, c, r);
            // A blank doesn't end a number, because digits stand every second column: "3", blank,
            // "4" must give "34".
            if (shown.isEmpty()) continue;
            if (shown[0].isDigit() || shown == QLatin1String(",")) {
                number += shown;
            } else {
                endNumber();
                tokens << shown;
                lastIsNumber = false;
            }
        }
        // Closes the number at the row's end, so digits of two rows never run together.
        endNumber();
    }
    return tokens.join(QLatin1Char(' '));
}

void InstallSheetAccessibility() { RegisterAccessible<SheetGrid, SheetAccessible>(); }

void NotifyCellChanged(SheetGrid* grid, int col, int row) {
    if (col < 0 || col >= ColumnSheet::Cols || row < 0 || row >= ColumnSheet::Rows) return;
    QString& said = grid->SaidCells[static_cast<size_t>(row * ColumnSheet::Cols + col)];
    const QString words = CellWords(grid->Model(), col, row);
    // A blinking "*" says "vuota" in both phases, so it stops here.
    if (words == said) return;
    said = words;
    QAccessibleEvent event(grid, QAccessible::NameChanged);
    event.setChild(row * ColumnSheet::Cols + col);
    QAccessible::updateAccessibility(&event);
}

void NotifyCurrentCell(SheetGrid* grid) {
    const ColumnSheet& sheet = grid->Model();
    const QPoint current(sheet.CurrentCol, sheet.CurrentRow);
    if (!grid->hasFocus() || !grid->isVisible()) {
        // Forgetting the told cell makes the same one be announced again when the focus returns.
        grid->ToldCurrent = QPoint(-1, -1);
        return;
    }
    if (current == grid->ToldCurrent) return;
    // Comes before the store, so a position off the sheet is neither remembered nor announced.
    if (current.x() < 0 || current.x() >= ColumnSheet::Cols || current.y() < 0 || current.y() >= ColumnSheet::Rows) return;
    grid->ToldCurrent = current;
    QAccessibleEvent event(grid, QAccessible::Focus);
    event.setChild(current.y() * ColumnSheet::Cols + current.x());
    QAccessible::updateAccessibility(&event);
}
