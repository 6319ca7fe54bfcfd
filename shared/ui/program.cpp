#include "program.h"

#include "errorbox.h"
#include "feedback/vd1binding.h"
#include "fonts.h"
#include "helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>
#include <QScreen>
#include <QStyleFactory>

namespace {

// Fusion, with option and check indicators that grow with their text, so they stay easy to
// see and hit when a window is scaled up for a large screen.
class SuiteStyle : public QProxyStyle {
public:
    SuiteStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            if (widget) return std::max(QProxyStyle::pixelMetric(metric, option, widget), widget->fontMetrics().height() * 3 / 4);
            break;
        default:
            break;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

void ApplySuiteLook() {
    QApplication::setFont(DefaultWindowFont());
    QApplication::setStyle(new SuiteStyle);
}

int RunProgram(int argc, char** argv, const char* programName, const ProgramBuilder& build) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(programName));
    ApplySuiteLook();
    // Qt's own dialogs (the print dialog) in Italian, like the rest of the suite.
    QTranslator qtItalian;
    if (qtItalian.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtItalian);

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
    help.SetArea(available);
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
