// The real engine, libvoce.so, with a speech server of the test's own (tests/voice/
// speechserver.h): an Italian sentence said to its end while the caller never waits; the
// server asked for an Italian voice without the engine being made; and a program with the
// voice gone within a bound of its end, whether the engine is being made, speaking, or kept
// waiting by a server that hangs.
#include "speechserver.h"
#include "voice/enginespeech.h"

#include <QElapsedTimer>
#include <QLibrary>

// Under the address sanitizer: the speech library keeps one reply of its own for the life
// of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libspeechd.so\n"; }

namespace {

class VoiceEngine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SpeechServer::Installed()) GTEST_SKIP() << "speech-dispatcher is not installed (scripts/setup.sh installs it)";
    }
    // Starts the server and points the speech library of this process and its children at it.
    void StartServer(SpeechServer::Voices voices = SpeechServer::Voices::Italian) {
        ASSERT_TRUE(server.Start(voices));
        qputenv("SPEECHD_ADDRESS", server.Address());
    }
    template <typename T>
    T Resolve(const char* name) {
        auto f = reinterpret_cast<T>(lib.resolve(name));
        EXPECT_TRUE(f) << name << ": " << lib.errorString().toStdString();
        return f;
    }

    SpeechServer server;
    QLibrary lib{QDir(QStringLiteral(VOCE_DIR)).filePath(QStringLiteral("libvoce.so"))};
};

TEST_F(VoiceEngine, SaysAnItalianSentenceToItsEndWithoutMakingTheCallerWait) {
    StartServer();
    auto state = Resolve<int32_t (*)()>("voce_state");
    auto finished = Resolve<uint32_t (*)()>("voce_finished");
    ASSERT_TRUE(state && finished);

    EngineSpeech speech(QStringLiteral(VOCE_DIR));
    std::vector<SpeechAnswer> answers;
    speech.Start([&](SpeechAnswer a) { answers.push_back(a); });
    speech.Say(QStringLiteral("Quanto fa sette per otto?"));
    // Both calls came back while the connection is still being made in the voice's own thread.
    EXPECT_EQ(state(), 1) << "the engine was made before Start returned";
    EXPECT_TRUE(answers.empty());

    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), size_t(1), 20000);
    ASSERT_EQ(answers.front(), SpeechAnswer::Ready) << server.Log().toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(finished() >= 1, 20000);
    EXPECT_EQ(state(), 2) << "the voice is silent again";
}

struct AskCase {
    SpeechServer::Voices voices;
    SpeechAnswer answer;
    const char* name;
};

void PrintTo(const AskCase& c, std::ostream* os) { *os << c.name; }

class VoiceEngineAsked : public VoiceEngine, public ::testing::WithParamInterface<AskCase> {};

TEST_P(VoiceEngineAsked, TellsWhetherTheServerHasAnItalianVoiceWithoutMakingTheEngine) {
    StartServer(GetParam().voices);
    auto state = Resolve<int32_t (*)()>("voce_state");
    ASSERT_TRUE(state);
    EngineSpeech speech(QStringLiteral(VOCE_DIR));
    std::vector<SpeechAnswer> answers;
    speech.Ask([&](SpeechAnswer a) { answers.push_back(a); });
    EXPECT_TRUE(answers.empty());
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), size_t(1), 20000);
    EXPECT_EQ(answers.front(), GetParam().answer) << server.Log().toStdString();
    EXPECT_EQ(state(), 0) << "the engine was made";
}

INSTANTIATE_TEST_SUITE_P(Servers, VoiceEngineAsked,
                         ::testing::Values(AskCase{SpeechServer::Voices::Italian, SpeechAnswer::Ready, "Italian"},
                                           AskCase{SpeechServer::Voices::EnglishOnly, SpeechAnswer::NoItalianVoice,
                                                   "EnglishOnly"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The end of a program with the voice

struct EndCase {
    const char* mode;  // of voice_host
    bool frozenFirst;  // the server hangs from the start
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.mode; }

class VoiceEngineEnd : public VoiceEngine, public ::testing::WithParamInterface<EndCase> {};

// What took ten seconds (the voice's thread waited for) must take at most a few hundred
// milliseconds; two seconds only catches the wait.
TEST_P(VoiceEngineEnd, TheProgramIsGoneWithinABoundOfItsEnd) {
    StartServer();
    if (GetParam().frozenFirst) server.Freeze();
    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(VOICE_HOST), {QStringLiteral(VOCE_DIR), QLatin1String(GetParam().mode)});
    ASSERT_TRUE(host.waitForStarted(10000));
    auto next = [&] {
        while (!host.canReadLine())
            if (!host.waitForReadyRead(30000)) return QByteArray();
        return host.readLine().trimmed();
    };
    QByteArray line = next();
    if (line == "ready") {  // hung: the server stops answering, then the host says something and quits
        server.Freeze();
        host.write("go\n");
        line = next();
    }
    ASSERT_EQ(line, "quitting") << server.Log().toStdString();
    QElapsedTimer sinceQuit;
    sinceQuit.start();
    const bool gone = host.waitForFinished(2000);
    EXPECT_TRUE(gone) << "still running " << sinceQuit.elapsed() << " ms after its end";
    if (!gone) {
        host.kill();
        host.waitForFinished();
    }
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, VoiceEngineEnd,
                         ::testing::Values(EndCase{"making", true}, EndCase{"speaking", false}, EndCase{"hung", false},
                                           EndCase{"asking", true}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
