// What the in-process benchmarks share: feedback, error box and help that return at once, a
// random source with a fixed seed (so runs draw the same questions), and a working directory
// with "lm1.ini" and a pupil, as the installation has them.
#pragma once

#include "ui/context.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

class QuietFeedback : public Feedback {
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

class QuietErrors : public ErrorBox {
public:
    void Show(QWidget*, const IoError&) override {}
};

class QuietHelp : public HelpViewer {
public:
    void ShowTopic(const QString&, const QString&) override {}
};

class SeededRandom : public RandomSource {
public:
    int Random(int n) override { return n <= 0 ? 0 : static_cast<int>(gen_() % static_cast<unsigned>(n)); }

private:
    std::mt19937 gen_{12345};
};

// A context over a fresh working directory, at the design screen of 1024 x 768.
struct BenchContext {
    BenchContext() {
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("lm1.ini")));
        if (ini.open(QIODevice::WriteOnly)) ini.write(QByteArray(960, '\0'));
        QFile pupil(QDir(dir.path()).filePath(QStringLiteral("alunno.att")));
        if (pupil.open(QIODevice::WriteOnly)) pupil.write("Anna Rossi\r\nIII B\r\nScuola Manzoni\r\n");
        ctx.env.workDir = dir.path();
        ctx.env.screen = QSize(1024, 768);
        ctx.env.available = QRect(0, 0, 1024, 768);
        ctx.feedback = &feedback;
        ctx.random = &random;
        ctx.errors = &errors;
        ctx.help = &help;
        ctx.quit = [] {};
    }
    QTemporaryDir dir;
    QuietFeedback feedback;
    SeededRandom random;
    QuietErrors errors;
    QuietHelp help;
    AppContext ctx;
};
