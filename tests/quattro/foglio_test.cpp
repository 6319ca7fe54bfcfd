// What the sheet does for every operation: the keys it takes, the cursor blink, the arrow
// panel and its limits, the repeat of a held arrow.
#include "sheettest.h"

namespace {

// Both addends that move begin at column 1 with the comma in column 2, so the expected comma
// columns below are 2 plus the steps taken.
class ColumnSheetTest : public SheetTest {
protected:
    // 0,5 + 0,25 + 0,125 at the alignment level: rows 4 and 5 wait to be moved.
    void StartAlignment() { Start(OperationOf::Addition, 9, {1, 0, Nine(5), 1, 1, 5, 2, 1, 2, 5, 2, 1}); }
};

}  // namespace

TEST_F(ColumnSheetTest, KeysThatAreNoDigitOrCommaChangeNothing) {
    Start(OperationOf::Addition, 3, {8, Nine(5), 7, Nine(6)});
    Type("a+ -/");
    // A letter outside ASCII must be ignored as well.
    sheet.foglioKeyPress(QChar(0x00E8));
    EXPECT_EQ(core.session.QuestionCount, 0);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(sheet.ScoreLine, "");
    // With keys disabled even 5, the right units digit of 58 + 67, is neither counted nor written.
    state.KeysEnabled = false;
    Type("5");
    EXPECT_EQ(core.session.QuestionCount, 0);
    EXPECT_EQ(Cell(18, 6), " ");
}

TEST_F(ColumnSheetTest, CursorBlinksWithAStarOrInCommaModeWithAComma) {
    Start(OperationOf::Addition, 3, {8, Nine(5), 7, Nine(6)});
    EXPECT_EQ(sheet.CurrentCol, 0);
    // The current cell follows the cursor only at a tick; until then it stays at column 0.
    sheet.Timer1Timer();
    EXPECT_EQ(Cell(18, 6), "*");
    EXPECT_EQ(sheet.CurrentCol, 18);
    EXPECT_EQ(sheet.CurrentRow, 6);
    sheet.Timer1Timer();
    EXPECT_EQ(Cell(18, 6), " ");
    sheet.Timer1Timer();
    Type("5");  // the digit takes the place of the star
    EXPECT_EQ(Cell(18, 6), "5");
    EXPECT_TRUE(sheet.Timer1On);  // stopped for the check, running again for the next cell
    EXPECT_EQ(Cell(16, 6), " ");
    sheet.CommaMode = true;
    // Forces the drawing phase, so that the next tick shows the mark instead of clearing it.
    sheet.BlinkOn = false;
    sheet.Timer1Timer();
    EXPECT_EQ(Cell(16, 6), ",");
}

TEST_F(ColumnSheetTest, ScoreLineStaysEmptyUntilTheFirstCheck) {
    core.session.QuestionCount = 4;  // the counters run on over the session
    core.session.RightCount = 3;
    Start(OperationOf::Addition, 3, {8, Nine(5), 7, Nine(6)});
    EXPECT_EQ(sheet.ScoreLine, "");
    EXPECT_EQ(sheet.ScoreBar, 100);
    // A right answer takes the counters from 4 and 3 to 5 and 4, and 4 of 5 gives the bar 80.
    Type("5");
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 5 - esatti: 4 - operazioni completate: 0");
    EXPECT_EQ(sheet.ScoreBar, 80);
}

TEST_F(ColumnSheetTest, MovingRowStaysBetweenItsStartAndTheLastColumn) {
    StartAlignment();
    // Each step puts one space before the 6 characters. After 33 steps the text fills columns 1 to
    // 39 and the comma is at 2 + 33 = 35; the other 7 clicks do nothing.
    for (int i = 0; i < 40; ++i) sheet.dxClick();
    EXPECT_EQ(sheet.MovingText2.size(), 39);
    EXPECT_EQ(sheet.CommaCol2, 35);
    EXPECT_EQ(Row(4, 33, 39), " 0,2 5 ");
    for (int i = 0; i < 40; ++i) sheet.snClick();
    EXPECT_EQ(sheet.MovingText2, "0,2 5 ");
    EXPECT_EQ(sheet.CommaCol2, 2);
    EXPECT_EQ(Row(4, 0, 9), " 0,2 5    ");
    EXPECT_EQ(sheet.MovingText3, "0,1 2 5 ") << "the third row waits its turn";
}

TEST_F(ColumnSheetTest, CommaModeMovesTwoColumnsBetweenOneAndThirtyNine) {
    StartAlignment();
    sheet.CommaMode = true;
    sheet.SetCursor(19, 7);
    sheet.SetCell(19, 7, ",");
    // Ten clicks go from 19 to 39, and the rest are ignored. The comma drawn at 19 must not stay
    // behind.
    for (int i = 0; i < 20; ++i) sheet.dxClick();
    EXPECT_EQ(sheet.CursorCol, 39);
    EXPECT_EQ(Cell(19, 7), " ");
    for (int i = 0; i < 30; ++i) sheet.snClick();
    EXPECT_EQ(sheet.CursorCol, 1);
    EXPECT_EQ(sheet.MovingText2, "0,2 5 ") << "no row moves in comma mode";
}

TEST_F(ColumnSheetTest, HeldArrowRepeatsEveryTickAndTheClickAddsOneStep) {
    StartAlignment();
    sheet.dxMouseDown();
    EXPECT_TRUE(sheet.Timer2On);
    for (int i = 0; i < 3; ++i) sheet.Timer2Timer();
    sheet.dxMouseUp();
    EXPECT_FALSE(sheet.Timer2On);
    sheet.dxClick();
    // 2 + 3 ticks + 1 click = 6: pressing and releasing move nothing by themselves.
    EXPECT_EQ(sheet.CommaCol2, 6);
    sheet.snMouseDown();
    sheet.Timer2Timer();
    sheet.snMouseUp();
    sheet.snClick();
    EXPECT_EQ(sheet.CommaCol2, 4);
}

TEST_F(ColumnSheetTest, ExplanationsAreCutTo255Characters) {
    sheet.Explain(QByteArray(300, 'x'));
    // ASSERT ends the test here if no call came, before calls[0] is read.
    ASSERT_EQ(feedback.calls.size(), 1u);
    EXPECT_EQ(feedback.calls[0], "errore2|" + std::string(255, 'x'));
}
