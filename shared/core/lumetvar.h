// LumetVar: what every program of the suite is built with. The grading values of the
// program's run, result recording at the end of a session, praise, and screen scaling,
// behind the seams of the environment, the feedback library and the random source.
#pragma once

#include "environment.h"
#include "random.h"
#include "results.h"
#include "scaling.h"

#include "../feedback/feedback.h"

#include <QByteArray>
#include <array>
#include <cstdint>

class LumetVar {
public:
    LumetVar(const Environment& env, Feedback& feedback, RandomSource& random);

    std::array<int32_t, 4> GradeThresholds{};
    int32_t Grade = 0;
    int32_t FeedbackMode = 0;
    int32_t GradeDisplayMode = 0;

    // Thresholds 70, 80, 90, 95 and FeedbackMode 1.
    void SetGradeDefaults();

    // Appends the session to the pupil's ".rs1" and shows the grade with voto3. Throws
    // IoError when a file step fails; then voto3 is not called, and a failure before the
    // write appends nothing. The caller guarantees questionCount >= 1.
    void RecordResult(const QByteArray& text1, const QByteArray& text2, const QByteArray& text3,
                      const QByteArray& exerciseCode, int32_t rightCount, int32_t questionCount,
                      int32_t extra1, int32_t extra2, int32_t extra3, int32_t extra4, uint8_t extraKind);

    // One of esatto1, esatto2, esatto3, drawn with Random(3).
    void PraiseAnswer();

    int ScaleX(int v) const { return scaler_.ScaleX(v); }
    int ScaleY(int v) const { return scaler_.ScaleY(v); }
    const Scaler& Scaling() const { return scaler_; }

    const Environment& Env() const { return env_; }
    Feedback& Messages() { return feedback_; }
    RandomSource& Rng() { return random_; }

private:
    const Environment& env_;
    Feedback& feedback_;
    RandomSource& random_;
    Scaler scaler_;
};

// Starts a program of the working directory as a process of its own, with that directory as
// its working directory, without a shell and without waiting. Each text is cut to 79
// characters (the 80-byte buffers of the original interface); an empty directory means the
// working directory. The show mode has no meaning here. Failures are not reported.
inline constexpr int32_t SW_SHOW = 5;
void LaunchProgram(const Environment& env, const QByteArray& fileName, const QByteArray& parameters,
                   const QByteArray& directory, int32_t showMode);
