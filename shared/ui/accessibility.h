// How a screen reader reads the suite's own widgets: the accessible interfaces of the widgets
// drawn by hand (panels, bar gauges, pictures) and of the plain windows, made through Qt's
// accessibility factories, and the helper that registers a program's own interface beside its
// widget. Names and roles of Qt's own controls are set where each control is made.
#pragma once

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

// The suite's interfaces for Panel, BarGauge, PictureBox and the plain top-level windows (a
// window, not a filler, for a screen reader). Runs once per process; every widget of
// shared/ui that needs it calls it as it is made.
void InstallSuiteAccessibility();

// Makes Interface (constructed from a Widget*) the accessible interface of every Widget, once
// per process: the way a program's widget drawn by hand gets the interface beside it.
template <class Widget, class Interface>
void RegisterAccessible() {
    static const bool once = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className != QLatin1String(Widget::staticMetaObject.className())) return nullptr;
            if (auto* w = qobject_cast<Widget*>(object)) return new Interface(w);
            return nullptr;
        });
        return true;
    }();
    (void)once;
}

// A container that a reader names as a pane (a scroll area, the pages of a window), where Qt
// would give it the role of a filler.
template <class Widget>
class PaneAccessible : public QAccessibleWidget {
public:
    explicit PaneAccessible(Widget* w) : QAccessibleWidget(w, QAccessible::Pane) {}
};

// When window hides, the window that had the keys before it showed gets them back (or to,
// when given): without a window manager to do it, a keyboard would be left typing nowhere.
// Called again with a to, the keys go back to that window from then on.
void GiveKeysBackOnHide(QWidget* window, QWidget* to = nullptr);

// Tells assistive technology that the accessible name of w changed (a text drawn by hand
// that serves as its name), unless w has an explicit accessible name.
void NotifyNameChanged(QWidget* w);

// ---- Tables drawn by hand (quattro's sheet, the grids of what a pupil knows)

// r, given in w's own coordinates, on the screen.
QRect OnScreen(const QWidget* w, const QRectF& r);

// One cell of a table a widget draws by hand: read only, no object and no children of its
// own, made when a reader asks for it. The focus while it is the widget's current cell.
class DrawnCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    DrawnCellAccessible(int row, int column) : row_(row), column_(column) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    void setText(QAccessible::Text, const QString&) override {}
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

protected:
    // The widget that draws the table; null once it is gone.
    virtual QWidget* Owner() const = 0;
    // Whether this is the widget's current cell.
    virtual bool IsCurrent() const = 0;

    int row_, column_;
};

// The read-only half of a table interface for a table drawn by hand: the keys move its own
// current cell, a reader selects nothing.
class DrawnTableAccessible : public QAccessibleTableInterface {
public:
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

protected:
    // The index among the table's children of one of its cells, read row by row; -1 for
    // anything else.
    int IndexOfCell(const QAccessibleInterface* child) const;
};
