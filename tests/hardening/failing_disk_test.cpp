// Writing where it cannot be done: a full disk, a file-size limit, a folder that belongs to
// another user. The error names the file the pupil or parent knows and says why, and nothing
// that was already on disk is damaged.
#include "harness.h"

#include "core/ioerror.h"
#include "core/pupil.h"
#include "core/settings.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kKey = QStringLiteral("pupil");
const QByteArray kOldPupil = "Anna Rossi\r\nIII B\r\nScuola Manzoni\r\n";

QByteArray SettingsPattern(int records) {
    QByteArray b;
    for (int i = 0; i < records * 80; ++i) b += static_cast<char>(i * 7 + 3);
    return b;
}

// A file step and the file it must name when it fails: where writing stops part way, and in a
// folder of another user (where archiving cannot even take the results lock).
struct Step {
    const char* name;
    QStringList args;  // results_helper's operation; "DIR" stands for the folder
    const char* file;
    const char* fileInAFolderNotOurs;
};

void PrintTo(const Step& s, std::ostream* os) { *os << s.name; }

const Step kSteps[] = {
    {"RecordOnExistingResults", {"append", "DIR", "pupil", "N", "0", "1"}, "pupil.rs1", "pupil.rs1"},
    {"Archive", {"archive", "DIR", "pupil", "500"}, "pupil.rs2", "risultati.lck"},
    {"PupilFile", {"pupil", "DIR", "Luca Bianchi", "IV A", "Scuola Verdi"}, "alunno.att", "alunno.att"},
    {"SettingsBeyondTheEnd", {"settings", "DIR", "11", "7"}, "lm1.ini", "lm1.ini"},
};

QStringList WithDir(QStringList args, const QString& dir) {
    for (QString& a : args)
        if (a == "DIR") a = dir;
    return args;
}

}  // namespace

// The same files before every step: results not yet archived, an archive, the pupil, and an
// "lm1.ini" too short for the program's record.
class FailingDisk : public PupilDir {
protected:
    void Lay(const QString& in) {
        for (auto [name, bytes] : {std::pair{kKey + ".rs1", Numbered("O", 0, 2)}, {kKey + ".rs2", Numbered("A", 0, 3)},
                                   {QString(PupilFileName), kOldPupil}, {QString(SettingsFileName), SettingsPattern(5)}}) {
            QFile f(in + '/' + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
    }
    // Nothing on disk is damaged: each file holds what it held, save an incomplete tail that
    // a failed append may leave and that every reader skips.
    void ExpectUndamaged(const QString& in) {
        auto read = [&](const QString& n) {
            QFile f(in + '/' + n);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        };
        EXPECT_EQ(WholeRecords(read(kKey + ".rs1")), Numbered("O", 0, 2));
        EXPECT_EQ(ReadResultsFile(in + '/' + kKey + ".rs1", "x").size(), 2u);
        EXPECT_EQ(read(kKey + ".rs2"), Numbered("A", 0, 3));
        EXPECT_EQ(read(PupilFileName), kOldPupil);
        EXPECT_EQ(read(SettingsFileName).left(400), SettingsPattern(5));
        for (const QString& f : QDir(in).entryList(QDir::Files))
            EXPECT_FALSE(f.endsWith("~")) << "a temporary file was left: " << f.toStdString();
    }
};

class FileSizeLimit : public FailingDisk, public ::testing::WithParamInterface<Step> {};

// A limit on the size of the files a process writes (what a quota or a nearly full disk does
// to a growing file): the write stops part way, and the step must say so and keep the rest.
TEST_P(FileSizeLimit, FailsNamingTheFileAndKeepsWhatWasThere) {
    Lay(dir.path());
    const HelperRun r = RunHelper(QStringList{"--fsize", "20"} + WithDir(GetParam().args, dir.path()));
    ASSERT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.ErrorFile(), GetParam().file);
    EXPECT_EQ(r.ErrorReason(), "il file è troppo grande");
    ExpectUndamaged(dir.path());
}

INSTANTIATE_TEST_SUITE_P(Steps, FileSizeLimit, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit stops the record part way: the part written is taken back, so the pupil's next
// stop records the session once, after the whole records.
TEST_F(FailingDisk, AFailedAppendTakesBackWhatItWroteAndTheNextOneFollowsTheWholeRecords) {
    Lay(dir.path());
    ASSERT_EQ(RunHelper({"--fsize", "200", "append", dir.path(), kKey, "N", "0", "1"}).exitCode, 3);
    EXPECT_EQ(Read(kKey + ".rs1"), Numbered("O", 0, 2));
    AppendResultRecord(dir.path(), kKey.toUtf8(), NumberedRecord("N", 0));
    EXPECT_EQ(Read(kKey + ".rs1"), Numbered("O", 0, 2) + NumberedBytes("N", 0));
}

// A real full disk: a small memory file system, filled up. Needs the right to mount (root).
class FullDisk : public FailingDisk, public ::testing::WithParamInterface<Step> {
protected:
    void SetUp() override {
        disk = dir.path() + "/disk";
        ASSERT_TRUE(QDir().mkdir(disk));
        if (::mount("vindolo-test", disk.toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
            GTEST_SKIP() << "no small file system can be mounted here (" << std::strerror(errno) << ")";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(disk.toLocal8Bit().constData(), MNT_DETACH);
    }
    QString disk;
    bool mounted = false;
};

TEST_P(FullDisk, FailsNamingTheFileAndKeepsWhatWasThere) {
    Lay(disk);
    QFile filler(disk + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    const HelperRun r = RunHelper(WithDir(GetParam().args, disk));
    ASSERT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.ErrorFile(), GetParam().file);
    EXPECT_EQ(r.ErrorReason(), "il disco è pieno");
    ExpectUndamaged(disk);
}

// The steps that need new space: a record and a settings record that fit in the last block
// of their file are still written on a full disk, so the record has a test of its own below.
const Step kNewSpaceSteps[] = {kSteps[1], kSteps[2]};

INSTANTIATE_TEST_SUITE_P(Steps, FullDisk, ::testing::ValuesIn(kNewSpaceSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullDisk, RecordThatNeedsANewBlockFailsWholeAndTheNextOneFits) {
    Lay(disk);
    // 51 records end 16 bytes before the end of a 4096-byte page.
    QFile rs1(disk + '/' + kKey + ".rs1");
    ASSERT_TRUE(rs1.open(QIODevice::WriteOnly));
    ASSERT_EQ(rs1.write(Numbered("O", 0, 51)), 51 * 80);
    rs1.close();
    QFile filler(disk + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    try {
        AppendResultRecord(disk, kKey.toUtf8(), NumberedRecord("N", 0));
        FAIL() << "the append did not fail";
    } catch (const IoError& e) {
        EXPECT_EQ(e.FileName(), "pupil.rs1");
        EXPECT_EQ(e.Reason(), "il disco è pieno");
    }
    const QString path = disk + '/' + kKey + ".rs1";
    EXPECT_EQ(ReadResultsFile(path, "pupil.rs1").size(), 51u);
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(WholeRecords(check.readAll()), Numbered("O", 0, 51));
    check.close();
    // Space again (the filler goes): the next session lands over the torn tail.
    filler.close();
    ASSERT_TRUE(QFile::remove(disk + "/filler"));
    AppendResultRecord(disk, kKey.toUtf8(), NumberedRecord("N", 1));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), Numbered("O", 0, 51) + NumberedBytes("N", 1));
}

// A folder installed by another user (a parent), where the pupil may read but not write.
// As root, the step runs as "nobody"; otherwise the folder and its files are made read-only.
class ReadOnlyFolder : public FailingDisk, public ::testing::WithParamInterface<Step> {
protected:
    QStringList AsOtherUser(QStringList args) {
        if (::geteuid() == 0) {
            ::chmod(dir.path().toLocal8Bit().constData(), 0755);
            args.prepend("--as-nobody");
        } else {
            for (const QString& f : Files()) ::chmod(Path(f).toLocal8Bit().constData(), 0444);
            ::chmod(dir.path().toLocal8Bit().constData(), 0555);
        }
        return args;
    }
    void TearDown() override { ::chmod(dir.path().toLocal8Bit().constData(), 0700); }
};

TEST_P(ReadOnlyFolder, FailsNamingTheFileAndKeepsWhatWasThere) {
    Lay(dir.path());
    const HelperRun r = RunHelper(AsOtherUser(WithDir(GetParam().args, dir.path())));
    ASSERT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.ErrorFile(), GetParam().fileInAFolderNotOurs);
    EXPECT_EQ(r.ErrorReason(), "accesso negato: mancano i permessi");
    ExpectUndamaged(dir.path());
}

INSTANTIATE_TEST_SUITE_P(Steps, ReadOnlyFolder, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadOnlyFolder, FirstSessionOfAPupilCannotCreateTheResultsFile) {
    Lay(dir.path());
    ASSERT_TRUE(QFile::remove(Path(kKey + ".rs1")));
    const HelperRun r = RunHelper(AsOtherUser({"append", dir.path(), kKey, "N", "0", "1"}));
    ASSERT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.ErrorFile(), "pupil.rs1");
    EXPECT_FALSE(Exists(kKey + ".rs1"));
}

// The folder is read-only but the pupil's ".rs1" is writable (the parent made the folder
// read-only after the first sessions), so no lock file can be made: programs that record at
// the same moment must still keep every record.
TEST_F(ReadOnlyFolder, ProgramsRecordingAtOnceWithoutALockFileKeepEveryRecord) {
    Write(kKey + ".rs1", "");
    ::chmod(Path(kKey + ".rs1").toLocal8Bit().constData(), 0666);
    constexpr int kWriters = 6, kEach = 60;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(RESULTS_HELPER),
                 AsOtherUser({"append", dir.path(), kKey, QString("W%1").arg(w), "0", QString::number(kEach)}));
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString() << p->readAllStandardError().toStdString();
    }
    EXPECT_FALSE(Exists("risultati.lck"));
    Account all;
    all.Add(Read(kKey + ".rs1"));
    EXPECT_EQ(all.foreign, 0);
    EXPECT_EQ(all.count.size(), size_t{kWriters * kEach});
}

// A shared folder (mode 1777, as /tmp) where the pupil's ".rs1" belongs to another user: the
// sessions cannot be moved out of it. Each "Cancella i risultati" says so and changes nothing:
// no copy of the sessions goes into the archive, however often it is pressed.
TEST_F(ReadOnlyFolder, ArchiveThatCannotMoveAnotherUsersResultsChangesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the archive as another user than the file's";
    Lay(dir.path());  // the files belong to root; the archive runs as "nobody"
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 01777), 0);
    for (int click = 0; click < 3; ++click) {
        const HelperRun r = RunHelper({"--as-nobody", "archive", dir.path(), kKey, "500"});
        ASSERT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.ErrorFile(), "pupil.rs1");
        EXPECT_EQ(r.ErrorReason(), "accesso negato: mancano i permessi");
        EXPECT_EQ(Read(kKey + ".rs1"), Numbered("O", 0, 2));
        EXPECT_EQ(Read(kKey + ".rs2"), Numbered("A", 0, 3)) << "click " << click;
        for (const QString& f : Files()) EXPECT_FALSE(f.endsWith("~")) << f.toStdString();
    }
}

// Another program holds the results lock and stalls (hung on a pipe, or on a file server that
// stopped answering): recording and archiving wait a few seconds, then say so, and nothing
// changes. Once it lets go, the same steps go through.
TEST_F(FailingDisk, AStalledLockHolderIsAnsweredWithinTheBoundAndNothingChanges) {
    Lay(dir.path());
    StalledLockHolder holder(Path("risultati.lck"));
    ASSERT_TRUE(holder.Holding());
    for (const bool archive : {false, true}) {
        QElapsedTimer clock;
        clock.start();
        try {
            if (archive) {
                ArchiveResults(dir.path(), kKey.toUtf8());
            } else {
                AppendResultRecord(dir.path(), kKey.toUtf8(), NumberedRecord("N", 0));
            }
            FAIL() << "the step went through while the lock was held";
        } catch (const IoError& e) {
            EXPECT_EQ(e.Message(), "I risultati sono in uso da un altro programma: riprova.");
        }
        EXPECT_LT(clock.elapsed(), 30000) << "the wait is bounded";
        ExpectUndamaged(dir.path());
    }
    holder.Release();
    AppendResultRecord(dir.path(), kKey.toUtf8(), NumberedRecord("N", 0));
    ArchiveResults(dir.path(), kKey.toUtf8());
    EXPECT_EQ(Read(kKey + ".rs2"), Numbered("A", 0, 3) + Numbered("O", 0, 2) + NumberedBytes("N", 0));
}
