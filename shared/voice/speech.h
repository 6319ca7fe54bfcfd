// The speech seam: what says words aloud. The programs bind the voice library by name once
// their first window is on the screen (EngineSpeech); tests record the words.
#pragma once

#include <QString>
#include <functional>

// What an engine answers when it is made, or the speech server when it is asked.
enum class SpeechAnswer {
    Ready,           // an Italian voice
    NoEngine,        // no speech engine, or none that answers
    NoItalianVoice,  // engines, none with an Italian voice
};

class Speech {
public:
    virtual ~Speech() = default;
    // Makes the engine (once) without waiting for it; answer is called later on this thread.
    virtual void Start(std::function<void(SpeechAnswer)> answer) = 0;
    // Asks whether there is an Italian voice without making the engine or waiting for the
    // answer, which is called later on this thread.
    virtual void Ask(std::function<void(SpeechAnswer)> answer) = 0;
    // Says words, interrupting what is still being said; returns at once.
    virtual void Say(const QString& words) = 0;
};
