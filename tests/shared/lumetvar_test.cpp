#include "core/ioerror.h"
#include "core/lumetvar.h"
#include "core/results.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecordResultTest : public SessionTest {
protected:
    RecordResultTest() : lv(ctx.env, feedback, random) { lv.SetGradeDefaults(); }
    void Record(const QByteArray& code, int right, int count) {
        lv.RecordResult("", "", "", code, right, count, 0, 0, 0, 0, 0);
    }
    std::vector<ResultRecord> Records(const QString& file) { return DecodeResults(ReadFile(file)); }
    LumetVar lv;
};

}  // namespace

TEST_F(RecordResultTest, AppendsTheRecordThenShowsTheGrade) {
    WritePupil("abc def ghi", "Rossi", "3B");
    lv.GradeDisplayMode = 1;
    lv.RecordResult("", "", "", "TABLX_2_9-15", 19, 20, 0, 0, 0, 0, 0);
    const auto recs = Records("abc_def_.rs1");
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].DateText, "20/12/26");
    EXPECT_EQ(recs[0].ExerciseCode, "TABLX_2_9-15");
    EXPECT_EQ(recs[0].PupilNames, " ");
    EXPECT_EQ(recs[0].PupilGroup, "");
    EXPECT_EQ(recs[0].RightCount, 19);
    EXPECT_EQ(recs[0].QuestionCount, 20);
    EXPECT_EQ(lv.Grade, 5);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|1|5|19|20"});
}

// A pupil file far larger than memory (a terabyte, sparse, after its three lines): the
// session is recorded under the key of its first line.
TEST_F(RecordResultTest, AHugePupilFileStillGivesTheKeyAndTheSessionIsRecorded) {
    WritePupil("Anna Neri", "3B", "Collodi");
    QFile f(Path("alunno.att"));
    ASSERT_TRUE(f.resize(qint64{1} << 40)) << f.errorString().toStdString();
    Record("TABLX_2_9-15", 7, 10);
    ASSERT_EQ(Records("Anna_Ner.rs1").size(), 1u);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"voto3|0|2|7|10"});
}

TEST_F(RecordResultTest, CutsALongCodeAndALongDate) {
    WritePupil("abc");
    ctx.env.shortDatePattern = QStringLiteral("dd/MM/yyyy");
    ctx.env.today = [] { return QDate(2005, 12, 15); };
    Record("TABLX_2_9-120", 1, 1);
    const auto recs = Records("abc.rs1");
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "TABLX_2_9-12");
    EXPECT_EQ(recs[0].DateText, "15/12/20");
}

TEST_F(RecordResultTest, EmptyFirstLineRecordsIntoDotRs1) {
    WritePupil("");
    Record("X", 1, 2);
    EXPECT_EQ(Records(".rs1").size(), 1u);
    EXPECT_EQ(feedback.Last(), "voto3|0|1|1|2");
}

TEST_F(RecordResultTest, MissingPupilFileFailsBeforeAnyWriteAndShowsNoGrade) {
    EXPECT_THROW(Record("X", 1, 1), IoError);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(QDir(dir.path()).entryList({"*.rs1"}, QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(RecordResultTest, KeyLeavingTheDirectoryFailsAndShowsNoGrade) {
    WritePupil("../x");
    EXPECT_THROW(Record("X", 1, 1), IoError);
    EXPECT_TRUE(feedback.calls.empty());
}

TEST_F(RecordResultTest, PraiseDrawsOneOfThree) {
    random.Push({0, 1, 2});
    lv.PraiseAnswer();
    lv.PraiseAnswer();
    lv.PraiseAnswer();
    EXPECT_EQ(feedback.calls, (std::vector<std::string>{"esatto1", "esatto2", "esatto3"}));
    EXPECT_EQ(random.asked, (std::vector<int>{3, 3, 3}));
}

TEST(Scaling, MultipliesFirstAndTruncates) {
    const Scaler s(QSize(1024, 768));
    EXPECT_EQ(s.ScaleX(40), 64);
    EXPECT_EQ(s.ScaleY(40), 64);
    EXPECT_EQ(Scaler(QSize(800, 600)).ScaleY(25), 31);
    EXPECT_EQ(Scaler(QSize(1280, 1024)).ScaleX(30), 60);
    EXPECT_EQ(Scaler(QSize(1280, 1024)).ScaleY(30), 64);
    // Wider than 4:3, lefts and widths follow the contents' factor; the screen's own width
    // factor stays for what spans the screen.
    EXPECT_EQ(Scaler(QSize(1920, 1080)).ScaleX(30), 67);
    EXPECT_EQ(Scaler(QSize(1920, 1080)).ScaleY(30), 67);
    EXPECT_EQ(Scaler(QSize(1920, 1080)).ScreenX(30), 90);
    EXPECT_EQ(Scaler(QSize(1366, 768)).ScaleX(640), 1024);
    // Contents follow the height, unless the screen is narrower than 4:3.
    EXPECT_EQ(Scaler(QSize(1920, 1080)).ScaleContents(640), 1440);
    EXPECT_EQ(Scaler(QSize(1024, 768)).ScaleContents(25), 40);
    EXPECT_EQ(Scaler(QSize(1280, 1024)).ScaleContents(640), 1280);
}

TEST(ShortDate, CLocaleUsesDayMonthYearOfTwoDigits) {
    EXPECT_EQ(Environment::SystemShortDatePattern(), QStringLiteral("dd/MM/yy"));
}

// Under a German locale the short date is "dd.MM.yy": a session recorded on 15 December 2005
// in a program started there is dated with dots. The tests run under the C locale, so the
// program runs in a process of its own.
TEST_F(SessionTest, ARecordIsDatedWithTheShortDatePatternOfTheSystemsLocale) {
    if (QLocale(QStringLiteral("de_DE")).language() != QLocale::German) GTEST_SKIP() << "no German locale";
    WritePupil("anna");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG", "LANGUAGE"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.start(QStringLiteral(SEAMS_HELPER), {"record", dir.path(), "2005", "12", "15"});
    ASSERT_TRUE(helper.waitForFinished(60000));
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardOutput().toStdString();
    const auto recs = DecodeResults(ReadFile("anna.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].DateText, "15.12.05");
}

TEST_F(SessionTest, LaunchProgramStartsTheFileOfTheWorkingDirectoryThere) {
    // A program that leaves a mark in its working directory.
    WriteFile("prog", "#!/bin/sh\npwd > started.txt\n");
    QFile::setPermissions(Path("prog"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LaunchProgram(ctx.env, "prog", "", "", SW_SHOW);
    for (int i = 0; i < 100 && !Exists("started.txt"); ++i) QTest::qWait(50);
    EXPECT_EQ(ReadFile("started.txt").trimmed(), QFileInfo(dir.path()).canonicalFilePath().toUtf8());
}
