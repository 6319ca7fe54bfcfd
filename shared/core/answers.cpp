/*
 * Stores a pupil's answers in an SQLite file and reads them back for summaries. Opening for
 * writing brings the schema up to date through Migrate; a reader uses the file in place or, where
 * that cannot work, a migrated temporary copy. Write puts session, answers and end in one
 * transaction, and a trigger adds each inserted answer to the totals tables, which the summaries
 * read instead of counting answers. Statements go through Runner, whose failures reach Throw,
 * where damage is told apart from other trouble. An object must be used on the thread that opened
 * it, as Qt SQL requires.
 */
#include "answers.h"

#include "posixfile.h"
#include "results.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <map>
#include <cerrno>
#include <cstdio>
#include <iterator>

namespace {

// "VDLO": a file of ours, told apart from any other SQLite file that has our name.
constexpr int kApplicationId = 0x56444C4F;

// SQLite's primary result codes that the messages tell apart.
enum SqliteCode {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kIoErr = 10,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kAuth = 23,
    kNotADb = 26,
};

// Qt hands over SQLite's code as text. An extended code holds the primary one in its low byte:
// 266, a failed read, gives 266 & 0xff = 10, kIoErr. Text that is no number gives -1, which
// ReasonOf treats as an unknown error.
int CodeOf(const QSqlError& e) {
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

QString ReasonOf(const QSqlError& e, const QString& path) {
    switch (CodeOf(e)) {
    case kFull: return ItalianSystemMessage(ENOSPC);
    case kPerm:
    case kAuth:
    case kReadOnly: return ItalianSystemMessage(EACCES);
    // SQLite has one code for several causes, so the folder is examined to name the likely one:
    // folder missing, then file missing in a folder that cannot be written.
    case kCantOpen: {
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (!folder.exists()) return ItalianSystemMessage(ENOENT);
        if (!QFileInfo::exists(path) && !folder.isWritable()) return ItalianSystemMessage(EACCES);
        return QStringLiteral("il file non si può aprire");
    }
    case kBusy:
    case kLocked: return QStringLiteral("il file è in uso da un altro programma");
    case kIoErr: return ItalianSystemMessage(EIO);
    case kCorrupt:
    case kNotADb: return QStringLiteral("il file è danneggiato");
    default: return QStringLiteral("errore del database (%1)").arg(e.text());
    }
}

// The choice of exception decides the file's fate: the log moves a file aside on AnswersDamaged. A
// busy file or a full disk must therefore stay a plain IoError, or good answers would be put away.
[[noreturn]] void Throw(const QSqlError& e, const QString& displayName, const QString& path) {
    const int code = CodeOf(e);
    if (code == kCorrupt || code == kNotADb) throw AnswersDamaged(displayName, ReasonOf(e, path));
    throw IoError(displayName, ReasonOf(e, path));
}

// The schema, one step per version: step n brings a file of version n - 1 to version n.
// A new file goes through every step, so the path from an old file is the path every file
// has taken.
const char* const kStep1[] = {
    "CREATE TABLE sessions ("
    " id INTEGER PRIMARY KEY,"
    " program TEXT NOT NULL,"
    " code TEXT NOT NULL,"
    " level INTEGER,"
    " pupil TEXT NOT NULL,"
    " started_at INTEGER NOT NULL)",
    "CREATE TABLE answers ("
    " id INTEGER PRIMARY KEY,"
    " session INTEGER NOT NULL REFERENCES sessions(id),"
    " answered_at INTEGER NOT NULL,"
    " step TEXT NOT NULL,"
    " fact TEXT,"
    " typed TEXT NOT NULL,"
    " expected TEXT NOT NULL,"
    " correct INTEGER NOT NULL,"
    " attempt INTEGER NOT NULL,"
    " ms INTEGER NOT NULL,"
    " timed_out INTEGER NOT NULL)",
};

// Version 2: the end of a session and whether the results file has it; the totals per fact
// and per kind of step, kept by the database itself as each answer goes in, so that a
// summary of a million answers reads a few hundred rows; the latest answers of a fact found
// by an index.
const char* const kStep2[] = {
    "ALTER TABLE sessions ADD COLUMN ended_at INTEGER",
    "ALTER TABLE sessions ADD COLUMN recorded INTEGER NOT NULL DEFAULT 0",
    "CREATE INDEX answers_by_fact ON answers(fact, answered_at) WHERE fact IS NOT NULL",
    "CREATE INDEX answers_by_session ON answers(session)",
    "CREATE TABLE fact_totals ("
    " program TEXT NOT NULL, step TEXT NOT NULL, fact TEXT NOT NULL,"
    " answers INTEGER NOT NULL, rights INTEGER NOT NULL, timeouts INTEGER NOT NULL, retries INTEGER NOT NULL,"
    " total_ms INTEGER NOT NULL, first_at INTEGER NOT NULL, last_at INTEGER NOT NULL,"
    " last_wrong_at INTEGER NOT NULL, last_right INTEGER NOT NULL,"
    " PRIMARY KEY (program, step, fact)) WITHOUT ROWID",
    "CREATE TABLE step_totals ("
    " program TEXT NOT NULL, code TEXT NOT NULL, step TEXT NOT NULL,"
    " answers INTEGER NOT NULL, rights INTEGER NOT NULL, timeouts INTEGER NOT NULL, retries INTEGER NOT NULL,"
    " total_ms INTEGER NOT NULL, last_at INTEGER NOT NULL,"
    " PRIMARY KEY (program, code, step)) WITHOUT ROWID",
    // The answers of version 1, summed up as the triggers below would have.
    "INSERT INTO fact_totals"
    " SELECT s.program, a.step, a.fact, COUNT(*), SUM(a.correct), SUM(a.timed_out), SUM(a.attempt > 1),"
    "  SUM(a.ms), MIN(a.answered_at), MAX(a.answered_at),"
    "  COALESCE(MAX(CASE WHEN a.correct = 0 THEN a.answered_at END), 0), 0"
    " FROM answers a JOIN sessions s ON s.id = a.session WHERE a.fact IS NOT NULL"
    " GROUP BY s.program, a.step, a.fact",
    "UPDATE fact_totals SET last_right = (SELECT a.correct FROM answers a JOIN sessions s ON s.id = a.session"
    " WHERE a.fact = fact_totals.fact AND a.step = fact_totals.step AND s.program = fact_totals.program"
    " ORDER BY a.answered_at DESC, a.id DESC LIMIT 1)",
    "INSERT INTO step_totals"
    " SELECT s.program, s.code, a.step, COUNT(*), SUM(a.correct), SUM(a.timed_out), SUM(a.attempt > 1),"
    "  SUM(a.ms), MAX(a.answered_at)"
    " FROM answers a JOIN sessions s ON s.id = a.session GROUP BY s.program, s.code, a.step",
    "CREATE TRIGGER answers_into_totals AFTER INSERT ON answers BEGIN"
    " INSERT INTO fact_totals (program, step, fact, answers, rights, timeouts, retries, total_ms, first_at,"
    "  last_at, last_wrong_at, last_right)"
    "  SELECT s.program, NEW.step, NEW.fact, 1, NEW.correct, NEW.timed_out, NEW.attempt > 1, NEW.ms,"
    "   NEW.answered_at, NEW.answered_at, CASE WHEN NEW.correct THEN 0 ELSE NEW.answered_at END, NEW.correct"
    "  FROM sessions s WHERE s.id = NEW.session AND NEW.fact IS NOT NULL"
    "  ON CONFLICT (program, step, fact) DO UPDATE SET"
    "   answers = answers + 1, rights = rights + excluded.rights, timeouts = timeouts + excluded.timeouts,"
    "   retries = retries + excluded.retries, total_ms = total_ms + excluded.total_ms,"
    "   first_at = MIN(first_at, excluded.first_at),"
    "   last_right = CASE WHEN excluded.last_at >= last_at THEN excluded.last_right ELSE last_right END,"
    "   last_at = MAX(last_at, excluded.last_at),"
    "   last_wrong_at = MAX(last_wrong_at, excluded.last_wrong_at);"
    " INSERT INTO step_totals (program, code, step, answers, rights, timeouts, retries, total_ms, last_at)"
    "  SELECT s.program, s.code, NEW.step, 1, NEW.correct, NEW.timed_out, NEW.attempt > 1, NEW.ms,"
    "   NEW.answered_at"
    "  FROM sessions s WHERE s.id = NEW.session"
    "  ON CONFLICT (program, code, step) DO UPDATE SET"
    "   answers = answers + 1, rights = rights + excluded.rights, timeouts = timeouts + excluded.timeouts,"
    "   retries = retries + excluded.retries, total_ms = total_ms + excluded.total_ms,"
    "   last_at = MAX(last_at, excluded.last_at);"
    " END",
};

struct Step {
    const char* const* statements;
    size_t count;
};
// kSteps[v] brings a file from version v to v + 1. A step that files have already been through
// must not be edited, because they will not run it again; a change to the schema is a new step at
// the end.
const Step kSteps[] = {
    {kStep1, std::size(kStep1)},
    {kStep2, std::size(kStep2)},
};
// A new step without a higher AnswersSchemaVersion, or the reverse, stops the build; otherwise
// Migrate would skip the step or read past the array.
static_assert(std::size(kSteps) == AnswersSchemaVersion);

// Qt finds connections by name across the whole program, and adding a name twice replaces the
// first connection. The counter is atomic because databases may be opened on several threads.
QString ConnectionName() {
    static std::atomic<int> next{0};
    return QStringLiteral("vindolo-answers-%1").arg(next++);
}

// An answer without a fact must be stored as NULL, not as empty text: the index on facts and the
// trigger's fact totals leave out NULL only.
QVariant NullIfEmpty(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// AnswerAt reads these by position, so a change in the order here needs the same change there. The
// query must name answers a and sessions s.
const char* const kAnswerColumns =
    "a.session, s.program, a.answered_at, a.step, a.fact, a.typed, a.expected, a.correct, a.attempt, a.ms,"
    " a.timed_out";

AnswerEntry AnswerAt(const QSqlQuery& q) {
    AnswerEntry e;
    e.session = q.value(0).toLongLong();
    e.program = q.value(1).toString();
    AnswerRow& r = e.row;
    r.at = q.value(2).toLongLong();
    r.step = q.value(3).toString();
    r.fact = q.value(4).toString();
    r.typed = q.value(5).toString();
    r.expected = q.value(6).toString();
    r.right = q.value(7).toInt() != 0;
    r.attempt = q.value(8).toInt();
    r.ms = q.value(9).toLongLong();
    r.timedOut = q.value(10).toInt() != 0;
    return e;
}

}  // namespace

QString AnswersFileDisplayName(const QByteArray& key) { return ResultsFileDisplayName(key, AnswersExtension); }

QString AnswersFilePath(const QString& workDir, const QByteArray& key) {
    return ResultsFilePath(workDir, key, AnswersExtension);
}

// One Qt SQL connection of its own name, removed with the object.
class AnswerDatabase::Connection {
public:
    Connection() : name(ConnectionName()) { db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name); }
    // Qt wants no QSqlDatabase handle left when a connection is removed, so the member is emptied
    // first. Queries on the connection must be gone by then too.
    ~Connection() {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QString name;
    QSqlDatabase db;
};

namespace {

// Runs statements and throws what fails, naming the file.
class Runner {
public:
    // Keeps a reference to the connection's handle, so a Runner must not outlive the Connection it
    // was made from; the methods here make one for each call.
    Runner(QSqlDatabase& db, const QString& displayName, const QString& path)
        : db_(db), name_(displayName), path_(path) {}
    QSqlQuery Exec(const QString& sql) const {
        QSqlQuery q(db_);
        // Rows are only ever read with next(), so Qt need not keep those already passed in memory.
        q.setForwardOnly(true);
        if (!q.exec(sql)) Throw(q.lastError(), name_, path_);
        return q;
    }
    QSqlQuery Prepare(const QString& sql) const {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) Throw(q.lastError(), name_, path_);
        return q;
    }
    void Run(QSqlQuery& q) const {
        if (!q.exec()) Throw(q.lastError(), name_, path_);
    }
    qint64 Number(const QString& sql) const {
        QSqlQuery q = Exec(sql);
        return q.next() ? q.value(0).toLongLong() : 0;
    }

private:
    QSqlDatabase& db_;
    QString name_, path_;
};

// A read of several statements seen as one state of the file; a write transaction that
// waits for the others (IMMEDIATE) and is rolled back when it does not end.
class Transaction {
public:
    // IMMEDIATE takes the write lock here, where the busy timeout applies. A plain BEGIN takes no
    // lock until the first statement, and going from reading to writing later can fail at once if
    // another program writes. If BEGIN itself throws, the destructor does not run and nothing is
    // rolled back.
    Transaction(const Runner& r, bool write) : r_(r) { r_.Exec(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")); }
    ~Transaction() {
        if (!done_) {
            try {
                r_.Exec(QStringLiteral("ROLLBACK"));
            } catch (const IoError&) {
                // SQLite may have rolled back already (a full disk does): nothing is left open.
            }
        }
    }
    void Commit() {
        r_.Exec(QStringLiteral("COMMIT"));
        // Set only after COMMIT has worked; a commit that throws leaves the rollback to the
        // destructor.
        done_ = true;
    }

private:
    const Runner& r_;
    bool done_ = false;
};

}  // namespace

AnswerDatabase::AnswerDatabase(const QString& path, const QString& displayName, AnswersAccess access, int busyTimeoutMs)
    : path_(path), name_(displayName), access_(access) {
    Open(path, access, busyTimeoutMs);
}

AnswerDatabase::~AnswerDatabase() = default;

std::unique_ptr<AnswerDatabase> AnswerDatabase::OpenIfExists(const QString& path, const QString& displayName,
                                                            AnswersAccess access) {
    // Checked first because opening for writing would create the file. Null means only that there
    // is no file; other trouble is thrown.
    if (!QFileInfo::exists(path)) return nullptr;
    return std::make_unique<AnswerDatabase>(path, displayName, access);
}

// Calls itself at most once: a reader that needs a copy opens it with Write, and that branch
// returns before the part about copies.
void AnswerDatabase::Open(const QString& path, AnswersAccess access, int busyTimeoutMs) {
    // SQLite opens without O_NONBLOCK: a pipe in the file's place would be waited on for ever
    // (and a folder or a device is no record either, nor damaged: it stays where it is).
    if (const QString why = WhyNotAFile(path); !why.isEmpty()) throw IoError(name_, why);
    c_ = std::make_unique<Connection>();
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    if (access == AnswersAccess::Write) {
        c_->db.setDatabaseName(path);
    } else {
        if (!QFileInfo::exists(path)) throw IoError(name_, ItalianSystemMessage(ENOENT));
        // A URI, so that SQLite is told never to create the file nor write beside it.
        QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
        // immutable makes SQLite take no locks and look for no changes, which is right only while
        // nobody writes to the file.
        uri += access == AnswersAccess::Immutable ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=ro");
        c_->db.setDatabaseName(uri);
        options += QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
    }
    c_->db.setConnectOptions(options);
    if (!c_->db.open()) Throw(c_->db.lastError(), name_, path);
    const Runner r(c_->db, name_, path);

    if (access == AnswersAccess::Write) {
        // Rollback journal whatever the file was set to: WAL needs shared memory that a
        // school's file server does not give.
        r.Exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        // Each commit waits until the data is on the disk, so that an answer reported as written
        // survives a power cut.
        r.Exec(QStringLiteral("PRAGMA synchronous=FULL"));
        Migrate();
        return;
    }

    // A crash in mid-transaction leaves a journal that only a writer may roll back, and a file
    // of an older schema has none of the totals: either is read from a copy, brought up to
    // date there, so the pupil's folder is never written.
    bool fromCopy = false;
    try {
        const qint64 version = r.Number(QStringLiteral("PRAGMA user_version"));
        // The number is not used. Reading the schema brings out damage or a lock problem now,
        // while there is still a choice between the file and a copy.
        r.Number(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // A version 1 file has no totals tables, so 1 < 2 sends it to the copy. An empty file has
        // version 0 and goes the same way.
        fromCopy = version < AnswersSchemaVersion;
    } catch (const AnswersDamaged&) {
        throw;
    } catch (const IoError&) {
        // An immutable reader gets the error instead of a copy here; only an old schema leads it
        // to one.
        if (access == AnswersAccess::Immutable) throw;
        fromCopy = true;
    }
    if (!fromCopy) {
        // The copy needs no such test here, as Migrate makes its own.
        if (r.Number(QStringLiteral("PRAGMA application_id")) != kApplicationId)
            throw AnswersDamaged(name_, QStringLiteral("il file non è un registro delle risposte"));
        return;
    }
    auto copy = std::make_unique<QTemporaryDir>();
    const QString target = copy->filePath(QStringLiteral("copia.db"));
    if (!copy->isValid() || !QFile::copy(path, target)) throw IoError(name_, QStringLiteral("il file non si può copiare per leggerlo"));
    // SQLite looks for the journal under the database's name plus -journal, so the copy needs the
    // matching name. Opening the copy for writing then rolls the broken transaction back there.
    if (QFileInfo::exists(path + QStringLiteral("-journal"))) QFile::copy(path + QStringLiteral("-journal"), target + QStringLiteral("-journal"));
    // The connection to the pupil's own file is closed before the copy's takes its place.
    c_.reset();
    Open(target, AnswersAccess::Write, busyTimeoutMs);
    // Holding the folder keeps the copy alive as long as the object; if Open threw, the local
    // pointer has already removed it. A set copy_ also makes Write refuse.
    copy_ = std::move(copy);
}

// Checks that the file is ours, then runs the missing steps in one transaction, so that a crash or
// a full disk halfway leaves the old version whole.
void AnswerDatabase::Migrate() {
    const Runner r(c_->db, name_, path_);
    // Reading the header first: a file that is no database at all says so here.
    qint64 version = r.Number(QStringLiteral("PRAGMA user_version"));
    // Deliberately not AnswersDamaged: a newer file is sound and must stay in its place.
    if (version > AnswersSchemaVersion)
        throw IoError(name_, QStringLiteral("il file è stato scritto da una versione più recente di Vindolo"));
    const qint64 app = r.Number(QStringLiteral("PRAGMA application_id"));
    const qint64 tables = r.Number(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // A new file has id 0 and no tables and may be taken over. Id 0 with tables, or a different
    // id, belongs to something else.
    if ((app != 0 && app != kApplicationId) || (app == 0 && tables > 0))
        throw AnswersDamaged(name_, QStringLiteral("il file non è un registro delle risposte"));
    // The usual case ends here without ever asking for the write lock.
    if (version == AnswersSchemaVersion) return;

    Transaction t(r, true);
    // Another program of the same pupil may have done it meanwhile.
    version = r.Number(QStringLiteral("PRAGMA user_version"));
    // A new file runs kSteps[0] and kSteps[1], a version 1 file only kSteps[1]. If another program
    // has finished in between, version is already 2 and no step runs.
    for (qint64 v = version; v < AnswersSchemaVersion; ++v) {
        const Step& step = kSteps[v];
        // The order within a step counts: in step 2 the totals are filled from the old answers
        // before the trigger exists, and the trigger then carries on from there.
        for (size_t i = 0; i < step.count; ++i) r.Exec(QString::fromLatin1(step.statements[i]));
        r.Exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
    }
    r.Exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
    t.Commit();
}

int AnswerDatabase::SchemaVersion() const {
    return static_cast<int>(Runner(c_->db, name_, path_).Number(QStringLiteral("PRAGMA user_version")));
}

// All or nothing: when this throws, no row of the batch remains, so the caller can hand in the
// same batch again without doubling answers. The returned id goes into the next batch's sessionId;
// 0 there asks for a new session row.
qint64 AnswerDatabase::Write(const AnswerBatch& b) {
    // A migrated copy is refused although its connection could write: the rows would vanish with
    // the temporary folder.
    if (access_ != AnswersAccess::Write || copy_) throw IoError(name_, ItalianSystemMessage(EACCES));
    const Runner r(c_->db, name_, path_);
    Transaction t(r, true);
    qint64 session = b.sessionId;
    if (session == 0) {
        QSqlQuery q = r.Prepare(QStringLiteral(
            "INSERT INTO sessions (program, code, level, pupil, started_at) VALUES (?, ?, ?, ?, ?)"));
        q.addBindValue(b.session.program);
        q.addBindValue(b.session.code);
        // Level 0 means none and is stored as NULL; Sessions turns it back into 0.
        q.addBindValue(b.session.level > 0 ? QVariant(b.session.level) : QVariant());
        q.addBindValue(b.session.pupil);
        q.addBindValue(b.session.started);
        r.Run(q);
        session = q.lastInsertId().toLongLong();
    }
    if (!b.answers.empty()) {
        QSqlQuery q = r.Prepare(QStringLiteral(
            "INSERT INTO answers (session, answered_at, step, fact, typed, expected, correct, attempt, ms, timed_out)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const AnswerRow& a : b.answers) {
            q.bindValue(0, session);
            q.bindValue(1, a.at);
            q.bindValue(2, a.step);
            q.bindValue(3, NullIfEmpty(a.fact));
            q.bindValue(4, a.typed);
            q.bindValue(5, a.expected);
            q.bindValue(6, a.right ? 1 : 0);
            q.bindValue(7, a.attempt);
            q.bindValue(8, a.ms);
            q.bindValue(9, a.timedOut ? 1 : 0);
            // Fires the trigger that updates the totals. A fact answered wrong at 1000 and right
            // at 2000 ends with answers 2, rights 1, last_wrong_at 1000, last_at 2000 and
            // last_right 1. An answer with an earlier time than last_at still counts but leaves
            // last_right alone.
            r.Run(q);
        }
    }
    // Also works for a session inserted above in the same batch, since session then holds the new
    // id.
    if (b.ended) {
        QSqlQuery q = r.Prepare(QStringLiteral("UPDATE sessions SET ended_at = ?, recorded = ? WHERE id = ?"));
        q.addBindValue(*b.ended);
        q.addBindValue(b.recorded ? 1 : 0);
        q.addBindValue(session);
        r.Run(q);
    }
    t.Commit();
    return session;
}

qint64 AnswerDatabase::AnswerCount() const {
    // step_totals has every answer, whereas fact_totals lacks those without a fact. The sum over
    // an empty table is NULL, hence COALESCE.
    return Runner(c_->db, name_, path_).Number(QStringLiteral("SELECT COALESCE(SUM(answers), 0) FROM step_totals"));
}

std::vector<SessionEntry> AnswerDatabase::Sessions() const {
    const Runner r(c_->db, name_, path_);
    QSqlQuery q = r.Exec(QStringLiteral(
        "SELECT id, program, code, level, pupil, started_at, ended_at, recorded FROM sessions ORDER BY id"));
    std::vector<SessionEntry> out;
    while (q.next()) {
        SessionEntry e;
        e.id = q.value(0).toLongLong();
        e.row.program = q.value(1).toString();
        e.row.code = q.value(2).toString();
        e.row.level = q.value(3).isNull() ? 0 : q.value(3).toInt();
        e.row.pupil = q.value(4).toString();
        e.row.started = q.value(5).toLongLong();
        // ended stays empty for a session whose end was never written, for example after a crash.
        if (!q.value(6).isNull()) e.ended = q.value(6).toLongLong();
        e.recorded = q.value(7).toInt() != 0;
        out.push_back(e);
    }
    return out;
}

std::vector<AnswerEntry> AnswerDatabase::SessionAnswers(qint64 session) const {
    const Runner r(c_->db, name_, path_);
    // Column names cannot be bound, so the fixed list goes in as text; the session id is bound.
    QSqlQuery q = r.Prepare(QStringLiteral("SELECT %1 FROM answers a JOIN sessions s ON s.id = a.session"
                                           " WHERE a.session = ? ORDER BY a.id")
                                .arg(QLatin1String(kAnswerColumns)));
    q.addBindValue(session);
    r.Run(q);
    std::vector<AnswerEntry> out;
    while (q.next()) out.push_back(AnswerAt(q));
    return out;
}

// One fact can fill several rows, one for each program and kind of step that asked it. Callers who
// want a figure per fact must add them up.
std::vector<FactTotal> AnswerDatabase::FactTotals() const {
    const Runner r(c_->db, name_, path_);
    QSqlQuery q = r.Exec(QStringLiteral(
        "SELECT program, step, fact, answers, rights, timeouts, retries, total_ms, first_at, last_at,"
        " last_wrong_at, last_right FROM fact_totals ORDER BY program, step, fact"));
    std::vector<FactTotal> out;
    while (q.next()) {
        FactTotal t;
        t.program = q.value(0).toString();
        t.step = q.value(1).toString();
        t.fact = q.value(2).toString();
        t.answers = q.value(3).toLongLong();
        t.rights = q.value(4).toLongLong();
        t.timeouts = q.value(5).toLongLong();
        t.retries = q.value(6).toLongLong();
        t.totalMs = q.value(7).toLongLong();
        t.firstAt = q.value(8).toLongLong();
        t.lastAt = q.value(9).toLongLong();
        t.lastWrongAt = q.value(10).toLongLong();
        t.lastRight = q.value(11).toInt() != 0;
        out.push_back(t);
    }
    return out;
}

// Grouped by exercise code instead of fact, so answers without a fact are counted here too.
std::vector<StepTotal> AnswerDatabase::StepTotals() const {
    const Runner r(c_->db, name_, path_);
    QSqlQuery q = r.Exec(QStringLiteral(
        "SELECT program, code, step, answers, rights, timeouts, retries, total_ms, last_at FROM step_totals"
        " ORDER BY program, code, step"));
    std::vector<StepTotal> out;
    while (q.next()) {
        StepTotal t;
        t.program = q.value(0).toString();
        t.code = q.value(1).toString();
        t.step = q.value(2).toString();
        t.answers = q.value(3).toLongLong();
        t.rights = q.value(4).toLongLong();
        t.timeouts = q.value(5).toLongLong();
        t.retries = q.value(6).toLongLong();
        t.totalMs = q.value(7).toLongLong();
        t.lastAt = q.value(8).toLongLong();
        out.push_back(t);
    }
    return out;
}

// Newest first, over all programs and kinds of step. The id settles answers with the same time,
// later inserted first.
std::vector<AnswerEntry> AnswerDatabase::LastAnswers(const QString& fact, int limit) const {
    const Runner r(c_->db, name_, path_);
    QSqlQuery q = r.Prepare(QStringLiteral("SELECT %1 FROM answers a JOIN sessions s ON s.id = a.session"
                                           " WHERE a.fact = ? ORDER BY a.answered_at DESC, a.id DESC LIMIT ?")
                                .arg(QLatin1String(kAnswerColumns)));
    q.addBindValue(fact);
    q.addBindValue(limit);
    r.Run(q);
    std::vector<AnswerEntry> out;
    while (q.next()) out.push_back(AnswerAt(q));
    return out;
}

std::vector<AnswerDatabase::FactAnswers> AnswerDatabase::LatestAnswersOfEachFact(int perFact) const {
    const Runner r(c_->db, name_, path_);
    // Both statements see one state of the file, so a writer cannot add answers between the list
    // of facts and their rows.
    Transaction t(r, false);
    std::vector<FactAnswers> out;
    {
        QSqlQuery facts = r.Exec(QStringLiteral("SELECT DISTINCT fact FROM fact_totals ORDER BY fact"));
        while (facts.next()) out.push_back({facts.value(0).toString(), {}});
    }
    QSqlQuery q = r.Prepare(QStringLiteral("SELECT %1 FROM answers a JOIN sessions s ON s.id = a.session"
                                           " WHERE a.fact = ? ORDER BY a.answered_at DESC, a.id DESC LIMIT ?")
                                .arg(QLatin1String(kAnswerColumns)));
    for (FactAnswers& f : out) {
        q.bindValue(0, f.fact);
        q.bindValue(1, perFact);
        r.Run(q);
        while (q.next()) f.latest.push_back(AnswerAt(q));
    }
    // A statement still open would hold its read lock beyond the commit and keep writers waiting.
    q.finish();
    t.Commit();
    return out;
}

// Gives each matching fact's answers from its last wrong one on, that one included. A fact never
// wrong starts at its latest slow right answer instead, and one with neither is left out. With
// slowMs 5000, right answers at 1000 taking 6000 ms and at 2000 taking 1500 ms give both rows; had
// the first taken 3000 ms, the fact would not appear.
std::vector<AnswerDatabase::FactHistory> AnswerDatabase::AnswersSinceLastMiss(const QStringList& patterns,
                                                                             qint64 slowMs) const {
    const Runner r(c_->db, name_, path_);
    Transaction t(r, false);
    QStringList globs;
    // Two patterns give "fact GLOB :p0 OR fact GLOB :p1". The patterns themselves are bound, so
    // quotes in them do no harm to the statement.
    for (qsizetype i = 0; i < patterns.size(); ++i) globs << QStringLiteral("fact GLOB :p%1").arg(i);
    // No patterns means no facts: the condition becomes 0, which is false for every row.
    const QString matching = globs.isEmpty() ? QStringLiteral("0") : globs.join(QStringLiteral(" OR "));
    const auto bindPatterns = [&](QSqlQuery& q) {
        for (qsizetype i = 0; i < patterns.size(); ++i) q.bindValue(QStringLiteral(":p%1").arg(i), patterns[i]);
    };
    // The latest wrong answer of each fact from the totals; a fact never wrong may still have
    // been slow: its latest slow answer, found inside SQLite by the index of facts.
    std::map<QString, qint64> from;
    std::vector<QString> neverWrong;
    {
        QSqlQuery q = r.Prepare(QStringLiteral("SELECT fact, MAX(last_wrong_at) FROM fact_totals WHERE %1 GROUP BY fact")
                                    .arg(matching));
        bindPatterns(q);
        r.Run(q);
        while (q.next()) {
            // The totals write 0 for never wrong. MAX joins the rows of all programs and steps, so
            // one miss anywhere makes the fact a missed one.
            const qint64 wrong = q.value(1).toLongLong();
            if (wrong > 0) from[q.value(0).toString()] = wrong;
            else neverWrong.push_back(q.value(0).toString());
        }
    }
    {
        QSqlQuery slow = r.Prepare(QStringLiteral(
            "SELECT MAX(answered_at) FROM answers WHERE fact = ? AND step = 'answer' AND correct <> 0"
            " AND timed_out = 0 AND ms > ?"));
        for (const QString& fact : neverWrong) {
            slow.bindValue(0, fact);
            slow.bindValue(1, slowMs);
            r.Run(slow);
            // MAX without matching rows still returns one row holding NULL, so next() alone does
            // not show that a slow answer exists.
            if (slow.next() && !slow.value(0).isNull()) from[fact] = slow.value(0).toLongLong();
        }
    }
    // Every answer of those facts from that moment on, in one statement.
    std::vector<FactHistory> out;
    // Works out the same starting moments again inside SQLite, which spares one query per missed
    // fact. since.at > 0 drops the facts never wrong, which get their own query below.
    QSqlQuery q = r.Prepare(QStringLiteral(
        "WITH since(fact, at) AS (SELECT fact, MAX(last_wrong_at) FROM fact_totals WHERE %1 GROUP BY fact)"
        " SELECT a.fact, a.answered_at, a.step, a.correct, a.timed_out, a.ms, a.attempt"
        " FROM since JOIN answers a ON a.fact = since.fact AND a.answered_at >= since.at"
        " WHERE since.at > 0 ORDER BY a.fact, a.answered_at, a.id").arg(matching));
    bindPatterns(q);
    r.Run(q);
    const auto add = [&](QSqlQuery& rows) {
        while (rows.next()) {
            const QString fact = rows.value(0).toString();
            // Starts a new history when the fact changes, so rows of one fact must arrive
            // together; ORDER BY a.fact sees to that.
            if (out.empty() || out.back().fact != fact) out.push_back({fact, {}});
            AnswerRow a;
            a.at = rows.value(1).toLongLong();
            a.step = rows.value(2).toString();
            a.fact = fact;
            a.right = rows.value(3).toInt() != 0;
            a.timedOut = rows.value(4).toInt() != 0;
            a.ms = rows.value(5).toLongLong();
            a.attempt = rows.value(6).toInt();
            out.back().answers.push_back(std::move(a));
        }
    };
    add(q);
    q.finish();
    // The facts never wrong but slow once, from their latest slow answer.
    QSqlQuery rows = r.Prepare(QStringLiteral(
        "SELECT fact, answered_at, step, correct, timed_out, ms, attempt FROM answers"
        " WHERE fact = ? AND answered_at >= ? ORDER BY answered_at, id"));
    // These histories follow the missed ones, so the result as a whole is not sorted by fact. No
    // fact is in both groups, so add cannot split or mix one.
    for (const QString& fact : neverWrong) {
        const auto it = from.find(fact);
        if (it == from.end()) continue;
        rows.bindValue(0, fact);
        rows.bindValue(1, it->second);
        r.Run(rows);
        add(rows);
    }
    rows.finish();
    t.Commit();
    return out;
}

// Oldest first, with an answer at exactly since included. typed and expected are not read and stay
// empty in the rows.
std::vector<AnswerRow> AnswerDatabase::AnswersOfFactSince(const QString& fact, qint64 since) const {
    const Runner r(c_->db, name_, path_);
    QSqlQuery q = r.Prepare(QStringLiteral(
        "SELECT answered_at, step, correct, timed_out, ms, attempt FROM answers"
        " WHERE fact = ? AND answered_at >= ? ORDER BY answered_at, id"));
    q.bindValue(0, fact);
    q.bindValue(1, since);
    r.Run(q);
    std::vector<AnswerRow> out;
    while (q.next()) {
        AnswerRow a;
        a.at = q.value(0).toLongLong();
        a.step = q.value(1).toString();
        a.fact = fact;
        a.right = q.value(2).toInt() != 0;
        a.timedOut = q.value(3).toInt() != 0;
        a.ms = q.value(4).toLongLong();
        a.attempt = q.value(5).toInt();
        out.push_back(std::move(a));
    }
    return out;
}

// Returns the new file name without its folder, for the message to the pupil. The caller should
// hold the results lock, as Repair does, because a name found free here is used only later.
QString MoveDamagedAside(const QString& path, const QString& displayName, qint64 nowMs) {
    const QFileInfo info(path);
    QString base = info.fileName();
    if (base.endsWith(QLatin1String(".db"))) base.chop(3);
    const QString stamp = QDateTime::fromMSecsSinceEpoch(nowMs).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name;
    for (int n = 1;; ++n) {
        name = base + QStringLiteral(".danneggiato-") + stamp + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) +
               QStringLiteral(".db");
        // rename would silently replace a file of that name, so a second damaged file within the
        // same second gets -2, the next -3.
        if (!QFileInfo::exists(info.dir().filePath(name))) break;
    }
    const QString target = info.dir().filePath(name);
    // The journal first: it belongs to the damaged file, and left behind SQLite would play it
    // into the new one.
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) &&
        std::rename(QFile::encodeName(journal).constData(), QFile::encodeName(target + QStringLiteral("-journal")).constData()) != 0)
        throw IoError::FromErrno(displayName, errno);
    // Same folder, so this only changes the name and copies nothing: the damaged content stays as
    // it was for anyone who wants to recover it.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        throw IoError::FromErrno(displayName, errno);
    return name;
}
