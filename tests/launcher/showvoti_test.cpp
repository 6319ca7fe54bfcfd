/*
 * Drives the launcher's results viewer through its menu and buttons, with the pupil and result
 * files written beforehand in the test's own folder. The menu opens either the latest results
 * (".rs1") or the archive (".rs2") in the grid; the cancel button moves the latest into the
 * archive, and the print button prints first and then does the same. Each test writes its files,
 * opens the launcher, picks the item and then compares the files left in the folder and the
 * messages collected in errors.shown. The printed lines are checked twice: byte by byte from
 * PrintedLines without a window, and as text read back from a real PDF.
 */
#include "launcher_fixture.h"

#include "core/texts.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The launcher of the pupil "abc def ghi" (key "abc_def_") with the viewer opened from the
// results menu.
class Viewer : public LauncherTest {
protected:
    // Done in the constructor and not in SetUp, so the pupil is there before any test body calls
    // Open(), and also for a derived fixture with a SetUp of its own.
    Viewer() { WritePupil("abc def ghi", "4A", "Rossi"); }
    // An ASSERT needs a function that returns void, so a viewer that stays hidden is noted here
    // and the test goes on. The reference is to the launcher's own viewer: keep w alive while
    // using it.
    Tshowvotif& OpenLatest(Tlumetto1& w) {
        FromResultsMenu(w, "Controllagliultimirisultati1");
        EXPECT_TRUE(w.Viewer()->isVisible());
        return *w.Viewer();
    }
    static QStringList Row(const Tshowvotif& v, int row) {
        return {Cell(v, row, 0), Cell(v, row, 1), Cell(v, row, 2), Cell(v, row, 3)};
    }
};

}  // namespace

TEST_F(Viewer, LatestResultsShowEveryRecordWithTheActionsMaximisedOnTheScreen) {
    WriteFile("abc_def_.rs1", Bytes({Record("15/12/05", "TABLX_2_9-15", 18, 20),
                                     Record("16/12/05", "ADDIZIONI_3", 1234, 1300, 2, 5, 0, 1, 1),
                                     Record("17/12/05", "FRAZ1_3-30", 3, 0)}) +
                                  QByteArray(50, '\x01'));  // a torn tail is no record
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    EXPECT_EQ(w->ShownResultsFile, "abc_def_.rs1");
    EXPECT_EQ(v.windowTitle(), "   Controllo dei risultati");
    EXPECT_EQ(v.size(), ctx.env.available.size());
    EXPECT_NE(v.windowModality(), Qt::NonModal);
    EXPECT_TRUE(Button(v, "stampabtn")->isVisible());
    EXPECT_TRUE(Button(v, "cancellabtn")->isVisible());
    EXPECT_EQ(Button(v, "BitBtn2")->text(), "FINE");

    // Stops the test on a wrong count, as the rows 0 to 2 are read next.
    ASSERT_EQ(v.Model().rowCount(), 3);
    EXPECT_EQ(Row(v, 0), (QStringList{"1", "15/12/05", "TABLX_2_9-15", "18/20 (90%)"}));
    // The result text is cut to 14 characters in the grid.
    EXPECT_EQ(Row(v, 1), (QStringList{"2", "16/12/05", "ADDIZIONI_3", "1234/1300 (94%"}));
    // A damaged record with no questions shows 0 percent.
    EXPECT_EQ(Row(v, 2), (QStringList{"3", "17/12/05", "FRAZ1_3-30", "3/0 (0%)"}));

    Click(Button(v, "BitBtn2"));
    EXPECT_FALSE(v.isVisible());
    // Closing with this button archives nothing: the latest results stay where they were.
    EXPECT_TRUE(Exists("abc_def_.rs1"));
}

// The launcher itself builds the viewer after its window's first frame.
TEST_F(Viewer, ViewerBuiltAfterTheFirstFrameIsThereForTheFirstClick) {
    WriteFile("abc_def_.rs1", Bytes({Record("15/12/05", "TABLX_2_9-15", 18, 20)}));
    // Made by hand instead of with Open(), to choose when the hidden windows are built.
    Tlumetto1 w(ctx, printers, nullptr, HiddenWindows::AfterFirstFrame);
    w.show();
    // show() alone has not built the viewer yet; the menu pick below must find it all the same.
    EXPECT_EQ(w.Viewer(), nullptr);
    FromResultsMenu(w, "Controllagliultimirisultati1");
    ASSERT_NE(w.Viewer(), nullptr);
    EXPECT_TRUE(w.Viewer()->isVisible());
    EXPECT_EQ(Row(*w.Viewer(), 0), (QStringList{"1", "15/12/05", "TABLX_2_9-15", "18/20 (90%)"}));
}

TEST_F(Viewer, TheGridShowsWholeCellsAndItsHeaders) {
    // The result text of this record is longer than the grid's 14 characters, so the width check
    // below meets a completely filled cell.
    WriteFile("abc_def_.rs1", Bytes({Record("15/12/05", "MOLTIPL_6", 1234, 1300)}));
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    const QStringList headers{"N\u00B0", "Data", "Esercizio", "Risp. esatte"};
    // These widths are lower bounds: a column may be wider when the font needs it, as long as all
    // four together still fit in the viewport.
    const int design[4] = {30, 120, 196, 100};
    QTableView* grid = v.Grid();
    const QFontMetrics fm(grid->font());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(v.Model().headerData(c, Qt::Horizontal).toString(), headers[c]);
        EXPECT_GE(grid->columnWidth(c), design[c]);
        // What the cell holds fits in it: nothing of the 14 characters is hidden.
        EXPECT_LT(fm.horizontalAdvance(Cell(v, 0, c)), grid->columnWidth(c)) << c;
    }
    int total = 0;
    for (int c = 0; c < 4; ++c) total += grid->columnWidth(c);
    EXPECT_LE(total, grid->viewport()->width()) << "every column shows without scrolling sideways";
    EXPECT_EQ(grid->pos(), QPoint(16, 8));
    EXPECT_EQ(grid->font().pixelSize(), 13);
    // QFont tells what was asked for and QFontInfo what the system found, so a fixed-pitch font
    // passes by either way.
    EXPECT_TRUE(grid->font().fixedPitch() || QFontInfo(grid->font()).fixedPitch());
}

// The menu offers no file without a session; one emptied after the menu opened shows the
// header row only.
TEST_F(Viewer, AnEmptyFileShowsTheHeaderRowOnly) {
    WriteFile("abc_def_.rs1", "");
    auto w = Open();
    Click(Button(*w, "BitBtn2"));
    EXPECT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    // Closed so that the next click on the button opens the menu afresh and looks at the files
    // again.
    w->PopupMenu2()->close();
    WriteFile("abc_def_.rs1", Numbered(1, "A"));
    Click(Button(*w, "BitBtn2"));
    // Emptied with the menu already open: the item was enabled for the one record and stays so,
    // which is how the viewer comes to read a file without records.
    WriteFile("abc_def_.rs1", "");
    Pick(w->PopupMenu2(), Item(*w, "Controllagliultimirisultati1"));
    // Both conditions in one ASSERT: a missing viewer ends the test here and is not dereferenced
    // below.
    ASSERT_TRUE(w->Viewer() && w->Viewer()->isVisible());
    Tshowvotif& v = *w->Viewer();
    EXPECT_EQ(v.Model().rowCount(), 0);
    EXPECT_EQ(v.Model().columnCount(), 4);
    EXPECT_TRUE(v.Grid()->horizontalHeader()->isVisible());
}

TEST_F(Viewer, YearsOfSessionsOpenAtOnceWithEveryRowNumberReadable) {
    QByteArray big;
    const auto one = Record("20/12/26", "TABLX_2_9-15", 9, 10).Encode();
    // The same encoded record 100000 times; it is encoded once, outside the loop.
    for (int i = 0; i < 100000; ++i) big.append(reinterpret_cast<const char*>(one.data()), ResultRecord::Size);
    WriteFile("abc_def_.rs1", big);
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    ASSERT_EQ(v.Model().rowCount(), 100000);
    EXPECT_EQ(Cell(v, 99999, 0), "100000");
    // The widest row number has six digits and must fit in the first column, whose design width is
    // just 30 pixels.
    EXPECT_LT(QFontMetrics(v.Grid()->font()).horizontalAdvance(QStringLiteral("100000")), v.Grid()->columnWidth(0));
    v.Grid()->scrollToBottom();
    // rowAt takes a height within the viewport and gives -1 below the last row. Two pixels above
    // the bottom edge it must give the last index, 99999, so the end of the list can really be
    // reached.
    EXPECT_EQ(v.Grid()->rowAt(v.Grid()->viewport()->height() - 2), 99999);
}

TEST_F(Viewer, TheArchiveViewHasNeitherPrintingNorArchiving) {
    WriteFile("abc_def_.rs1", Numbered(1, "NEW"));
    // The two files differ in count and in code, so a viewer that read the wrong one fails on both
    // the row count and the cell text.
    WriteFile("abc_def_.rs2", Numbered(2, "OLD"));
    auto w = Open();
    FromResultsMenu(*w, "controllairisultatiprecedenti1");
    Tshowvotif& v = *w->Viewer();
    ASSERT_TRUE(v.isVisible());
    EXPECT_EQ(w->ShownResultsFile, "abc_def_.rs2");
    EXPECT_FALSE(Button(v, "stampabtn")->isVisible());
    EXPECT_FALSE(Button(v, "cancellabtn")->isVisible());
    ASSERT_EQ(v.Model().rowCount(), 2);
    EXPECT_EQ(Cell(v, 1, 2), "OLD2");
    v.close();

    // Opened again for the latest results, the actions are back.
    OpenLatest(*w);
    // v is still the reference taken for the archive: one viewer serves both views, so each
    // opening must set the buttons anew, or they would stay hidden after the archive was looked
    // at.
    EXPECT_TRUE(Button(v, "stampabtn")->isVisible());
    EXPECT_TRUE(Button(v, "cancellabtn")->isVisible());
    EXPECT_EQ(Cell(v, 0, 2), "NEW1");
}

TEST_F(Viewer, AFileGoneSinceTheMenuWasRefreshedReportsAndKeepsTheGrid) {
    WriteFile("abc_def_.rs1", Numbered(2, "A"));
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    // The first opening has filled the grid with two rows, and these are what the failed opening
    // below must leave alone.
    v.close();
    // Gone while the menu is open: another program archived or removed it.
    Click(Button(*w, "BitBtn2"));
    Remove("abc_def_.rs1");
    // The item is still enabled because the menu looked at the files when it opened; without this
    // the pick would not reach the missing file.
    ASSERT_TRUE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    Pick(w->PopupMenu2(), Item(*w, "Controllagliultimirisultati1"));
    ASSERT_EQ(errors.shown.size(), 1u);
    // rfind from position 0 finds the text only at the very start. The message must begin with the
    // file's name; the reason after it is left open.
    EXPECT_EQ(errors.shown[0].rfind("abc_def_.rs1: ", 0), 0u) << errors.shown[0];
    EXPECT_EQ(v.Model().rowCount(), 2);
}

// The archive as it is before the button is pressed. With 500 records ".rs2" still grows, here to
// 503 with the three new ones. With 501 it moves to ".rs3", over an older one if there is one, and
// the three new records become the whole ".rs2".
struct ArchiveCase {
    const char* name;
    int rs2Before;     // records in ".rs2" before, -1 for none
    bool rs3Before;    // an older ".rs3" is there
    bool rotates;      // ".rs2" moves to ".rs3"
};

// GoogleTest finds this by the type of its argument and shows the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.name; }

class Archiving : public Viewer, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(Archiving, CancellaMovesTheLatestIntoTheArchiveAndRefreshesTheMenu) {
    const ArchiveCase& c = GetParam();
    const QByteArray fresh = Numbered(3, "NEW");
    WriteFile("abc_def_.rs1", fresh);
    // -1 writes no file at all, which is not the same as an archive without records.
    if (c.rs2Before >= 0) WriteFile("abc_def_.rs2", Numbered(c.rs2Before, "OLD"));
    if (c.rs3Before) WriteFile("abc_def_.rs3", Numbered(4, "OLDEST"));
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    Click(Button(v, "cancellabtn"));

    EXPECT_TRUE(errors.shown.empty());
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(Exists("abc_def_.rs1"));
    if (c.rotates) {
        EXPECT_EQ(ReadFile("abc_def_.rs3"), Numbered(c.rs2Before, "OLD"));
        EXPECT_EQ(ReadFile("abc_def_.rs2"), fresh);
    } else {
        // The order matters: older records stay in front and the new ones follow. Without an
        // archive the new file is the new records alone.
        EXPECT_EQ(ReadFile("abc_def_.rs2"), (c.rs2Before >= 0 ? Numbered(c.rs2Before, "OLD") : QByteArray()) + fresh);
        // An older ".rs3" must survive while ".rs2" merely grows. Where there was none, the
        // missing file is expected to read as empty.
        EXPECT_EQ(ReadFile("abc_def_.rs3"), c.rs3Before ? Numbered(4, "OLDEST") : QByteArray());
    }
    // The menu is not opened again here, so the archiving itself must have refreshed the items.
    EXPECT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    EXPECT_TRUE(Item(*w, "controllairisultatiprecedenti1")->isEnabled());
}

// The text after the slash in a test's name comes from the case, so the names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rotation, Archiving,
                         ::testing::Values(ArchiveCase{"NoArchive", -1, false, false},
                                           ArchiveCase{"Exactly500Grow", 500, true, false},
                                           ArchiveCase{"Of501MoveOverAnOlderRs3", 501, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Viewer, ArchivingKeepsToThePupilItShowedWhateverTheLauncherLearnsMeanwhile) {
    WriteFile("abc_def_.rs1", Numbered(2, "A"));
    WriteFile("Bruno.rs1", Numbered(1, "B"));
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    // Another pupil is named elsewhere and the launcher becomes active while the viewer is open.
    WritePupil("Bruno");
    w->ApplicationActivate();
    // Without the change of key the rest would prove nothing: the viewer shows one pupil's file
    // while the launcher already holds the other's key.
    ASSERT_EQ(w->ResultsKey, "Bruno");
    Click(Button(v, "cancellabtn"));
    // The archive carries the key of the results on the screen, and the files of the pupil named
    // later are untouched.
    EXPECT_EQ(ReadFile("abc_def_.rs2"), Numbered(2, "A"));
    EXPECT_EQ(ReadFile("Bruno.rs1"), Numbered(1, "B"));
    EXPECT_FALSE(Exists("Bruno.rs2"));
}

TEST_F(Viewer, ArchivingThatFailsStaysInTheViewerWithEveryFileAsItWas) {
    WriteFile("abc_def_.rs1", Numbered(2, "NEW"));
    WriteFile("abc_def_.rs2", Numbered(501, "OLD"));
    // 501 records ask for the rotation, and a file cannot be renamed over a folder. The file put
    // inside keeps the folder from being removed as an empty one.
    ASSERT_TRUE(QDir(dir.path()).mkdir("abc_def_.rs3"));  // the rotation's rename is refused
    WriteFile("abc_def_.rs3/keep", "x");
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    Click(Button(v, "cancellabtn"));
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_TRUE(v.isVisible());
    // The new records must not have been added anywhere before the rotation failed, so both files
    // are compared whole.
    EXPECT_EQ(ReadFile("abc_def_.rs1"), Numbered(2, "NEW"));
    EXPECT_EQ(ReadFile("abc_def_.rs2"), Numbered(501, "OLD"));
}

// ---- the printout

struct LineCase {
    const char* name;
    ResultRecord record;
    const char* line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class PrintedLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PrintedLine, OfOneRecord) {
    const std::vector<QByteArray> lines = PrintedLines({"Anna", "3B", "Collodi"}, {GetParam().record});
    // Three header lines come first, so the single record is at index 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].toStdString(), GetParam().line);
}

// The code is filled with blanks to 16 characters, and so is the result, even at the end of the
// line. A longer result is neither cut nor filled: "123456/1234567 (9%)" has 19. Percentages are
// cut here too: 7 of 9 is 77.7 and prints as 77, and 123456 of 1234567 is just under 10 and prints
// as 9.
INSTANTIATE_TEST_SUITE_P(
    Records, PrintedLine,
    ::testing::Values(
        LineCase{"Plain", Record("15/12/05", "TABLX_2_9-15", 18, 20), "15/12/05 - TABLX_2_9-15     - 18/20 (90%)     "},
        LineCase{"QuattroWithoutExtras", Record("20/12/26", "ADDIZIONI_3", 40, 50, 0, 7, 0, 3, 1),
                 "20/12/26 - ADDIZIONI_3      - 40/50 (80%)     "},
        LineCase{"QuattroWithExtras", Record("20/12/26", "ADDIZIONI_3", 40, 50, 2, 5, 0, 1, 1),
                 "20/12/26 - ADDIZIONI_3      - 40/50 (80%)     [2/5][0/1]"},
        LineCase{"QuattroPlacementErrorsOnly", Record("20/12/26", "DIVISIONI_9", 7, 9, 0, 0, 2, 4, 1),
                 "20/12/26 - DIVISIONI_9      - 7/9 (77%)       [0/0][2/4]"},
        LineCase{"ExtrasNotShownForKind0", Record("20/12/26", "CONTAR+2_30", 5, 5, 2, 5, 1, 1, 0),
                 "20/12/26 - CONTAR+2_30      - 5/5 (100%)      "},
        LineCase{"LongResultWhole", Record("16/12/05", "MOLTIPL_6", 1234, 1300),
                 "16/12/05 - MOLTIPL_6        - 1234/1300 (94%) "},
        LineCase{"ResultLongerThanItsColumn", Record("16/12/05", "MOLTIPL_6", 123456, 1234567),
                 "16/12/05 - MOLTIPL_6        - 123456/1234567 (9%)"},
        LineCase{"NoQuestions", Record("16/12/05", "FRAZ1_3-30", 3, 0), "16/12/05 - FRAZ1_3-30       - 3/0 (0%)        "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintedLines, StartWithTheHeaderSecondLineFirst) {
    const std::vector<QByteArray> lines =
        PrintedLines({"Nicol\xf2", "3B", "Collodi"}, {Record("15/12/05", "A", 1, 1), Record("16/12/05", "B", 1, 1)});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    // Twelve blanks, then the pupil's second line, the first and the third. The accented letter is
    // the single byte F2, as the lines are bytes and not UTF-8.
    EXPECT_EQ(lines[1], "            3B Nicol\xf2 - Collodi");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(lines[3].startsWith("15/12/05 - A "));
    EXPECT_TRUE(lines[4].startsWith("16/12/05 - B "));
    // The three header lines are there even with no pupil's lines and no records.
    EXPECT_EQ(PrintedLines({}, {}).size(), 3u);
}

namespace {

// The text of a PDF page by page, as pdftotext reads it back.
QStringList PdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A failure gives an empty list, which the callers' check of the page count turns into a
    // failed test.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so one page splits into its text and an empty
    // rest, and the rest is no page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QStringList NonEmptyLines(const QString& page) {
    QStringList out;
    for (const QString& l : page.split(QLatin1Char('\n')))
        // Blanks as single ones: the exact blanks are PrintedLines' test, not the PDF reader's.
        if (!l.trimmed().isEmpty()) out << l.simplified();
    return out;
}

}  // namespace

class Printing : public Viewer {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a machine without the tool reports
        // these tests as skipped and not as failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
};

TEST_F(Printing, ToAPdfFileThenArchives) {
    WriteFile("abc_def_.rs1", Bytes({Record("15/12/05", "TABLX_2_9-15", 18, 20),
                                     Record("16/12/05", "ADDIZIONI_3", 40, 50, 2, 5, 0, 1, 1)}));
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    // The pupil's lines are read again for the header.
    WritePupil("abc def ghi", "5C", "Nicol\xf2");
    // The answer to the print dialog: with a path set the printout goes to that file. The test of
    // the cancelled dialog leaves it unset.
    printers.pdfPath = Path("risultati.pdf");
    Click(Button(v, "stampabtn"));

    EXPECT_TRUE(errors.shown.empty());
    const QStringList pages = PdfPages(printers.pdfPath);
    ASSERT_EQ(pages.size(), 1);
    // The class and the school are those written after the viewer opened, so the header does not
    // come from what the launcher read at its start.
    EXPECT_EQ(NonEmptyLines(pages[0]).join(QLatin1Char('|')).toStdString(),
              "5C abc def ghi - Nicol\u00F2|15/12/05 - TABLX_2_9-15 - 18/20 (90%)|"
              "16/12/05 - ADDIZIONI_3 - 40/50 (80%) [2/5][0/1]");
    EXPECT_FALSE(Exists("abc_def_.rs1"));
    EXPECT_EQ(DecodeResults(ReadFile("abc_def_.rs2")).size(), 2u);
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(Item(*w, "Controllagliultimirisultati1")->isEnabled());
    EXPECT_TRUE(Item(*w, "controllairisultatiprecedenti1")->isEnabled());
}

TEST_F(Printing, AFullPageGoesOnToTheNextWithEveryLineOnceInOrder) {
    // More records than one page holds, each with a code of its own from ES1 to ES200.
    WriteFile("abc_def_.rs1", Numbered(200, "ES"));
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    printers.pdfPath = Path("risultati.pdf");
    Click(Button(v, "stampabtn"));
    const QStringList pages = PdfPages(printers.pdfPath);
    ASSERT_GE(pages.size(), 2);
    QStringList codes;
    // The lines have single blanks by now, so in "20/12/26 - ES1 - ..." the parts 0 and 1 are the
    // date and the dash, and part 2 is the code.
    for (const QString& page : pages)
        for (const QString& line : NonEmptyLines(page))
            if (line.startsWith(QStringLiteral("20/12/26 - ES"))) codes << line.section(QLatin1Char(' '), 2, 2);
    // Exactly 200 codes, and below each one in its place: together they rule out a line lost,
    // repeated or moved at the page break.
    ASSERT_EQ(codes.size(), 200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(codes[i], QStringLiteral("ES%1").arg(i + 1));
    // Only the first page has the header.
    EXPECT_FALSE(pages[1].contains(QStringLiteral("abc def ghi")));
}

TEST_F(Viewer, CancellingThePrintDialogPrintsAndArchivesNothing) {
    WriteFile("abc_def_.rs1", Numbered(2, "A"));
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    Click(Button(v, "stampabtn"));
    // The dialog was really asked, so the unchanged files are due to its being cancelled and not
    // to a click that did nothing.
    EXPECT_EQ(printers.asked, 1);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(ReadFile("abc_def_.rs1"), Numbered(2, "A"));
    EXPECT_FALSE(Exists("abc_def_.rs2"));
    EXPECT_TRUE(errors.shown.empty());
}

class FailedPrint : public Viewer, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedPrint, PrintsNothingAndArchivesNothing) {
    // A std::string, so that the comparisons below are of the text and not of the pointers.
    const std::string what = GetParam();
    WriteFile("abc_def_.rs1", Numbered(2, "A"));
    auto w = Open();
    Tshowvotif& v = OpenLatest(*w);
    printers.pdfPath = Path("risultati.pdf");
    // The folder "missing" does not exist, so the PDF cannot be created there.
    if (what == "PrinterRefuses") printers.pdfPath = Path("missing/risultati.pdf");
    if (what == "PupilFileUnreadable") {
        // The file has to go first, as a folder cannot be made under a name in use. A folder in
        // its place cannot be read as the pupil's lines.
        Remove("alunno.att");
        ASSERT_TRUE(QDir(dir.path()).mkdir("alunno.att"));
    }
    // The grid still holds the two rows, yet nothing may be printed from them once the file is
    // gone.
    if (what == "ResultsGone") Remove("abc_def_.rs1");
    Click(Button(v, "stampabtn"));

    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(printers.pdfPath));
    EXPECT_FALSE(Exists("abc_def_.rs2"));
    if (what != "ResultsGone") {
        EXPECT_EQ(ReadFile("abc_def_.rs1"), Numbered(2, "A"));
    }
    EXPECT_TRUE(v.isVisible());
}

// Each name is compared in the test body, so a new one needs its own branch there; without it the
// print would succeed and the test fail.
INSTANTIATE_TEST_SUITE_P(Failures, FailedPrint, ::testing::Values("PrinterRefuses", "PupilFileUnreadable", "ResultsGone"));
