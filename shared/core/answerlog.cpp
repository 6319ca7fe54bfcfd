/*
 * Takes judged answers from the window's thread and has a worker thread write them to the pupil's
 * database. Record and SessionRecorded queue their changes under m_ and wake Run, which writes
 * them in batches through WritePending; a failed batch stays queued. Progress is kept in counts:
 * submitted_ for changes handed in, done_ for changes written, failedAt_ for the value of
 * submitted_ that a failed write covered. Flush and Run decide by comparing these. Problems return
 * through Tell to the thread that made the log. Finish ends the worker, and the destructor calls
 * it too.
 */
#include "answerlog.h"

#include "posixfile.h"
#include "pupil.h"
#include "results.h"
#include "texts.h"

#include <QDateTime>
#include <QFile>
#include <chrono>
#include <cstring>
#include <sys/stat.h>

namespace {

class SystemClock : public AnswerClock {
public:
    qint64 NowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 SteadyMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

const QString kGoesOn = QStringLiteral("L'esercizio continua e il risultato sarà registrato come sempre.");

QString CannotKeep(const IoError& e) {
    return QStringLiteral("Le risposte di questo esercizio non possono essere conservate nel registro delle risposte.\n") +
           e.Message() + u'\n' + kGoesOn;
}

QString MovedAside(const QString& display, const QString& aside) {
    return QStringLiteral("Il registro delle risposte \u00AB%1\u00BB era danneggiato: è stato messo da parte come "
                          "\u00AB%2\u00BB e ne è stato cominciato uno nuovo.\n")
               .arg(display, aside) +
           kGoesOn;
}

// The file's identity, so that a program moves aside only the damaged file it found, never
// the new one another program of the same pupil has started meanwhile.
ino_t InodeOf(const QString& path) {
    // 0 stands for a file that is not there or cannot be examined; Repair moves nothing for it.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

bool IsExerciseProgram(const char* programName) {
    for (const char* p : {"tab", "contarello", "quattro", "ulmo", "frazioni"})
        if (std::strcmp(p, programName) == 0) return true;
    return false;
}

// A clock passed in is not owned and must outlive the log. It is read on two threads: by the
// window's calls, and by the worker when Repair needs a time for the file's new name.
AnswerLog::AnswerLog(QString workDir, QString program, AnswerClock* clock)
    : workDir_(std::move(workDir)),
      program_(std::move(program)),
      clock_(clock ? clock : &TheSystemClock()),
      relay_(std::make_unique<QObject>()) {}

AnswerLog::~AnswerLog() { Finish(); }

qint64 AnswerLog::Now() const { return clock_->NowMs(); }
qint64 AnswerLog::Steady() const { return clock_->SteadyMs(); }

void AnswerLog::Start() {
    std::lock_guard lock(m_);
    if (started_ || stopping_) return;
    started_ = true;
    worker_ = std::thread(&AnswerLog::Run, this);
}

void AnswerLog::Asked() { mark_ = Steady(); }

void AnswerLog::FeedbackOver() { mark_ = Steady(); }

// mark_ has no lock, so Asked, FeedbackOver and Record must be called on one thread.
void AnswerLog::Record(const SessionInfo& session, const Answer& answer) {
    const qint64 steady = Steady();
    AnswerRow row;
    row.at = Now();
    row.step = answer.step;
    row.fact = answer.fact;
    row.typed = answer.typed;
    row.expected = answer.expected;
    row.right = answer.right;
    row.attempt = answer.attempt;
    // Asked at steady 1000 and Record at 4500 give 3500 ms. If feedback then ends at 6000 and the
    // next answer comes at 8000, that one took 2000. With no mark yet the time is 0.
    row.ms = mark_ >= 0 ? std::max<qint64>(0, steady - mark_) : 0;
    row.timedOut = answer.timedOut;
    mark_ = steady;
    {
        std::lock_guard lock(m_);
        if (disabled_ || stopping_) return;
        // One session per run: the frame allows no second one.
        if (!session_) {
            SessionRow s;
            s.program = program_;
            s.code = FromCp1252(session.code);
            s.level = session.level;
            // The session began when its first question was asked: an answer at 100000 that took
            // 3500 ms gives 96500.
            s.started = row.at - row.ms;
            session_ = s;
        }
        pending_.push_back(std::move(row));
        ++submitted_;
    }
    wake_.notify_all();
    Start();
}

void AnswerLog::SessionRecorded() {
    {
        std::lock_guard lock(m_);
        if (disabled_ || stopping_ || !session_ || ended_) return;
        ended_ = Now();
        ++submitted_;
    }
    wake_.notify_all();
}

bool AnswerLog::Flush(int timeoutMs) {
    std::unique_lock lock(m_);
    // Without a worker nobody would signal written_, and waiting would only use up the timeout.
    if (!started_) return pending_.empty() && !ended_;
    written_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return done_ == submitted_ || failedAt_ == submitted_ || disabled_ || !worker_.joinable(); });
    return done_ == submitted_;
}

// The order matters: once stopping_ is set, Record refuses answers and the worker makes one last
// attempt. A second call finds no thread to join and does nothing more, so the destructor may
// follow an explicit Finish.
void AnswerLog::Finish(int timeoutMs) {
    Flush(timeoutMs);
    {
        std::lock_guard lock(m_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

QString AnswerLog::DatabasePath() const {
    std::lock_guard lock(m_);
    return path_;
}

// Takes m_ itself, so the worker must call it with the mutex released. The queued call runs in the
// event loop of relay_'s thread, and is dropped if relay_ is destroyed first.
void AnswerLog::Tell(const QString& message) {
    {
        std::lock_guard lock(m_);
        if (tellPosted_) return;
        tellPosted_ = true;
    }
    QMetaObject::invokeMethod(
        relay_.get(),
        [this, message] {
            if (told_) return;
            told_ = true;
            if (problem_) problem_(message);
        },
        Qt::QueuedConnection);
}

// ---- The worker

void AnswerLog::Run() {
    Open();
    std::unique_lock lock(m_);
    for (;;) {
        const bool work = !disabled_ && (!pending_.empty() || (ended_ && !endWritten_));
        // After a failure the same changes are tried again when more come, and once more
        // before the program ends.
        const bool retry = work && (failedAt_ != submitted_ || stopping_);
        if (work && retry) {
            WritePending(lock);
            // While stopping, retry is true even after a failure; without this break a full disk
            // would keep the loop going and Finish would never join.
            if (stopping_) break;
            continue;
        }
        written_.notify_all();
        if (stopping_) break;
        // The failedAt_ test keeps a failing disk from being tried over and over: the worker
        // sleeps until submitted_ moves on or the log stops.
        wake_.wait(lock, [&] {
            const bool more = !disabled_ && (!pending_.empty() || (ended_ && !endWritten_));
            return stopping_ || (more && failedAt_ != submitted_);
        });
    }
    lock.unlock();
    // A Qt SQL connection belongs to the thread that opened it, so it is closed here and not in
    // the destructor.
    db_.reset();
    written_.notify_all();
}

void AnswerLog::Open() {
    QByteArray key;
    QString pupil;
    try {
        const PupilLines lines = ReadPupilFile(workDir_);
        key = ResultsKey(lines.Line1);
        pupil = FromCp1252(lines.Line1);
    } catch (const IoError&) {
        // No pupil, no record: the stop button says what is missing when it records.
        std::lock_guard lock(m_);
        disabled_ = true;
        pending_.clear();
        written_.notify_all();
        return;
    }
    QString path, display = AnswersFileDisplayName(key);
    try {
        path = AnswersFilePath(workDir_, key);
    } catch (const IoError& e) {
        Tell(CannotKeep(e));
        std::lock_guard lock(m_);
        disabled_ = true;
        pending_.clear();
        written_.notify_all();
        return;
    }
    {
        std::lock_guard lock(m_);
        path_ = path;
        display_ = display;
        pupil_ = pupil;
    }
    try {
        OpenDatabase();
    } catch (const IoError& e) {
        // Tried again with the next answer.
        Tell(CannotKeep(e));
        std::lock_guard lock(m_);
        // If two answers came in during the opening, failedAt_ becomes 2 and they wait for a
        // third, or for the end.
        failedAt_ = submitted_;
    }
}

void AnswerLog::OpenDatabase() {
    const ino_t before = InodeOf(path_);
    try {
        db_ = std::make_unique<AnswerDatabase>(path_, display_, AnswersAccess::Write);
    } catch (const AnswersDamaged&) {
        Repair(before);
    }
}

void AnswerLog::Repair(ino_t damaged) {
    db_.reset();
    sessionId_ = 0;
    {
        // Under the results lock, so that two programs of the pupil who find the same damage
        // move the file aside once.
        FileLock lock(ResultsLockPath(workDir_));
        // The move happens while the message is being built, so it is done even when Tell has
        // already spoken and stays silent.
        if (damaged != 0 && InodeOf(path_) == damaged) Tell(MovedAside(display_, MoveDamagedAside(path_, display_, Now())));
    }
    db_ = std::make_unique<AnswerDatabase>(path_, display_, AnswersAccess::Write);
}

// Called with the lock held and returns with it held, but writes without it, so Record never waits
// for the disk. session_ is set whenever there is work, since Record fills it before queuing the
// first answer.
void AnswerLog::WritePending(std::unique_lock<std::mutex>& lock) {
    AnswerBatch batch;
    batch.session = *session_;
    batch.session.pupil = pupil_;
    batch.answers = pending_;
    const bool withEnd = ended_ && !endWritten_;
    if (withEnd) {
        batch.ended = ended_;
        batch.recorded = true;
    }
    // Taken before unlocking: if a write covering 3 changes fails while a fourth arrives,
    // failedAt_ is 3 and submitted_ 4, so Run tries again at once.
    const qint64 covering = submitted_;
    const size_t count = pending_.size();
    lock.unlock();

    bool ok = false;
    QString problem;
    for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
        ino_t opened = 0;
        try {
            if (!db_) OpenDatabase();
            opened = InodeOf(path_);
            batch.sessionId = sessionId_;
            sessionId_ = db_->Write(batch);
            ok = true;
        } catch (const AnswersDamaged&) {
            // Damage found while writing: the answers go into a new file, the session anew.
            try {
                Repair(opened);
            } catch (const IoError& e) {
                problem = CannotKeep(e);
                db_.reset();
                break;
            }
        } catch (const IoError& e) {
            problem = CannotKeep(e);
            // A full disk or a busy file keeps its connection; a file that could not be opened
            // is opened again next time.
            break;
        }
    }

    if (!ok && !problem.isEmpty()) Tell(problem);
    lock.lock();
    if (ok) {
        // Record may have added answers at the back during the write; only the ones copied into
        // the batch leave the front.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
        if (withEnd) endWritten_ = true;
        done_ += static_cast<qint64>(count) + (withEnd ? 1 : 0);
        failedAt_ = -1;
    } else {
        failedAt_ = covering;
    }
    written_.notify_all();
}
