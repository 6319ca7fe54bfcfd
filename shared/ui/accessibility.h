// How a screen reader reads the suite's own widgets: the accessible interfaces of the widgets
// drawn by hand (panels, bar gauges, pictures) and of the plain windows, made through Qt's
// accessibility factories, and the helper that registers a program's own interface beside its
// widget. Names and roles of Qt's own controls are set where each control is made.
#pragma once

#include <QAccessible>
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
