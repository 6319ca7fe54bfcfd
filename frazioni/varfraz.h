// The values the four windows of the fractions program share for the whole run: the chosen
// level and the numbers it fixes. The kind of exercise in use is the digit after "FRAZ" in
// the session's ExerciseCode.
#pragma once

#include "ui/frame.h"

#include <QString>

struct FrazState {
    int Level = 1;          // 1-based position in the kind's level list
    int LevelLimit = 10;    // the level's numeric limit; its meaning depends on the kind
    bool GuidedCalc = false;
};

// The digit after "FRAZ": '1'..'6', or 0 before a kind was chosen.
inline char KindDigit(const SessionState& session) {
    return session.ExerciseCode.startsWith("FRAZ") && session.ExerciseCode.size() > 4 ? session.ExerciseCode.at(4) : '\0';
}

inline QString FrazScoreText(const SessionState& s) {
    return QStringLiteral("totale calcoli: %1 - calcoli esatti: %2 - errori: %3")
        .arg(s.QuestionCount)
        .arg(s.RightCount)
        .arg(s.WrongCount);
}
