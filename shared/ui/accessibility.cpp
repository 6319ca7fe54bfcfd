/*
 * Gives Qt accessible interfaces for the hand-drawn widgets and plain windows, and hands keyboard
 * activation back when a window hides. SuiteFactory chooses the interface by class name; the panel
 * and gauge interfaces then ask their widget at each query, so nothing they report goes stale. The
 * drawn cell and table classes get their owner, current cell and validity from subclasses, and
 * fill in state, window and index from those.
 */
#include "accessibility.h"

#include "widgets.h"

#include <QAccessibleValueInterface>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace {

// A panel: its caption is its name unless it was given one (a question's words).
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(Panel* p) : QAccessibleWidget(p) {}
    // A role set on the panel wins; otherwise the caption decides at each query, so a panel that
    // gains a caption turns from pane into text.
    QAccessible::Role role() const override {
        const auto* p = static_cast<const Panel*>(widget());
        if (p->AccessibleRole() != QAccessible::NoRole) return p->AccessibleRole();
        return p->Caption().isEmpty() ? QAccessible::Pane : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const Panel*>(widget())->Caption();
        return QAccessibleWidget::text(t);
    }
    // A panel only shows: one disabled to keep its text black is not unavailable to a reader.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = false;
        return s;
    }
};

// A bar gauge: a progress bar whose value a reader says in the gauge's own words.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GaugeAccessible(BarGauge* g) : QAccessibleWidget(g, QAccessible::ProgressBar) {}
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast to the second base is needed before the pointer becomes void*: that base lies
        // at another address than the object itself, and the caller casts straight back to the
        // value interface.
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Gauge()->ValueText();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Gauge()->Progress(); }
    void setCurrentValue(const QVariant&) override {}  // shown, never set by the reader
    QVariant maximumValue() const override { return Gauge()->MaxValue(); }
    QVariant minimumValue() const override { return Gauge()->MinValue(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    const BarGauge* Gauge() const { return static_cast<const BarGauge*>(widget()); }
};

// Event filter that is also a child of the window it watches, so it goes when the window does.
// Without a fixed target it notes, at each show, which window was active.
class KeysBack : public QObject {
public:
    KeysBack(QWidget* window, QWidget* to) : QObject(window), to_(to), fixed_(to != nullptr) {
        setObjectName(QStringLiteral("KeysBack"));
        window->installEventFilter(this);
    }
    void SetTarget(QWidget* to) {
        to_ = to;
        fixed_ = true;
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && !fixed_) {
            QWidget* active = QApplication::activeWindow();
            // When the window is already the active one, the earlier target stays; otherwise it
            // would later give the keys back to itself.
            if (active != watched) to_ = active;
        } else if (e->type() == QEvent::Hide && to_ && to_->isVisible() && !to_->isActiveWindow()) {
            // A target that was destroyed, is hidden or is already active is left alone.
            to_->activateWindow();
        }
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

private:
    // Turns null when the target is destroyed, which the hide branch tests.
    QPointer<QWidget> to_;
    bool fixed_;
};

// Qt asks with the object's own class name first and then with those of its base classes, so a
// subclass of Panel is served too. Null passes the question on. The window type test in the last
// branch keeps dialogs and popups, which are windows as well, out of it.
QAccessibleInterface* SuiteFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("Panel")) {
        if (auto* p = qobject_cast<Panel*>(w)) return new PanelAccessible(p);
    } else if (className == QLatin1String("BarGauge")) {
        if (auto* g = qobject_cast<BarGauge*>(w)) return new GaugeAccessible(g);
    } else if (className == QLatin1String("PictureBox")) {
        return new QAccessibleWidget(w, QAccessible::Graphic);
    } else if (className == QLatin1String("QWidget") && w->isWindow() && w->windowType() == Qt::Window) {
        // A window of the suite made from a plain widget (the launcher, the setup and exercise
        // windows): Qt would give it the role of a filler, which a screen reader does not
        // announce as a window.
        return new QAccessibleWidget(w, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void InstallSuiteAccessibility() {
    static const bool once = [] {
        QAccessible::installFactory(&SuiteFactory);
        return true;
    }();
    (void)once;
}

void GiveKeysBackOnHide(QWidget* window, QWidget* to) {
    // One filter per window: a second call retargets the one found, or without a to leaves it as
    // it is. The object name alone vouches for the static_cast, as KeysBack has no meta-object of
    // its own for qobject_cast.
    if (QObject* back = window->findChild<QObject*>(QStringLiteral("KeysBack"), Qt::FindDirectChildrenOnly)) {
        if (to) static_cast<KeysBack*>(back)->SetTarget(to);
        return;
    }
    // The window owns the filter as its parent, so no pointer is kept.
    new KeysBack(window, to);
}

void NotifyNameChanged(QWidget* w) {
    if (!w->accessibleName().isEmpty()) return;
    QAccessibleEvent event(w, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QRect OnScreen(const QWidget* w, const QRectF& r) {
    // Rounds outwards so that no drawn edge is lost: x 1.5 with width 2 becomes x 1 with width 3.
    const QRect own = r.toAlignedRect();
    return {w->mapToGlobal(own.topLeft()), own.size()};
}

QWindow* DrawnCellAccessible::window() const {
    const QWidget* owner = Owner();
    // The handle belongs to the top-level window, and is null until that window has been created
    // natively.
    return owner ? owner->window()->windowHandle() : nullptr;
}

QAccessible::State DrawnCellAccessible::state() const {
    QAccessible::State s;
    const QWidget* owner = Owner();
    // A reader may hold a cell longer than its widget or row exists; such a cell reports only that
    // it is invalid.
    if (!owner || !isValid()) {
        s.invalid = true;
        return s;
    }
    s.readOnly = true;
    s.focusable = true;
    // The current cell stays active while the keys are elsewhere, but counts as focused only when
    // the widget has them.
    if (IsCurrent()) {
        s.active = true;
        s.focused = owner->hasFocus();
    }
    if (!owner->isVisible()) s.invisible = true;
    return s;
}

void* DrawnCellAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

int DrawnTableAccessible::IndexOfCell(const QAccessibleInterface* child) const {
    if (!child || child->role() != QAccessible::Cell) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    // Comparing the table with this turns away cells of another table, whose row and column would
    // give a plausible but wrong index.
    if (!cell || cell->table() == nullptr || cell->table()->tableInterface() != this) return -1;
    // With 5 columns, row 2 and column 3 give 2 * 5 + 3 = 13.
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}
