#include "enginespeech.h"

#include <QDir>

namespace {

// The states of libvoce (voce/voce.h).
enum : int32_t { kNotStarted = 0, kStarting = 1, kReady = 2, kSpeaking = 3, kNoEngine = 4, kNoItalian = 5 };

}  // namespace

EngineSpeech::EngineSpeech(const QString& dir) : dir_(dir) {
    poll_.setInterval(50);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
}

bool EngineSpeech::Load() {
    if (tried_) return say_ != nullptr;
    tried_ = true;
    lib_.setFileName(QDir(dir_).filePath(QStringLiteral("libvoce.so")));
    if (!lib_.load()) return false;
    start_ = reinterpret_cast<void (*)()>(lib_.resolve("voce_start"));
    state_ = reinterpret_cast<int32_t (*)()>(lib_.resolve("voce_state"));
    say_ = reinterpret_cast<void (*)(const char*)>(lib_.resolve("voce_say"));
    if (!start_ || !state_ || !say_) start_ = nullptr, state_ = nullptr, say_ = nullptr;
    return say_ != nullptr;
}

void EngineSpeech::Start(std::function<void(SpeechAnswer)> answer) {
    if (answer) waiting_.push_back(std::move(answer));
    if (!Load()) {
        // Answered from the event loop, as an engine that is made would be.
        QTimer::singleShot(0, &poll_, [this] { Poll(); });
        return;
    }
    start_();
    if (!poll_.isActive()) poll_.start();
}

void EngineSpeech::Poll() {
    SpeechAnswer answer = SpeechAnswer::NoEngine;
    if (state_) {
        switch (state_()) {
        case kNotStarted:
        case kStarting: return;
        case kReady:
        case kSpeaking: answer = SpeechAnswer::Ready; break;
        case kNoItalian: answer = SpeechAnswer::NoItalianVoice; break;
        default: answer = SpeechAnswer::NoEngine; break;
        }
    }
    poll_.stop();
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& w : waiting) w(answer);
}

void EngineSpeech::Say(const QString& words) {
    if (words.isEmpty() || !Load()) return;
    say_(words.toUtf8().constData());
}
