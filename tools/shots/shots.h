// The screenshot program: every window of the suite, rendered to PNG at the screen the
// offscreen platform was given. Each program adds its scenes in a shots_<program>.cpp of
// this folder with a static ShotScene.
#pragma once

#include "ui/context.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <random>
#include <vector>

class QWidget;

// A random source with a fixed seed, so that every run draws the same questions.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(unsigned seed = 20261220) : gen_(seed) {}
    int Random(int n) override { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(gen_); }

private:
    std::mt19937 gen_;
};

// Feedback that returns at once (scenes that are not about the dialogs).
class SilentFeedback : public Feedback {
public:
    void voto3(int32_t, int32_t, int32_t, int32_t) override {}
    void esatto1() override {}
    void esatto2() override {}
    void esatto3() override {}
    void errore1(const QByteArray&, const QByteArray&) override {}
    void errore2(const QByteArray&) override {}
    void scaduto1(int32_t, const QByteArray&, const QByteArray&) override {}
    void messaggio1(const QByteArray&) override {}
    void getname(QByteArray&, QByteArray&, QByteArray&, uint8_t&) override {}
};

class SilentErrorBox : public ErrorBox {
public:
    void Show(QWidget*, const IoError&) override {}
    void ShowInputError(QWidget*, const QString&) override {}
};

class SilentHelp : public HelpViewer {
public:
    void ShowTopic(const QString&, const QString&) override {}
};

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
    // Shows the window if it is hidden, lets it paint, and saves it as <scene>-<name>.png.
    void Save(QWidget* window, const QString& name) const;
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
