// The installed programs end when the pupil ends them, whatever the voice is doing: tab with
// the voice on, stopped while the engine is being made, once it is ready, or while the speech
// server hangs; the launcher after its results menu has been opened, with the voice off or
// on, with the server hanging, and with a program it started still running. Each runs on an
// X server of the test's own (Xvfb) from a folder installed by scripts/install.sh, and is
// driven with xdotool as a pupil would: the keyboard, and clicks on its picture buttons.
#include "speechserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <signal.h>

namespace {

// What took ten seconds must take a few hundred milliseconds at most: two seconds only
// catches the wait.
constexpr int kGoneWithinMs = 2000;

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "speech-dispatcher"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral("vindolo"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral("bash"), {QStringLiteral(INSTALL_SCRIPT), QStringLiteral(BUILD_DIR), folder});
        ASSERT_TRUE(install.waitForFinished(120000) && install.exitCode() == 0) << install.readAll().toStdString();
        QFile pupil(QDir(folder).filePath(QStringLiteral("alunno.att")));
        ASSERT_TRUE(pupil.open(QIODevice::WriteOnly));
        pupil.write("Anna Rossi\r\nIII B\r\nScuola Manzoni\r\n");
        pupil.close();

        // The X server writes the number of the display it took on its output.
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-noreset")});
        ASSERT_TRUE(xvfb.waitForStarted(10000));
        QByteArray display;
        while (!display.endsWith('\n') && xvfb.waitForReadyRead(20000)) display += xvfb.readAllStandardOutput();
        ASSERT_TRUE(display.endsWith('\n')) << "Xvfb gave no display";

        ASSERT_TRUE(server.Start());
        QDir(root.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(root.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                          QFileDevice::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("SPEECHD_ADDRESS"), QString::fromUtf8(server.Address()));
        // In the sanitizers' build these tests time the end: the leak check that the sanitizer
        // runs at every exit is left to the other tests (a few hundred bytes that Qt's own exit
        // leaves behind now and then, on a busy machine, would otherwise fail the end itself).
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    }
    void TearDown() override {
        for (qint64 pid : others) kill(static_cast<pid_t>(pid), SIGKILL);
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            xvfb.waitForFinished(5000);
        }
    }

    void VoiceOn() {
        QFile ini(QDir(folder).filePath(QStringLiteral("vindolo.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Voice]\nReadAloud=true\n");
    }
    void Start(QProcess& program, const char* name) {
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QDir(folder).filePath(QLatin1String(name)), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    QString Xdotool(const QStringList& args) {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), args);
        if (!x.waitForFinished(30000)) {
            x.kill();
            x.waitForFinished();
            ADD_FAILURE() << "xdotool " << args.join(QLatin1Char(' ')).toStdString() << " did not end";
        }
        return QString::fromLatin1(x.readAllStandardOutput()).trimmed();
    }
    // The program's largest visible window (not a tooltip or a menu), once it has one.
    QString Window(const QProcess& program) {
        const QStringList windows = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(program.processId())})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QString largest;
        int area = -1;
        for (const QString& w : windows) {
            const QRect g = Geometry(w);
            if (g.width() * g.height() > area) largest = w, area = g.width() * g.height();
        }
        return largest;
    }
    QRect Geometry(const QString& window) {
        const QString shell = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        auto value = [&](const char* key) {
            return QRegularExpression(QLatin1String(key) + QStringLiteral("=(\\d+)")).match(shell).captured(1).toInt();
        };
        return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
    }
    // The pointer to a point of a window laid out at design x design pixels, and a click there.
    void PointAt(const QString& window, QSize design, QPoint at) {
        const QRect g = Geometry(window);
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                 QString::number(g.x() + at.x() * g.width() / design.width()),
                 QString::number(g.y() + at.y() * g.height() / design.height())});
    }
    // A click, then the pointer away in the screen's corner, so that no tooltip comes up
    // over the next button to click.
    void ClickAt(const QString& window, QSize design, QPoint at) {
        PointAt(window, design, at);
        Xdotool({QStringLiteral("click"), QStringLiteral("1")});
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("0"), QStringLiteral("0")});
    }
    void Key(const QString& window, const char* key) {
        Xdotool({QStringLiteral("key"), QStringLiteral("--window"), window, QLatin1String(key)});
    }
    // Keys to the program's open menu: its largest visible window other than the main one (not a
    // tooltip that came up on the way), waited for a few seconds.
    void KeysToMenu(const QProcess& program, const QString& main, std::initializer_list<const char*> keys) {
        for (int tries = 0; tries < 50; ++tries) {
            QString menu;
            int area = 0;
            for (const QString& w : Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(program.processId())})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QRect g = Geometry(w);
                if (w != main && g.width() * g.height() > area) menu = w, area = g.width() * g.height();
            }
            if (!menu.isEmpty()) {
                for (const char* key : keys) Key(menu, key);
                return;
            }
            QTest::qWait(100);
        }
        ADD_FAILURE() << "no menu open";
    }
    void ExpectGoneSoon(QProcess& program) {
        QElapsedTimer since;
        since.start();
        const bool gone = program.waitForFinished(kGoneWithinMs);
        EXPECT_TRUE(gone) << "still running " << since.elapsed() << " ms after the pupil ended it";
        if (!gone) {
            program.kill();
            program.waitForFinished();
            return;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QTemporaryDir root;
    QString folder;
    QProcess xvfb;
    SpeechServer server;
    QProcessEnvironment env;
    std::vector<qint64> others;  // programs started by a program of the test
};

// ---- tab with the voice on

enum class Server { Answering, HungFromTheStart, HungOnceAsked };

struct TabCase {
    Server server;
    const char* name;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabEnd : public Desktop, public ::testing::WithParamInterface<TabCase> {};

// The pupil confirms the setup window with Enter, the first question is said, and STOP (no
// answer given) ends the program.
TEST_P(TabEnd, StoppedWithTheVoiceOnTheProgramIsGoneAtOnce) {
    VoiceOn();
    if (GetParam().server == Server::HungFromTheStart) server.Freeze();
    QProcess tab;
    Start(tab, "tab");
    const QString setup = Window(tab);
    QTest::qWait(300);
    // Return again each second until the quiz shows: on a busy machine the first may come
    // before the setup window takes keys.
    QString quiz = setup;
    for (int i = 0; i < 100 && quiz == setup; ++i) {
        if (i % 20 == 0) Key(setup, "Return");
        QTest::qWait(50);
        quiz = Window(tab);
    }
    ASSERT_NE(quiz, setup) << "no quiz window";
    QTest::qWait(1000);  // the question is said; the engine is made meanwhile, or waits for the server
    if (GetParam().server == Server::HungOnceAsked) server.Freeze();
    // The quiz window fills the screen; STOP lies at 553, 390 (63 x 63) of its 640 x 480.
    ClickAt(quiz, {640, 480}, {553 + 31, 390 + 31});
    ExpectGoneSoon(tab);
}

INSTANTIATE_TEST_SUITE_P(Servers, TabEnd,
                         ::testing::Values(TabCase{Server::Answering, "Answering"},
                                           TabCase{Server::HungFromTheStart, "HungFromTheStart"},
                                           TabCase{Server::HungOnceAsked, "HungOnceAsked"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The launcher

struct LauncherCase {
    bool voiceOn;
    bool serverHung;
    bool tabRunning;  // started from the exercise menu, still open when FINE is pressed
    const char* name;
};

void PrintTo(const LauncherCase& c, std::ostream* os) { *os << c.name; }

class LauncherEnd : public Desktop, public ::testing::WithParamInterface<LauncherCase> {};

// The launcher's window is laid out at 483 x 273: the results button at 176, 56, the exercise
// button at 16, 56 and FINE at 331, 56, each about 145 wide and high.
TEST_P(LauncherEnd, AfterTheResultsMenuFineEndsItAtOnce) {
    const QSize design(483, 273);
    if (GetParam().voiceOn) VoiceOn();
    if (GetParam().serverHung) server.Freeze();
    QProcess lumetto;
    Start(lumetto, "lumetto");
    const QString window = Window(lumetto);
    QTest::qWait(300);
    if (GetParam().tabRunning) {
        ClickAt(window, design, {16 + 72, 56 + 72});
        QTest::qWait(500);
        KeysToMenu(lumetto, window, {"Down", "Down", "Return"});  // "Le tabelline"
        const QString tabWindow = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                                           QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                                           QStringLiteral("^tab$")});
        ASSERT_FALSE(tabWindow.isEmpty());
        others.push_back(Xdotool({QStringLiteral("getwindowpid"), tabWindow.section(QLatin1Char('\n'), 0, 0)}).toLongLong());
        // Back to the launcher, over tab's window, as a click on it would bring it with a
        // window manager.
        Xdotool({QStringLiteral("windowraise"), window});
        QTest::qWait(300);
    }
    ClickAt(window, design, {176 + 72, 56 + 72});
    QTest::qWait(500);  // the menu is open, the voice item asked for
    KeysToMenu(lumetto, window, {"Escape"});
    QTest::qWait(300);
    ClickAt(window, design, {331 + 68, 56 + 72});
    ExpectGoneSoon(lumetto);
    if (GetParam().tabRunning) {
        EXPECT_EQ(kill(static_cast<pid_t>(others.back()), 0), 0) << "tab ended with the launcher";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherEnd,
    ::testing::Values(LauncherCase{false, false, false, "VoiceOff"}, LauncherCase{false, true, false, "VoiceOffServerHung"},
                      LauncherCase{true, false, false, "VoiceOn"}, LauncherCase{true, true, false, "VoiceOnServerHung"},
                      LauncherCase{false, false, true, "VoiceOffTabRunning"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
