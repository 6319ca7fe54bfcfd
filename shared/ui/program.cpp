#include "program.h"

#include "accessibility.h"
#include "errorbox.h"
#include "feedback/vd1binding.h"
#include "fonts.h"
#include "frame.h"
#include "helpwindow.h"
#include "voice/enginespeech.h"

#include <QApplication>
#include <QDir>
#include <qdrawutil.h>
#include <QGroupBox>
#include <QImageReader>
#include <QStyleOption>
#include <QPixmap>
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

    // Fusion draws a group box's frame from a small picture, and reading it the ordinary way
    // first loads every image format plugin Qt has: about 2 ms before the first frame of every
    // program, each of which has a group box in its first window. The same picture is read
    // here by the built-in PNG reader and drawn the way Fusion draws it.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameGroupBox) {
            if (groupBoxFrame_.isNull()) {
                QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
                reader.setAutoDetectImageFormat(false);
                groupBoxFrame_ = QPixmap::fromImage(reader.read());
            }
            if (!groupBoxFrame_.isNull()) {
                constexpr int kGroupBoxTopMargin = 3;
                int top = kGroupBoxTopMargin;
                const auto* box = qobject_cast<const QGroupBox*>(widget);
                if (!box || box->isCheckable() || !box->title().isEmpty())
                    top += std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height());
                // The picture's middle and edges are even along their stretch: repeated rather
                // than stretched they look the same (smoothing rounds a few pixels one level
                // apart), and copying is far cheaper than the smooth stretch, which also starts
                // a pool of threads for the first large group box of every program.
                const QMargins margins(6, 6, 6, 6);
                qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), margins, groupBoxFrame_,
                                  groupBoxFrame_.rect(), margins, QTileRules(Qt::RepeatTile));
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    mutable QPixmap groupBoxFrame_;
};

}  // namespace

void ApplySuiteLook() {
    QApplication::setFont(DefaultWindowFont());
    QApplication::setStyle(new SuiteStyle);
}

void InstallItalianQtTexts(QTranslator& translator) {
    if (translator.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

int RunProgram(int argc, char** argv, const char* programName, const ProgramBuilder& build) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(programName));
    ApplySuiteLook();
    // Before any window: a screen reader may ask for a window's interface as it is made.
    InstallSuiteAccessibility();
    QTranslator qtItalian;
    InstallItalianQtTexts(qtItalian);

    QString error;
    std::unique_ptr<Vd1Feedback> feedback = Vd1Feedback::Load(QCoreApplication::applicationDirPath(), &error);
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
    // The voice, and libvd1's dialogs speaking through it; the speech libraries are loaded
    // only once the first window is on the screen, and only when the voice is chosen.
    EngineSpeech speech(QCoreApplication::applicationDirPath());
    Voice voice(ctx.env.workDir, &speech);
    ctx.voice = &voice;
    feedback->SetVoice(&Voice::SayFromLibrary, &voice);
    // The record of every answer, for the exercise programs: opened in the background once the
    // first window is on the screen; what cannot be kept is said once, with the timers paused.
    std::unique_ptr<AnswerLog> answers;
    if (IsExerciseProgram(programName)) {
        answers = std::make_unique<AnswerLog>(ctx.env.workDir, QString::fromLatin1(programName));
        answers->OnProblem([&ctx](const QString& text) {
            TimerPause pause;
            ctx.errors->ShowInputError(QApplication::activeWindow(), text);
        });
        ctx.answers = answers.get();
    }
    // Ends the program even while a hidden main window would keep Qt running.
    ctx.quit = [] { QCoreApplication::exit(0); };
    QApplication::setQuitOnLastWindowClosed(false);

    std::shared_ptr<void> windows = build(ctx);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        new DeferredWindows(w, [&voice, &answers] {
            voice.Start();
            if (answers) answers->Start();
        });
        break;
    }
    const int rc = app.exec();
    windows.reset();
    // What the last answers left to write, for a few seconds at most.
    if (answers) answers->Finish();
    feedback->SetVoice(nullptr, nullptr);
    return rc;
}
