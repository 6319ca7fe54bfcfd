// Column addition on the sheet model, with scripted draws: the generators, the column sums,
// the digits typed from the right with their retries and explanations, the comma of the
// result, the lone final carry and the alignment of three addends at the comma.
#include "piu.h"
#include "sheettest.h"

namespace {

// Positions count columns of the sum from the right, starting at 1. Below level 9 position 1 sits
// at column 18 and each further digit two columns to the left, which leaves the odd column between
// two digits free for a comma. In 999 + 999 the digits fall at 18, 16 and 14 and the lone carry at
// 12.
class AdditionTest : public SheetTest {
protected:
    // Works only while Addition is the current operation, because the result of the cast is
    // dereferenced without a check. A test that doesn't go through Start has to set
    // state.Operation first.
    Addition& Add() { return *dynamic_cast<Addition*>(sheet.CurrentOperation()); }
    std::vector<std::string> Calls() const { return feedback.calls; }
};

// Counts cells, not characters: below level 9 one cell of the rule holds two dashes, so Rule(5) is
// ten characters over five columns. The alignment level writes a single dash per cell and passes
// "-".
const std::string Rule(int cells, const char* piece = "--") {
    std::string out;
    for (int i = 0; i < cells; ++i) out += piece;
    return out;
}

}  // namespace

TEST_F(AdditionTest, LevelOneDrawsAgainUntilNoColumnCarries) {
    // 53 + 46: a first 9 is refused for the first addend, 7 and 5 because they would carry.
    Start(OperationOf::Addition, 1, {8, Nine(3), Nine(5), Nine(7), Nine(6), Nine(5), Nine(4)});
    // Every draw is asked with bound 9 and the digit is the draw plus one, so a zero can't come
    // up. Digits are drawn units first: 9 is refused, then 3 and 5 make 53; 7 is refused because 3
    // + 7 = 10, 6 is kept, 5 is refused because 5 + 5 = 10, and 4 completes 46. That makes seven
    // draws.
    EXPECT_EQ(random.asked, std::vector<int>(7, 9));
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(random.randomized, 1);
    EXPECT_EQ(core.session.ExerciseCode, "ADDIZIONI_1");
    EXPECT_EQ(Row(3, 15, 20), " 5 3 +");
    EXPECT_EQ(Row(4, 15, 20), " 4 6 =");
    EXPECT_EQ(Row(5, 15, 21), " " + Rule(5) + " ");
    EXPECT_FALSE(sheet.CarryLast);
    // With no lone carry to ask for, the last position is simply the tens.
    EXPECT_EQ(sheet.LastPosition, 2);
    EXPECT_EQ(sheet.CursorCol, 18);
    EXPECT_EQ(sheet.CursorRow, 6);
    EXPECT_TRUE(sheet.Timer1On);
    EXPECT_TRUE(sheet.GroupBox4Visible);
    EXPECT_EQ(sheet.ScoreLine, "");  // nothing counted yet
}

TEST_F(AdditionTest, LevelTwoSeventyFivePlusEighteenCarriesIntoTheTens) {
    Start(OperationOf::Addition, 2, {Nine(5), Nine(7), Nine(8), Nine(1)});
    EXPECT_EQ(Row(3, 16, 18), "7 5");
    EXPECT_EQ(Row(4, 16, 18), "1 8");
    Type("3");
    EXPECT_EQ(Cell(18, 6), "3");
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 1 - esatti: 1 - operazioni completate: 0");
    EXPECT_EQ(sheet.ScoreBar, 100);
    // The carry counters concern only columns that receive a carry. The units give one (5 + 8 =
    // 13) but receive none, so this digit leaves them at zero.
    EXPECT_EQ(state.CarryTries, 0);
    // The next exercise is drawn inside the key press that completes the current one, so its draws
    // must be queued before the last digit is typed.
    random.Push({0, 0, 0, 0});  // 11 + 11 comes next
    Type("9");
    EXPECT_EQ(state.CarryTries, 1);
    // By now the new exercise has cleared the row, so the final digit can be checked only in the
    // record of writes, not in its cell.
    EXPECT_TRUE(Wrote("16,6=9"));
    EXPECT_EQ(state.CompletedCount, 1);
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 2 - esatti: 2 - operazioni completate: 1");
    EXPECT_TRUE(feedback.calls.empty());  // right digits are not praised one by one
    EXPECT_EQ(Row(3, 16, 18), "1 1");
    EXPECT_EQ(Row(6, 14, 18), "     ");
    EXPECT_EQ(sheet.Position, 1);
}

TEST_F(AdditionTest, RetryExplanationAndTheLoneCarry) {
    // 58 + 67 = 125
    Start(OperationOf::Addition, 3, {8, Nine(5), 7, Nine(6)});
    // The explanation is intercepted while it is being given, to prove that the correct digit is
    // already on the sheet at that moment and not written afterwards.
    std::string shownWithExplanation;
    feedback.during = [&](const std::string& call) {
        if (call.rfind("errore2", 0) == 0) shownWithExplanation = Cell(18, 6);
    };
    Type("1");  // wrong: try again
    EXPECT_EQ(Cell(18, 6), " ");
    EXPECT_FALSE(sheet.FirstTry);
    EXPECT_EQ(sheet.Position, 1);
    Type("2");  // wrong again: the digit is written and explained
    EXPECT_EQ(shownWithExplanation, "5");
    EXPECT_EQ(Cell(18, 6), "5");
    // An explained digit closes its cell: the cursor moves on and the next column starts with a
    // fresh first try.
    EXPECT_TRUE(sheet.FirstTry);
    EXPECT_EQ(sheet.CursorCol, 16);
    Type("3");  // the tens receive a carry
    Type("2");
    EXPECT_EQ(Cell(16, 6), "2");
    // Both keys typed in the tens count as carry tries, the wrong 3 and the right 2, since that
    // column receives the 1 from 8 + 7 = 15.
    EXPECT_EQ(state.CarryTries, 2);
    EXPECT_EQ(state.CarryErrors, 1);
    EXPECT_EQ(sheet.CursorCol, 14);
    // A misplaced comma counts as a question answered wrongly but not as a carry try, which is why
    // CarryTries goes only from 2 to 3 by the end of the test.
    Type(",");  // no comma here: the cell stays asked
    EXPECT_EQ(sheet.Position, 3);
    random.Push({1, Nine(2), 1, Nine(2)});
    Type("7");  // the lone carry: no second try
    EXPECT_TRUE(Wrote("14,6=1"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"errore1||RIPROVA", "errore2|8 + 7 = 15 scrivo 5 e porto 1",
                                                  "errore1||RIPROVA", "errore1||NON E' QUESTO IL POSTO DELLA VIRGOLA !",
                                                  "errore2|il numero da riportare era 1"}));
    // Six keys were typed, 1, 2, 3, 2, the comma and 7, and only the second 2 was right. The score
    // bar takes the whole part of 100 / 6, hence 16.
    EXPECT_EQ(core.session.QuestionCount, 6);
    EXPECT_EQ(core.session.RightCount, 1);
    EXPECT_EQ(state.CarryTries, 3);
    EXPECT_EQ(state.CarryErrors, 2);
    EXPECT_EQ(state.CompletedCount, 1);
    EXPECT_EQ(sheet.ScoreBar, 16);
    EXPECT_EQ(Row(3, 16, 18), "2 1");
}

TEST_F(AdditionTest, RightLoneCarryEndsTheRow) {
    // 999 + 999 = 1998 at level 5
    Start(OperationOf::Addition, 5, {9, 9, Nine(9), 9, 9, Nine(9)});
    // Three digits plus the carry cell: a lone carry takes a position of its own, and LastPosition
    // includes it.
    EXPECT_EQ(sheet.LastPosition, 4);
    EXPECT_TRUE(sheet.CarryLast);
    Type("899");
    EXPECT_EQ(sheet.CursorCol, 12);
    random.Push({0, 0, 0, 0, 0, 0});
    Type("1");
    EXPECT_TRUE(Wrote("12,6=1"));
    EXPECT_TRUE(feedback.calls.empty());
    EXPECT_EQ(core.session.RightCount, 4);
    // Tens, hundreds and the lone carry each count as one try; the units receive nothing.
    EXPECT_EQ(state.CarryTries, 3);
    EXPECT_EQ(state.CarryErrors, 0);
    EXPECT_EQ(state.CompletedCount, 1);
}

TEST_F(AdditionTest, ColumnTotalsAndTheirExplanations) {
    state.Operation = OperationOf::Addition;
    // One column worked through by AddColumn. Here received is the carry coming from the column on
    // the right, given the carry passed to the left, and sumWithoutCarry the addends alone, which
    // the explanation quotes before adding the carry.
    struct Case {
        int a, b, c, received, addends;
        int sumWithoutCarry, total, digit, given;
        const char* text;
    };
    // The 5 + 4 row crosses ten only thanks to the received carry, and the row of three nines
    // shows that three addends can pass on a 2. The last row checks that zero addends are still
    // named and that no carry is mentioned.
    const Case cases[] = {
        {4, 3, 0, 0, 2, 7, 7, 7, 0, "4 + 3 = 7"},
        {7, 5, 0, 0, 2, 12, 12, 2, 1, "7 + 5 = 12 scrivo 2 e porto 1"},
        {3, 4, 0, 1, 2, 7, 8, 8, 0, "3 + 4 = 7 e 1 che riportavo fa 8"},
        {8, 7, 0, 1, 2, 15, 16, 6, 1, "8 + 7 = 15 e 1 che riportavo fa 16 scrivo 6 e porto 1"},
        {5, 4, 0, 1, 2, 9, 10, 0, 1, "5 + 4 = 9 e 1 che riportavo fa 10 scrivo 0 e porto 1"},
        {9, 9, 9, 2, 3, 27, 29, 9, 2, "9 + 9 + 9 = 27 e 2 che riportavo fa 29 scrivo 9 e porto 2"},
        {0, 0, 0, 0, 3, 0, 0, 0, 0, "0 + 0 + 0 = 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        sheet.ClearDigitTable();
        Add().AddendCount = k.addends;
        sheet.D(2, 2) = k.a;
        sheet.D(3, 2) = k.b;
        sheet.D(4, 2) = k.c;
        // The received carry is read from row 7 of the previous position, so column 2 finds it at
        // position 1. Rows 2 to 4 hold the addends.
        sheet.D(7, 1) = k.received;
        Add().AddColumn(2);
        EXPECT_EQ(sheet.D(8, 2), k.sumWithoutCarry);
        EXPECT_EQ(sheet.D(5, 2), k.total);
        EXPECT_EQ(sheet.D(6, 2), k.digit);
        EXPECT_EQ(sheet.D(7, 2), k.given);
        EXPECT_EQ(Add().ColumnExplanation(2).toStdString(), k.text);
    }
}

// 12,5 + 34,8 = 47,3 at level 6 (two integer digits, one decimal).
class ResultCommaTest : public AdditionTest, public ::testing::WithParamInterface<char> {};

TEST_P(ResultCommaTest, KeyAtTheCommaOfTheResultPutsTheCommaIn) {
    Start(OperationOf::Addition, 6, {1, Nine(5), 2, Nine(1), Nine(8), 4, Nine(3)});
    EXPECT_EQ(Row(3, 13, 20), " 1 2,5 +");
    EXPECT_EQ(Row(4, 13, 20), " 3 4,8 =");
    EXPECT_EQ(Row(5, 13, 21), " " + Rule(7) + " ");
    Type("3");
    EXPECT_EQ(sheet.CursorCol, 17);  // on the comma column
    // Type takes text, so the single parameter character is wrapped in a terminated array.
    const char key[] = {GetParam(), 0};
    Type(key);
    // 7 is the correct units digit (2 + 4 + 1), typed too early. It counts as a wrong answer, yet
    // the comma is still put in and the cursor moves on, so the pupil gets no second try here and
    // must type the 7 again.
    const bool right = GetParam() != '7';
    EXPECT_EQ(Cell(17, 6), ",");
    EXPECT_TRUE(sheet.CommaPlaced);
    EXPECT_EQ(sheet.CursorCol, 16);
    EXPECT_EQ(sheet.Position, 2);
    EXPECT_EQ(core.session.QuestionCount, 2);
    EXPECT_EQ(core.session.RightCount, right ? 2 : 1);
    EXPECT_EQ(sheet.ScoreLine, right ? "Totale calcoli: 2 - esatti: 2 - operazioni completate: 0"
                                     : "Totale calcoli: 2 - esatti: 1 - operazioni completate: 0");
    EXPECT_EQ(Calls(), right ? std::vector<std::string>{} : std::vector<std::string>{"errore1||Hai scordato la virgola!"});
    Type("7");  // the units digit, not taken for a comma again
    EXPECT_EQ(Cell(16, 6), "7");
}

INSTANTIATE_TEST_SUITE_P(Keys, ResultCommaTest, ::testing::Values(',', '.', '7'));

TEST_F(AdditionTest, CommaWhereNoneIsDueLeavesTheCellAndTheTryAsTheyWere) {
    Start(OperationOf::Addition, 6, {1, Nine(5), 2, Nine(1), Nine(8), 4, Nine(3)});
    Type("3,");
    Type("1");  // wrong units digit: try again
    Type(".");  // a comma here is wrong, and no second try
    EXPECT_EQ(sheet.Position, 2);
    EXPECT_EQ(sheet.CursorCol, 16);
    // The misplaced comma neither restores the first try nor uses up the second. The retry left by
    // the wrong 1 is still pending, so the next wrong digit goes straight to the explanation.
    EXPECT_FALSE(sheet.FirstTry);
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 4 - esatti: 2 - operazioni completate: 0");
    Type("1");  // the second wrong digit is explained at once
    EXPECT_EQ(Calls(), (std::vector<std::string>{"errore1||RIPROVA", "errore1||NON E' QUESTO IL POSTO DELLA VIRGOLA !",
                                                  "errore2|2 + 4 = 6 e 1 che riportavo fa 7"}));
    EXPECT_EQ(Cell(16, 6), "7");
    random.Push({0, 0, 0, Nine(1), 0, 0, Nine(1)});
    Type("4");
    EXPECT_EQ(state.CompletedCount, 1);
    // The flag has to be cleared for each new exercise, otherwise the comma of the next result
    // would count as already written.
    EXPECT_FALSE(sheet.CommaPlaced);
    // The next one has one integer and two decimal digits: 1,00 + 1,00.
    EXPECT_EQ(Row(3, 13, 20), " 1,0 0 +");
}

// Every generated exercise of levels 1 to 8 against the arithmetic of its own addends.
class GeneratedAdditionTest : public SessionTest, public ::testing::WithParamInterface<int> {};

// Checks the generator against an independent sum: the addends are read back from the visible
// cells, not from the digit table, and compared with the digits the table expects. The seed
// depends only on the level, so a failure can be repeated.
TEST_P(GeneratedAdditionTest, ExpectedDigitsAreTheSumOfTheAddendsShown) {
    const int level = GetParam();
    TwisterRandom twister(1234u + static_cast<unsigned>(level));
    ctx.random = &twister;
    ProgramCore core(ctx);
    QuattroState state;
    state.Level = level;
    ColumnSheet sheet(core, state);
    sheet.StartSession();
    auto* add = dynamic_cast<Addition*>(sheet.CurrentOperation());
    const int addends = level == 8 ? 3 : 2;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(add->AddendCount, addends);
        // Read each addend off the sheet as the pupil sees it.
        long long sum = 0;
        for (int k = 1; k <= addends; ++k) {
            QByteArray digits;
            // -1 means no comma has been met yet. The comma sets it to 0 and each later digit adds
            // one, so an integer addend stays at -1 until it is turned into 0 below.
            int decimals = -1;
            for (int c = 0; c < 20; ++c) {
                const QByteArray t = sheet.Cell(c, 2 + k);
                if (t == ",") decimals = 0;
                else if (t.size() == 1 && t[0] >= '0' && t[0] <= '9') {
                    digits += t;
                    if (decimals >= 0) ++decimals;
                }
            }
            if (decimals < 0) decimals = 0;
            ASSERT_EQ(decimals, sheet.DecDigits);
            ASSERT_EQ(digits.size(), sheet.IntDigits + sheet.DecDigits);
            ASSERT_NE(digits[0], '0');
            if (level == 1 && k == 1) {
                // A 9 in the first addend would carry with any second digit from 1 up, so level 1
                // can't contain one.
                ASSERT_FALSE(digits.contains('0') || digits.contains('9'));
            }
            if (level == 1 || level == 2 || level == 4) {
                ASSERT_FALSE(digits.contains('0'));
            }
            // The comma is dropped and the addends are summed as whole numbers. This holds because
            // each was just checked to have the same number of decimals: 12,5 + 34,8 becomes 125 +
            // 348 = 473.
            sum += digits.toLongLong();
        }
        switch (level) {
        case 1: for (int p = 1; p <= 2; ++p) ASSERT_EQ(sheet.D(7, p), 0); break;
        case 2: ASSERT_LT(sum, 100); break;
        case 4: ASSERT_LT(sum, 1000); break;
        case 6: ASSERT_EQ(sheet.IntDigits + sheet.DecDigits, 3); break;
        case 7:
        case 8:
            ASSERT_EQ(sheet.IntDigits + sheet.DecDigits, 5);
            ASSERT_GE(sheet.DecDigits, 1);
            break;
        default: break;
        }
        // The digits the sheet expects, the lone carry last.
        QByteArray expected;
        // Read from the highest position down. When a lone carry closes the sum, the top position
        // has no column of its own and its digit is the carry given by the position below it.
        for (int p = sheet.LastPosition; p >= 1; --p)
            expected += QByteArray::number(p == sheet.LastPosition && sheet.CarryLast ? sheet.D(7, p - 1) : sheet.D(6, p));
        ASSERT_EQ(expected, QByteArray::number(sum).rightJustified(sheet.IntDigits + sheet.DecDigits, '0'));
        // A lone carry must be announced exactly when the sum has more digits than the addends.
        ASSERT_EQ(sheet.CarryLast, QByteArray::number(sum).size() > sheet.IntDigits + sheet.DecDigits);
        sheet.NextExercise();
    }
}

// The upper bound is excluded, so this runs levels 1 to 8. Level 9 starts with the arrow panel and
// addends of different shapes, which the reading above doesn't handle.
INSTANTIATE_TEST_SUITE_P(Levels, GeneratedAdditionTest, ::testing::Range(1, 9));

// ---- The alignment level

TEST_F(AdditionTest, AlignmentOfThreeShapesRightThenWrongTwice) {
    // 12,5 (both parts), 0,25 (decimals only), 307 (integer only).
    Start(OperationOf::Addition, 9,
          {2, 1, 0, Nine(5), 2, Nine(1),  // shape, 2 integer digits, 1 decimal; 5, 2, 1
           1, 1, 5, 2,                    // decimals only, 2 decimals: 5, 2
           0, 2, 7, 0, Nine(3)});         // integer only, 3 digits: 7, 0, 3
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(Row(3, 13, 19), " 1 2,5 ");
    EXPECT_EQ(Row(4, 0, 7), " 0,2 5  ");
    EXPECT_EQ(Row(5, 0, 7), " 3 0 7  ");
    EXPECT_EQ(sheet.MovingText2, "0,2 5 ");
    EXPECT_EQ(sheet.MovingText3, "3 0 7 ");
    EXPECT_EQ(sheet.TargetCommaCol, 17);
    EXPECT_EQ(sheet.CommaCol2, 2);
    // An integer has no comma, so the column just after its units stands in for it: 307 ends at
    // column 5 and its comma column is 6.
    EXPECT_EQ(sheet.CommaCol3, 6);
    EXPECT_EQ(sheet.StartLength2, 6);
    EXPECT_TRUE(sheet.ArrowPanelVisible);
    EXPECT_FALSE(state.KeysEnabled);
    EXPECT_FALSE(sheet.Timer1On);
    EXPECT_EQ(sheet.CurrentRow, 4);
    EXPECT_EQ(sheet.CurrentCol, 0);
    Type("5");  // keys wait for the alignment
    EXPECT_EQ(core.session.QuestionCount, 0);

    // Each click moves the row one column, and its comma has to go from 2 to 17.
    for (int i = 0; i < 15; ++i) sheet.dxClick();
    EXPECT_EQ(sheet.CommaCol2, 17);
    EXPECT_EQ(Row(4, 15, 21), " 0,2 5 ");
    sheet.okadClick();
    EXPECT_EQ(core.session.RightCount, 1);
    EXPECT_FALSE(sheet.MoveSecond);
    EXPECT_EQ(sheet.CurrentRow, 5);

    // The third row needs 11 steps, from 6 to 17, and stops at 16.
    for (int i = 0; i < 10; ++i) sheet.dxClick();  // one column short
    sheet.okadClick();
    EXPECT_EQ(Calls(), std::vector<std::string>{"errore1||riprova"});
    EXPECT_TRUE(sheet.ArrowPanelVisible);
    // After a second wrong answer the row is moved for the pupil. Only one column is missing and
    // the first step is taken at once, so no timer tick is needed here.
    sheet.okadClick();  // slides into place by itself and the sum follows
    EXPECT_EQ(sheet.CommaCol3, 17);
    EXPECT_EQ(state.PlacementTries, 3);
    EXPECT_EQ(state.PlacementErrors, 2);
    EXPECT_EQ(core.session.QuestionCount, 3);
    EXPECT_EQ(core.session.RightCount, 1);

    // 12,50 + 0,25 + 307,00 with the signs two columns right of the last decimals.
    EXPECT_EQ(Row(3, 10, 23), "    1 2,5 0 + ");
    EXPECT_EQ(Row(4, 10, 23), "      0,2 5 + ");
    EXPECT_EQ(Row(5, 10, 23), "  3 0 7,0 0 = ");
    EXPECT_EQ(Row(6, 10, 22), " " + Rule(11, "-") + " ");
    EXPECT_FALSE(sheet.ArrowPanelVisible);
    EXPECT_TRUE(state.KeysEnabled);
    EXPECT_TRUE(sheet.Timer1On);
    EXPECT_EQ(sheet.CursorCol, 20);
    // Three addends fill rows 3 to 5 and the rule takes row 6, so the result is one row lower than
    // with two addends.
    EXPECT_EQ(sheet.CursorRow, 7);
    EXPECT_EQ(sheet.DecDigits, 2);
    EXPECT_EQ(sheet.LastPosition, 5);

    // The sum is 319,75, typed from the right: 5, 7, the comma, 9, 1. Every addend was padded to
    // two decimals, so each column has three digits to add. The 3 is held back so that the row can
    // be read before the next exercise clears it.
    Type("57,91");
    EXPECT_EQ(Row(7, 13, 21), " 1 9,7 5 ");
    EXPECT_EQ(sheet.CursorCol, 12);
    EXPECT_EQ(core.session.RightCount, 6);
    EXPECT_EQ(Calls().size(), 1u);
    random.Push({0, 0, Nine(1), 0, 0, Nine(1), 0, 0, Nine(1)});
    Type("3");
    EXPECT_EQ(state.CompletedCount, 1);
    EXPECT_TRUE(sheet.ArrowPanelVisible);
    EXPECT_TRUE(sheet.MoveSecond);
}

TEST_F(AdditionTest, AlignmentOfDecimalsOnlyAsksTheUnitsZeroAfterTheComma) {
    // 0,5 + 0,25 + 0,125; the second row placed wrong twice slides by itself.
    Start(OperationOf::Addition, 9, {1, 0, Nine(5), 1, 1, 5, 2, 1, 2, 5, 2, 1});
    EXPECT_EQ(Row(3, 15, 19), " 0,5 ");
    EXPECT_EQ(sheet.MovingText3, "0,1 2 5 ");
    // The left arrow can't push a row past its starting place, so neither the text nor its comma
    // column changes.
    sheet.snClick();  // not left of where it was drawn
    EXPECT_EQ(sheet.MovingText2, "0,2 5 ");
    EXPECT_EQ(sheet.CommaCol2, 2);
    sheet.okadClick();
    sheet.okadClick();
    EXPECT_EQ(RunSlide(sheet), 14);  // 15 columns: the first at once
    EXPECT_EQ(sheet.CommaCol2, 17);
    EXPECT_EQ(Row(4, 15, 21), " 0,2 5 ");
    EXPECT_EQ(state.PlacementErrors, 2);
    EXPECT_EQ(state.PlacementTries, 2);
    EXPECT_EQ(sheet.CurrentRow, 5);
    for (int i = 0; i < 15; ++i) sheet.dxClick();
    sheet.okadClick();
    EXPECT_EQ(Row(3, 15, 25), " 0,5 0 0 + ");
    EXPECT_EQ(Row(4, 15, 25), " 0,2 5 0 + ");
    EXPECT_EQ(Row(5, 15, 25), " 0,1 2 5 = ");
    EXPECT_EQ(Row(6, 15, 24), "  " + Rule(7, "-") + " ");
    EXPECT_EQ(sheet.CursorCol, 22);
    Type("578");
    // The sum is 0,875. Its integer part is only a zero, but the comma and that zero must both be
    // typed before the exercise ends.
    EXPECT_EQ(sheet.CursorCol, 17);  // the comma, then the units digit 0
    Type(",");
    EXPECT_EQ(sheet.CursorCol, 16);
    random.Push({0, 0, 0, 0, 0, 0, 0, 0, 0});
    Type("0");
    EXPECT_EQ(state.CompletedCount, 1);
    // Three answers on the arrow panel, two of them wrong, and five right keys: 5, 7, 8, the comma
    // and 0.
    EXPECT_EQ(core.session.QuestionCount, 8);
    EXPECT_EQ(core.session.RightCount, 6);
}

TEST_F(AdditionTest, AlignmentOfIntegersWritesNoComma) {
    // 34 + 7 + 105 = 146
    Start(OperationOf::Addition, 9, {0, 1, 4, Nine(3), 0, 0, Nine(7), 0, 2, 5, 0, Nine(1)});
    // Without decimals the units go to column 18 and the comma column falls just after them, at 19
    // instead of 17. The 7 therefore needs 17 steps from column 2, and 105 needs 13 from column 6.
    EXPECT_EQ(sheet.TargetCommaCol, 19);
    for (int i = 0; i < 17; ++i) sheet.dxClick();
    sheet.okadClick();
    for (int i = 0; i < 13; ++i) sheet.dxClick();
    sheet.okadClick();
    EXPECT_EQ(Row(3, 13, 21), "   3 4 + ");
    EXPECT_EQ(Row(4, 13, 21), "     7 + ");
    EXPECT_EQ(Row(5, 13, 21), " 1 0 5 = ");
    EXPECT_EQ(Row(6, 12, 20), " " + Rule(7, "-") + " ");
    EXPECT_EQ(sheet.CursorCol, 18);
    Type("64");
    EXPECT_EQ(Calls(), std::vector<std::string>{});
    // Wrong on purpose (the hundreds digit is 1): the exercise stays open, so the scan below reads
    // this sheet and not the next one. The hundreds receive no carry, so CarryTries keeps the
    // single try of the tens.
    Type("2");
    EXPECT_EQ(Calls(), std::vector<std::string>{"errore1||RIPROVA"});
    EXPECT_EQ(state.CarryTries, 1);
    for (int c = 0; c < ColumnSheet::Cols; ++c)
        for (int r = 0; r < ColumnSheet::Rows; ++r) EXPECT_NE(Cell(c, r), ",");
}
