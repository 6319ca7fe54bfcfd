// The voice and the programs' end, timed from outside on the X server and beside the speech
// server that scripts/bench.sh starts (SPEECHD_ADDRESS):
//  - a program with the voice on (a window of its own built by RunProgram, as every program
//    is, started again for each run): from its start to the engine ready, from "say" to the
//    server's "speaking" (the voice's state as the server's notice sets it), and from its last
//    window closed to the process's end with the engine being made, ready, or speaking;
//  - the installed programs driven with xdotool: tab with the voice on stopped by STOP, and the
//    launcher's FINE with its results menu opened or not, the voice off or on, tab running.
//   voice_bench FOLDER [RUNS] [programs]   FOLDER: an installed suite (libvoce.so, libvd1.so, tab,
//                                          lumetto); "programs": the installed programs only, as
//                                          for a suite whose voice this host cannot bind
#include "ui/program.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <optional>
#include <vector>

namespace {

enum : int32_t { kReady = 2, kSpeaking = 3 };

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Mark(const char* what) {
    std::printf("%s %.3f\n", what, NowMs());
    std::fflush(stdout);
}

// ---- The host: a program with the voice and one window

class HostWindow : public QWidget {
public:
    HostWindow(AppContext& ctx, QByteArray mode) : ctx_(ctx), mode_(std::move(mode)) {
        resize(320, 240);
        poll_.setInterval(1);
        connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
        poll_.start();
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->accept();
        ctx_.quit();
    }

private:
    void Poll() {
        if (!state_) {
            // Loaded by the program's voice once the first frame is out.
            const QByteArray path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libvoce.so")).toLocal8Bit();
            void* lib = dlopen(path.constData(), RTLD_NOLOAD | RTLD_NOW);
            if (!lib) return;
            state_ = reinterpret_cast<int32_t (*)()>(dlsym(lib, "voce_state"));
            if (!state_) return;
            if (mode_ == "making") return Close();
        }
        const int32_t now = state_();
        if (now == kReady && !ready_) {
            ready_ = true;
            Mark("ready");
            if (mode_ == "ready") return Close();
            Mark("say");
            ctx_.Say(QStringLiteral("Quanto fa 7 per 8 ? ").repeated(20));
        } else if (now == kSpeaking && ready_) {
            Mark("speaking");
            Close();
        }
    }
    void Close() {
        poll_.stop();
        Mark("closing");
        close();
    }

    AppContext& ctx_;
    QByteArray mode_;
    QTimer poll_;
    int32_t (*state_)() = nullptr;
    bool ready_ = false;
};

int Host(int argc, char** argv, const QByteArray& mode) {
    return RunProgram(argc, argv, "voicehost", [mode](AppContext& ctx) -> std::shared_ptr<void> {
        auto w = std::make_shared<HostWindow>(ctx, mode);
        w->show();
        return w;
    });
}

// ---- Measuring

struct Series {
    std::vector<double> ms;
    void Add(std::optional<double> v) {
        if (v) ms.push_back(*v);
    }
};

void Row(const char* what, Series s, double goal) {
    if (s.ms.empty()) {
        std::printf("| %s | no run | 0 | |\n", what);
        return;
    }
    std::sort(s.ms.begin(), s.ms.end());
    const double median = s.ms[s.ms.size() / 2];
    std::printf("| %s | %.1f (%.1f-%.1f) | %zu | under %.0f ms: %s |\n", what, median, s.ms.front(), s.ms.back(),
                s.ms.size(), goal, median < goal ? "met" : "MISSED");
    std::fflush(stdout);
}

struct HostRun {
    std::optional<double> ready, speaking, end;
};

HostRun RunHost(const QString& dir, const char* mode) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double start = NowMs();
    p.start(QDir(dir).filePath(QStringLiteral("voicehost")), {QStringLiteral("--host"), QLatin1String(mode)});
    std::map<QByteArray, double> at;
    while (!at.count("closing")) {
        if (!p.canReadLine() && !p.waitForReadyRead(30000)) break;
        while (p.canReadLine()) {
            const QList<QByteArray> f = p.readLine().trimmed().split(' ');
            if (f.size() == 2) at[f[0]] = f[1].toDouble();
        }
    }
    HostRun r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    const double end = NowMs();
    if (at.count("ready")) r.ready = at["ready"] - start;
    if (at.count("say") && at.count("speaking")) r.speaking = at["speaking"] - at["say"];
    if (at.count("closing")) r.end = end - at["closing"];
    return r;
}

// The installed programs on the X server, driven as a pupil would.
class Desktop {
public:
    explicit Desktop(QString folder) : folder_(std::move(folder)) {}

    QString Xdotool(const QStringList& args) {
        QProcess x;
        x.start(QStringLiteral("xdotool"), args);
        if (!x.waitForFinished(10000)) {
            std::fprintf(stderr, "voice_bench: xdotool %s did not end\n", qPrintable(args.join(QLatin1Char(' '))));
            x.kill();
            x.waitForFinished();
        }
        return QString::fromLatin1(x.readAllStandardOutput()).trimmed();
    }
    QRect Geometry(const QString& window) {
        const QString shell = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        auto value = [&](const char* key) {
            return QRegularExpression(QLatin1String(key) + QStringLiteral("=(\\d+)")).match(shell).captured(1).toInt();
        };
        return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
    }
    // Keys to the program's open menu: its largest visible window other than the main one (not a
    // tooltip that came up on the way), waited for a few seconds.
    void KeysToMenu(qint64 pid, const QString& main, std::initializer_list<const char*> keys) {
        for (int tries = 0; tries < 50; ++tries) {
            QString menu;
            int area = 0;
            for (const QString& w : Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(pid)})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QRect g = Geometry(w);
                if (w != main && g.width() * g.height() > area) menu = w, area = g.width() * g.height();
            }
            if (!menu.isEmpty()) {
                for (const char* key : keys) Xdotool({QStringLiteral("key"), QStringLiteral("--window"), menu, QLatin1String(key)});
                return;
            }
            QThread::msleep(100);
        }
        std::fprintf(stderr, "voice_bench: no menu open\n");
    }
    // The program's largest visible window (not a tooltip or a menu), once it has one.
    QString Window(qint64 pid) {
        QString largest;
        int area = -1;
        for (const QString& w : Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(pid)})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRect g = Geometry(w);
            if (g.width() * g.height() > area) largest = w, area = g.width() * g.height();
        }
        return largest;
    }
    // Moves the pointer to a point of a window laid out at design x design pixels.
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
    // Clicks where the pointer is and times the program's end from just before the click (the
    // start of xdotool counted against the program; xdotool itself lingers after its click).
    std::optional<double> ClickAndTime(QProcess& p) {
        QProcess click;
        const double clicked = NowMs();
        click.start(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        const std::optional<double> ms = Ended(p, clicked);
        click.waitForFinished(10000);
        return ms;
    }
    void Voice(bool on) {
        QFile ini(QDir(folder_).filePath(QStringLiteral("vindolo.ini")));
        if (!on) {
            ini.remove();
            return;
        }
        ini.open(QIODevice::WriteOnly);
        ini.write("[Voice]\nReadAloud=true\n");
    }
    // From the click that ends the program to its end. A program still showing a window half a
    // minute later was not ended (the click missed it, on a machine too busy for the driving):
    // that run is left out, and said.
    std::optional<double> Ended(QProcess& p, double clicked) {
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(30000)) {
            QStringList shown;
            for (const QString& w : Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(p.processId())})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QRect g = Geometry(w);
                shown << QStringLiteral("%1x%2+%3+%4").arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y());
            }
            std::fprintf(stderr, "voice_bench: %s did not end%s\n", qPrintable(p.program()),
                         shown.isEmpty() ? " with no window left"
                                         : qPrintable(QStringLiteral(" (its windows still shown, %1: the click missed it; run left out)")
                                                          .arg(shown.join(QLatin1Char(' ')))));
            p.kill();
            p.waitForFinished();
            return std::nullopt;
        }
        return NowMs() - clicked;
    }
    void Start(QProcess& p, const char* name) {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("0"), QStringLiteral("0")});
        p.setWorkingDirectory(folder_);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QDir(folder_).filePath(QLatin1String(name)), {});
        p.waitForStarted(10000);
    }

    // tab with the voice on: Enter on the setup window, the first question said, STOP.
    std::optional<double> Tab() {
        Voice(true);
        QProcess tab;
        Start(tab, "tab");
        const QString setup = Window(tab.processId());
        QThread::msleep(300);
        // The quiz window fills the screen once it is there; Return again each second until then,
        // as the first may come before the setup window takes keys.
        QString quiz = setup;
        for (int i = 0; i < 100 && quiz == setup; ++i) {
            if (i % 20 == 0) Xdotool({QStringLiteral("key"), QStringLiteral("--window"), setup, QStringLiteral("Return")});
            QThread::msleep(50);
            quiz = Window(tab.processId());
        }
        QThread::msleep(1000);
        PointAt(quiz, {640, 480}, {553 + 31, 390 + 31});
        return ClickAndTime(tab);
    }
    // The launcher (483 x 273 at design): the results menu opened and closed, then FINE.
    std::optional<double> Launcher(bool voiceOn, bool menu, bool tabRunning) {
        const QSize design(483, 273);
        Voice(voiceOn);
        QProcess lumetto;
        Start(lumetto, "lumetto");
        const QString window = Window(lumetto.processId());
        QThread::msleep(300);
        qint64 tabPid = 0;
        if (tabRunning) {
            ClickAt(window, design, {16 + 72, 56 + 72});
            QThread::msleep(500);
            KeysToMenu(lumetto.processId(), window, {"Down", "Down", "Return"});
            const QString tab = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--classname"), QStringLiteral("^tab$")});
            tabPid = Xdotool({QStringLiteral("getwindowpid"), tab.section(QLatin1Char('\n'), 0, 0)}).toLongLong();
            Xdotool({QStringLiteral("windowraise"), window});
            QThread::msleep(300);
        }
        if (menu) {
            ClickAt(window, design, {176 + 72, 56 + 72});
            QThread::msleep(500);
            KeysToMenu(lumetto.processId(), window, {"Escape"});
            QThread::msleep(300);
        }
        PointAt(window, design, {331 + 68, 56 + 72});
        const std::optional<double> ms = ClickAndTime(lumetto);
        // Every tab of the run ends with it, one that came up late too: a window left behind
        // would take the next runs' clicks.
        if (tabRunning) {
            QThread::msleep(tabPid > 0 ? 0 : 3000);
            for (const QString& w : Xdotool({QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("^tab$")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const qint64 pid = Xdotool({QStringLiteral("getwindowpid"), w}).toLongLong();
                if (pid > 0) QProcess::execute(QStringLiteral("kill"), {QString::number(pid)});
            }
            QThread::msleep(300);
        }
        if (tabRunning && tabPid <= 0) {
            std::fprintf(stderr, "voice_bench: tab did not start from the launcher's menu; run left out\n");
            return std::nullopt;
        }
        return ms;
    }

private:
    QString folder_;
};

int Measure(const QString& folder, int runs, bool programsOnly) {
    // The host beside the folder's voice and feedback libraries, with the voice on.
    QTemporaryDir dir;
    for (const char* lib : {"libvoce.so", "libvd1.so"})
        QFile::copy(QDir(folder).filePath(QLatin1String(lib)), dir.filePath(QLatin1String(lib)));
    QFile::copy(QCoreApplication::applicationFilePath(), dir.filePath(QStringLiteral("voicehost")));
    {
        QFile ini(dir.filePath(QStringLiteral("vindolo.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Voice]\nReadAloud=true\n");
    }
    Series ready, speaking, endMaking, endReady, endSpeaking;
    for (int i = 0; i < runs && !programsOnly; ++i) {
        const HostRun r = RunHost(dir.path(), "ready");
        ready.Add(r.ready);
        endReady.Add(r.end);
        const HostRun s = RunHost(dir.path(), "speaking");
        ready.Add(s.ready);
        speaking.Add(s.speaking);
        endSpeaking.Add(s.end);
        endMaking.Add(RunHost(dir.path(), "making").end);
    }
    std::printf("| measure | median ms (min-max) | runs | goal |\n|---|---|---|---|\n");
    if (!programsOnly) {
        Row("voice: program start to engine ready", ready, 300);
        Row("voice: say to the server's speaking", speaking, 100);
        Row("voice on: last window closed to process end, engine being made", endMaking, 200);
        Row("voice on: last window closed to process end, engine ready", endReady, 200);
        Row("voice on: last window closed to process end, speaking", endSpeaking, 200);
    }

    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return 0;
    // A copy of the installation with a pupil named, so that the programs' own files stay.
    QTemporaryDir suite;
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), folder + QStringLiteral("/."), suite.path()});
    {
        QFile pupil(suite.filePath(QStringLiteral("alunno.att")));
        pupil.open(QIODevice::WriteOnly);
        pupil.write("Anna Rossi\r\nIII B\r\nScuola Manzoni\r\n");
    }
    Desktop desktop(suite.path());
    Series tab, plain, menuOff, menuOn, withTab;
    for (int i = 0; i < runs; ++i) {
        tab.Add(desktop.Tab());
        plain.Add(desktop.Launcher(false, false, false));
        menuOff.Add(desktop.Launcher(false, true, false));
        menuOn.Add(desktop.Launcher(true, true, false));
        withTab.Add(desktop.Launcher(false, true, true));
    }
    Row("tab, voice on: STOP to process end", tab, 200);
    Row("lumetto: FINE to process end, menu not opened", plain, 200);
    Row("lumetto: FINE to process end, menu opened, voice off", menuOff, 200);
    Row("lumetto: FINE to process end, menu opened, voice on", menuOn, 200);
    Row("lumetto: FINE to process end, menu opened, tab running", withTab, 200);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--host") return Host(argc, argv, argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: voice_bench FOLDER [RUNS] [programs]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    return Measure(QString::fromLocal8Bit(argv[1]), argc > 2 ? std::max(1, std::atoi(argv[2])) : 10,
                   argc > 3 && QByteArray(argv[3]) == "programs");
}
