// What the in-process benchmarks share: a working directory with "lm1.ini" and a pupil, as the
// installation has them, and seams that answer at once (ui/silent.h).
#pragma once

#include "ui/context.h"
#include "ui/silent.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    SilentFeedback feedback;
    SeededRandom random;
    SilentErrorBox errors;
    SilentHelp help;
    AppContext ctx;
};
