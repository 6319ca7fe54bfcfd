/*
 * Decides whether a text is spoken at all and hands its words to the speech seam. Say turns a text
 * into words, and SayWords makes the checks: a seam to speak through, the choice switched on,
 * something to say, and no answer that rules a voice out. The engine is started at most once, by
 * Start, by switching the choice on or by the first words, whichever comes first.
 */
#include "voice.h"

#include "core/ioerror.h"
#include "core/spokenwords.h"
#include "core/suitesettings.h"

namespace {

constexpr const char* kChoiceKey = "Voice/ReadAloud";

}  // namespace

Voice::Voice(const QString& workDir, Speech* speech) : workDir_(workDir), speech_(speech) {}

bool Voice::Chosen() {
    if (!chosen_) chosen_ = OpenSuiteSettings(workDir_)->value(QLatin1String(kChoiceKey), false).toBool();
    return *chosen_;
}

bool Voice::Choose(bool on, QString* whyNot) {
    auto settings = OpenSuiteSettings(workDir_);
    settings->setValue(QLatin1String(kChoiceKey), on);
    try {
        SaveSuiteSettings(*settings, workDir_);
    } catch (const IoError& e) {
        if (whyNot) *whyNot = e.Reason();
        return false;
    }
    chosen_ = on;
    if (on) StartEngine();
    return true;
}

void Voice::Start() {
    if (Chosen()) StartEngine();
}

void Voice::Probe(std::function<void(SpeechAnswer)> answer) {
    if (found_) {
        if (answer) answer(*found_);
        return;
    }
    if (answer) probes_.push_back(std::move(answer));
    if (asked_ || !speech_) return;
    asked_ = true;
    speech_->Ask([this](SpeechAnswer a) {
        // Stored before the callbacks run, so that one which calls Probe again is answered at once
        // from here and is not queued.
        found_ = a;
        auto probes = std::move(probes_);
        probes_.clear();
        for (auto& p : probes) p(a);
    });
}

void Voice::StartEngine() {
    if (started_ || !speech_) return;
    started_ = true;
    speech_->Start([this](SpeechAnswer a) { answer_ = a; });
}

void Voice::Say(const QString& text) {
    if (!speech_ || !Chosen()) return;
    SayWords(SpokenWords(text));
}

void Voice::SayWords(const QString& words) {
    if (!speech_ || !Chosen() || words.isEmpty()) return;
    // An empty answer means not known yet and does not hold the words back; a known one other than
    // Ready does, whether it came from the engine or from the asking.
    for (const auto& known : {answer_, found_})
        if (known && *known != SpeechAnswer::Ready) return;
    StartEngine();
    speech_->Say(words);
}

void Voice::SayFromLibrary(void* user, const char* text) {
    if (user && text) static_cast<Voice*>(user)->Say(QString::fromUtf8(text));
}

QString VoiceInstallHint(SpeechAnswer answer) {
    switch (answer) {
    case SpeechAnswer::Ready: return {};
    case SpeechAnswer::NoItalianVoice:
        return QStringLiteral("Manca una voce italiana: installa il pacchetto speech-dispatcher-espeak-ng.");
    case SpeechAnswer::NoEngine: break;
    }
    return QStringLiteral("Per leggere ad alta voce installa i pacchetti\n"
                          "speech-dispatcher e speech-dispatcher-espeak-ng.");
}
