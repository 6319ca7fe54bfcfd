// A program with nothing but a voice, for the tests of a program's end: it makes the engine
// through the programs' own binding, quits in the state its argument names and writes
// "quitting" just before, so that the test can time what follows.
//   voice_host DIR making     quits as soon as the engine is asked for (the server frozen)
//   voice_host DIR speaking   says a long text once the engine is ready, quits while it is said
//   voice_host DIR hung       writes "ready" once it is, waits for a line on its input (the test
//                             freezes the server meanwhile), says a text and quits
//   voice_host DIR asking     asks for an Italian voice and quits while the server is asked
#include "voice/enginespeech.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

enum : int32_t { kReady = 2, kSpeaking = 3 };

void Quit() {
    std::puts("quitting");
    std::fflush(stdout);
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QByteArray mode = argv[2];
    EngineSpeech speech(dir);
    QLibrary lib(QDir(dir).filePath(QStringLiteral("libvoce.so")));
    auto state = reinterpret_cast<int32_t (*)()>(lib.resolve("voce_state"));
    if (!state) return 2;

    const QString longText = QStringLiteral("Quanto fa sette per otto? ").repeated(40);
    QTimer poll;
    poll.setInterval(2);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(false);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        input.setEnabled(false);
        speech.Say(QStringLiteral("Quanto fa sette per otto?"));
        Quit();
    });
    bool said = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const int32_t now = state();
        if (mode == "speaking") {
            if (now == kReady && !said) {
                said = true;
                speech.Say(longText);
            } else if (now == kSpeaking) {
                poll.stop();
                Quit();
            }
        } else if (mode == "hung" && now == kReady) {
            poll.stop();
            std::puts("ready");
            std::fflush(stdout);
            input.setEnabled(true);
        }
    });
    QTimer::singleShot(0, [&] {
        if (mode == "asking") {
            speech.Ask(nullptr);
            Quit();
            return;
        }
        speech.Start(nullptr);
        if (mode == "making") {
            speech.Say(QStringLiteral("Quanto fa sette per otto?"));
            Quit();
            return;
        }
        poll.start();
    });
    return app.exec();
}
