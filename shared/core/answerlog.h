// How the programs hand their answers to the record of every answer. AnswerSink is the seam
// every window sees (through the frame); AnswerLog is the programs' own, which writes to the
// pupil's database on a thread of its own, so that neither opening the file nor a slow disk
// ever holds up the window, and which says at most once per run that it cannot write. Nothing
// here stops an exercise or touches the results file.
#pragma once

#include "answers.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <thread>
#include <vector>

// "tab", "contarello", "quattro", "ulmo", "frazioni": the programs whose answers are kept.
bool IsExerciseProgram(const char* programName);

// What a program says of one judged answer.
struct Answer {
    QString fact;                              // canonical; empty where there is none
    QString step = QStringLiteral("answer");  // or the kind of step
    QString typed, expected;
    bool right = false;
    bool timedOut = false;
    int attempt = 1;  // 2 after "RIPROVA"
};

// The session an answer belongs to, as the frame knows it.
struct SessionInfo {
    QByteArray code;  // ExerciseCode, Windows-1252
    int level = 0;
};

class AnswerSink {
public:
    virtual ~AnswerSink() = default;
    // A question is there to answer now: its time starts.
    virtual void Asked() = 0;
    // One answer judged; its time runs from Asked, or from the end of the last answer's
    // feedback. Returns at once.
    virtual void Record(const SessionInfo& session, const Answer& answer) = 0;
    // Feedback shown after an answer is over: the next answer's time starts now.
    virtual void FeedbackOver() = 0;
    // The stop button recorded the session in the results file.
    virtual void SessionRecorded() = 0;
};

// The clocks of the log: the moment of an answer and the time it took.
class AnswerClock {
public:
    virtual ~AnswerClock() = default;
    virtual qint64 NowMs() const = 0;     // ms since the epoch (UTC)
    virtual qint64 SteadyMs() const = 0;  // a clock that never goes back
};

class AnswerLog : public AnswerSink {
public:
    // program: "tab", "contarello", ... clock: the system's when null.
    AnswerLog(QString workDir, QString program, AnswerClock* clock = nullptr);
    ~AnswerLog() override;
    AnswerLog(const AnswerLog&) = delete;
    AnswerLog& operator=(const AnswerLog&) = delete;

    // Told once on the thread that made the log, the first time the answers cannot be kept:
    // an Italian text for the error box.
    void OnProblem(std::function<void(const QString&)> problem) { problem_ = std::move(problem); }

    // Opens the pupil's database in the background (the programs call it once their first
    // frame is on the screen; the first answer does it too).
    void Start();

    void Asked() override;
    void Record(const SessionInfo& session, const Answer& answer) override;
    void FeedbackOver() override;
    void SessionRecorded() override;

    // Waits until everything handed in so far is written, or the log has given up on it for
    // now (the problem is told), or timeoutMs is over. True when everything is written.
    bool Flush(int timeoutMs = 10000);
    // Flushes for at most timeoutMs and ends the thread; nothing is written afterwards.
    void Finish(int timeoutMs = 5000);

    // The database, once the pupil is known (empty before, and without a pupil file).
    QString DatabasePath() const;

private:
    void Run();
    void Open();
    void OpenDatabase();
    void Repair(ino_t damaged);
    void WritePending(std::unique_lock<std::mutex>& lock);
    void Tell(const QString& message);
    qint64 Now() const;
    qint64 Steady() const;

    const QString workDir_, program_;
    AnswerClock* clock_;
    std::function<void(const QString&)> problem_;
    std::unique_ptr<QObject> relay_;  // lives on the log's thread, for the problem's delivery
    bool told_ = false;                // touched on the log's own thread only
    qint64 mark_ = -1;                 // SteadyMs when the current answer's time started

    mutable std::mutex m_;
    std::condition_variable wake_, written_;
    std::thread worker_;
    bool started_ = false, stopping_ = false, disabled_ = false;
    std::optional<SessionRow> session_;
    std::vector<AnswerRow> pending_;
    std::optional<qint64> ended_;
    bool endWritten_ = false;
    qint64 submitted_ = 0, done_ = 0;  // changes handed in / written
    qint64 failedAt_ = -1;             // submitted_ when the last write failed
    bool tellPosted_ = false;
    QString path_;                     // written by the worker only, under m_

    // The worker's own.
    QString display_, pupil_;
    std::unique_ptr<AnswerDatabase> db_;
    qint64 sessionId_ = 0;
};
