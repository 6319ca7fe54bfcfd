// A real X server of the test's own (Xvfb, on the first free display), what its screen shows,
// the windows mapped on it, and a pupil's hands on it through xdotool: the events reach the
// programs as the window system delivers them. Xlib stays inside xserver.cpp, whose macros
// would clash with Qt's and GoogleTest's names.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class XServer {
public:
    explicit XServer(QSize screen);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server did not start; otherwise why not is in Error().
    QString Display() const { return display_; }
    QString Error() const { return error_; }
    QSize ScreenSize() const { return size_; }

    // The screen as it shows now, whole or a part of it (screen coordinates kept: the part's
    // pixels stand where they are on the screen, the rest is black).
    QImage Grab(const QRect& part = QRect()) const;

    struct Window {
        QString name;
        QRect geometry;  // on the screen
    };
    // The top-level windows that are mapped, bottom to top.
    std::vector<Window> Windows() const;
    // Those named name.
    std::vector<Window> Named(const QString& name) const;
    // The name of the top-level window that has the keyboard; empty when none has it.
    QString Focused() const;

    // xdotool with these arguments, on this server; false when it failed.
    bool Do(const QStringList& args) const;

    // A program started on this server, in workDir, with a runtime folder of its own.
    std::unique_ptr<QProcess> Start(const QString& program, const QString& workDir) const;

private:
    QSize size_;
    QProcess xvfb_;
    QString display_;
    QString error_;
    QTemporaryDir runtimeDir_;
    void* dpy_ = nullptr;  // the Display of Xlib
};

// Waits for cond, running nothing else, up to ms milliseconds; true when it came.
bool WaitFor(const std::function<bool()>& cond, int ms);
