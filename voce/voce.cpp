// The voice's thread: the engine is made there and every saying is handed to it as a queued
// call, so the caller's thread never waits for the engine (making one asks the speech server
// for every voice it has, which takes a few seconds with espeak-ng).
#include "voce.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>

#include <atomic>
#include <mutex>
#include <optional>

namespace {

// A little slower than normal (0), on the engine's scale from -1 to 1.
constexpr double kRate = -0.2;

std::atomic<int32_t> g_state{VOCE_NOT_STARTED};
std::atomic<uint32_t> g_finished{0};

std::mutex g_mutex;             // guards g_thread and g_home
QThread* g_thread = nullptr;
QObject* g_home = nullptr;      // lives in g_thread
QTextToSpeech* g_tts = nullptr;  // made, used and deleted in g_thread only

void Follow(QTextToSpeech::State s) {
    int32_t now = VOCE_READY;
    switch (s) {
    case QTextToSpeech::Speaking:
    case QTextToSpeech::Paused: now = VOCE_SPEAKING; break;
    case QTextToSpeech::Ready: now = VOCE_READY; break;
    case QTextToSpeech::Error: now = VOCE_NO_ENGINE; break;
    }
    if (g_state.exchange(now) == VOCE_SPEAKING && now != VOCE_SPEAKING) ++g_finished;
}

// Tries the engines, the speech server's first, until one has an Italian voice.
void Make() {
    QStringList engines = QTextToSpeech::availableEngines();
    if (engines.removeAll(QStringLiteral("speechd")) > 0) engines.prepend(QStringLiteral("speechd"));
    bool anyEngine = false;
    for (const QString& name : engines) {
        auto* tts = new QTextToSpeech(name, g_home);
        if (tts->state() == QTextToSpeech::Error) {
            delete tts;
            continue;
        }
        anyEngine = true;
        std::optional<QLocale> italian;
        for (const QLocale& l : tts->availableLocales())
            if (l.language() == QLocale::Italian && (!italian || l.territory() == QLocale::Italy)) italian = l;
        if (italian) tts->setLocale(*italian);
        if (!italian || tts->locale().language() != QLocale::Italian || tts->availableVoices().isEmpty()) {
            delete tts;
            continue;
        }
        tts->setRate(kRate);
        QObject::connect(tts, &QTextToSpeech::stateChanged, tts, &Follow);
        g_tts = tts;
        g_state = VOCE_READY;
        return;
    }
    g_state = anyEngine ? VOCE_NO_ITALIAN : VOCE_NO_ENGINE;
}

// When the application ends (its windows already gone): the engine goes in its own thread,
// after the making of it if that is still under way, then the thread. An engine that hangs
// is left behind rather than keeping the process from ending.
void Shut() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_thread) return;
    QMetaObject::invokeMethod(
        g_home,
        [] {
            delete g_tts;
            g_tts = nullptr;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (!g_thread->wait(QDeadlineTimer(10000))) return;
    delete g_home;
    delete g_thread;
    g_home = nullptr;
    g_thread = nullptr;
}

QObject* Home() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread) return g_home;
    if (!QCoreApplication::instance()) {
        g_state = VOCE_NO_ENGINE;
        return nullptr;
    }
    g_state = VOCE_STARTING;
    g_thread = new QThread;
    g_thread->setObjectName(QStringLiteral("voce"));
    g_home = new QObject;
    g_home->moveToThread(g_thread);
    g_thread->start(QThread::LowPriority);
    QMetaObject::invokeMethod(g_home, &Make, Qt::QueuedConnection);
    qAddPostRoutine(&Shut);
    return g_home;
}

}  // namespace

extern "C" {

void voce_start(void) { Home(); }

int32_t voce_state(void) { return g_state; }

void voce_say(const char* words) {
    if (!words || !*words) return;
    QObject* home = Home();
    if (!home) return;
    const QString text = QString::fromUtf8(words);
    QMetaObject::invokeMethod(
        home,
        [text] {
            if (!g_tts) return;
            // The engine queues a saying behind the one it is at: the pupil hears the new one now.
            if (g_tts->state() == QTextToSpeech::Speaking || g_tts->state() == QTextToSpeech::Paused) g_tts->stop();
            g_tts->say(text);
        },
        Qt::QueuedConnection);
}

uint32_t voce_finished(void) { return g_finished; }

}  // extern "C"
