#include "program.h"

#include "errorbox.h"
#include "feedback/vd1binding.h"
#include "fonts.h"
#include "helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>

void ApplySuiteLook() {
    QApplication::setFont(DefaultWindowFont());
    QApplication::setStyle(QStringLiteral("Fusion"));
}

int RunProgram(int argc, char** argv, const char* programName, const ProgramBuilder& build) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(programName));
    QApplication::setApplicationDisplayName(QStringLiteral("Vindolo"));
    ApplySuiteLook();

    QString error;
    std::unique_ptr<Feedback> feedback = Vd1Feedback::Load(QCoreApplication::applicationDirPath(), &error);
    if (!feedback) {
        QMessageBox::critical(nullptr, QStringLiteral("Vindolo"), error);
        return 2;
    }

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect full = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    const QRect available = screen ? screen->availableGeometry() : full;

    ClockRandom random;
    MessageErrorBox errors;
    AppContext ctx;
    ctx.env = Environment::FromSystem(full.size(), available);
    HelpWindow help(QDir(ctx.env.workDir).filePath(QStringLiteral("help")));
    ctx.feedback = feedback.get();
    ctx.random = &random;
    ctx.errors = &errors;
    ctx.help = &help;
    // Ends the program even while a hidden main window would keep Qt running.
    ctx.quit = [] { QCoreApplication::exit(0); };
    QApplication::setQuitOnLastWindowClosed(false);

    std::shared_ptr<void> windows = build(ctx);
    const int rc = app.exec();
    windows.reset();
    return rc;
}
