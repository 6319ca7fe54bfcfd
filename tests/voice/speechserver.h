// A speech server of the test's own: the real speech-dispatcher with its own socket and
// configuration, its audio through libao's null driver so that nothing is heard. Its module
// is espeak-ng (with its Italian voice), or a module that has an English voice only. It can be
// frozen, as a server whose audio output hangs would be, and thawed again.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>

class SpeechServer {
public:
    enum class Voices { Italian, EnglishOnly };

    static bool Installed() { return !QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty(); }

    // Starts the server and waits for its socket.
    bool Start(Voices voices = Voices::Italian) {
        QDir root(dir_.path());
        for (const char* sub : {"conf/modules", "home", "run", "log"}) root.mkpath(QLatin1String(sub));
        QByteArray conf = "LogLevel 3\n"
                          "LogDir \"" + root.filePath(QStringLiteral("log")).toUtf8() + "\"\n"
                          "AudioOutputMethod \"libao\"\n";
        if (voices == Voices::Italian) {
            conf += "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\nDefaultModule espeak-ng\n";
            Write(root.filePath(QStringLiteral("conf/modules/espeak-ng.conf")), "");
        } else {
            // A module that runs no synthesiser and knows one English voice.
            conf += "AddModule \"inglese\" \"sd_generic\" \"inglese.conf\"\nDefaultModule inglese\n";
            Write(root.filePath(QStringLiteral("conf/modules/inglese.conf")),
                  "GenericExecuteSynth \"true\"\nAddVoice \"en\" \"MALE1\" \"uno\"\nGenericLanguage \"en\" \"en\"\n");
        }
        Write(root.filePath(QStringLiteral("conf/speechd.conf")), conf);
        // libao reads its driver from the home folder of the process that plays.
        Write(root.filePath(QStringLiteral("home/.libao")), "default_driver=null\n");
        socket_ = root.filePath(QStringLiteral("run/sock"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.start(QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")),
                      {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
                       QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
                       QStringLiteral("--socket-path"), socket_, QStringLiteral("--config-dir"),
                       root.filePath(QStringLiteral("conf")), QStringLiteral("--pid-file"),
                       root.filePath(QStringLiteral("run/pid")), QStringLiteral("--log-dir"),
                       root.filePath(QStringLiteral("log"))});
        if (!server_.waitForStarted(10000)) return false;
        for (int waited = 0; waited < 20000 && !QFile::exists(socket_); waited += 20) QTest::qWait(20);
        return QFile::exists(socket_);
    }
    // Where the speech library finds the server (SPEECHD_ADDRESS).
    QByteArray Address() const { return "unix_socket:" + socket_.toUtf8(); }
    // Stops the server where it is: it still accepts connections and answers nothing.
    void Freeze() { kill(static_cast<pid_t>(server_.processId()), SIGSTOP); }
    void Thaw() { kill(static_cast<pid_t>(server_.processId()), SIGCONT); }
    QString Log() const {
        QFile f(QDir(dir_.path()).filePath(QStringLiteral("log/speech-dispatcher.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(3000)) : QString();
    }
    ~SpeechServer() {
        if (server_.state() == QProcess::NotRunning) return;
        Thaw();
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(5000);
    }

private:
    static void Write(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text);
    }

    QTemporaryDir dir_;
    QProcess server_;
    QString socket_;
};
