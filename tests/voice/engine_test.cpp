// One saying through the real engine: a speech server of the test's own (its own socket and
// configuration; its audio through libao's null driver, so nothing is heard), Qt TextToSpeech
// inside libvoce.so with espeak-ng's Italian voice, an Italian sentence said to its end.
#include "voice/enginespeech.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Under the address sanitizer: the speech library parses the server's list of voices (some
// thousands of lines) with strstr over the whole rest of the list, which the sanitizer's check
// of every call makes quadratic (minutes instead of a second); and it keeps one reply of its
// own for the life of the process.
extern "C" const char* __asan_default_options() { return "intercept_strstr=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libspeechd.so\n"; }

namespace {

void Write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

class SpeechServer {
public:
    bool Start() {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
        if (exe.isEmpty()) return false;
        QDir root(dir_.path());
        for (const char* sub : {"conf/modules", "home", "run", "log"}) root.mkpath(QLatin1String(sub));
        Write(root.filePath(QStringLiteral("conf/speechd.conf")),
              "LogLevel 3\n"
              "LogDir \"" + root.filePath(QStringLiteral("log")).toUtf8() + "\"\n"
              "AudioOutputMethod \"libao\"\n"
              "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
              "DefaultModule espeak-ng\n"
              "DefaultLanguage \"it\"\n");
        Write(root.filePath(QStringLiteral("conf/modules/espeak-ng.conf")), "");
        // libao reads its driver from the home folder of the process that plays.
        Write(root.filePath(QStringLiteral("home/.libao")), "default_driver=null\n");
        socket_ = root.filePath(QStringLiteral("run/sock"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(exe, {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
                            QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
                            QStringLiteral("--socket-path"), socket_, QStringLiteral("--config-dir"),
                            root.filePath(QStringLiteral("conf")), QStringLiteral("--pid-file"),
                            root.filePath(QStringLiteral("run/pid")), QStringLiteral("--log-dir"),
                            root.filePath(QStringLiteral("log"))});
        return server_.waitForStarted(10000);
    }
    QString Socket() const { return socket_; }
    QString Log() const {
        QFile f(QDir(dir_.path()).filePath(QStringLiteral("log/speech-dispatcher.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(3000)) : QString();
    }
    ~SpeechServer() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(5000);
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QString socket_;
};

TEST(VoiceEngine, SaysAnItalianSentenceToItsEndWithoutMakingTheCallerWait) {
    SpeechServer server;
    if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
        GTEST_SKIP() << "speech-dispatcher is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(server.Start());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(server.Socket()), 20000);
    // Where the engine finds its server: the speech library reads it from the environment.
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + server.Socket().toUtf8());

    QLibrary lib(QDir(QStringLiteral(VOCE_DIR)).filePath(QStringLiteral("libvoce.so")));
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    auto state = reinterpret_cast<int32_t (*)()>(lib.resolve("voce_state"));
    auto finished = reinterpret_cast<uint32_t (*)()>(lib.resolve("voce_finished"));
    ASSERT_TRUE(state && finished);

    EngineSpeech speech(QStringLiteral(VOCE_DIR));
    std::vector<SpeechAnswer> answers;
    speech.Start([&](SpeechAnswer a) { answers.push_back(a); });
    speech.Say(QStringLiteral("Quanto fa sette per otto?"));
    // Both calls came back while the engine is still being made in the voice's own thread.
    EXPECT_EQ(state(), 1) << "the engine was made before Start returned";
    EXPECT_TRUE(answers.empty());

    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), size_t(1), 60000);
    ASSERT_EQ(answers.front(), SpeechAnswer::Ready) << server.Log().toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(finished() >= 1, 30000);
    EXPECT_EQ(state(), 2) << "the voice is silent again";
}

}  // namespace
