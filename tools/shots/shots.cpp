/*
 * Runs the registered scenes one after another and saves the pictures they take as PNG files.
 * Static ShotScene objects fill the registry before main starts; main then makes the application,
 * applies the suite's look and gives each selected scene a new Shot, with its own temporary
 * directory and context. A scene builds its windows over that context and calls Save, which lets
 * them paint before grabbing them. The application must exist before the first Shot, whose
 * constructor reads the screen.
 */
#include "shots.h"

#include "core/answers.h"

#include "ui/program.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

struct Entry {
    const char* name;
    std::function<void(Shot&)> run;
};

// The vector is made on first use because scenes register from static constructors in several
// source files, whose order C++ leaves open. A plain global might not be constructed yet when the
// first one arrives.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

// Only the pointer to the name is kept, so it must last as long as the program, as a string
// literal does.
ShotScene::ShotScene(const char* name, std::function<void(Shot&)> run) { Registry().push_back({name, std::move(run)}); }

Shot::Shot(const QString& outDir, const QString& scene) : outDir_(outDir), scene_(scene) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ctx.env.workDir = dir_.path();
    ctx.env.screen = screen->geometry().size();
    ctx.env.available = screen->availableGeometry();
    // A fixed day, so what a window derives from it does not change from one run to the next.
    ctx.env.today = [] { return QDate(2026, 12, 20); };
    // These pointers lead to members of this same Shot, so the context must not be used after it
    // is gone.
    ctx.feedback = &silent;
    ctx.random = &random;
    ctx.errors = &errors;
    ctx.help = &help;
    ctx.quit = [] {};
    WriteFile(QStringLiteral("lm1.ini"), QByteArray(960, '\0'));
    WriteFile(QStringLiteral("alunno.att"), "Giulia Rossi\r\nclasse 3B\r\nScuola Collodi\r\n");
}

Shot::~Shot() {
    // Hides whatever a scene left open, which SaveActiveDialog could otherwise pick up in the next
    // one.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
}

void Shot::WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile f(QDir(dir_.path()).filePath(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void Shot::WriteMissed(const QString& program, const QStringList& facts, bool right) const {
    AnswerDatabase db(QDir(dir_.path()).filePath(QStringLiteral("Giulia_R.risposte.db")),
                      QStringLiteral("Giulia_R.risposte.db"), AnswersAccess::Write);
    // One hour back in milliseconds, shared by the session and all its answers.
    const qint64 at = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
    AnswerBatch b;
    b.session = SessionRow{program, QStringLiteral("SHOT"), 0, QStringLiteral("Giulia Rossi"), at};
    for (const QString& fact : facts) {
        AnswerRow r;
        r.at = at;
        r.step = QStringLiteral("answer");
        r.fact = fact;
        r.typed = QStringLiteral("0");
        r.expected = QStringLiteral("1");
        r.right = right;
        b.answers.push_back(r);
    }
    db.Write(b);
}

void Shot::Wait(int ms) {
    QElapsedTimer t;
    t.start();
    do {
        // The 20 ms only caps one pass; with nothing pending the call returns at once and the loop
        // goes round again. Events are handled at least once, even for 0 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (t.elapsed() < ms);
}

void Shot::Save(QWidget* window, const QString& name) const {
    if (!window->isVisible()) window->show();
    Wait(30);
    const QString file = QDir(outDir_).filePath(scene_ + QLatin1Char('-') + name + QStringLiteral(".png"));
    if (!window->grab().save(file)) std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
    else std::printf("%s\n", qPrintable(file));
}

QString Shot::OutFile(const QString& name) const {
    return QDir(outDir_).filePath(scene_ + QLatin1Char('-') + name + QStringLiteral(".png"));
}

void Shot::SaveActiveDialog(const QString& name) const {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
        const auto tops = QApplication::topLevelWidgets();
        // There is no break, so with several visible windows the last in Qt's list is taken.
        for (QWidget* t : tops)
            if (t->isVisible()) w = t;
    }
    if (w) Save(w, name);
    else std::fprintf(stderr, "no dialog for %s-%s\n", qPrintable(scene_), qPrintable(name));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ApplySuiteLook();
    // Scenes close their windows while others are still to run, and that must not ask the
    // application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: shots <output folder> [scene...]\n");
        return 2;
    }
    const QString out = args.at(1);
    QDir().mkpath(out);
    const QStringList only = args.mid(2);
    for (const Entry& e : Registry()) {
        // With no scene named on the command line, all of them run.
        if (!only.isEmpty() && !only.contains(QLatin1String(e.name))) continue;
        Shot shot(out, QLatin1String(e.name));
        e.run(shot);
    }
    return 0;
}
