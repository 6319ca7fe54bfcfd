// The record of every answer: a pupil's own SQLite database beside the pupil's results files
// ("<key>.risposte.db"), its schema and the migrations that bring an older file up to it, the
// writing of sessions and answers, and the queries that the progress window, the review and
// the class register read. QtCore and Qt SQL only; a database is used on the thread that
// opened it. The results files stay the record of sessions: nothing here touches them.
#pragma once

#include "ioerror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

inline constexpr const char* AnswersExtension = ".risposte.db";
// The schema this code writes; a file of version 1 is brought up to it when opened to write.
inline constexpr int AnswersSchemaVersion = 2;

// The pupil's database: the results key followed by ".risposte.db", in the working directory.
QString AnswersFilePath(const QString& workDir, const QByteArray& key);
QString AnswersFileDisplayName(const QByteArray& key);

// A database that SQLite finds damaged (not a database, or corrupt pages). The writer moves
// such a file aside and starts a new one; the readers say so.
class AnswersDamaged : public IoError {
public:
    using IoError::IoError;
};

// What the writer knows of a session when its first answer comes.
struct SessionRow {
    QString program;     // "tab", "contarello", "quattro", "ulmo", "frazioni"
    QString code;        // the exercise code whole, as the results record begins it
    int level = 0;       // the level in the code; 0 where the code has none (tab)
    QString pupil;       // the first line of the pupil file
    qint64 started = 0;  // ms since the epoch (UTC)
};

// One judged answer.
struct AnswerRow {
    qint64 at = 0;           // ms since the epoch (UTC), when it was judged
    QString step;            // "answer", or the kind of step (quattro's, frazioni's parts)
    QString fact;            // the fact in the program's canonical form; empty where none
    QString typed;           // what the pupil typed or chose
    QString expected;        // what was right
    bool right = false;
    int attempt = 1;         // 1 the first try, 2 after "RIPROVA"
    qint64 ms = 0;           // time taken
    bool timedOut = false;
};

// One transaction of the writer: a session added (sessionId 0) or continued, its answers,
// and its end when the stop button recorded it.
struct AnswerBatch {
    SessionRow session;
    qint64 sessionId = 0;
    std::vector<AnswerRow> answers;
    std::optional<qint64> ended;  // ms since the epoch
    bool recorded = false;        // the session went into the results file
};

// What the readers give.
struct SessionEntry {
    qint64 id = 0;
    SessionRow row;
    std::optional<qint64> ended;
    bool recorded = false;
};

struct AnswerEntry {
    qint64 session = 0;
    QString program;
    AnswerRow row;
};

// Every answer of one fact in one program and kind of step, summed up.
struct FactTotal {
    QString program, step, fact;
    qint64 answers = 0, rights = 0, timeouts = 0, retries = 0;
    qint64 totalMs = 0;
    qint64 firstAt = 0, lastAt = 0;
    qint64 lastWrongAt = 0;  // the latest wrong answer or timeout; 0 for none
    bool lastRight = false;
    qint64 MeanMs() const { return answers > 0 ? totalMs / answers : 0; }
};

// Every answer of one kind of step in one exercise code, summed up.
struct StepTotal {
    QString program, code, step;
    qint64 answers = 0, rights = 0, timeouts = 0, retries = 0;
    qint64 totalMs = 0;
    qint64 lastAt = 0;
};

enum class AnswersAccess {
    Write,      // opens or creates the file and brings it to the current schema
    ReadOnly,   // never creates or changes a file; a file left in mid-transaction by a crash
                // is read from a copy, as it was before that transaction
    Immutable,  // a file that nothing writes meanwhile (a copy, a backup): no locks at all
};

class AnswerDatabase {
public:
    // Throws IoError naming displayName (AnswersDamaged for a damaged file). A missing file
    // is created only by Write; the other two throw, and MissingForReading tells why.
    AnswerDatabase(const QString& path, const QString& displayName, AnswersAccess access, int busyTimeoutMs = 10000);
    ~AnswerDatabase();
    AnswerDatabase(const AnswerDatabase&) = delete;
    AnswerDatabase& operator=(const AnswerDatabase&) = delete;

    // For a reader: a pupil who has answered nothing yet has no file, which is no error.
    static std::unique_ptr<AnswerDatabase> OpenIfExists(const QString& path, const QString& displayName,
                                                        AnswersAccess access = AnswersAccess::ReadOnly);

    const QString& Path() const { return path_; }
    int SchemaVersion() const;

    // ---- Writing (Write only)
    // One transaction (BEGIN IMMEDIATE, so that two programs writing at once wait for each
    // other within the busy timeout); all or nothing. Returns the session's id.
    qint64 Write(const AnswerBatch& batch);

    // ---- Reading. Each call reads one consistent state of the file.
    qint64 AnswerCount() const;
    std::vector<SessionEntry> Sessions() const;
    std::vector<AnswerEntry> SessionAnswers(qint64 session) const;
    std::vector<FactTotal> FactTotals() const;
    std::vector<StepTotal> StepTotals() const;
    // The latest answers of a fact in every program, newest first.
    std::vector<AnswerEntry> LastAnswers(const QString& fact, int limit) const;
    // The latest answers of every fact that has some, newest first within each fact, in
    // one read: what a grid or a schedule needs besides the totals.
    struct FactAnswers {
        QString fact;
        std::vector<AnswerEntry> latest;
    };
    std::vector<FactAnswers> LatestAnswersOfEachFact(int perFact) const;
    // What the review schedule walks: the answers of every fact whose text matches one of the
    // patterns (SQLite GLOB, "*x*"), from its latest miss on, oldest first, in one read. A miss
    // is a wrong answer, or a right whole answer (step "answer") slower than slowMs; a fact
    // never missed is left out. Reads the answers since each fact's last wrong one, not more.
    struct FactHistory {
        QString fact;
        std::vector<AnswerRow> answers;
    };
    std::vector<FactHistory> AnswersSinceLastMiss(const QStringList& patterns, qint64 slowMs) const;
    // The answers of one fact from a moment on, oldest first.
    std::vector<AnswerRow> AnswersOfFactSince(const QString& fact, qint64 since) const;

private:
    class Connection;
    std::unique_ptr<Connection> c_;
    QString path_, name_;
    AnswersAccess access_;
    std::unique_ptr<class QTemporaryDir> copy_;  // the copy a ReadOnly file is read from

    void Open(const QString& path, AnswersAccess access, int busyTimeoutMs);
    void Migrate();
};

// Moves a damaged database aside under a name that says so, beside it:
// "<key>.risposte.danneggiato-20261220-153012.db", its journal with it. Returns that name.
// Throws IoError when it cannot be moved.
QString MoveDamagedAside(const QString& path, const QString& displayName, qint64 nowMs);
