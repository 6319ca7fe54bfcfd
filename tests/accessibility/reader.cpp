/*
 * Walks the tree of accessible interfaces under a window and copies out the visible widgets that
 * can be focused or pressed; Reached searches a fresh walk for one of them. TabStops goes another
 * way: it presses Tab and follows the real focus, so the window must hold the focus first.
 * RoleName puts roles into words for readable failures.
 */
#include "reader.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void Walk(QAccessibleInterface* iface, std::vector<Control>& out, int depth) {
    // Ends a branch at a null or invalid child, and at 40 levels so that the recursion is bounded.
    if (!iface || !iface->isValid() || depth > 40) return;
    if (iface->state().invisible) return;  // nor anything inside it
    QObject* object = iface->object();
    // Only a widget's own interface: the cells of a table belong to the table's.
    const bool own = object && object->isWidgetType() && QAccessible::queryAccessibleInterface(object) == iface;
    // Depth 0 is the window itself, which is walked but not listed.
    if (own && depth > 0) {
        QAccessibleActionInterface* actions = iface->actionInterface();
        const bool pressable = actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
        if (iface->state().focusable || pressable)
            out.push_back({object->objectName(), iface->role(), iface->text(QAccessible::Name),
                           iface->text(QAccessible::Description), iface});
    }
    // Children are visited even when their parent was not listed, so controls inside plain
    // containers are found.
    for (int i = 0; i < iface->childCount(); ++i) Walk(iface->child(i), out, depth + 1);
}

}  // namespace

std::vector<Control> ReachableControls(QWidget* window) {
    std::vector<Control> out;
    Walk(QAccessible::queryAccessibleInterface(window), out, 0);
    return out;
}

Control Reached(QWidget* window, const QString& object) {
    // With two widgets of the same name, the first in the walk is returned.
    for (const Control& c : ReachableControls(window))
        if (c.object == object) return c;
    ADD_FAILURE() << object.toStdString() << " cannot be reached in " << window->objectName().toStdString();
    // ADD_FAILURE does not stop the test, so the caller still gets a Control, with empty texts and
    // a null iface.
    return {object, QAccessible::NoRole, {}, {}, nullptr};
}

QStringList TabStops(QWidget* window, int max) {
    QStringList stops;
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window) return stops;
    // The starting widget is listed last, when the focus returns to it. max bounds a round that
    // never does.
    for (int i = 0; i < max; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now) break;
        stops << now->objectName();
        if (now == start) break;
    }
    return stops;
}

QString RoleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton: return QStringLiteral("push button");
    case QAccessible::SpinBox: return QStringLiteral("spin box");
    case QAccessible::RadioButton: return QStringLiteral("radio button");
    case QAccessible::CheckBox: return QStringLiteral("check box");
    case QAccessible::EditableText: return QStringLiteral("text");
    case QAccessible::StaticText: return QStringLiteral("label");
    case QAccessible::StatusBar: return QStringLiteral("status bar");
    case QAccessible::ProgressBar: return QStringLiteral("progress bar");
    case QAccessible::Table: return QStringLiteral("table");
    case QAccessible::Window: return QStringLiteral("window");
    case QAccessible::Dialog: return QStringLiteral("dialog");
    case QAccessible::AlertMessage: return QStringLiteral("alert");
    case QAccessible::ComboBox: return QStringLiteral("combo box");
    case QAccessible::Graphic: return QStringLiteral("graphic");
    case QAccessible::Client: return QStringLiteral("filler");
    case QAccessible::Pane: return QStringLiteral("panel");
    // A role without a word here keeps its number, so two such roles still compare as different.
    default: return QStringLiteral("role %1").arg(static_cast<int>(role));
    }
}
