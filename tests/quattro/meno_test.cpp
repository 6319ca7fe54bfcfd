// Column subtraction on the sheet model, with scripted draws: the generators and their
// adjustments, the borrows of each column and their explanations, the digits typed from the
// right with the comma of the result, chain borrows through zeros, and the alignment of the
// subtrahend at the last level.
#include "core/texts.h"
#include "meno.h"
#include "sheettest.h"

namespace {

class SubtractionTest : public SheetTest {
protected:
    Subtraction& Sub() { return *dynamic_cast<Subtraction*>(sheet.CurrentOperation()); }
    static std::string U(const QByteArray& cp1252) { return FromCp1252(cp1252).toStdString(); }
    // The result digits the sheet expects, from the leftmost position to the rightmost.
    std::string ExpectedDigits() const {
        std::string out;
        for (int p = sheet.IntDigits + sheet.DecDigits; p >= 1; --p) out += std::to_string(sheet.D(3, p));
        return out;
    }
};

std::string Rule(int cells, const char* piece) {
    std::string out;
    for (int i = 0; i < cells; ++i) out += piece;
    return out;
}

const char* const ZeroClause = " che essendo 0 dovrà a sua volta chiedere un prestito ";

}  // namespace

TEST_F(SubtractionTest, LevelThreeRetryExplanationsAndTheMisplacedComma) {
    // 503 - 278 = 225: the units borrow from a 0, which borrows in its turn.
    Start(OperationOf::Subtraction, 3, {3, 0, 5 - 2, 8, 7, 2 - 2});
    EXPECT_EQ(random.asked, (std::vector<int>{10, 10, 8, 10, 10, 8}));
    EXPECT_EQ(core.session.ExerciseCode, "SOTTRAZ_3");
    EXPECT_EQ(Row(3, 13, 21), " 5 0 3 - ");
    EXPECT_EQ(Row(4, 13, 21), " 2 7 8 = ");
    EXPECT_EQ(Row(5, 13, 21), " " + Rule(7, "--") + " ");
    EXPECT_TRUE(sheet.IsSign(20, 3));
    EXPECT_FALSE(sheet.IsSign(20, 5));
    EXPECT_EQ(sheet.CursorCol, 18);
    EXPECT_EQ(sheet.CursorRow, 6);
    EXPECT_TRUE(sheet.Timer1On);
    EXPECT_TRUE(sheet.GroupBox4Visible);
    EXPECT_EQ(U(Sub().ColumnExplanation(1)), std::string("3 - 8 non si puo fare. Si prende in prestito una decina da 0") +
                                                 ZeroClause + "\r13 - 8 = 5");
    EXPECT_EQ(U(Sub().ColumnExplanation(3)), "5 - 1 che ho prestato fa 4\r4 - 2 = 2");

    std::string shownWithExplanation;
    feedback.during = [&](const std::string& call) {
        if (call.rfind("errore2", 0) == 0) shownWithExplanation = Cell(16, 6);
    };
    Type("5");
    EXPECT_EQ(state.CarryTries, 0);  // the units lent nothing
    Type("3");                        // the tens lent to the units: a carry cell
    EXPECT_EQ(Cell(16, 6), " ");
    EXPECT_FALSE(sheet.FirstTry);
    Type("1");
    EXPECT_EQ(shownWithExplanation, "2");
    EXPECT_EQ(sheet.CursorCol, 14);
    Type(",");
    EXPECT_EQ(sheet.Position, 3);
    // Counted, but the score line shows it only at the next check.
    EXPECT_EQ(core.session.QuestionCount, 4);
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 3 - esatti: 1 - operazioni completate: 0");
    random.Push({0, 0, 0, 0, 0, 0});  // 200 - 100 comes next
    Type("2");
    EXPECT_TRUE(Wrote("14,6=2"));
    EXPECT_EQ(feedback.calls,
              (std::vector<std::string>{"errore1||RIPROVA",
                                        "errore2|0 - 7: lo 0 ha preso in prestito una decina dalla cifra di sinistra "
                                        "diventando 10.  Ha poi prestato alla cifra di destra diventando 9;  9 - 7 = 2",
                                        "errore1||NON E' QUESTO IL POSTO DELLA VIRGOLA !"}));
    EXPECT_EQ(core.session.QuestionCount, 5);
    EXPECT_EQ(core.session.RightCount, 2);
    EXPECT_EQ(state.CarryTries, 3);
    EXPECT_EQ(state.CarryErrors, 2);
    EXPECT_EQ(state.CompletedCount, 1);
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 5 - esatti: 2 - operazioni completate: 1");
    EXPECT_EQ(Row(3, 13, 21), " 2 0 0 - ");
    EXPECT_EQ(Row(4, 13, 21), " 1 0 0 = ");
    EXPECT_EQ(Row(6, 13, 19), "       ");
    EXPECT_EQ(sheet.Position, 1);
}

TEST_F(SubtractionTest, LevelSixBorrowsInAChainThroughTheZeros) {
    // 100000 - 034567: the subtrahend's leading 5 becomes 0 under the minuend's 1.
    Start(OperationOf::Subtraction, 6, {0, Nine(1), 7, 6, 5, 4, 3, Nine(5)});
    EXPECT_EQ(random.asked, (std::vector<int>{4, 9, 10, 10, 10, 10, 10, 9}));
    EXPECT_EQ(Row(3, 7, 21), " 1 0 0 0 0 0 - ");
    EXPECT_EQ(Row(4, 7, 21), " 0 3 4 5 6 7 = ");
    EXPECT_EQ(Cell(8, 4), "0");
    EXPECT_EQ(Row(5, 7, 21), " " + Rule(13, "--") + " ");
    EXPECT_EQ(ExpectedDigits(), "065433");
    EXPECT_EQ(U(Sub().ColumnExplanation(1)),
              std::string("0 - 7 non si puo fare. Si prende in prestito una decina da 0") + ZeroClause + "\r10 - 7 = 3");
    EXPECT_EQ(U(Sub().ColumnExplanation(5)), "0 - 3: lo 0 ha preso in prestito una decina dalla cifra di sinistra "
                                             "diventando 10.  Ha poi prestato alla cifra di destra diventando 9;  9 - 3 = 6");
    EXPECT_EQ(U(Sub().ColumnExplanation(6)), "1 - 1 che ho prestato fa 0\r0 - 0 = 0");
    const int carryTriesAfter[] = {0, 1, 2, 3, 4, 5};
    const char* keys = "334560";
    for (int i = 0; i < 5; ++i) {
        const char key[] = {keys[i], 0};
        Type(key);
        EXPECT_EQ(state.CarryTries, carryTriesAfter[i]) << "position " << i + 1;
    }
    EXPECT_EQ(Row(6, 10, 18), "6 5 4 3 3");
    random.Push({0, Nine(1), 0, 0, 0, 0, 0, Nine(1)});
    Type("0");
    EXPECT_TRUE(Wrote("8,6=0"));
    EXPECT_EQ(state.CarryTries, 5);
    EXPECT_EQ(state.CarryErrors, 0);
    EXPECT_EQ(core.session.RightCount, 6);
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(state.CompletedCount, 1);
}

TEST_F(SubtractionTest, LevelFourAsksTheCommaOfTheResult) {
    // 5,12 - 2,47 = 2,65
    Start(OperationOf::Subtraction, 4, {0, Nine(2), Nine(1), 5 - 2, Nine(7), Nine(4), 2 - 2});
    EXPECT_EQ(random.asked, (std::vector<int>{3, 9, 9, 8, 9, 9, 8}));
    EXPECT_EQ(Row(3, 13, 21), " 5,1 2 - ");
    EXPECT_EQ(Row(4, 13, 21), " 2,4 7 = ");
    EXPECT_EQ(Row(5, 13, 21), " " + Rule(7, "--") + " ");
    Type("56");
    EXPECT_EQ(sheet.CursorCol, 15);  // on the comma column
    EXPECT_EQ(state.CarryTries, 1);
    Type("2");  // a digit where the comma is due: told, and the comma put in
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"errore1||Hai scordato la virgola!"});
    EXPECT_EQ(Cell(15, 6), ",");
    EXPECT_EQ(sheet.CursorCol, 14);
    EXPECT_EQ(sheet.Position, 3);
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 3 - esatti: 2 - operazioni completate: 0");
    random.Push({0, 0, 0, 0, 0, 0, 0});
    Type("2");
    EXPECT_TRUE(Wrote("14,6=2"));
    EXPECT_EQ(state.CarryTries, 2);
    EXPECT_EQ(core.session.QuestionCount, 4);
    EXPECT_EQ(core.session.RightCount, 3);
    EXPECT_EQ(state.CompletedCount, 1);
    EXPECT_FALSE(sheet.CommaPlaced);
    // Next: one integer and two decimals, 2,11 - 1,11.
    EXPECT_EQ(Row(3, 13, 21), " 2,1 1 - ");
}

TEST_F(SubtractionTest, ColumnsAndTheirExplanations) {
    state.Operation = OperationOf::Subtraction;
    struct Case {
        int minuend, subtrahend, lentToTheRight, left;
        int digit, borrows;
        const char* text;
    };
    const Case cases[] = {
        {7, 3, 0, 1, 4, 0, "7 - 3 = 4"},
        {3, 7, 0, 5, 6, 1, "3 - 7 non si puo fare. Si prende in prestito una decina da 5\r13 - 7 = 6"},
        {4, 7, 0, 0, 7, 1, "4 - 7 non si puo fare. Si prende in prestito una decina da 0 che essendo 0 dovrà a sua volta "
                           "chiedere un prestito \r14 - 7 = 7"},
        {5, 2, 1, 3, 2, 0, "5 - 1 che ho prestato fa 4\r4 - 2 = 2"},
        {4, 3, 1, 3, 0, 0, "4 - 1 che ho prestato fa 3\r3 - 3 = 0"},
        {0, 7, 1, 6, 2, 1, "0 - 7: lo 0 ha preso in prestito una decina dalla cifra di sinistra diventando 10.  Ha poi "
                           "prestato alla cifra di destra diventando 9;  9 - 7 = 2"},
        {3, 8, 1, 6, 4, 1, "3 - 1 che ho prestato fa 2\r2 - 8 non si puo fare. Si prende in prestito una decina da 6\r"
                           "12 - 8 = 4"},
        {1, 1, 1, 0, 9, 1, "1 - 1 che ho prestato fa 0\r0 - 1 non si puo fare. Si prende in prestito una decina da 0 che "
                           "essendo 0 dovrà a sua volta chiedere un prestito \r10 - 1 = 9"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        sheet.ClearDigitTable();
        sheet.D(1, 2) = k.minuend;
        sheet.D(2, 2) = k.subtrahend;
        sheet.D(4, 1) = k.lentToTheRight;
        sheet.D(1, 3) = k.left;
        Sub().SubtractColumn(2);
        EXPECT_EQ(sheet.D(3, 2), k.digit);
        EXPECT_EQ(sheet.D(4, 2), k.borrows);
        EXPECT_EQ(U(Sub().ColumnExplanation(2)), k.text);
    }
}

// The draws of the first levels, with the digits drawn again or adjusted so that no column
// of level 1 borrows and the subtrahend stays the smaller number.
struct DrawnCase {
    const char* name;
    int level;
    std::vector<int> draws;
    std::vector<int> asked;
    const char* minuend;     // sheet row 3, columns 7..20
    const char* subtrahend;  // sheet row 4
    const char* result;      // the digits expected, leftmost first
};

class SubtractionDrawTest : public SubtractionTest, public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(SubtractionDrawTest, DigitsAsDrawnAndAdjusted) {
    const DrawnCase& c = GetParam();
    state.Operation = OperationOf::Subtraction;
    state.Level = c.level;
    core.session.ExerciseCode = BaseCode(OperationOf::Subtraction);
    for (int d : c.draws) random.Push(d);
    sheet.StartSession();
    EXPECT_EQ(random.asked, c.asked);
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(Row(3, 7, 20), c.minuend);
    EXPECT_EQ(Row(4, 7, 20), c.subtrahend);
    EXPECT_EQ(ExpectedDigits(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SubtractionDrawTest,
    ::testing::Values(
        // Minuend digits below 2 and subtrahend digits above the minuend's are drawn again.
        DrawnCase{"LevelOneDrawsAgain", 1, {0, 3, 4, 5, 3, 8, 1}, std::vector<int>(7, 9),
                  "         5 4 -", "         2 4 =", "30"},
        DrawnCase{"LevelOneEqualNumbers", 1, {3, 4, 3, 4}, std::vector<int>(4, 9),
                  "         5 4 -", "         5 4 =", "00"},
        DrawnCase{"LevelTwoLeadingDigitLowered", 2, {4, 1, 9, 6}, {10, 8, 10, 8},
                  "         3 4 -", "         2 9 =", "05"},
        // 765400 - 654321: the leading 9 drawn for the subtrahend becomes 6.
        DrawnCase{"LevelSixFourDigitsBeforeTheZeros", 6, {3, 3, 4, 5, 6, 1, 2, 3, 4, 5, 8},
                  {4, 9, 9, 9, 9, 10, 10, 10, 10, 10, 9}, " 7 6 5 4 0 0 -", " 6 5 4 3 2 1 =", "111079"},
        // 3,2051 - 2,9999: last and first decimals in 1..9, the others in 0..9.
        DrawnCase{"LevelFiveFourDecimals", 5, {0, 0, 5, 0, 1, 1, 8, 9, 9, 8, 5},
                  {4, 9, 10, 10, 9, 8, 9, 10, 10, 9, 8}, "   3,2 0 5 1 -", "   2,9 9 9 9 =", "02052"}),
    [](const ::testing::TestParamInfo<DrawnCase>& info) { return std::string(info.param.name); });

// ---- The alignment level

TEST_F(SubtractionTest, AlignmentOfADecimalUnderAnInteger) {
    // 52 - 0,37: integer minuend, decimal-only subtrahend.
    Start(OperationOf::Subtraction, 7, {0, 1, 2, 5 - 2, 1, 1, Nine(7), 3});
    EXPECT_EQ(random.asked, (std::vector<int>{3, 4, 10, 8, 3, 4, 9, 10}));
    EXPECT_EQ(Row(3, 13, 21), "   5 2   ");  // no signs before the alignment
    EXPECT_EQ(Row(4, 0, 7), " 0,3 7  ");
    EXPECT_EQ(sheet.MovingText2, "0,3 7 ");
    EXPECT_EQ(sheet.StartLength2, 6);
    EXPECT_EQ(sheet.CommaCol2, 2);
    EXPECT_EQ(sheet.TargetCommaCol, 19);
    EXPECT_TRUE(sheet.ArrowPanelVisible);
    EXPECT_TRUE(sheet.MoveSecond);
    EXPECT_FALSE(state.KeysEnabled);
    EXPECT_FALSE(sheet.Timer1On);
    EXPECT_EQ(sheet.CurrentCol, 0);
    EXPECT_EQ(sheet.CurrentRow, 4);
    Type("5");  // keys wait for the alignment
    EXPECT_EQ(core.session.QuestionCount, 0);

    for (int i = 0; i < 17; ++i) sheet.dxClick();
    EXPECT_EQ(sheet.CommaCol2, 19);
    sheet.okadClick();
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(core.session.QuestionCount, 1);
    EXPECT_EQ(core.session.RightCount, 1);
    EXPECT_EQ(state.PlacementTries, 1);
    EXPECT_EQ(state.PlacementErrors, 0);

    // 52,00 - 0,37 with two free columns before the signs and the rule line ending under them.
    EXPECT_EQ(Row(3, 14, 26), "  5 2,0 0  - ");
    EXPECT_EQ(Row(4, 14, 26), "    0,3 7  = ");
    EXPECT_EQ(Row(5, 14, 26), "  " + Rule(10, "-") + " ");
    EXPECT_TRUE(sheet.IsSign(25, 3));
    EXPECT_TRUE(sheet.IsSign(25, 4));
    EXPECT_FALSE(sheet.IsSign(25, 5));
    EXPECT_FALSE(sheet.ArrowPanelVisible);
    EXPECT_TRUE(state.KeysEnabled);
    EXPECT_TRUE(sheet.Timer1On);
    EXPECT_EQ(sheet.CursorCol, 22);
    EXPECT_EQ(sheet.CursorRow, 6);
    EXPECT_EQ(sheet.IntDigits, 2);
    EXPECT_EQ(sheet.DecDigits, 2);
    EXPECT_EQ(ExpectedDigits(), "5163");

    Type("36,1");
    EXPECT_EQ(state.CarryTries, 2);  // the 0 of the tenths and the 2 of the units lent
    EXPECT_EQ(Row(6, 18, 22), "1,6 3");
    random.Push({0, 0, 0, 0, 0, 0});  // 2 - 1 comes next
    Type("5");
    EXPECT_TRUE(Wrote("16,6=5"));
    EXPECT_EQ(core.session.RightCount, 6);
    EXPECT_EQ(state.CompletedCount, 1);
    EXPECT_TRUE(sheet.ArrowPanelVisible);  // the next one waits to be aligned
    EXPECT_FALSE(state.KeysEnabled);
}

TEST_F(SubtractionTest, AlignmentWrongTwiceSlidesIntoPlace) {
    // 0,5 - 0,45, okad pressed twice without moving.
    Start(OperationOf::Subtraction, 7, {1, 0, 5 - 2, 1, Nine(5), 4});
    EXPECT_EQ(random.asked, (std::vector<int>{3, 4, 8, 4, 9, 10}));
    EXPECT_EQ(Row(3, 15, 19), " 0,5 ");
    EXPECT_EQ(sheet.MovingText2, "0,4 5 ");
    EXPECT_EQ(sheet.TargetCommaCol, 17);
    sheet.okadClick();
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"errore1||riprova"});
    EXPECT_FALSE(sheet.FirstTry);
    EXPECT_TRUE(sheet.ArrowPanelVisible);
    EXPECT_EQ(sheet.CommaCol2, 2);
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 1 - esatti: 0 - operazioni completate: 0");
    sheet.okadClick();
    EXPECT_EQ(feedback.calls.size(), 1u);
    // One column at once, then one a tick, so that the pupil sees it go; meanwhile the
    // arrows, OK and the keys answer nothing.
    EXPECT_EQ(sheet.CommaCol2, 3);
    EXPECT_EQ(sheet.MovingText2, " 0,4 5 ");
    EXPECT_TRUE(sheet.Timer3On);
    EXPECT_TRUE(sheet.ArrowPanelVisible);
    sheet.dxClick();
    sheet.snClick();
    sheet.dxMouseDown();
    EXPECT_FALSE(sheet.Timer2On);
    sheet.okadClick();
    Type("5");
    EXPECT_EQ(sheet.CommaCol2, 3);
    EXPECT_EQ(state.PlacementTries, 2);
    EXPECT_EQ(core.session.QuestionCount, 2);
    for (int col = 4; col <= 16; ++col) {
        sheet.Timer3Timer();
        ASSERT_EQ(sheet.CommaCol2, col);
        ASSERT_TRUE(sheet.Timer3On);
        ASSERT_TRUE(sheet.ArrowPanelVisible);
    }
    sheet.Timer3Timer();
    EXPECT_EQ(sheet.CommaCol2, 17);
    EXPECT_FALSE(sheet.Timer3On);
    EXPECT_FALSE(sheet.ArrowPanelVisible);
    sheet.Timer3Timer();  // a tick that was on its way changes nothing
    EXPECT_EQ(sheet.CommaCol2, 17);
    EXPECT_TRUE(sheet.FirstTry);
    EXPECT_EQ(state.PlacementTries, 2);
    EXPECT_EQ(state.PlacementErrors, 2);
    EXPECT_EQ(core.session.RightCount, 0);

    EXPECT_EQ(Row(3, 15, 24), " 0,5 0  - ");
    EXPECT_EQ(Row(4, 15, 24), " 0,4 5  = ");
    EXPECT_EQ(Row(5, 15, 24), " " + Rule(8, "-") + " ");
    EXPECT_EQ(sheet.CursorCol, 20);
    // The decimals, then the comma, then the units digit 0.
    Type("50");
    EXPECT_EQ(sheet.CursorCol, 17);
    Type(",");
    EXPECT_EQ(sheet.CursorCol, 16);
    random.Push({0, 0, 0, 0, 0, 0});
    Type("0");
    EXPECT_TRUE(Wrote("20,6=5"));
    EXPECT_TRUE(Wrote("18,6=0"));
    EXPECT_TRUE(Wrote("16,6=0"));
    EXPECT_EQ(feedback.calls.size(), 1u);
    EXPECT_EQ(core.session.QuestionCount, 6);
    EXPECT_EQ(core.session.RightCount, 4);
    EXPECT_EQ(state.CompletedCount, 1);
}

// Other shapes of the alignment level, each aligned by the slide after two wrong answers.
struct AlignedCase {
    const char* name;
    std::vector<int> draws;
    std::vector<int> asked;
    const char* minuendDrawn;  // sheet row 3, columns 12..20, before the alignment
    const char* movingText;
    const char* minuend;  // rows 3, 4, 5, columns 12..26, once aligned
    const char* subtrahend;
    const char* rule;
    int cursorCol;
    const char* result;
};

class AlignedSubtractionTest : public SubtractionTest, public ::testing::WithParamInterface<AlignedCase> {};

TEST_P(AlignedSubtractionTest, SlidesAndFinishes) {
    const AlignedCase& c = GetParam();
    state.Operation = OperationOf::Subtraction;
    state.Level = 7;
    for (int d : c.draws) random.Push(d);
    sheet.StartSession();
    EXPECT_EQ(random.asked, c.asked);
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(Row(3, 12, 20), c.minuendDrawn);
    EXPECT_EQ(sheet.MovingText2, c.movingText);
    sheet.okadClick();
    sheet.okadClick();
    RunSlide(sheet);
    EXPECT_EQ(Row(3, 12, 26), c.minuend);
    EXPECT_EQ(Row(4, 12, 26), c.subtrahend);
    EXPECT_EQ(Row(5, 12, 26), c.rule);
    EXPECT_EQ(sheet.CursorCol, c.cursorCol);
    EXPECT_EQ(ExpectedDigits(), c.result);
}

constexpr int Nine(int d) { return d - 1; }  // the value a draw "in 1..9" gives for d

INSTANTIATE_TEST_SUITE_P(
    Shapes, AlignedSubtractionTest,
    ::testing::Values(
        // Two decimal-only numbers: the subtrahend's first decimal 6 is lowered under the 3.
        AlignedCase{"DecimalsOnly", {1, 0, 3 - 2, 1, Nine(8), 6}, {3, 4, 8, 4, 9, 10},
                    "    0,3  ", "0,2 8 ",
                    "    0,3 0  -   ", "    0,2 8  =   ", "    --------   ", 20, "002"},
        // Integers of the same length: the leading 8 drawn becomes 4. No comma anywhere, and
        // the rule line ends under the signs, one free column after the units.
        AlignedCase{"IntegersOnly", {0, 1, 2, 5 - 2, 0, 1, 9, Nine(8)}, {3, 4, 10, 8, 3, 2, 10, 9},
                    "    5 2  ", "4 9 ",
                    "    5 2 -      ", "    4 9 =      ", "    -----      ", 18, "03"},
        // 42,5 - 8,907: both with integer and decimal digits, the shorter integer part below.
        AlignedCase{"BothParts", {2, 1, 0, Nine(5), 2, 4 - 2, 2, 0, 2, Nine(7), 0, 9, Nine(8)},
                    {3, 4, 4, 9, 10, 8, 3, 2, 4, 9, 10, 10, 9},
                    "  4 2,5  ", "8,9 0 7 ",
                    "  4 2,5 0 0  - ", "    8,9 0 7  = ", "  ------------ ", 22, "33593"}),
    [](const ::testing::TestParamInfo<AlignedCase>& info) { return std::string(info.param.name); });

// Every generated exercise against the arithmetic of the numbers shown.
class GeneratedSubtractionTest : public SessionTest, public ::testing::WithParamInterface<int> {};

namespace {

// The number of a sheet row as the pupil reads it, as digits without the comma, and its decimals.
struct ShownNumber {
    QByteArray digits;
    int decimals = 0;
};

ShownNumber ReadRow(const ColumnSheet& sheet, int row) {
    ShownNumber n;
    int afterComma = -1;
    for (int c = 0; c < ColumnSheet::Cols; ++c) {
        const QByteArray t = sheet.Cell(c, row);
        if (t == ",") afterComma = 0;
        else if (t.size() == 1 && t[0] >= '0' && t[0] <= '9') {
            n.digits += t;
            if (afterComma >= 0) ++afterComma;
        }
    }
    n.decimals = std::max(0, afterComma);
    return n;
}

}  // namespace

TEST_P(GeneratedSubtractionTest, ExpectedDigitsAreTheDifferenceOfTheNumbersShown) {
    const int level = GetParam();
    TwisterRandom twister(4321u + static_cast<unsigned>(level));
    ctx.random = &twister;
    ProgramCore core(ctx);
    QuattroState state;
    state.Operation = OperationOf::Subtraction;
    state.Level = level;
    state.KeysEnabled = true;
    ColumnSheet sheet(core, state);
    sheet.StartSession();
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        if (level == 7) {
            sheet.okadClick();
            sheet.okadClick();
            RunSlide(sheet);
            // The rule line ends under the minus sign.
            int last = -1, sign = -1;
            for (int c = 0; c < ColumnSheet::Cols; ++c) {
                if (sheet.Cell(c, 5) == "-") last = c;
                if (sheet.IsSign(c, 3)) sign = c;
            }
            ASSERT_EQ(sheet.Cell(sign, 3), "-");
            ASSERT_EQ(last, sign);
        }
        const ShownNumber m = ReadRow(sheet, 3), s = ReadRow(sheet, 4);
        const int positions = sheet.IntDigits + sheet.DecDigits;
        ASSERT_EQ(m.decimals, sheet.DecDigits);
        ASSERT_EQ(s.decimals, sheet.DecDigits);
        // A leading 0 only before the comma of a number without integer digits.
        ASSERT_TRUE(m.digits[0] != '0' || m.digits.size() == m.decimals + 1);
        if (level <= 6) {
            ASSERT_EQ(m.digits.size(), positions);
        }
        switch (level) {
        case 1:
            for (int p = 1; p <= 2; ++p) ASSERT_EQ(sheet.D(4, p), 0);
            ASSERT_FALSE(m.digits.contains('0') || m.digits.contains('1'));
            ASSERT_FALSE(s.digits.contains('0'));
            break;
        case 4: ASSERT_EQ(positions, 3); break;
        case 5:
            ASSERT_EQ(positions, 5);
            ASSERT_GE(sheet.DecDigits, 1);
            break;
        case 6:
            ASSERT_EQ(positions, 6);
            ASSERT_TRUE(m.digits.endsWith("00"));
            ASSERT_LT(s.digits[0], m.digits[0]);
            break;
        default: break;
        }
        const long long difference = m.digits.toLongLong() - s.digits.toLongLong();
        // Only level 1 may subtract a number from itself.
        if (level == 1) {
            ASSERT_GE(difference, 0);
        } else {
            ASSERT_GT(difference, 0);
        }
        QByteArray expected;
        for (int p = positions; p >= 1; --p) expected += QByteArray::number(sheet.D(3, p));
        ASSERT_EQ(expected, QByteArray::number(difference).rightJustified(positions, '0'));
        sheet.NextExercise();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GeneratedSubtractionTest, ::testing::Range(1, 8));

// ---- The record of every answer

// A column that borrows or lends is a borrow; its fact is the subtraction done there, the
// minuend digit as the borrows left it (0 lending through becomes 9).
TEST_F(SubtractionTest, BorrowsAreRecordedWithTheSubtractionDoneInTheirColumn) {
    KeepAnswers("quattro");
    // 503 - 278 = 225
    Start(OperationOf::Subtraction, 3, {3, 0, 5 - 2, 8, 7, 2 - 2});
    Type("52");
    random.Push({0, 0, 0, 0, 0, 0});
    Type("2");
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"borrow|13-8|5|5|1|1|0|0", "borrow|9-7|2|2|1|1|0|0",
                                                      "borrow|4-2|2|2|1|1|0|0"}));
}

// The row aligned at the comma: how many columns off it was; the result's comma in its place.
TEST_F(SubtractionTest, AlignmentAndTheResultsCommaAreRecorded) {
    KeepAnswers("quattro");
    // 0,5 - 0,45, okad pressed twice without moving.
    Start(OperationOf::Subtraction, 7, {1, 0, 5 - 2, 1, Nine(5), 4});
    sheet.okadClick();
    sheet.okadClick();
    RunSlide(sheet);
    Type("50");
    Type(",");
    random.Push({0, 0, 0, 0, 0, 0});
    Type("0");
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"align|NULL|-15|0|0|1|0|0", "align|NULL|-15|0|0|2|0|0",
                                                      "borrow|10-5|5|5|1|1|0|0", "borrow|4-4|0|0|1|1|0|0",
                                                      "comma|NULL|,|,|1|1|0|0", "digit|0-0|0|0|1|1|0|0"}));
}
