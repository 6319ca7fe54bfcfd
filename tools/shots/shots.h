// The screenshot program: every window of the suite, rendered to PNG at the screen the
// offscreen platform was given. Each program adds its scenes in a shots_<program>.cpp of
// this folder with a static ShotScene.
#pragma once

#include "ui/context.h"
#include "ui/silent.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// What a scene gets: a context over a fresh working directory holding "lm1.ini" (zeros) and
// "alunno.att" (a sample pupil), the real screen size, and a way to save a picture.
class Shot {
public:
    Shot(const QString& outDir, const QString& scene);
    ~Shot();
    AppContext ctx;
    SeededRandom random;
    SilentFeedback silent;
    SilentErrorBox errors;
    SilentHelp help;
    QString WorkDir() const { return dir_.path(); }
    void WriteFile(const QString& name, const QByteArray& bytes) const;
    // The sample pupil missed these facts of a program an hour ago ("7x8", "12-3"): they are
    // due for review; or answered them well, and nothing is due.
    void WriteMissed(const QString& program, const QStringList& facts, bool right = false) const;
    // Shows the window if it is hidden, lets it paint, and saves it as <scene>-<name>.png.
    void Save(QWidget* window, const QString& name) const;
    // Where a picture of the scene named name goes.
    QString OutFile(const QString& name) const;
    // Saves the application's active modal window (or the newest visible top-level window).
    void SaveActiveDialog(const QString& name) const;
    // Runs the event loop for ms milliseconds (timers fire).
    static void Wait(int ms);

private:
    QString outDir_;
    QString scene_;
    QTemporaryDir dir_;
};

struct ShotScene {
    ShotScene(const char* name, std::function<void(Shot&)> run);
};
