// The launcher's side of the progress window. The window and Qt Charts live in a library of
// their own, libandamento.so beside the programs, loaded the first time the window is asked
// for: the launcher's start pays nothing for them.
#pragma once

#include "core/pupil.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <utility>

struct AppContext;
class PrinterChooser;
class QWidget;

// The window as the launcher sees it.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Reads the pupil's results files and shows the window maximised, modal to the launcher.
    // A file that cannot be read is shown in the error box and the window stays closed: false.
    virtual bool ShowFor(const PupilLines& pupil, const QByteArray& key) = 0;
    virtual QWidget* Widget() = 0;
};

// What the library exports, by this name: a new window, a child of the launcher.
using CreateProgressWindowFn = ProgressWindow* (*)(AppContext& ctx, PrinterChooser& printers, QWidget* launcher);
inline constexpr const char* ProgressLibraryFile = "libandamento.so";
inline constexpr const char* ProgressCreatorName = "CreateTandamentof";

// Loads the library from a folder when the window is first asked for and makes the window
// once; both stay for the launcher's life (the library is never unloaded).
class ProgressLoader {
public:
    explicit ProgressLoader(QString dir) : dir_(std::move(dir)) {}
    // The window; IoError naming the library when it cannot be loaded.
    ProgressWindow& Window(AppContext& ctx, PrinterChooser& printers, QWidget* launcher);
    ProgressWindow* Made() const { return window_; }
    QString Dir() const { return dir_; }
    void SetDir(QString dir) { dir_ = std::move(dir); }

private:
    QString dir_;
    QLibrary lib_;
    ProgressWindow* window_ = nullptr;
};
