// The pupil's database of answers on a real SQLite file in a temporary folder: what a batch
// writes, the totals the database keeps as answers go in, the migration of a version 1 file,
// damaged and foreign files, a newer file, reading that never writes (a file left in
// mid-transaction included), and writers killed or racing in processes of their own.
#include "core/answers.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <future>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The name serves twice: as the file's name in the temporary folder and as the name handed to
// AnswerDatabase, which its errors give back from FileName(). The helper's write command uses the
// same name, so both processes meet on one file.
const QString kName = QStringLiteral("pupil.risposte.db");

// Builds one answer with its moment and duration in milliseconds. The tests use small round
// moments so that sums can be done by hand. An attempt above 1 counts as a retry in the totals.
AnswerRow Row(qint64 at, const char* step, const char* fact, const char* typed, const char* expected, bool right,
              qint64 ms, int attempt = 1, bool timedOut = false) {
    AnswerRow r;
    r.at = at;
    r.step = QString::fromUtf8(step);
    r.fact = QString::fromUtf8(fact);
    r.typed = QString::fromUtf8(typed);
    r.expected = QString::fromUtf8(expected);
    r.right = right;
    r.ms = ms;
    r.attempt = attempt;
    r.timedOut = timedOut;
    return r;
}

// Every file of a folder with a checksum of its bytes: what "nothing written" compares.
std::map<QString, QByteArray> Snapshot(const QString& dir) {
    std::map<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Keyed by file name, so two snapshots are equal just when the folder holds the same names
        // with the same bytes. A journal left behind shows up as an extra key; a changed timestamp
        // does not count.
        out[it.fileName()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    return out;
}

// Each test gets a fresh folder. What AnswerDatabase wrote is checked through Sql, which goes to
// the file by another road, so a mistake shared by its writing and reading cannot hide.
class AnswersDb : public ::testing::Test {
protected:
    QString Path(const QString& name = kName) const { return dir.filePath(name); }
    // Rows come back as text with the columns joined by "|" and a null shown as NULL. A statement
    // that yields no rows gives an empty vector, which the tests use to check that a setup
    // statement went through.
    std::vector<std::string> Sql(const QString& sql) const { return SqlRows(Path(), sql); }
    // Opening with WriteOnly truncates, so a file already there is replaced whole. The ASSERT
    // leaves this function, not the test that called it.
    void WriteBytes(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Two sessions: tab's (its answers in two batches, the second with an answer of an
    // earlier moment than the last one, then its end) and quattro's.
    void WriteFixture() {
        AnswerDatabase db(Path(), kName, AnswersAccess::Write);
        AnswerBatch tab;
        // The fields are program, code, level, pupil and start. Level 0 stands for no level: it is
        // stored as NULL and read back as 0.
        tab.session = SessionRow{"tab", "TABLX_2_9-15", 0, "Anna Rossi", 900};
        tab.answers = {Row(1000, "answer", "7x8", "56", "56", true, 3000),
                       Row(2000, "answer", "7x8", "54", "56", false, 7000),
                       Row(3000, "answer", "6x7", "", "42", false, 16000, 1, true),
                       Row(4000, "answer", "7x8", "56", "56", true, 2000)};
        // A batch without a session id opens a new session, and Write returns its id. Later
        // batches must carry that id to add to the same session, as the one with tabId does below.
        tabId = db.Write(tab);
        AnswerBatch quattro;
        quattro.session = SessionRow{"quattro", "MOLTIPL_2", 2, "Anna Rossi", 4500};
        // The second 7x8 is attempt 2, which makes one retry. The comma has an empty fact: it is
        // stored as NULL and counts in the totals per step but not in those per fact.
        quattro.answers = {Row(5000, "partial", "7x8", "4", "6", false, 1500),
                           Row(6000, "partial", "7x8", "6", "6", true, 1000, 2),
                           Row(7000, "comma", "", ",", ",", true, 500)};
        quattroId = db.Write(quattro);
        AnswerBatch more;
        more.sessionId = tabId;
        // Written last but dated 2500, between tab's answers of 2000 and 3000. It separates code
        // that goes by the answer's moment from code that goes by the order of insertion.
        more.answers = {Row(2500, "answer", "6x7", "42", "42", true, 1200)};
        more.ended = 9000;
        more.recorded = true;
        EXPECT_EQ(db.Write(more), tabId);
    }

    QTemporaryDir tmp;
    // Initialised from tmp, so it must stay declared after it: members are built in the order of
    // their declaration.
    QDir dir{tmp.path()};
    qint64 tabId = 0, quattroId = 0;
};

}  // namespace

TEST_F(AnswersDb, BatchesWriteTheirSessionsAndAnswersFieldByField) {
    WriteFixture();
    EXPECT_EQ(Sql("SELECT id, program, code, level, pupil, started_at, ended_at, recorded FROM sessions ORDER BY id"),
              (std::vector<std::string>{"1|tab|TABLX_2_9-15|NULL|Anna Rossi|900|9000|1",
                                        "2|quattro|MOLTIPL_2|2|Anna Rossi|4500|NULL|0"}));
    // Ordered by id, that is by insertion, so the answer of 2500 stands at the end, after
    // quattro's. An empty typed text stays an empty string, while an empty fact turns into NULL.
    EXPECT_EQ(Sql("SELECT session, answered_at, step, fact, typed, expected, correct, attempt, ms, timed_out"
                  " FROM answers ORDER BY id"),
              (std::vector<std::string>{"1|1000|answer|7x8|56|56|1|1|3000|0", "1|2000|answer|7x8|54|56|0|1|7000|0",
                                        "1|3000|answer|6x7||42|0|1|16000|1", "1|4000|answer|7x8|56|56|1|1|2000|0",
                                        "2|5000|partial|7x8|4|6|0|1|1500|0", "2|6000|partial|7x8|6|6|1|2|1000|0",
                                        "2|7000|comma|NULL|,|,|1|1|500|0", "1|2500|answer|6x7|42|42|1|1|1200|0"}));
    EXPECT_EQ(Sql("PRAGMA user_version"), std::vector<std::string>{"2"});
    EXPECT_EQ(Sql("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    EXPECT_EQ(Sql("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// Sums worked out by hand from the fixture. 6x7's answer of 2500 came last but happened
// before its timeout of 3000: the last answer is the timeout, so it was not right.
TEST_F(AnswersDb, TotalsPerFactAndPerKindOfStepAreKeptAsAnswersGoIn) {
    WriteFixture();
    AnswerDatabase db(Path(), kName, AnswersAccess::ReadOnly);
    std::vector<std::string> facts;
    // The three texts go into one arg call, which replaces them in a single pass, so a percent
    // sign inside one of them could not be taken for a later placeholder.
    for (const FactTotal& t : db.FactTotals())
        facts.push_back(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
                            .arg(t.program, t.step, t.fact)
                            .arg(t.answers)
                            .arg(t.rights)
                            .arg(t.timeouts)
                            .arg(t.retries)
                            .arg(t.totalMs)
                            .arg(t.firstAt)
                            .arg(t.lastAt)
                            .arg(t.lastWrongAt)
                            .arg(t.lastRight ? 1 : 0)
                            .toStdString());
    // For tab's 7x8: three answers, two right, 3000 + 7000 + 2000 = 12000 ms, first at 1000, last
    // at 4000, last wrong at 2000, last one right. For 6x7 the late insertion moves the first
    // moment back to 2500 and leaves the last at 3000.
    EXPECT_EQ(facts, (std::vector<std::string>{"quattro|partial|7x8|2|1|0|1|2500|5000|6000|5000|1",
                                               "tab|answer|6x7|2|1|1|0|17200|2500|3000|3000|0",
                                               "tab|answer|7x8|3|2|0|0|12000|1000|4000|2000|1"}));
    std::vector<std::string> steps;
    for (const StepTotal& t : db.StepTotals())
        steps.push_back(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(t.program, t.code, t.step)
                            .arg(t.answers)
                            .arg(t.rights)
                            .arg(t.timeouts)
                            .arg(t.retries)
                            .arg(t.totalMs)
                            .arg(t.lastAt)
                            .toStdString());
    // Tab's answers sum up over both facts: 3000 + 7000 + 16000 + 2000 + 1200 = 29200 ms, with
    // three right out of five. The last moment stays 4000 although the answer of 2500 was inserted
    // after it.
    EXPECT_EQ(steps, (std::vector<std::string>{"quattro|MOLTIPL_2|comma|1|1|0|0|500|7000",
                                               "quattro|MOLTIPL_2|partial|2|1|0|1|2500|6000",
                                               "tab|TABLX_2_9-15|answer|5|3|1|0|29200|4000"}));
    EXPECT_EQ(db.AnswerCount(), 8);
}

TEST_F(AnswersDb, ReadersGiveSessionsAndTheLatestAnswersOfAFactNewestFirst) {
    WriteFixture();
    AnswerDatabase db(Path(), kName, AnswersAccess::ReadOnly);
    const std::vector<SessionEntry> sessions = db.Sessions();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].row.code, "TABLX_2_9-15");
    EXPECT_EQ(sessions[0].row.level, 0);
    EXPECT_EQ(sessions[0].ended, 9000);
    EXPECT_TRUE(sessions[0].recorded);
    EXPECT_EQ(sessions[1].row.level, 2);
    EXPECT_FALSE(sessions[1].ended.has_value());

    auto at = [](const std::vector<AnswerEntry>& v) {
        std::vector<std::string> out;
        for (const AnswerEntry& e : v) out.push_back(e.program.toStdString() + "@" + std::to_string(e.row.at));
        return out;
    };
    // 7x8 was answered at 1000, 2000, 4000, 5000 and 6000 by two programs. A limit of 3 keeps the
    // newest three, whichever program they came from.
    EXPECT_EQ(at(db.LastAnswers("7x8", 3)), (std::vector<std::string>{"quattro@6000", "quattro@5000", "tab@4000"}));
    // Unlike the answers of a fact, those of a session come oldest first, in the order the pupil
    // gave them.
    EXPECT_EQ(at(db.SessionAnswers(quattroId)), (std::vector<std::string>{"quattro@5000", "quattro@6000", "quattro@7000"}));
    // The limit holds for each fact on its own, so 7x8 gives two of its five answers. The comma
    // has no fact and forms no group, hence two groups. Within 6x7 the timeout of 3000 precedes
    // 2500, which was inserted later.
    const auto each = db.LatestAnswersOfEachFact(2);
    ASSERT_EQ(each.size(), 2u);
    EXPECT_EQ(each[0].fact, "6x7");
    EXPECT_EQ(at(each[0].latest), (std::vector<std::string>{"tab@3000", "tab@2500"}));
    EXPECT_EQ(each[1].fact, "7x8");
    EXPECT_EQ(at(each[1].latest), (std::vector<std::string>{"quattro@6000", "quattro@5000"}));
    const AnswerRow& timeout = each[0].latest[0].row;
    EXPECT_TRUE(timeout.timedOut);
    EXPECT_EQ(timeout.typed, "");
    EXPECT_EQ(timeout.expected, "42");
}

// A file as the first version of the schema left it: opened to write, it gains the end of
// sessions, the totals of the answers it already held (by hand below) and the triggers.
TEST_F(AnswersDb, VersionOneFileIsMigratedWithItsAnswersSummedUp) {
    // The old schema is built by hand, one statement at a time, because AnswerDatabase itself now
    // writes version 2. The version mark goes in last, and a statement that fails stops the test
    // with its own text.
    for (const char* sql :
         {"CREATE TABLE sessions (id INTEGER PRIMARY KEY, program TEXT NOT NULL, code TEXT NOT NULL, level INTEGER,"
          " pupil TEXT NOT NULL, started_at INTEGER NOT NULL)",
          "CREATE TABLE answers (id INTEGER PRIMARY KEY, session INTEGER NOT NULL REFERENCES sessions(id),"
          " answered_at INTEGER NOT NULL, step TEXT NOT NULL, fact TEXT, typed TEXT NOT NULL, expected TEXT NOT NULL,"
          " correct INTEGER NOT NULL, attempt INTEGER NOT NULL, ms INTEGER NOT NULL, timed_out INTEGER NOT NULL)",
          "INSERT INTO sessions VALUES (1, 'contarello', 'CONTAR+2_30', 2, 'Anna Rossi', 100)",
          "INSERT INTO answers VALUES (1, 1, 1000, 'answer', '7+5', '12', '12', 1, 1, 2500, 0)",
          "INSERT INTO answers VALUES (2, 1, 2000, 'answer', '7+5', '11', '12', 0, 1, 4000, 0)",
          "INSERT INTO answers VALUES (3, 1, 3000, 'answer', '9+3', '', '12', 0, 1, 31000, 1)",
          "PRAGMA application_id = 1447316559", "PRAGMA user_version = 1"})
        ASSERT_EQ(SqlRows(Path(), QString::fromUtf8(sql)), std::vector<std::string>{}) << sql;

    {
        // The migration belongs to opening for writing: nothing is written through db here, and
        // the block closes it before the file is examined.
        AnswerDatabase db(Path(), kName, AnswersAccess::Write);
        EXPECT_EQ(db.SchemaVersion(), 2);
    }
    // Sessions of the old file get NULL as their end and 0 for recorded, as a session still open
    // has.
    EXPECT_EQ(Sql("SELECT id, code, ended_at, recorded FROM sessions"), std::vector<std::string>{"1|CONTAR+2_30|NULL|0"});
    // For 7+5: 2500 + 4000 = 6500 ms, one right out of two, and the last answer, at 2000, is also
    // the last wrong one. For 9+3 the single answer is a timeout, which counts as wrong as well.
    EXPECT_EQ(Sql("SELECT * FROM fact_totals ORDER BY fact"),
              (std::vector<std::string>{"contarello|answer|7+5|2|1|0|0|6500|1000|2000|2000|0",
                                        "contarello|answer|9+3|1|0|1|0|31000|3000|3000|3000|0"}));
    EXPECT_EQ(Sql("SELECT * FROM step_totals"), std::vector<std::string>{"contarello|CONTAR+2_30|answer|3|1|1|0|37500|3000"});
    // The list must match whole, so an index that SQLite adds by itself for a table's key would
    // fail this check too.
    EXPECT_EQ(Sql("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"),
              (std::vector<std::string>{"answers_by_fact", "answers_by_session"}));

    // The session goes on: the trigger adds to the migrated totals.
    AnswerDatabase db(Path(), kName, AnswersAccess::Write);
    AnswerBatch b;
    b.sessionId = 1;
    b.answers = {Row(4000, "answer", "7+5", "12", "12", true, 1500)};
    db.Write(b);
    // The earlier 6500 ms grow by 1500 to 8000, and the answers from 2 to 3. The last moment moves
    // to 4000 and the last answer is now right, while the last wrong moment stays at 2000.
    EXPECT_EQ(Sql("SELECT * FROM fact_totals WHERE fact = '7+5'"),
              std::vector<std::string>{"contarello|answer|7+5|3|2|0|0|8000|1000|4000|2000|1"});
}

// A file that is not a database of answers, however it came to be: damaged, refused and left
// exactly as it is, for the writer to move aside.
TEST_F(AnswersDb, DamagedOrForeignFilesAreRefusedAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // The files are made by functions, so that each round starts from its own. The short header
    // needs its explicit length of 16 to include the closing zero byte; with 40 bytes more it
    // makes 56, less than the 100 bytes of a SQLite header.
    const Case cases[] = {
        {"bytes that are no database", [&] { WriteBytes(kName, QByteArray(8192, 'x')); }},
        {"a database of another program", [&] { SqlRows(Path(), "CREATE TABLE notes (text)"); }},
        {"a header cut short", [&] { WriteBytes(kName, QByteArray("SQLite format 3\0", 16) + QByteArray(40, '\x7f')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        c.make();
        const auto before = Snapshot(dir.path());
        // Both kinds of access meet the same file, without making it again, so the writer's
        // attempt must leave it damaged in the same way for the reader to refuse it too.
        for (AnswersAccess access : {AnswersAccess::Write, AnswersAccess::ReadOnly}) {
            try {
                AnswerDatabase db(Path(), kName, access);
                ADD_FAILURE() << "opened";
            } catch (const AnswersDamaged& e) {
                EXPECT_EQ(e.FileName(), kName);
            } catch (const IoError& e) {
                ADD_FAILURE() << "not told damaged: " << e.what();
            }
        }
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
}

// A pipe, a folder or a looping link in the file's place: refused at once with the reason,
// neither waited on nor moved aside as damaged. The opening runs on a thread of its own, so
// that one that waits fails the test instead of stopping it.
TEST_F(AnswersDb, SomethingOtherThanAFileIsRefusedAtOnceAndLeftWhereItIs) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // The path in the form the system calls take. The functions below hold it by reference, so it
    // must outlive the loop.
    const QByteArray native = QFile::encodeName(Path());
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(native.constData(), 0666), 0); }, "il nome indica una pipe (FIFO), non un file"},
        {"a folder", [&] { ASSERT_TRUE(dir.mkdir(kName)); }, "il nome indica una cartella, non un file"},
        {"a link that loops", [&] { ASSERT_EQ(::symlink(native.constData(), native.constData()), 0); },
         "il nome rimanda a se stesso attraverso collegamenti simbolici"},
    };
    for (const Case& c : cases) {
        for (AnswersAccess access : {AnswersAccess::Write, AnswersAccess::ReadOnly, AnswersAccess::Immutable}) {
            SCOPED_TRACE(std::string(c.name) + ", access " + std::to_string(static_cast<int>(access)));
            // One call clears a pipe or a link, the other a folder. The one that does not fit
            // simply fails, so neither result is checked.
            QFile::remove(Path());
            dir.rmdir(kName);
            c.make();
            // The promise is shared because the thread is detached and may still be waiting after
            // the test has ended. For the same reason the path is worked out beforehand and
            // copied, so the thread does not reach into the fixture.
            auto answer = std::make_shared<std::promise<std::string>>();
            std::thread([answer, path = Path(), access] {
                try {
                    AnswerDatabase db(path, kName, access);
                    answer->set_value("opened");
                } catch (const AnswersDamaged& e) {
                    answer->set_value("taken for damaged");
                } catch (const IoError& e) {
                    answer->set_value(e.FileName().toStdString() + ": " + e.Reason().toStdString());
                }
            }).detach();
            std::future<std::string> said = answer->get_future();
            // A future taken from a promise does not block when destroyed, unlike one from
            // std::async, so a stuck opening fails here after 20 seconds and the test can end.
            ASSERT_EQ(said.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "waited on " << c.name;
            EXPECT_EQ(said.get(), "pupil.risposte.db: " + std::string(c.reason));
            // The System flag makes the listing include pipes and broken links. With the name as
            // the sole entry, nothing was moved aside and no journal was made next to it.
            EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList{kName});
        }
    }
}

TEST_F(AnswersDb, FileOfANewerVersionIsNeitherWrittenNorTakenForDamaged) {
    WriteFixture();
    // One above the version 2 that WriteFixture leaves. The tables themselves are intact, so the
    // version number alone must cause the refusal.
    ASSERT_EQ(Sql("PRAGMA user_version = 3"), std::vector<std::string>{});
    const auto before = Snapshot(dir.path());
    try {
        AnswerDatabase db(Path(), kName, AnswersAccess::Write);
        FAIL() << "opened";
    } catch (const AnswersDamaged&) {
        // Told apart from other errors because a file taken for damaged gets moved aside, and the
        // pupil would lose sight of answers that a newer program can still read.
        FAIL() << "taken for damaged";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Reason(), "il file è stato scritto da una versione più recente di Vindolo");
    }
    EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(AnswersDb, ReadingNeverCreatesNorChangesAFile) {
    // A missing file is an ordinary case for a reader: it gets a null pointer, not an exception,
    // and the folder stays empty.
    EXPECT_EQ(AnswerDatabase::OpenIfExists(Path(), kName), nullptr);
    EXPECT_TRUE(Snapshot(dir.path()).empty());
    WriteFixture();
    const auto before = Snapshot(dir.path());
    for (AnswersAccess access : {AnswersAccess::ReadOnly, AnswersAccess::Immutable}) {
        AnswerDatabase db(Path(), kName, access);
        EXPECT_EQ(db.AnswerCount(), 8);
        EXPECT_EQ(db.LatestAnswersOfEachFact(5).size(), 2u);
        // Even a batch with nothing in it must be refused, so that a write through a reader fails
        // loudly and does not pass for done.
        EXPECT_THROW(db.Write(AnswerBatch{}), IoError);
    }
    EXPECT_EQ(Snapshot(dir.path()), before);
}

// A file that some tool left in WAL mode goes back to a rollback journal: a school's file
// server cannot share WAL's memory between computers.
TEST_F(AnswersDb, WriterPutsAFileInWalModeBackToARollbackJournal) {
    WriteFixture();
    ASSERT_EQ(Sql("PRAGMA journal_mode = WAL"), std::vector<std::string>{"wal"});
    {
        AnswerDatabase db(Path(), kName, AnswersAccess::Write);
        AnswerBatch b;
        b.sessionId = tabId;
        b.answers = {Row(9500, "answer", "9x9", "81", "81", true, 900)};
        db.Write(b);
    }
    // Examined after the block has closed the writer. The count of 9 is the fixture's 8 answers
    // plus the one just written, so the change of mode lost none.
    EXPECT_EQ(Sql("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    EXPECT_FALSE(QFile::exists(Path(kName + "-wal")));
    EXPECT_EQ(Sql("SELECT count(*) FROM answers"), std::vector<std::string>{"9"});
}

TEST_F(AnswersDb, DamagedFileIsMovedAsideWithItsJournalUnderANameThatSaysSo) {
    WriteBytes(kName, "damaged");
    // SQLite pairs a journal with its database by name. Left behind, this one could be rolled back
    // into the new file that takes the old name, so the two must move together.
    WriteBytes(kName + "-journal", "its journal");
    // 20/12/26 15:30:12 in local time.
    const qint64 when = QDateTime(QDate(2026, 12, 20), QTime(15, 30, 12)).toMSecsSinceEpoch();
    EXPECT_EQ(MoveDamagedAside(Path(), kName, when), "pupil.risposte.danneggiato-20261220-153012.db");
    WriteBytes(kName, "damaged again");
    // The same moment a second time: the name is taken, so a "-2" goes before the extension and
    // the first file is not overwritten.
    EXPECT_EQ(MoveDamagedAside(Path(), kName, when), "pupil.risposte.danneggiato-20261220-153012-2.db");
    const auto files = Snapshot(dir.path());
    std::vector<QString> names;
    for (const auto& [name, sum] : files) names.push_back(name);
    // The map sorts by name, and "-" comes before ".", so the second file stands first. It had no
    // journal beside it, hence three files and not four.
    EXPECT_EQ(names, (std::vector<QString>{"pupil.risposte.danneggiato-20261220-153012-2.db",
                                           "pupil.risposte.danneggiato-20261220-153012.db",
                                           "pupil.risposte.danneggiato-20261220-153012.db-journal"}));
    QFile moved(Path("pupil.risposte.danneggiato-20261220-153012.db-journal"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "its journal");
}

// ---- Processes of their own

namespace {

// Runs answers_helper and gathers what it prints. If a test leaves early, the destructor of
// QProcess kills a process that is still running.
struct Helper {
    explicit Helper(const QStringList& args) {
        p.start(QStringLiteral(ANSWERS_HELPER), args);
        p.waitForStarted();
    }
    // Reading takes the bytes away from the process, so they are added to out, and each call
    // returns everything printed so far.
    QString Out() {
        out += QString::fromUtf8(p.readAllStandardOutput());
        return out;
    }
    // Waits in steps of 100 ms until the text appears, the time runs out or the process ends. The
    // last call to Out picks up what was printed just before the end.
    bool WaitFor(const QString& text, int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (!Out().contains(text) && t.elapsed() < ms && p.state() == QProcess::Running) p.waitForReadyRead(100);
        return Out().contains(text);
    }
    QProcess p;
    QString out;
};

}  // namespace

// The writer killed in the middle of a big transaction: the file passes SQLite's own check and
// holds every answer of the transactions before, and none of the one cut short; a reader in
// the meantime reads the same without writing anything.
TEST_F(AnswersDb, WriterKilledInMidTransactionLosesNothingEarlier) {
    // Large enough for a transaction to be still under way when the kill arrives.
    constexpr int kBatch = 60000;
    Helper h({"write", dir.path(), QString::number(kBatch), "3"});
    ASSERT_TRUE(h.WaitFor("writing\t2\n")) << h.Out().toStdString();
    // The helper prints "writing" before it calls Write, so the pause gives the second transaction
    // time to begin changing the file.
    QThread::msleep(300);
    ::kill(static_cast<pid_t>(h.p.processId()), SIGKILL);
    ASSERT_TRUE(h.p.waitForFinished(10000));
    // The helper flushes each line as it prints it, so the count survives the kill. It is usually
    // 1, and the checks below follow it, for example 1 × 60000 answers.
    const int committed = static_cast<int>(h.Out().count(QStringLiteral("committed")));
    ASSERT_LT(committed, 3) << "the kill came after the last transaction";
    EXPECT_TRUE(QFile::exists(Path(kName + "-journal"))) << "killed outside a transaction";

    // Taken with the leftover journal in place, so a reader that rolled it back into the file or
    // deleted it would be found out.
    const auto before = Snapshot(dir.path());
    {
        AnswerDatabase reader(Path(), kName, AnswersAccess::ReadOnly);
        EXPECT_EQ(reader.AnswerCount(), committed * kBatch);
    }
    EXPECT_EQ(Snapshot(dir.path()), before) << "the reader wrote";

    // A writer may settle the journal that the reader had to leave alone. The rows are then
    // counted both by SQL and by AnswerCount, which must agree.
    AnswerDatabase writer(Path(), kName, AnswersAccess::Write);
    EXPECT_EQ(Sql("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(Sql("SELECT count(*) FROM answers"), std::vector<std::string>{std::to_string(committed * kBatch)});
    EXPECT_EQ(writer.AnswerCount(), committed * kBatch);
}

// Two programs of the same pupil answering at the same moment: each waits for the other's
// transaction, and every answer of both is kept.
TEST_F(AnswersDb, TwoProgramsWritingAtOnceLoseNoAnswer) {
    // The log command is given a folder and a program but no pupil. The first line of this file
    // names the pupil, and so the database both programs share. It is closed before they start, so
    // that they find it complete.
    QFile pupil(dir.filePath("alunno.att"));
    ASSERT_TRUE(pupil.open(QIODevice::WriteOnly));
    pupil.write("pupil\r\n\r\n\r\n");
    pupil.close();
    Helper tab({"log", dir.path(), "tab", "400"});
    // Both are started before either is waited for; otherwise they would run one after the other
    // and not compete.
    Helper contarello({"log", dir.path(), "contarello", "400"});
    for (Helper* h : {&tab, &contarello}) {
        ASSERT_TRUE(h->p.waitForFinished(120000));
        EXPECT_EQ(h->p.exitCode(), 0);
        EXPECT_TRUE(h->Out().contains("flushed\t1")) << h->Out().toStdString();
        EXPECT_FALSE(h->Out().contains("told")) << h->Out().toStdString();
    }
    // Of 400 answers every third is wrong: 400 / 3 gives 133, which leaves 267 right. One row per
    // program also shows that each kept all its answers in a single session.
    EXPECT_EQ(Sql("SELECT s.program, count(*), sum(a.correct), s.recorded FROM answers a JOIN sessions s"
                  " ON s.id = a.session GROUP BY s.id ORDER BY s.program"),
              (std::vector<std::string>{"contarello|400|267|1", "tab|400|267|1"}));
    EXPECT_EQ(Sql("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}
