/*
 * Checks how the key of a results file is made from a pupil's first line, and how alunno.att is
 * read and written. The key cases are plain calls with a table of inputs. The other tests put
 * alunno.att into the fixture's directory and read it back with ReadPupilFile, or let AskPupilName
 * write it from answers set beforehand on the fixture's feedback.
 */
#include "core/ioerror.h"
#include "core/pupil.h"
#include "support/testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

struct KeyCase {
    const char* line1;
    const char* key;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << "\"" << c.line1 << "\""; }

class ResultsKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ResultsKeyTest, FromTheFirstLine) {
    EXPECT_EQ(ResultsKey(GetParam().line1), QByteArray(GetParam().key));
}

// The line is cut to eight bytes and its spaces become underscores: "abc def ghi" gives "abc def "
// and then "abc_def_", so a space in eighth place counts. The accented letter is the single byte
// F2, which leaves room for "_R".
INSTANTIATE_TEST_SUITE_P(Lines, ResultsKeyTest,
                         ::testing::Values(KeyCase{"abc def ghi", "abc_def_"}, KeyCase{"abcdefghijk", "abcdefgh"},
                                           KeyCase{"ab cd", "ab_cd"}, KeyCase{"abcdefg ", "abcdefg_"},
                                           KeyCase{"", ""}, KeyCase{"Nicol\xf2 Rossi", "Nicol\xf2_R"}));

using PupilFile = SessionTest;

TEST_F(PupilFile, ReadsThreeLinesWhateverTheLineEnds) {
    // The third input has no line end after its last line, and the fourth has a line too many,
    // which must be ignored.
    for (const QByteArray& bytes : {QByteArray("Anna\r\nBianchi\r\n3B\r\n"), QByteArray("Anna\nBianchi\n3B\n"),
                                    QByteArray("Anna\r\nBianchi\n3B"), QByteArray("Anna\rBianchi\r3B\rmore\r\n")}) {
        WriteFile("alunno.att", bytes);
        const PupilLines l = ReadPupilFile(dir.path());
        EXPECT_EQ(l.Line1, "Anna") << bytes.toStdString();
        EXPECT_EQ(l.Line2, "Bianchi");
        EXPECT_EQ(l.Line3, "3B");
    }
}

TEST_F(PupilFile, ShortFileGivesEmptyLinesAndLongLinesAreCut) {
    // The 45 bytes beyond 255 are dropped up to the line end; they must not turn up as Line2.
    WriteFile("alunno.att", QByteArray(300, 'a') + "\r\nB");
    const PupilLines l = ReadPupilFile(dir.path());
    EXPECT_EQ(l.Line1, QByteArray(255, 'a'));
    EXPECT_EQ(l.Line2, "B");
    EXPECT_EQ(l.Line3, "");
    WriteFile("alunno.att", "");
    EXPECT_EQ(ReadPupilFile(dir.path()).Line1, "");
}

// The file is read in pieces of 64 KiB: line ends and long tails that straddle a piece.
TEST_F(PupilFile, LinesAndTheirEndsAreFoundAcrossThePiecesOfALargeFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray line1, line2;
    };
    const QByteArray a255(255, 'a');
    // With 65535 letters the CR is byte 65535, the last of the first piece, and its LF opens the
    // second. A reader that forgot the CR between pieces would take that LF for an empty Line2.
    const Case cases[] = {
        {"CR last of a piece, LF first of the next", QByteArray(65535, 'a') + "\r\nB\r\nC\r\n", a255, "B"},
        {"CR LF first of a piece", QByteArray(65536, 'a') + "\r\nB\r\nC", a255, "B"},
        {"lone CR last of a piece", QByteArray(65535, 'a') + "\rB\rC", a255, "B"},
        {"tail over three pieces, LF ends", QByteArray(200000, 'a') + "\nB\nC\n", a255, "B"},
        {"second line long", "aaa\r\n" + QByteArray(255, 'B') + QByteArray(69745, 'x') + "\r\nC", "aaa",
         QByteArray(255, 'B')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("alunno.att", c.bytes);
        const PupilLines l = ReadPupilFile(dir.path());
        EXPECT_EQ(l.Line1, c.line1);
        EXPECT_EQ(l.Line2, c.line2);
        EXPECT_EQ(l.Line3, "C");
    }
}

// A file far larger than memory (a terabyte, sparse) after its three lines: read as the lines.
TEST_F(PupilFile, AHugeFileIsReadOnlyAsFarAsItsThreeLines) {
    WriteFile("alunno.att", "Anna Neri\r\n3B\r\nScuola Collodi\r\n");
    QFile f(Path("alunno.att"));
    ASSERT_TRUE(f.resize(qint64{1} << 40)) << f.errorString().toStdString();
    const PupilLines l = ReadPupilFile(dir.path());
    EXPECT_EQ(l.Line1, "Anna Neri");
    EXPECT_EQ(l.Line2, "3B");
    EXPECT_EQ(l.Line3, "Scuola Collodi");
}

TEST_F(PupilFile, MissingFileIsAnIoError) {
    EXPECT_FALSE(PupilFileExists(dir.path()));
    EXPECT_THROW(ReadPupilFile(dir.path()), IoError);
}

TEST_F(PupilFile, NameDialogWritesTheCleanedLinesWithCrLf) {
    PupilLines held{"old", "x", "y"};
    feedback.nameLine1 = "Anna\r\nMaria";
    feedback.nameLine2 = QByteArray("Bian\tchi") + QByteArray(300, 'z');
    // The literal is split because B is a hex digit and would otherwise be read as part of the \x
    // escape.
    feedback.nameLine3 = "3\x01" "B";
    // The lines held so far are offered in the dialog, then replaced by the cleaned answers, which
    // also go to the file. Control characters are removed before the cut: the second answer would
    // still have 307 bytes and ends at 255.
    AskPupilName(feedback, held, dir.path());
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"getname|old|x|y"});
    EXPECT_EQ(feedback.lastNameFlag, 1);
    EXPECT_EQ(held.Line1, "AnnaMaria");
    EXPECT_EQ(held.Line2.size(), 255);
    EXPECT_EQ(ReadFile("alunno.att"), "AnnaMaria\r\n" + held.Line2 + "\r\n3B\r\n");
}

TEST_F(PupilFile, EmptyAnswersGiveThreeEmptyLinesAndAnEmptyKey) {
    PupilLines held;
    AskPupilName(feedback, held, dir.path());
    EXPECT_EQ(ReadFile("alunno.att"), "\r\n\r\n\r\n");
    EXPECT_EQ(ResultsKey(ReadPupilFile(dir.path()).Line1), "");
}
