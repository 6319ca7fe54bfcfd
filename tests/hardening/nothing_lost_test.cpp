// Several programs recording at once while the launcher archives, and processes killed in the
// middle of their file steps: afterwards every record that was written is still there, whole,
// in the file the archiving rules put it in.
#include "harness.h"

#include "core/ioerror.h"
#include "core/pupil.h"

#include <QThread>
#include <memory>
#include <random>
#include <set>

namespace {

const QString kKey = QStringLiteral("pupil");

std::unique_ptr<QProcess> Start(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(RESULTS_HELPER), args);
    return p;
}

// The indices an appender printed, one a line, each after its record was written.
std::vector<int> Done(const QByteArray& out) {
    std::vector<int> done;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty()) done.push_back(line.toInt());
    return done;
}

}  // namespace

class NothingLost : public PupilDir {};

// Four programs record 120 sessions each while the launcher archives over and over with an
// archive limit of 7, so that ".rs2" is moved to ".rs3" many times. The records that a rotation
// dropped with an older ".rs3" are logged by the archiver just before; read oldest first (that
// log, ".rs3", ".rs2", ".rs1"), the files must then give every writer's sessions exactly once
// each and in the order they were recorded.
TEST_F(NothingLost, ConcurrentRecordingAndArchiving) {
    constexpr int kWriters = 4, kEach = 120, kLimit = 7;
    const QString stop = Path("stop"), dropped = Path("dropped");
    auto archiver = Start({"archive-loop", dir.path(), kKey, QString::number(kLimit), stop, dropped, "400"});
    // Writers start once the archiver runs, so that archiving goes on while they record.
    ASSERT_TRUE(archiver->waitForReadyRead(60000));
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.push_back(Start({"append", dir.path(), kKey, QString("W%1").arg(w), "0", QString::number(kEach), "300"}));
    for (auto& w : writers) {
        ASSERT_TRUE(w->waitForFinished(120000));
        ASSERT_EQ(w->exitCode(), 0) << w->readAllStandardOutput().toStdString() << w->readAllStandardError().toStdString();
        EXPECT_EQ(Done(w->readAllStandardOutput()).size(), size_t{kEach});
    }
    Write("stop", "");
    ASSERT_TRUE(archiver->waitForFinished(120000));
    ASSERT_EQ(archiver->exitCode(), 0) << archiver->readAllStandardOutput().toStdString()
                                       << archiver->readAllStandardError().toStdString();

    // The archiver's last round ran after every append: nothing is left unarchived.
    EXPECT_FALSE(Exists(kKey + ".rs1"));
    for (const char* left : {".rs2.tmp~", ".rs2.new~", ".rs1.arc~"}) EXPECT_FALSE(Exists(kKey + left)) << left;
    const QByteArray rs2 = Read(kKey + ".rs2"), rs3 = Read(kKey + ".rs3"), log = Read("dropped");
    ASSERT_NE(rs3, "<none>") << "the archive never rotated";
    EXPECT_GT(rs3.size() / 80, kLimit);  // only an archive past the limit is moved aside
    for (const QByteArray* f : {&rs2, &rs3}) EXPECT_EQ(f->size() % 80, 0);

    Account all;
    all.Add(log);
    all.Add(rs3);
    all.Add(rs2);
    EXPECT_EQ(all.foreign, 0);
    std::vector<int> expected(kEach);
    for (int i = 0; i < kEach; ++i) expected[i] = i;
    for (int w = 0; w < kWriters; ++w) EXPECT_EQ(all.order[QString("W%1").arg(w).toStdString()], expected) << "writer " << w;
    EXPECT_EQ(all.count.size(), size_t{kWriters * kEach});
}

// Programs recording and the archiving killed at random moments, round after round, each round
// going on from the files the last one left: every session whose recording had finished is
// there exactly once and whole; a record that was being written when its process died is
// there once, whole, or not at all. An archive killed half way is finished by the next program
// that records or archives.
TEST_F(NothingLost, RandomKillsWhileRecordingAndArchiving) {
    constexpr int kRounds = 20, kWriters = 3;
    std::mt19937 rng(20261220);
    std::map<std::string, std::set<int>> done, inFlight;
    std::map<std::string, int> next;
    for (int round = 0; round < kRounds; ++round) {
        auto archiver = Start({"archive-loop", dir.path(), kKey, "1000000", Path("never"), Path("dropped"), "2000"});
        std::vector<std::pair<std::string, std::unique_ptr<QProcess>>> writers;
        for (int w = 0; w < kWriters; ++w) {
            const std::string tag = "K" + std::to_string(w);
            writers.emplace_back(tag, Start({"append", dir.path(), kKey, QString::fromStdString(tag),
                                             QString::number(next[tag]), "100000", "500"}));
        }
        // The kill comes at a random moment once every process is at work (a slow machine may
        // take longer to start them than the longest wait).
        ASSERT_TRUE(archiver->waitForReadyRead(60000));
        for (auto& [tag, p] : writers) ASSERT_TRUE(p->waitForReadyRead(60000)) << tag;
        QThread::usleep(rng() % 40000);
        archiver->kill();
        for (auto& [tag, p] : writers) p->kill();
        archiver->waitForFinished();
        for (auto& [tag, p] : writers) {
            p->waitForFinished();
            const std::vector<int> d = Done(p->readAllStandardOutput());
            const int last = d.empty() ? next[tag] - 1 : d.back();
            done[tag].insert(d.begin(), d.end());
            inFlight[tag].insert(last + 1);
            next[tag] = last + 2;  // the one in flight may or may not be there: never reused
        }
    }
    // Whatever the last kill left, the viewer finishes it and the next archiving takes the rest.
    EXPECT_TRUE(FinishInterruptedArchive(dir.path(), kKey.toUtf8()));
    if (Exists(kKey + ".rs1")) ArchiveResults(dir.path(), kKey.toUtf8(), 1000000);
    for (const QString& f : Files()) EXPECT_TRUE(f == kKey + ".rs2" || f == "risultati.lck") << f.toStdString();

    const QByteArray rs2 = Read(kKey + ".rs2");
    EXPECT_FALSE(Exists(kKey + ".rs3"));
    Account all;
    all.Add(rs2);
    EXPECT_EQ(all.foreign, 0) << "a torn or damaged record was counted as whole";
    size_t finished = 0;
    for (const auto& [tag, indices] : done) {
        finished += indices.size();
        for (int i : indices) EXPECT_EQ(all.Of(tag, i), 1) << tag << "-" << i << " was recorded and is lost";
    }
    EXPECT_GT(finished, size_t{kRounds});  // the rounds did record
    for (const auto& [id, n] : all.count) {
        EXPECT_TRUE(done[id.tag].count(id.index) || inFlight[id.tag].count(id.index)) << id.tag << "-" << id.index;
        EXPECT_EQ(n, 1) << id.tag << "-" << id.index << " is in the files more than once";
    }
    // Seen for the first time in the order they were recorded.
    for (const auto& [tag, indices] : all.order) {
        std::set<int> seen;
        std::vector<int> first;
        for (int i : indices)
            if (seen.insert(i).second) first.push_back(i);
        EXPECT_TRUE(std::is_sorted(first.begin(), first.end())) << tag;
    }
}

// Killing at every system call of one step. The tracer counts the stops at the entry and the
// exit of each call; a count past the last one lets the step finish.
class KillSweep : public PupilDir {
protected:
    // 0 killed, 1 finished, 2 tracing refused here.
    int KillAt(long stops, const QStringList& step) {
        const HelperRun r = RunProcess(QStringLiteral(SYSCALL_KILLER),
                                       QStringList{QString::number(stops), QStringLiteral(RESULTS_HELPER), "--stop-before"} + step);
        if (r.exitCode == 1) {
            EXPECT_TRUE(r.out.trimmed().endsWith("finished 0")) << r.out.toStdString() << r.err.toStdString();
        }
        return r.exitCode;
    }
};

struct ArchiveScene {
    const char* name;
    QByteArray rs1, rs2, rs3;  // "<none>": absent
    bool rotates;
};

void PrintTo(const ArchiveScene& s, std::ostream* os) { *os << s.name; }

// What the pupil or the launcher does next after an archive was killed.
enum class Next { Append, Archive, Viewer };

class ArchiveKillSweep : public KillSweep, public ::testing::WithParamInterface<ArchiveScene> {
protected:
    using Snapshot = std::map<QString, QByteArray>;
    Snapshot Take() const {
        Snapshot files;
        for (const QString& f : Files()) files[f] = Read(f);
        return files;
    }
    void Restore(const Snapshot& files) const {
        Clear();
        for (const auto& [name, bytes] : files) Write(name, bytes);
    }
    // The next step on the files a kill left, then every session that was there is in exactly
    // one file: the ".rs1" and ".rs2" sessions once each, the ".rs3" ones once unless a rotation
    // that went through replaced them, the new record once; nothing else is left beside.
    void ExpectEachSessionOnce(Next next, bool rotatedAway, long stops) {
        const ArchiveScene& s = GetParam();
        std::vector<ResultRecord> shown;
        switch (next) {
        case Next::Append: AppendResultRecord(dir.path(), kKey.toUtf8(), NumberedRecord("X", 0)); break;
        case Next::Archive:
            // Nothing left to archive is an error of its own; the archive cut short is finished.
            try {
                ArchiveResults(dir.path(), kKey.toUtf8(), 3);
            } catch (const IoError& e) {
                EXPECT_EQ(e.FileName(), kKey + ".rs1") << "stop " << stops;
            }
            break;
        case Next::Viewer:
            // The viewer's two lists, as it reads them.
            for (const char* ext : {".rs1", ".rs2"}) {
                FinishInterruptedArchive(dir.path(), kKey.toUtf8());
                if (Exists(kKey + ext)) {
                    const auto records = ReadResultsFile(Path(kKey + ext), kKey + ext);
                    shown.insert(shown.end(), records.begin(), records.end());
                }
            }
            break;
        }
        Account after;
        after.Add(Read(kKey + ".rs3"));
        after.Add(Read(kKey + ".rs2"));
        after.Add(Read(kKey + ".rs1"));
        if (next == Next::Viewer) {
            Account viewed;  // what the pupil sees is what the files hold
            for (const ResultRecord& r : shown) {
                const auto b = r.Encode();
                viewed.Add(QByteArray(reinterpret_cast<const char*>(b.data()), ResultRecord::Size));
            }
            Account files;
            files.Add(Read(kKey + ".rs2"));
            files.Add(Read(kKey + ".rs1"));
            EXPECT_EQ(viewed.count, files.count) << "stop " << stops;
        }
        EXPECT_EQ(after.foreign, 0);
        Account before;
        before.Add(s.rs1);
        before.Add(s.rs2);
        for (const auto& [id, n] : before.count) EXPECT_EQ(after.Of(id.tag, id.index), 1) << id.tag << id.index << " stop " << stops;
        Account older;
        older.Add(s.rs3);
        for (const auto& [id, n] : older.count) EXPECT_EQ(after.Of(id.tag, id.index), rotatedAway ? 0 : 1) << "stop " << stops;
        EXPECT_EQ(after.Of("X", 0), next == Next::Append ? 1 : 0);
        for (const QString& f : Files())
            EXPECT_TRUE(f == kKey + ".rs1" || f == kKey + ".rs2" || f == kKey + ".rs3" || f == "risultati.lck")
                << f.toStdString() << " left after stop " << stops;
    }
};

// The archive with a limit of 3, killed at each point. The files must then be in one of the
// states the archiving passes through, none of which has a session in two files, and the next
// recording, archive or viewer must finish an archive found half done.
TEST_P(ArchiveKillSweep, EveryKillLeavesEachSessionInOneFileAndTheNextStepFinishesIt) {
    const ArchiveScene& s = GetParam();
    const QByteArray new1 = WholeRecords(s.rs1);
    const QByteArray done2 = s.rotates ? new1 : (s.rs2 == "<none>" ? QByteArray() : s.rs2) + new1;
    const QByteArray done3 = s.rotates ? s.rs2 : s.rs3;
    const QString aside = kKey + ".rs1.arc~";
    enum State { Untouched, SetAside, Archived };
    std::set<int> seen;
    for (long stops = 0;; ++stops) {
        ASSERT_LT(stops, 2000);
        Clear();
        for (auto [name, bytes] : {std::pair{".rs1", s.rs1}, {".rs2", s.rs2}, {".rs3", s.rs3}})
            if (bytes != "<none>") Write(kKey + name, bytes);
        const int outcome = KillAt(stops, {"archive", dir.path(), kKey, "3"});
        if (outcome == 2) GTEST_SKIP() << "this machine does not let a process trace its child";
        ASSERT_NE(outcome, -1);

        const QByteArray f1 = Read(kKey + ".rs1"), f2 = Read(kKey + ".rs2"), f3 = Read(kKey + ".rs3");
        std::vector<int> states;
        if (f1 == s.rs1 && f2 == s.rs2 && f3 == s.rs3 && !Exists(aside)) states.push_back(Untouched);
        if (f1 == "<none>" && Read(aside) == s.rs1 &&
            ((f2 == s.rs2 && f3 == s.rs3) || (s.rotates && f2 == "<none>" && f3 == s.rs2)))
            states.push_back(SetAside);
        if (f1 == "<none>" && f2 == done2 && f3 == done3) states.push_back(Archived);
        ASSERT_EQ(states.size(), 1u) << "killed at stop " << stops << ": .rs1 " << f1.size() << " bytes, .rs2 "
                                     << f2.size() << ", .rs3 " << f3.size();
        seen.insert(states[0]);
        for (const QString& f : Files())
            EXPECT_TRUE(f.startsWith(kKey + ".rs") || f == "risultati.lck") << f.toStdString();
        if (outcome == 1) {
            EXPECT_EQ(states[0], Archived);
            EXPECT_EQ(Files(), (QStringList{kKey + ".rs2"} + (s.rotates || s.rs3 != "<none>" ? QStringList{kKey + ".rs3"} : QStringList{}) +
                                QStringList{"risultati.lck"}));
            break;
        }
        const Snapshot left = Take();
        for (Next next : {Next::Append, Next::Archive, Next::Viewer}) {
            Restore(left);
            ExpectEachSessionOnce(next, s.rotates && (states[0] != Untouched || next == Next::Archive), stops);
        }
    }
    EXPECT_EQ(seen, (std::set<int>{Untouched, SetAside, Archived})) << "the kills did not reach every step";
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ArchiveKillSweep,
    ::testing::Values(ArchiveScene{"FirstArchive", Numbered("N", 0, 3), "<none>", "<none>", false},
                      ArchiveScene{"ArchiveAtTheLimitGrows", Numbered("N", 0, 2), Numbered("O", 0, 3), "<none>", false},
                      ArchiveScene{"ArchivePastTheLimitRotates", Numbered("N", 0, 2) + QByteArray(30, 'x'),
                                   Numbered("O", 0, 4), Numbered("P", 0, 2), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A session recorded over a torn tail, killed at each point: the file holds the old whole
// records and then the new record whole, or not yet; the reader never counts the tail.
TEST_F(KillSweep, RecordingKilledAtEveryStep) {
    const QByteArray old = Numbered("O", 0, 2), torn = NumberedBytes("T", 9).left(37);
    std::set<bool> written;
    for (long stops = 0;; ++stops) {
        ASSERT_LT(stops, 2000);
        Clear();
        Write(kKey + ".rs1", old + torn);
        const int outcome = KillAt(stops, {"append", dir.path(), kKey, "N", "0", "1"});
        if (outcome == 2) GTEST_SKIP() << "this machine does not let a process trace its child";
        ASSERT_NE(outcome, -1);
        const QByteArray f = Read(kKey + ".rs1");
        const bool isNew = f == old + NumberedBytes("N", 0);
        ASSERT_TRUE(isNew || f == old + torn) << "killed at stop " << stops << ": " << f.size() << " bytes";
        EXPECT_EQ(ReadResultsFile(Path(kKey + ".rs1"), kKey + ".rs1").size(), isNew ? 3u : 2u);
        written.insert(isNew);
        if (outcome == 1) {
            EXPECT_TRUE(isNew);
            break;
        }
        AppendResultRecord(dir.path(), kKey.toUtf8(), NumberedRecord("N", 1));
        EXPECT_EQ(Read(kKey + ".rs1"), old + (isNew ? NumberedBytes("N", 0) : QByteArray()) + NumberedBytes("N", 1));
    }
    EXPECT_EQ(written, (std::set<bool>{false, true}));
}

// The launcher writing the name dialog's lines, killed at each point: "alunno.att" holds the
// old pupil or the new one, never a mix or nothing.
TEST_F(KillSweep, PupilFileKilledAtEveryStep) {
    const QByteArray old = "Anna Rossi\r\nIII B\r\nScuola Manzoni\r\n", fresh = "Luca Bianchi\r\nIV A\r\nScuola Verdi\r\n";
    std::set<bool> written;
    for (long stops = 0;; ++stops) {
        ASSERT_LT(stops, 2000);
        Clear();
        Write(PupilFileName, old);
        const int outcome = KillAt(stops, {"pupil", dir.path(), "Luca Bianchi", "IV A", "Scuola Verdi"});
        if (outcome == 2) GTEST_SKIP() << "this machine does not let a process trace its child";
        ASSERT_NE(outcome, -1);
        const QByteArray f = Read(PupilFileName);
        ASSERT_TRUE(f == old || f == fresh) << "killed at stop " << stops << ": " << f.toStdString();
        written.insert(f == fresh);
        if (outcome == 1) break;
    }
    EXPECT_EQ(written, (std::set<bool>{false, true}));
}
