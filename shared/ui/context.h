// What every window of a program is handed: the four seams (working directory, screen and
// date in Environment; feedback; random draws) plus the error box, the help window, the voice,
// the record of answers and the way the program ends. The programs fill it from the system; tests fill it with fakes.
#pragma once

#include "core/answerlog.h"
#include "core/environment.h"
#include "core/ioerror.h"
#include "core/random.h"
#include "core/scaling.h"
#include "feedback/feedback.h"
#include "voice/voice.h"

#include <QString>
#include <functional>

class QWidget;

// Shows an input-output error to the user, and the error box for typed input that cannot be
// taken at all (a whole number that is none).
class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    virtual void Show(QWidget* parent, const IoError& error) = 0;
    // The same box with a message of its own (typed input that cannot be taken, memory that
    // ran out); by default an application-modal message box.
    virtual void ShowInputError(QWidget* parent, const QString& message);
};

// Opens a topic of a help file ("vd0help.hlp" topics 9..13, "lm2.hlp" topic 1,
// "SHM_contents9999", the progress window's "andamento", the worksheets' "schede" and the
// class register's "registro") in the suite's own help window.
// from: the window it is opened from, which gets the keys back when the help closes.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowTopic(const QString& helpFile, const QString& topic, QWidget* from) = 0;
};

struct AppContext {
    Environment env;
    Feedback* feedback = nullptr;
    RandomSource* random = nullptr;
    ErrorBox* errors = nullptr;
    HelpViewer* help = nullptr;
    Voice* voice = nullptr;  // none: nothing is said
    AnswerSink* answers = nullptr;  // the record of every answer; none: nothing is kept
    std::function<void()> quit;  // ends the program

    Scaler Scaling() const { return Scaler(env.screen); }
    // Reads a text of the suite aloud when the voice is chosen; returns at once.
    void Say(const QString& text) const {
        if (voice) voice->Say(text);
    }
    // The same for words already made (SpokenWords and friends).
    void SayWords(const QString& words) const {
        if (voice) voice->SayWords(words);
    }
};
