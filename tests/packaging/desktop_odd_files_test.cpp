// The installed launcher driven from outside, as a pupil would: on an X server of its own
// (Xvfb), its buttons clicked with xdotool, with a pipe (FIFO) in the place of a data file.
// Before, opening the pipe waited for a writer that never came and the launcher showed no
// window or stopped answering; now it says so in its error box and each press is answered.
#include "packagetest.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

// A bound far beyond the answer's few milliseconds; what it catches is a press never answered.
constexpr int kBoundMs = 20000;

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const CommandRun install =
            RunCommand(QStringLiteral("bash"), {QStringLiteral(INSTALL_SCRIPT), QStringLiteral(BUILD_DIR), folder.path()});
        ASSERT_EQ(install.status, 0) << install.err.toStdString();
        // The first free display; Xvfb writes the number it took.
        xvfb.setProgram(QStringLiteral("Xvfb"));
        xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-noreset")});
        xvfb.start();
        ASSERT_TRUE(xvfb.waitForStarted(10000)) << "Xvfb: " << xvfb.errorString().toStdString();
        QElapsedTimer clock;
        clock.start();
        while (display.isEmpty() && clock.elapsed() < kBoundMs && xvfb.waitForReadyRead(1000))
            display = QString::fromLatin1(xvfb.readAllStandardOutput()).trimmed();
        ASSERT_FALSE(display.isEmpty()) << "Xvfb gave no display";
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    void TearDown() override {
        if (lumetto.state() != QProcess::NotRunning) {
            lumetto.kill();
            lumetto.waitForFinished(10000);
        }
        xvfb.terminate();
        if (!xvfb.waitForFinished(10000)) xvfb.kill();
    }

    QString Path(const char* name) const { return folder.path() + QLatin1Char('/') + QLatin1String(name); }

    void StartLauncher() {
        lumetto.setProcessEnvironment(env);
        lumetto.setWorkingDirectory(folder.path());
        lumetto.start(Path("lumetto"), {});
        ASSERT_TRUE(lumetto.waitForStarted(10000));
    }

    // xdotool, stopped when it does not answer within the bound (status 124).
    CommandRun Xdotool(const QStringList& args) {
        return RunCommand(QStringLiteral("timeout"), QStringList{QString::number(kBoundMs / 1000), QStringLiteral("xdotool")} + args,
                          env);
    }

    // The launcher's visible windows (its main window, a menu, a box).
    QStringList Windows() {
        const CommandRun r = RunCommand(QStringLiteral("xdotool"),
                                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                         QString::number(lumetto.processId())},
                                        env);
        return r.out.split(u'\n', Qt::SkipEmptyParts);
    }

    // Waits until the launcher shows a window that the test has not seen: its id, or empty.
    QString NewWindow(const QStringList& before) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kBoundMs && lumetto.state() == QProcess::Running) {
            for (const QString& w : Windows())
                if (!before.contains(w)) return w;
            QThread::msleep(50);
        }
        return {};
    }

    std::string Name(const QString& window) {
        QString name = Xdotool({QStringLiteral("getwindowname"), window}).out;
        if (name.endsWith(u'\n')) name.chop(1);
        return name.toStdString();
    }

    // Clicks the middle of a button of the main window, given in the window's design pixels
    // (483 wide) and scaled to the size the window has on the screen.
    void ClickButton(const QString& window, int designX, int designY) {
        const CommandRun geometry = Xdotool({QStringLiteral("getwindowgeometry"), window});
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry.out);
        ASSERT_TRUE(size.hasMatch()) << geometry.out.toStdString() << geometry.err.toStdString();
        const double scale = size.captured(1).toDouble() / 483.0;
        const CommandRun move = Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
                                         QString::number(qRound(designX * scale)), QString::number(qRound(designY * scale))});
        ASSERT_EQ(move.status, 0) << move.err.toStdString();
        const CommandRun click = Xdotool({QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_EQ(click.status, 0) << click.err.toStdString();
    }

    QTemporaryDir folder, runtime;
    QProcess xvfb, lumetto;
    QString display;
    QProcessEnvironment env;
};

struct PipeCase {
    const char* name;
    const char* file;      // the data file that is a pipe
    bool boxAtStart;       // the launcher says so as it starts
    int buttonX, buttonY;  // the button pressed, in design pixels
    const char* answer;    // the name of the window that answers: "Errore" for the box, "lumetto" for a menu
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class PipeInPlace : public Desktop, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipeInPlace, EachStepIsAnsweredAndTheLauncherGoesOn) {
    const PipeCase& c = GetParam();
    ASSERT_TRUE(WriteAll(Path("alunno.att"), "Anna\r\n3B\r\nRodari\r\n"));
    QFile::remove(Path(c.file));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(c.file)).constData(), 0666), 0);
    StartLauncher();
    QString main = NewWindow({});
    ASSERT_FALSE(main.isEmpty()) << "the launcher showed no window";
    if (c.boxAtStart) {
        ASSERT_EQ(Name(main), "Errore");
        ASSERT_EQ(Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main}).status, 0);
        ASSERT_EQ(Xdotool({QStringLiteral("key"), QStringLiteral("Return")}).status, 0);
        const QString box = main;
        main = NewWindow({box});
        ASSERT_FALSE(main.isEmpty()) << "the box did not close, or no window came after it";
    }
    EXPECT_EQ(Name(main), " ") << "the main window, before a pupil is read";
    const QStringList before = Windows();
    ClickButton(main, c.buttonX, c.buttonY);
    const QString answer = NewWindow(before);
    ASSERT_FALSE(answer.isEmpty()) << "the press was not answered; windows: " << Windows().join(u' ').toStdString()
                                   << ", running: " << (lumetto.state() == QProcess::Running);
    EXPECT_EQ(Name(answer), c.answer);
    // Nothing was put in the pipe's place.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(Path(c.file)).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The buttons of the main window: "Esercizi" at 16, 56 and "Risultati" at 176, 56, 145 square.
INSTANTIATE_TEST_SUITE_P(
    DataFiles, PipeInPlace,
    ::testing::Values(PipeCase{"PupilFileAtTheExercisesButton", "alunno.att", true, 88, 128, "Errore"},
                      PipeCase{"PupilFileAtTheResultsButton", "alunno.att", true, 248, 128, "Errore"},
                      PipeCase{"SuiteSettingsAtTheResultsMenu", "vindolo.ini", false, 248, 128, "lumetto"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
