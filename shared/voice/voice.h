// The voice of a program: whether the questions and the feedback are read aloud (the
// launcher's choice, kept in the suite's own settings file), the words of each text, and the
// speech seam that says them. Each program holds one, and hands it to libvd1 too, so that a
// dialog's words and the next question interrupt each other on the same voice.
#pragma once

#include "speech.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Voice {
public:
    // speech may be null: nothing is ever said.
    Voice(const QString& workDir, Speech* speech);

    // The choice in the settings file, read the first time it is asked for (off when the file
    // is missing or damaged).
    bool Chosen();
    // Changes the choice from now on and keeps it in the settings file; false, the choice
    // unchanged, when the file cannot be written, and why into whyNot.
    bool Choose(bool on, QString* whyNot = nullptr);

    // Once the first window is on the screen: with the voice chosen, the engine is made now,
    // so that the first question is said without waiting for it.
    void Start();
    // Asks whether there is an Italian voice, whatever the choice and without making the
    // engine, and tells the answer (the launcher's item); asked once, answered to everyone.
    void Probe(std::function<void(SpeechAnswer)> answer);
    // What the engine answered, once it has.
    std::optional<SpeechAnswer> Answer() const { return answer_; }

    // Says a text of the suite (in its words, SpokenWords), when the voice is chosen; interrupts
    // what is still being said and returns at once.
    void Say(const QString& text);
    // Says words already made.
    void SayWords(const QString& words);

    // libvd1's way in (voce1): user is the Voice, text UTF-8.
    static void SayFromLibrary(void* user, const char* text);

private:
    void StartEngine();

    QString workDir_;
    Speech* speech_;
    std::optional<bool> chosen_;
    bool started_ = false;
    bool asked_ = false;
    std::optional<SpeechAnswer> answer_;  // the engine's
    std::optional<SpeechAnswer> found_;   // the asking's
    std::vector<std::function<void(SpeechAnswer)>> probes_;
};

// What the launcher's item says when there is no voice: what to install.
QString VoiceInstallHint(SpeechAnswer answer);
