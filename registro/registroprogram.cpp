/*
 * Starts the class register in one of two ways. RunRegistro looks through the raw arguments first:
 * the export option hands over to Export, which reads a class, writes its spreadsheet and returns
 * an exit code without a window, and a help option prints the usage. Otherwise it builds the
 * application, the context and the window, then queues the opening of a folder and enters the
 * event loop.
 */
#include "registroprogram.h"

#include "esporta.h"
#include "registro1.h"

#include "ui/accessibility.h"
#include "ui/errorbox.h"
#include "ui/helpwindow.h"
#include "ui/program.h"
#include "ui/windowscale.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstring>

namespace {

void Say(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

const char* const Usage =
    "Uso: registro [CARTELLA]\n"
    "     registro --esporta FILE.xlsx|FILE.csv CARTELLA\n"
    "Apre il registro della classe della CARTELLA, le cui sottocartelle sono quelle degli alunni;\n"
    "con --esporta ne scrive il foglio di calcolo senza aprire la finestra.";

// A QCoreApplication is enough here and needs no display. Returns 2 when there are not exactly
// four arguments, the program's name included, 1 when the folder is of the wrong kind or reading
// or writing fails, 0 once the file is written.
int Export(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        Say(QString::fromUtf8(Usage));
        return 2;
    }
    const QString file = args[2];
    const QString folder = QDir(args[3]).absolutePath();
    try {
        const FolderKind kind = KindOfFolder(folder);
        if (kind == FolderKind::School) {
            Say(QStringLiteral("\u00AB%1\u00BB \u00E8 la cartella di una scuola: indicate quella di una classe.").arg(folder));
            return 1;
        }
        if (kind == FolderKind::Pupil) {
            Say(QStringLiteral("\u00AB%1\u00BB \u00E8 la cartella di un alunno: indicate quella della sua classe.").arg(folder));
            return 1;
        }
        const ClassRegister reg = ReadClass(folder, QDate::currentDate(), Environment::SystemShortDatePattern());
        // A class that could not be read carries its reason in problem; thrown as an IoError, it
        // is reported by the same handler as a failed write.
        if (!reg.problem.isEmpty()) throw IoError(folder, reg.problem);
        ExportRegister(file, reg, FolderOrder(reg));
    } catch (const IoError& e) {
        Say(QStringLiteral("%1: %2").arg(e.FileName(), e.Reason()));
        return 1;
    }
    return 0;
}

}  // namespace

int RunRegistro(int argc, char** argv) {
    // Must come before the QApplication: Export makes its own application object, and Qt allows
    // one at a time.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--esporta")) return Export(argc, argv);
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf("%s\n", Usage);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("registro"));
    ApplySuiteLook();
    InstallSuiteAccessibility();
    // Qt does not own an installed translator, so it lives here until the event loop ends.
    QTranslator qtItalian;
    InstallItalianQtTexts(qtItalian);

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect full = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    const QRect available = screen ? screen->availableGeometry() : full;
    MessageErrorBox errors;
    AppContext ctx;
    ctx.env = Environment::FromSystem(full.size(), available);
    HelpWindow help(QDir(ctx.env.workDir).filePath(QStringLiteral("help")));
    help.SetArea(available);
    ctx.errors = &errors;
    ctx.help = &help;
    ctx.quit = [] { QCoreApplication::exit(0); };

    PrintDialogChooser printers;
    DialogRegisterChooser chooser;
    // Declared after everything it refers to, so it is destroyed first.
    Tregistro1f window(ctx, printers, chooser, QCoreApplication::applicationDirPath());
    ShowMaximised(&window, available);
    const QStringList args = QCoreApplication::arguments();
    QString folder = args.size() > 1 ? QDir(args[1]).absolutePath() : QString();
    // The list is newest first; when it is empty too, the window opens without a class.
    if (folder.isEmpty()) {
        const QStringList recent = RecentClasses(ctx.env.workDir);
        if (!recent.isEmpty()) folder = recent.first();
    }
    // The window first, then the class.
    if (!folder.isEmpty()) QTimer::singleShot(0, &window, [&window, folder] { window.OpenFolder(folder); });
    return app.exec();
}
