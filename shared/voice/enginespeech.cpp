/*
 * Reaches the speech library through six functions looked up by name, and turns its state numbers
 * into a SpeechAnswer. Start and Ask queue their callback, call into the library if it loads, and
 * set the timer going; Poll then reads the two states every 50 ms and answers each queue once its
 * state is settled. The timer stops when nobody waits any more. Callbacks therefore run from the
 * event loop, not from inside Start or Ask.
 */
#include "enginespeech.h"

#include <QDir>
#include <optional>

namespace {

// The states of libvoce (voce/voce.h).
enum : int32_t { kNotStarted = 0, kStarting = 1, kReady = 2, kSpeaking = 3, kNoEngine = 4, kNoItalian = 5 };

// An answer once the library has one; none while it is still at work.
std::optional<SpeechAnswer> AnswerOf(int32_t (*state)()) {
    // A null pointer means that the library did not load, so the wait ends with NoEngine instead
    // of going on for ever.
    if (!state) return SpeechAnswer::NoEngine;
    switch (state()) {
    case kNotStarted:
    case kStarting: return std::nullopt;
    case kReady:
    case kSpeaking: return SpeechAnswer::Ready;
    case kNoItalian: return SpeechAnswer::NoItalianVoice;
    default: return SpeechAnswer::NoEngine;
    }
}

// Answers everyone waiting once there is an answer; true when nobody waits any more.
bool Tell(std::vector<std::function<void(SpeechAnswer)>>& waiting, int32_t (*state)()) {
    if (waiting.empty()) return true;
    const std::optional<SpeechAnswer> answer = AnswerOf(state);
    if (!answer) return false;
    // The list is emptied before the calls, so a callback that queues another one adds to waiting
    // and not to the list being walked; the false returned then keeps the timer running for it.
    auto told = std::move(waiting);
    waiting.clear();
    for (auto& w : told) w(*answer);
    return waiting.empty();
}

}  // namespace

EngineSpeech::EngineSpeech(const QString& dir) : dir_(dir) {
    poll_.setInterval(50);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
}

EngineSpeech::~EngineSpeech() {
    if (end_) end_();
}

bool EngineSpeech::Load() {
    if (tried_) return say_ != nullptr;
    tried_ = true;
    lib_.setFileName(QDir(dir_).filePath(QStringLiteral("libvoce.so")));
    if (!lib_.load()) return false;
    start_ = reinterpret_cast<void (*)()>(lib_.resolve("voce_start"));
    state_ = reinterpret_cast<int32_t (*)()>(lib_.resolve("voce_state"));
    say_ = reinterpret_cast<void (*)(const char*)>(lib_.resolve("voce_say"));
    ask_ = reinterpret_cast<void (*)()>(lib_.resolve("voce_ask"));
    italian_ = reinterpret_cast<int32_t (*)()>(lib_.resolve("voce_italian"));
    end_ = reinterpret_cast<void (*)()>(lib_.resolve("voce_end"));
    // One missing name drops all six, so that testing say_ alone tells whether the library can be
    // used.
    if (!start_ || !state_ || !say_ || !ask_ || !italian_ || !end_)
        start_ = nullptr, state_ = nullptr, say_ = nullptr, ask_ = nullptr, italian_ = nullptr, end_ = nullptr;
    return say_ != nullptr;
}

void EngineSpeech::Start(std::function<void(SpeechAnswer)> answer) {
    if (answer) starting_.push_back(std::move(answer));
    if (Load()) start_();
    // Answered from the event loop, even without the library, as an engine that is made is.
    if (!poll_.isActive()) poll_.start();
}

void EngineSpeech::Ask(std::function<void(SpeechAnswer)> answer) {
    if (answer) asking_.push_back(std::move(answer));
    if (Load()) ask_();
    if (!poll_.isActive()) poll_.start();
}

void EngineSpeech::Poll() {
    const bool started = Tell(starting_, state_);
    const bool asked = Tell(asking_, italian_);
    if (started && asked) poll_.stop();
}

void EngineSpeech::Say(const QString& words) {
    if (words.isEmpty() || !Load()) return;
    say_(words.toUtf8().constData());
}
