// The programs' writer of the record of answers, on a real SQLite file: the rows it makes of
// what a program hands in and of the clocks, and how it stays out of the pupil's way where the
// file cannot be written (no pupil, a damaged file, a full disk, a folder of another user),
// saying so once.
#include "core/answerlog.h"
#include "core/results.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/mount.h>
#include <unistd.h>

namespace {

Answer Fact(const char* fact, const char* typed, const char* expected, bool right) {
    Answer a;
    a.fact = QString::fromUtf8(fact);
    a.typed = QString::fromUtf8(typed);
    a.expected = QString::fromUtf8(expected);
    a.right = right;
    return a;
}

class AnswerLogTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(folder).filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    std::unique_ptr<AnswerLog> MakeLog(const char* program = "tab") {
        auto log = std::make_unique<AnswerLog>(folder, QString::fromLatin1(program), &clock);
        log->OnProblem([this](const QString& text) { told.push_back(text.toStdString()); });
        return log;
    }
    // What the log has told once everything is written (or given up on for now).
    void Settle(AnswerLog& log) {
        log.Flush();
        QCoreApplication::processEvents();
    }
    std::vector<std::string> Db(const QString& sql) const { return SqlRows(Path("pupil.risposte.db"), sql); }

    QTemporaryDir tmp;
    QString folder = tmp.path();
    ManualClock clock;
    std::vector<std::string> told;
};

}  // namespace

// The time of an answer runs from its question, or from the end of the last feedback; the
// session is the pupil's, with the code and level the frame knows; the stop button's record
// ends it.
TEST_F(AnswerLogTest, RowsCarryTheMomentTheTimeTakenAndTheSession) {
    Write("alunno.att", "Niccol\xF2 Bianchi\r\nIV A\r\n\r\n");
    auto log = MakeLog("frazioni");
    const SessionInfo session{"FRAZ1_3-30", 3};
    const qint64 start = clock.now;
    log->Asked();
    clock.Advance(2300);
    log->Record(session, Fact("3/4 di 24", "18", "18", true));
    clock.Advance(1500);  // the praise
    log->FeedbackOver();
    clock.Advance(4000);
    Answer retry = Fact("3/4 di 24", "6", "6", true);
    retry.step = QStringLiteral("divisor");
    retry.attempt = 2;
    log->Record(session, retry);
    clock.Advance(700);
    Answer late = Fact("1/2 di 10", "", "5", false);
    late.timedOut = true;
    log->Record(session, late);
    clock.Advance(100);
    log->SessionRecorded();
    Settle(*log);

    EXPECT_EQ(log->DatabasePath(), Path("Niccolò_.risposte.db"));
    const QString db = Path("Niccolò_.risposte.db");
    const QString t0 = QString::number(start);
    EXPECT_EQ(SqlRows(db, "SELECT program, code, level, pupil, started_at, ended_at, recorded FROM sessions"),
              std::vector<std::string>{QStringLiteral("frazioni|FRAZ1_3-30|3|Niccolò Bianchi|%1|%2")
                                           .arg(start)
                                           .arg(start + 8600)
                                           .append("|1")
                                           .toStdString()});
    EXPECT_EQ(SqlRows(db, "SELECT answered_at - " + t0 + ", step, fact, typed, expected, correct, attempt, ms, timed_out"
                          " FROM answers ORDER BY id"),
              (std::vector<std::string>{"2300|answer|3/4 di 24|18|18|1|1|2300|0",
                                        "7800|divisor|3/4 di 24|6|6|1|2|4000|0",
                                        "8500|answer|1/2 di 10||5|0|1|700|1"}));
    EXPECT_TRUE(told.empty());
}

// Started from a folder without a pupil (not from the launcher): nothing is kept and nothing
// said; the stop button tells what is missing when it records.
TEST_F(AnswerLogTest, WithoutAPupilNothingIsWrittenNorSaid) {
    auto log = MakeLog();
    log->Start();
    log->Record(SessionInfo{"TABLX_2_9-15", 0}, Fact("7x8", "56", "56", true));
    Settle(*log);
    log->Finish();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_TRUE(told.empty());
}

// A damaged file is moved aside, never deleted, and a new one takes the session; the parent is
// told once, by both names.
TEST_F(AnswerLogTest, DamagedFileIsMovedAsideAndANewOneStarted) {
    Write("alunno.att", "pupil\r\n\r\n\r\n");
    const QByteArray damaged = QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xA5');
    Write("pupil.risposte.db", damaged);
    auto log = MakeLog();
    for (int i = 0; i < 5; ++i) log->Record(SessionInfo{"TABLX_2_9-15", 0}, Fact("7x8", "56", "56", true));
    Settle(*log);

    const QStringList aside = QDir(folder).entryList({"pupil.risposte.danneggiato-*.db"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << QDir(folder).entryList().join(' ').toStdString();
    EXPECT_EQ(Read(aside[0]), damaged);
    EXPECT_EQ(Db("SELECT count(*) FROM answers"), std::vector<std::string>{"5"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("«pupil.risposte.db» era danneggiato"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("«" + aside[0].toStdString() + "»"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("L'esercizio continua"), std::string::npos) << told[0];
}

// A real full disk (a small memory file system): the answers wait while no page can be added,
// the parent is told once, the results file is left alone, and once there is room again every
// answer of the session is in the file.
TEST_F(AnswerLogTest, FullDiskKeepsTheAnswersUntilThereIsRoomAgain) {
    const QString disk = Path("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    if (::mount("vindolo-test", QFile::encodeName(disk).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here (" << std::strerror(errno) << ")";
    struct Unmount {
        QString d;
        ~Unmount() { ::umount2(QFile::encodeName(d).constData(), MNT_DETACH); }
    } unmount{disk};
    folder = disk;
    Write("alunno.att", "pupil\r\n\r\n\r\n");
    Write("pupil.rs1", QByteArray(80, 'R'));
    auto log = MakeLog();
    const SessionInfo session{"TABLX_2_9-15", 0};
    log->Record(session, Fact("7x8", "56", "56", true));
    ASSERT_TRUE(log->Flush());

    QFile filler(Path("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    const QString longAnswer(600, u'9');
    for (int i = 0; i < 40; ++i) log->Record(session, Fact("9x9", longAnswer.toUtf8().constData(), "81", false));
    EXPECT_FALSE(log->Flush());
    QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("il disco è pieno"), std::string::npos) << told[0];
    EXPECT_EQ(Read("pupil.rs1"), QByteArray(80, 'R'));

    ASSERT_TRUE(QFile::remove(Path("filler")));
    log->Record(session, Fact("6x7", "42", "42", true));
    log->SessionRecorded();
    EXPECT_TRUE(log->Flush());
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(Db("SELECT fact, count(*) FROM answers GROUP BY fact ORDER BY fact"),
              (std::vector<std::string>{"6x7|1", "7x8|1", "9x9|40"}));
    EXPECT_EQ(Db("SELECT recorded FROM sessions"), std::vector<std::string>{"1"});
    EXPECT_EQ(Db("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// A folder the pupil may not write (a parent made it read-only after the first sessions,
// leaving the results file writable): no database can be made, the problem is said once
// however many answers fail, and the session is recorded in the results file as before.
// Root writes anywhere, so as root the program runs as "nobody".
TEST_F(AnswerLogTest, ReadOnlyFolderSaysSoOnceAndTheSessionIsRecordedAsBefore) {
    Write("alunno.att", "pupil\r\n\r\n\r\n");
    Write("pupil.rs1", "");
    ::chmod(QFile::encodeName(Path("pupil.rs1")).constData(), 0666);
    QStringList args{"log", folder, "tab", "20"};
    if (::geteuid() == 0) {
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        args.prepend("--as-nobody");
    } else {
        ::chmod(QFile::encodeName(folder).constData(), 0555);
    }
    QProcess helper;
    helper.start(QStringLiteral(ANSWERS_HELPER), args);
    ASSERT_TRUE(helper.waitForFinished(60000));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QString out = QString::fromUtf8(helper.readAllStandardOutput());
    EXPECT_EQ(helper.exitCode(), 0) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("told\t")), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("«pupil.risposte.db»")) && out.contains(QStringLiteral("accesso negato")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("flushed\t0"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("results\tok"))) << out.toStdString();
    EXPECT_FALSE(QFile::exists(Path("pupil.risposte.db")));
    EXPECT_EQ(ReadResultsFile(Path("pupil.rs1"), "pupil.rs1").size(), 1u);
}
