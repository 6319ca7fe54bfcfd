// A screen reader's view of a window, in process: the controls it can reach with their roles
// and names (walked through Qt's accessible interfaces, as the desktop's bridge walks them),
// and the stops of the Tab key pressed round the window. (Qt sends its accessibility events
// only to a desktop's bridge: the tests of the programs on the desktop's bus read those.)
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

struct Control {
    QString object;  // the widget's object name
    QAccessible::Role role;
    QString name;
    QString description;
    QAccessibleInterface* iface;
};

// Every visible widget of the window that takes the focus or can be pressed.
std::vector<Control> ReachableControls(QWidget* window);
// The control of the named widget among them (fails the test when it is not reachable).
Control Reached(QWidget* window, const QString& object);

// The object names of the widgets that Tab gives the focus to, pressed round the window from
// the widget that has the focus, until the focus comes back to it (at most max presses).
QStringList TabStops(QWidget* window, int max = 60);

QString RoleName(QAccessible::Role role);
