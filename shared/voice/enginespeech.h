// The real voice: libvoce.so, bound by name from the programs' own folder when it is first
// needed, so that the speech library is loaded only then. A library that cannot be loaded
// (the speech packages missing) answers NoEngine; nothing else changes. Its end ends the
// voice, which never keeps the program waiting.
#pragma once

#include "speech.h"

#include <QLibrary>
#include <QTimer>
#include <cstdint>
#include <vector>

class EngineSpeech : public Speech {
public:
    explicit EngineSpeech(const QString& dir);
    ~EngineSpeech() override;
    EngineSpeech(const EngineSpeech&) = delete;
    EngineSpeech& operator=(const EngineSpeech&) = delete;

    void Start(std::function<void(SpeechAnswer)> answer) override;
    void Ask(std::function<void(SpeechAnswer)> answer) override;
    void Say(const QString& words) override;

private:
    bool Load();
    void Poll();

    QString dir_;
    QLibrary lib_;
    bool tried_ = false;
    void (*start_)() = nullptr;
    int32_t (*state_)() = nullptr;
    void (*say_)(const char*) = nullptr;
    void (*ask_)() = nullptr;
    int32_t (*italian_)() = nullptr;
    void (*end_)() = nullptr;
    QTimer poll_;
    std::vector<std::function<void(SpeechAnswer)>> starting_;  // waiting for the engine
    std::vector<std::function<void(SpeechAnswer)>> asking_;    // waiting for the server's answer
};
