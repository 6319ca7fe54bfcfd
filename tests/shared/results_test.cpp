/*
 * Checks the results files from the bytes of one record up to the rotation of archives. Sample and
 * HandMadeRecord describe the same record, so Encode and Decode are each held against bytes laid
 * out by hand and not just against each other. The percentage and grade tests are pure
 * calculation. The ResultsFiles tests work in a temporary directory: records are appended to .rs1,
 * archived into .rs2, and a full .rs2 moves on to .rs3.
 */
#include "core/ioerror.h"
#include "core/results.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// The record of a quattro session, byte by byte as the file format lays it out.
QByteArray HandMadeRecord() {
    // A text is a length byte followed by a field of fixed width: the date has its length at 0 and
    // 8 characters from 1, the code its length at 9 and 12 characters from 10. The numbers from 52
    // on are 32-bit, low byte first. Bytes not set here stay zero, so Encode must also leave zeros
    // in the unused ends of the fields.
    QByteArray b(80, '\0');
    b[0] = 8;
    b.replace(1, 8, "15/12/05");
    b[9] = 11;
    b.replace(10, 11, "ADDIZIONI_3");
    b[22] = 1;
    b[23] = ' ';
    b[46] = 0;
    // RightCount 300 = 0x012C, QuestionCount 70000 = 0x011170
    b[52] = '\x2C'; b[53] = '\x01';
    b[56] = '\x70'; b[57] = '\x11'; b[58] = '\x01';
    b[60] = 2;            // Extra1
    b[64] = 5;            // Extra2
    b[68] = '\xFF'; b[69] = '\xFF'; b[70] = '\xFF'; b[71] = '\xFF';  // Extra3 = -1
    b[72] = 1;            // Extra4
    b[76] = 1;            // ExtraKind
    return b;
}

// PupilGroup is left at its default, which must encode as the zero length at byte 46.
ResultRecord Sample(const char* code = "ADDIZIONI_3") {
    ResultRecord r;
    r.DateText = "15/12/05";
    r.ExerciseCode = code;
    r.PupilNames = " ";
    r.RightCount = 300;
    r.QuestionCount = 70000;
    r.Extra1 = 2;
    r.Extra2 = 5;
    r.Extra3 = -1;
    r.Extra4 = 1;
    r.ExtraKind = 1;
    return r;
}

QByteArray Bytes(const ResultRecord& r) {
    const auto a = r.Encode();
    // The size is given because the record contains zero bytes; the bytes are copied, so the
    // result outlives the local array.
    return QByteArray(reinterpret_cast<const char*>(a.data()), 80);
}

class ResultsFiles : public ::testing::Test {
protected:
    QString Path(const QString& n) const { return dir.path() + u'/' + n; }
    // Returns void because ASSERT_TRUE can only be used in such a function. The file is closed on
    // return, before the code under test opens it.
    void Write(const QString& n, const QByteArray& b) const {
        QFile f(Path(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // A file that can't be opened reads as empty, so comparing with expected records also proves
    // that the file exists.
    QByteArray Read(const QString& n) const {
        QFile f(Path(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray Records(int n, const char* code) const {
        QByteArray out;
        for (int i = 0; i < n; ++i) out += Bytes(Sample(code));
        return out;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST(ResultRecordBytes, EncodeMatchesTheHandMadeRecord) {
    EXPECT_EQ(Bytes(Sample()).toHex(' '), HandMadeRecord().toHex(' '));
}

TEST(ResultRecordBytes, DecodeReadsTheHandMadeRecord) {
    const QByteArray b = HandMadeRecord();
    const ResultRecord r = ResultRecord::Decode(reinterpret_cast<const unsigned char*>(b.constData()));
    EXPECT_EQ(r.DateText, "15/12/05");
    EXPECT_EQ(r.ExerciseCode, "ADDIZIONI_3");
    EXPECT_EQ(r.PupilNames, " ");
    EXPECT_EQ(r.PupilGroup, "");
    EXPECT_EQ(r.RightCount, 300);
    EXPECT_EQ(r.QuestionCount, 70000);
    EXPECT_EQ(r.Extra3, -1);
    EXPECT_EQ(r.ExtraKind, 1);
}

// A question count of zero must give 0 percent and not a division by zero.
TEST(ResultRecordBytes, RecordOfZerosReadsAsEmptyTextsAndZeroCounts) {
    const QByteArray b(80, '\0');
    const ResultRecord r = ResultRecord::Decode(reinterpret_cast<const unsigned char*>(b.constData()));
    EXPECT_TRUE(r.DateText.isEmpty());
    EXPECT_TRUE(r.ExerciseCode.isEmpty());
    EXPECT_EQ(r.QuestionCount, 0);
    EXPECT_EQ(ScorePercent(r.RightCount, r.QuestionCount), 0);
    EXPECT_EQ(ResultText(r), QByteArray("0/0 (0%)"));
}

TEST(ResultRecordBytes, DamagedLengthBytesStayInsideTheirFields) {
    QByteArray b = HandMadeRecord();
    // Both lengths are larger than their fields, 8 and 12 characters, and must be capped there.
    // Taken as it stands, 13 would pull byte 22, the length of the names, into the code.
    b[0] = char(255);
    b[9] = char(13);
    const ResultRecord r = ResultRecord::Decode(reinterpret_cast<const unsigned char*>(b.constData()));
    EXPECT_EQ(r.DateText.size(), 8);
    EXPECT_EQ(r.ExerciseCode.size(), 12);
}

TEST(ScorePercentTest, IsTruncatedAndComputedIn64Bits) {
    // 200 / 3 is cut to 66, and 18900 / 200 = 94.5 to 94; rounding up to 95 would lift that
    // session to the next grade.
    EXPECT_EQ(ScorePercent(2, 3), 66);
    EXPECT_EQ(ScorePercent(189, 200), 94);
    EXPECT_EQ(ScorePercent(30000000, 40000000), 75);  // 3e9 overflows 32 bits
    EXPECT_EQ(ScorePercent(5, 0), 0);
    EXPECT_EQ(ScorePercent(5, -3), 0);
}

// A damaged record: the counts are shown as stored, the percentage stays within 0..100.
TEST(ScorePercentTest, DamagedCountsGiveAPercentageWithinZeroToHundred) {
    struct Case {
        int32_t right, count;
        int percent;
        const char* text;
    };
    const Case cases[] = {
        {7, 5, 100, "7/5 (100%)"},                          // more right answers than questions
        {INT32_MAX, 1, 100, "2147483647/1 (100%)"},         // 214748364700 % would wrap in 32 bits
        {30000000, 1, 100, "30000000/1 (100%)"},            // 3e9 %: negative once cut to 32 bits
        {-5, 3, 0, "-5/3 (0%)"},
        {INT32_MIN, INT32_MAX, 0, "-2147483648/2147483647 (0%)"},
        {INT32_MAX, INT32_MAX, 100, "2147483647/2147483647 (100%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScorePercent(c.right, c.count), c.percent);
        ResultRecord r;
        r.RightCount = c.right;
        r.QuestionCount = c.count;
        EXPECT_EQ(ResultText(r), QByteArray(c.text));
    }
}

struct GradeCase {
    int right, count, grade;
};

void PrintTo(const GradeCase& c, std::ostream* os) { *os << c.right << "/" << c.count; }

class GradeTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTest, FromThePercentage) {
    const auto [right, count, grade] = GetParam();
    // The grade is 1 plus the number of limits reached, and a limit itself counts as reached: 70
    // percent gives 2 and 69 gives 1, while 189 of 200 is cut to 94 and stays at 4.
    EXPECT_EQ(GradeFor(ScorePercent(right, count), {70, 80, 90, 95}), grade);
}

INSTANTIATE_TEST_SUITE_P(Sessions, GradeTest,
                         ::testing::Values(GradeCase{19, 20, 5}, GradeCase{18, 20, 4}, GradeCase{189, 200, 4},
                                           GradeCase{2, 3, 1}, GradeCase{7, 10, 2}, GradeCase{70, 100, 2},
                                           GradeCase{69, 100, 1}, GradeCase{16, 20, 3}, GradeCase{20, 20, 5}));

TEST_F(ResultsFiles, FirstRecordCreatesTheFileAndLaterOnesAppend) {
    AppendResultRecord(dir.path(), "abc_def_", Sample("A"));
    EXPECT_EQ(Read("abc_def_.rs1"), Bytes(Sample("A")));
    AppendResultRecord(dir.path(), "abc_def_", Sample("B"));
    EXPECT_EQ(Read("abc_def_.rs1"), Bytes(Sample("A")) + Bytes(Sample("B")));
}

TEST_F(ResultsFiles, TornTailIsOverwrittenAndWholeRecordsKept) {
    // Two whole records end at byte 160 and the torn tail at 197. The new record must start at
    // 160, covering the tail; appended at 197 it would be out of step with the 80-byte grid and be
    // decoded wrongly.
    Write("k.rs1", Records(2, "OLD") + QByteArray(37, 'x'));
    AppendResultRecord(dir.path(), "k", Sample("NEW"));
    EXPECT_EQ(Read("k.rs1"), Records(2, "OLD") + Bytes(Sample("NEW")));
    const auto read = ReadResultsFile(Path("k.rs1"), "k.rs1");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].ExerciseCode, "NEW");
}

TEST_F(ResultsFiles, ReaderIgnoresAnIncompleteTail) {
    Write("k.rs1", Records(3, "X") + QByteArray(79, 'y'));
    EXPECT_EQ(ReadResultsFile(Path("k.rs1"), "k.rs1").size(), 3u);
}

TEST_F(ResultsFiles, KeyWithSlashOrNulIsRefusedAndNothingIsWritten) {
    // The folder exists, so "sub/x" could really be written if the key were not refused. The
    // listing below must be empty, so a refused key may not leave a lock file either.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // The last key needs its size, since the literal would otherwise end at the zero byte.
    for (const QByteArray& key : {QByteArray("sub/x"), QByteArray("../../x"), QByteArray("a\0b", 3)}) {
        EXPECT_THROW(AppendResultRecord(dir.path(), key, Sample()), IoError) << key.toStdString();
    }
    EXPECT_TRUE(QDir(Path("sub")).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(ResultsFiles, AccentedKeyNamesAUtf8File) {
    // Byte F2 of the key is decoded to the letter ò, and the file name on disk is then in UTF-8.
    AppendResultRecord(dir.path(), "Nicol\xf2", Sample());
    EXPECT_TRUE(QFile::exists(Path(QString::fromUtf8("Nicolò.rs1"))));
}

// A name that Qt would take for one of its resource paths (":Ni") or that starts oddly still
// names a file in the working directory, never one in the process's current directory.
TEST_F(ResultsFiles, KeysThatLookLikeOtherPathsStayInTheWorkingDirectory) {
    // The extension is joined straight to the key, so ".." gives the ordinary file name "...rs1"
    // and not the parent directory.
    for (const char* key : {":Ni", ":", "..", "~anna", ".x"}) {
        const QString path = ResultsFilePath(dir.path(), key, ".rs1");
        EXPECT_EQ(path, dir.path() + '/' + key + ".rs1");
        AppendResultRecord(dir.path(), key, Sample());
        EXPECT_EQ(Read(QString(key) + ".rs1"), Bytes(Sample())) << key;
        ArchiveResults(dir.path(), key);
        EXPECT_EQ(Read(QString(key) + ".rs2"), Bytes(Sample())) << key;
    }
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(":Ni.rs1")));
}

TEST_F(ResultsFiles, MissingFileIsAnIoErrorNamingIt) {
    try {
        ReadResultsFile(Path("none.rs1"), "none.rs1");
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const IoError& e) {
        // The error carries the name passed as second argument, not the full path.
        EXPECT_EQ(e.FileName(), "none.rs1");
        EXPECT_EQ(e.Reason(), "il file non esiste");
    }
}

TEST_F(ResultsFiles, ProcessesAppendingAtOnceKeepEveryRecord) {
    constexpr int kProcs = 6, kEach = 60;
    std::vector<std::unique_ptr<QProcess>> procs;
    // All processes are started before any is waited for, so that their appends overlap.
    for (int p = 0; p < kProcs; ++p) {
        auto proc = std::make_unique<QProcess>();
        proc->start(QStringLiteral(APPEND_HELPER), {dir.path(), "pupil", QString("P%1").arg(p), QString::number(kEach)});
        procs.push_back(std::move(proc));
    }
    for (auto& proc : procs) {
        ASSERT_TRUE(proc->waitForFinished(60000));
        EXPECT_EQ(proc->exitCode(), 0) << proc->readAllStandardError().toStdString();
    }
    const QByteArray bytes = Read("pupil.rs1");
    // 6 processes with 60 records each make 360 records, 28800 bytes. An append that overwrote
    // another would leave the file shorter.
    ASSERT_EQ(bytes.size(), kProcs * kEach * 80);
    std::set<std::string> codes;
    for (const ResultRecord& r : DecodeResults(bytes)) {
        codes.insert(r.ExerciseCode.toStdString());
        // The number after the dash in the code must agree with both counts, so a record mixed
        // from two writers would show; 360 different codes then prove that none was lost or
        // doubled.
        const int i = r.ExerciseCode.mid(r.ExerciseCode.indexOf('-') + 1).toInt();
        EXPECT_EQ(r.RightCount, i);
        EXPECT_EQ(r.QuestionCount, i + 1);
    }
    EXPECT_EQ(codes.size(), size_t{kProcs * kEach});
}

TEST_F(ResultsFiles, ArchiveWithoutRs2CreatesItAndDeletesRs1) {
    Write("k.rs1", Records(3, "NEW"));
    ArchiveResults(dir.path(), "k");
    EXPECT_FALSE(QFile::exists(Path("k.rs1")));
    EXPECT_EQ(Read("k.rs2"), Records(3, "NEW"));
    EXPECT_FALSE(QFile::exists(Path("k.rs3")));
}

TEST_F(ResultsFiles, ArchiveOf500RecordsStaysAndGrows) {
    // The size before archiving decides: 500 records are still within the limit, so the file may
    // grow to 502 without rotating.
    Write("k.rs2", Records(500, "OLD"));
    Write("k.rs1", Records(2, "NEW"));
    ArchiveResults(dir.path(), "k");
    EXPECT_EQ(Read("k.rs2"), Records(500, "OLD") + Records(2, "NEW"));
    EXPECT_FALSE(QFile::exists(Path("k.rs3")));
}

TEST_F(ResultsFiles, ArchiveOf501RecordsMovesToRs3ReplacingTheOlderOne) {
    Write("k.rs3", Records(7, "OLDEST"));
    // One record over the limit: the whole .rs2 takes the place of .rs3, whose 7 records are lost,
    // and the 2 new ones start a fresh .rs2.
    Write("k.rs2", Records(501, "OLD"));
    Write("k.rs1", Records(2, "NEW"));
    ArchiveResults(dir.path(), "k");
    EXPECT_EQ(Read("k.rs3"), Records(501, "OLD"));
    EXPECT_EQ(Read("k.rs2"), Records(2, "NEW"));
    EXPECT_FALSE(QFile::exists(Path("k.rs1")));
}

TEST_F(ResultsFiles, RefusedRotationLeavesEveryFileAsItWas) {
    Write("k.rs2", Records(501, "OLD"));
    Write("k.rs1", Records(2, "NEW"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("k.rs3"));  // a folder in the way: rename fails
    // With a file inside, the folder can't be removed as an empty one either.
    Write("k.rs3/keep", "x");
    EXPECT_THROW(ArchiveResults(dir.path(), "k"), IoError);
    EXPECT_EQ(Read("k.rs2"), Records(501, "OLD"));
    EXPECT_EQ(Read("k.rs1"), Records(2, "NEW"));
    // The lock file stays behind after an archive, even a failed one, so it belongs in the
    // expected listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"k.rs1", "k.rs2", "risultati.lck"}));
}

TEST_F(ResultsFiles, ArchiveWithoutRs1FailsAndChangesNothing) {
    Write("k.rs2", Records(4, "OLD"));
    EXPECT_THROW(ArchiveResults(dir.path(), "k"), IoError);
    EXPECT_EQ(Read("k.rs2"), Records(4, "OLD"));
}
