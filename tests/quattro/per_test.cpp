// Column multiplication on the sheet model, with scripted draws: the factors and their
// layout, the partial products typed from the right with their explanations and lone carries,
// the shifted rows under "=" and "= =", their sum with the addition's checks, the comma of
// the product moved with the arrows; and the sheet window during a multiplication.
#include "core/results.h"
#include "per.h"
#include "quattrotest.h"
#include "sheettest.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <set>

namespace {

// Fixture for the scripted multiplications. It drives the sheet directly, without a window, and
// adds shortcuts to what SheetTest supplies: the sheet, the scripted draws, the session counts and
// the feedback log.
class MultiplicationTest : public SheetTest {
protected:
    // Gives access to members that belong to the multiplication alone, such as SumPhase and
    // AddendCount. Call it only while a multiplication is the current operation: for another type
    // the cast yields null and the dereference is invalid.
    Multiplication& Mul() { return *dynamic_cast<Multiplication*>(sheet.CurrentOperation()); }
    std::vector<std::string> Calls() const { return feedback.calls; }
    // A wrong key twice at the asked cell: "RIPROVA", then the digit explained.
    void WrongTwice(int expected) {
        // The next digit up, wrapping at ten, is a single key that differs from the expected one:
        // 4 gives "5", 9 gives "0". The trailing zero ends the string for Type.
        const char wrong[] = {static_cast<char>('0' + (expected + 1) % 10), 0};
        Type(wrong);
        Type(wrong);
    }
    // 1,2345 x 3,05 at level 6, worked right up to the comma of the product.
    void WorkOneTwoThreeFourFiveTimesThreeCommaZeroFive() {
        // The draws follow the order in which the exercise is generated: two for the decimals,
        // then the multiplier from its first digit (3, 0, 5), then the multiplicand from its units
        // (5, 4, 3, 2, 1). Nine(d) is used where the draw is out of nine and the digit cannot be
        // zero.
        Start(OperationOf::Multiplication, 6, {0, 0, Nine(3), 0, Nine(5), 5, 4, 3, 2, Nine(1)});
        // Keys go in from the units, so each string is a number reversed: 61725 for the 5, five
        // zeros for the 0, 37035 for the 3, and finally the sum 3765225.
        Type("52716");
        Type("00000");
        Type("53073");
        Type("5225673");
    }
};

// A cell of the rule line holds two dashes, so the text is twice as long as the number of cells it
// covers. Row joins the cell texts, with a space for an empty cell, which is why the expected
// strings are built this way.
std::string Rule(int cells) {
    std::string out;
    for (int i = 0; i < cells; ++i) out += "--";
    return out;
}

}  // namespace

TEST_F(MultiplicationTest, ThreeDigitsByTwoShiftsTheSecondRowAndAddsFourPlaces) {
    // 345 x 12 = 690 + 3450 = 4140
    Start(OperationOf::Multiplication, 3, {Nine(1), Nine(2), 5, 4, Nine(3)});
    // Both multiplier digits and the leading digit of the multiplicand are drawn out of nine,
    // since they may not be zero; the other two are drawn out of ten.
    EXPECT_EQ(random.asked, (std::vector<int>{9, 9, 10, 10, 9}));
    EXPECT_EQ(core.session.ExerciseCode, "MOLTIPL_3");
    // Digits stand in even columns, with the X in column 20 and the multiplicand's units in column
    // 18. The odd columns between digits are left for commas.
    EXPECT_EQ(Row(3, 13, 25), " 3 4 5 X 1 2 ");
    EXPECT_EQ(Row(4, 13, 25), " " + Rule(11) + " ");
    EXPECT_TRUE(sheet.GroupBox4Visible);
    EXPECT_TRUE(sheet.Timer1On);
    EXPECT_EQ(sheet.CursorCol, 18);
    EXPECT_EQ(sheet.CursorRow, 5);

    // Units first: 2 x 5 = 10 gives 0, 2 x 4 + 1 = 9, 2 x 3 = 6. The third digit ends the row
    // because nothing is carried out of it, and the second row opens at once.
    Type("096");
    EXPECT_EQ(Row(5, 13, 19), " 6 9 0 ");
    EXPECT_EQ(Cell(18, 6), "=");
    // The second row starts one digit place to the left, in column 16, because the "=" fills the
    // units place in column 18.
    EXPECT_EQ(sheet.CursorCol, 16);
    EXPECT_EQ(sheet.CursorRow, 6);
    EXPECT_EQ(sheet.Position, 1);
    EXPECT_EQ(state.CarryTries, 1);  // the 9 of 690 receives the carry of 2 x 5

    Type("543");
    EXPECT_EQ(Row(6, 11, 18), " 3 4 5 =");
    // The sum: four places, the rule line from column 12 to 18, no lone carry to follow.
    EXPECT_EQ(Row(7, 11, 19), " " + Rule(7) + " ");
    EXPECT_EQ(sheet.CursorCol, 18);
    EXPECT_EQ(sheet.CursorRow, 8);
    // Three digits of the second row plus its shift make four places. CarryLast stays false
    // because the fourth place has a digit of its own to add, not just a carry.
    EXPECT_EQ(sheet.LastPosition, 4);
    EXPECT_FALSE(sheet.CarryLast);
    EXPECT_TRUE(sheet.Timer1On);
    EXPECT_TRUE(Calls().empty());

    Type("0");
    WrongTwice(4);  // explained over the two shifted rows
    EXPECT_EQ(Calls(), (std::vector<std::string>{"errore1||RIPROVA", "errore2|9 + 5 = 14 scrivo 4 e porto 1"}));
    EXPECT_EQ(Cell(16, 8), "4");
    Type("1");
    // The next exercise is generated inside the keystroke that completes this one, so its draws
    // have to be queued before the last digit is typed.
    random.Push({Nine(2), Nine(1), 0, 0, Nine(1)});  // 100 x 21 comes next
    Type("4");
    // By now the sheet already shows the next exercise, so the last digit can only be checked in
    // the log of cell writes, here column 12, row 8.
    EXPECT_TRUE(Wrote("12,8=4"));
    EXPECT_EQ(state.CompletedCount, 1);
    // Six keys for the two rows and five for the sum, as the 4 took two wrong ones: 11 checks, 9
    // of them right.
    EXPECT_EQ(core.session.QuestionCount, 11);
    EXPECT_EQ(core.session.RightCount, 9);
    // A carry try is counted for a digit that receives a carry: the 9 of 690, then 6 + 4 + 1 and 3
    // + 1 in the sum. The two wrong keys at 9 + 5 are not carry errors, because that place gives a
    // carry but receives none.
    EXPECT_EQ(state.CarryTries, 3);
    EXPECT_EQ(state.CarryErrors, 0);
    EXPECT_EQ(Row(3, 13, 25), " 1 0 0 X 2 1 ");
    EXPECT_EQ(Row(8, 10, 18), "         ");
    EXPECT_EQ(sheet.CursorRow, 5);
    EXPECT_FALSE(Mul().SumPhase);
}

TEST_F(MultiplicationTest, TwoDigitsByOneExplainsEachDigitAndTheLoneCarry) {
    // 99 x 9 = 891
    Start(OperationOf::Multiplication, 1, {Nine(9), 9, Nine(9)});
    EXPECT_EQ(Row(3, 15, 23), " 9 9 X 9 ");
    EXPECT_EQ(Row(4, 15, 22), " " + Rule(7));
    Type(",");  // counted, and the score line waits for the next check
    EXPECT_EQ(sheet.ScoreLine, "");
    EXPECT_EQ(sheet.Position, 1);
    // After the second wrong key the sheet writes the digit itself and moves on, so the next call
    // already concerns the tens.
    WrongTwice(1);
    EXPECT_EQ(sheet.ScoreLine, "Totale calcoli: 3 - esatti: 0 - operazioni completate: 0");
    WrongTwice(9);
    EXPECT_EQ(Cell(16, 5), "9");
    EXPECT_EQ(sheet.CursorCol, 14);
    random.Push({Nine(1), 0, Nine(1)});  // 10 x 1 comes next
    Type("7");  // the lone carry: no second try
    EXPECT_TRUE(Wrote("14,5=8"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"errore1||NON E' QUESTO IL POSTO DELLA VIRGOLA !", "errore1||RIPROVA",
                                                  "errore2|9 x 9 = 81 scrivo 1 e porto 8", "errore1||RIPROVA",
                                                  "errore2|9 x 9 = 81 e 8 che riportavo fa 89 scrivo 9 e porto 8",
                                                  "errore2|il numero da riportare era 8"}));
    // One check for the comma, two for each explained digit and one for the lone carry make six.
    EXPECT_EQ(core.session.QuestionCount, 6);
    EXPECT_EQ(core.session.RightCount, 0);
    // The two keys at the tens, which receive the 8, and the single key at the lone carry: three
    // tries, all wrong.
    EXPECT_EQ(state.CarryTries, 3);
    EXPECT_EQ(state.CarryErrors, 3);
    EXPECT_EQ(state.CompletedCount, 1);  // one digit in the multiplier: no sum
    EXPECT_EQ(Row(3, 15, 23), " 1 0 X 1 ");
}

TEST_F(MultiplicationTest, SumEndsWithItsOwnLoneCarry) {
    // 999 x 19 = 8991 + 9990 = 18981
    Start(OperationOf::Multiplication, 3, {Nine(1), Nine(9), 9, 9, Nine(9)});
    Type("1998");  // the first row ends with the lone carry 8
    EXPECT_EQ(Row(5, 11, 18), " 8 9 9 1");
    Type("999");
    EXPECT_EQ(Row(7, 11, 19), " " + Rule(7) + " ");
    // Both rows are four places long, the second counting its shift, and the fifth place of the
    // sum holds nothing but the carry from 8 + 9 + 1 = 18.
    EXPECT_EQ(sheet.LastPosition, 5);
    EXPECT_TRUE(sheet.CarryLast);
    feedback.Clear();
    WrongTwice(1);
    WrongTwice(8);
    WrongTwice(9);
    WrongTwice(8);
    std::string sumShown;
    // The hook runs while the message is being given, when the sum is still on the sheet; after it
    // the next exercise replaces the row. Searching for "riportare" picks out the lone carry's
    // message, as the digit explanations say "riportavo".
    feedback.during = [&](const std::string& call) {
        if (call.find("riportare") != std::string::npos) sumShown = Row(8, 12, 18);
    };
    random.Push({Nine(1), Nine(1), 0, 0, Nine(1)});
    Type("0");
    EXPECT_EQ(sumShown, "8 9 8 1");
    EXPECT_TRUE(Wrote("10,8=1"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "errore1||RIPROVA", "errore2|1 + 0 = 1",
                           "errore1||RIPROVA", "errore2|9 + 9 = 18 scrivo 8 e porto 1",
                           "errore1||RIPROVA", "errore2|9 + 9 = 18 e 1 che riportavo fa 19 scrivo 9 e porto 1",
                           "errore1||RIPROVA", "errore2|8 + 9 = 17 e 1 che riportavo fa 18 scrivo 8 e porto 1",
                           "errore2|il numero da riportare era 1"}));
    EXPECT_EQ(state.CompletedCount, 1);
}

// One digit to be explained: position counts the places of the product from the right, starting at
// 1 for the units, and text is the explanation expected for it.
struct ProductCase {
    int multiplicand, multiplier, position;
    const char* text;
};
// GoogleTest calls this to name the parameter in its output, so a failing case shows its
// explanation instead of raw bytes.
void PrintTo(const ProductCase& k, std::ostream* os) { *os << k.text; }

// WithParamInterface is added to the existing fixture because that fixture already derives from
// the test base class; TestWithParam would bring in a second one.
class ProductExplanationTest : public MultiplicationTest, public ::testing::WithParamInterface<ProductCase> {};

TEST_P(ProductExplanationTest, SecondWrongKeyExplainsTheDigitProduct) {
    const ProductCase& k = GetParam();
    Start(OperationOf::Multiplication, 1, {Nine(k.multiplier), k.multiplicand % 10, Nine(k.multiplicand / 10)});
    random.Push({0, 0, 0});  // a row that ends with the explained digit brings the next one
    const QByteArray product = QByteArray::number(k.multiplicand * k.multiplier);
    // Works the places to the right of the one under test. For 24 x 3 = 72 at position 2 it types
    // "2", and the digit to explain is then the 7.
    for (int p = 1; p < k.position; ++p) Type(product.mid(product.size() - p, 1).constData());
    WrongTwice(product[product.size() - k.position] - '0');
    // Stops the test here if no message came, since back() on an empty vector is undefined.
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back(), std::string("errore2|") + k.text);
}

// The cases cover a units digit without a carry, one that gives a carry, a tens digit that
// receives one, a tens digit that does both, and a zero in the multiplicand.
INSTANTIATE_TEST_SUITE_P(
    Carries, ProductExplanationTest,
    ::testing::Values(ProductCase{17, 1, 1, "7 x 1 = 7"}, ProductCase{17, 8, 1, "7 x 8 = 56 scrivo 6 e porto 5"},
                      ProductCase{24, 3, 2, "2 x 3 = 6 e 1 che riportavo fa 7"},
                      ProductCase{45, 6, 2, "4 x 6 = 24 e 3 che riportavo fa 27 scrivo 7 e porto 2"},
                      ProductCase{50, 7, 1, "0 x 7 = 0"}));

TEST_F(MultiplicationTest, ZeroInTheMiddleOfTheMultiplierAndThreeRowsAdded) {
    WorkOneTwoThreeFourFiveTimesThreeCommaZeroFive();
    EXPECT_EQ(Row(3, 9, 27), " 1,2 3 4 5 X 3,0 5 ");
    EXPECT_EQ(Row(4, 9, 27), " " + Rule(17) + " ");
    EXPECT_EQ(Row(5, 9, 18), " 6 1 7 2 5");
    EXPECT_EQ(Row(6, 7, 18), " 0 0 0 0 0 =");
    EXPECT_EQ(Cell(16, 7), "= =");
    // The third row is shifted two places, so its units stand in column 14. The three rows push
    // the rule line down to row 8 and the sum to row 9, one lower than with a two-digit
    // multiplier.
    EXPECT_EQ(Row(7, 5, 15), " 3 7 0 3 5 ");
    EXPECT_EQ(Row(8, 5, 19), " " + Rule(13) + " ");
    EXPECT_EQ(Row(9, 5, 18), " 3 7 6 5 2 2 5");
    EXPECT_EQ(Mul().AddendCount, 3);
    // Five checks for each of the three rows and seven for the sum.
    EXPECT_EQ(core.session.QuestionCount, 22);  // the five zeros are five checks
    EXPECT_EQ(core.session.RightCount, 22);
    EXPECT_TRUE(Calls().empty());

    // The comma of the product, blinking one column right of its last digit.
    EXPECT_TRUE(sheet.CommaMode);
    EXPECT_TRUE(sheet.ArrowPanelVisible);
    EXPECT_EQ(sheet.Label2Text, "Per spostare la virgola clicca sulle frecce");
    EXPECT_FALSE(state.KeysEnabled);
    EXPECT_EQ(sheet.CurrentCol, 0);
    EXPECT_EQ(sheet.CurrentRow, 0);
    EXPECT_TRUE(sheet.Timer1On);
    // The tick is made by hand so that the blinking comma comes to its visible phase without
    // waiting for a real timer.
    sheet.Timer1Timer();
    EXPECT_EQ(Cell(19, 9), ",");
    // While the comma is being placed the digit keys are off, so this key must not add a check.
    Type("5");
    EXPECT_EQ(core.session.QuestionCount, 22);

    // Each click moves the comma two columns, one digit place: from 19 to 7 in six clicks. That
    // leaves six decimals, the four of 1,2345 plus the two of 3,05, and reads 3,765225.
    for (int i = 0; i < 6; ++i) sheet.snClick();
    EXPECT_EQ(sheet.CursorCol, 7);
    random.Push({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    sheet.okadClick();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(core.session.QuestionCount, 23);
    // Confirming the comma is a check like that of a digit and adds to both counts, while the
    // placement counters record it separately.
    EXPECT_EQ(core.session.RightCount, 23);
    EXPECT_EQ(state.PlacementTries, 1);
    EXPECT_EQ(state.PlacementErrors, 0);
    EXPECT_EQ(state.CompletedCount, 1);
    EXPECT_FALSE(sheet.CommaMode);
    EXPECT_FALSE(sheet.ArrowPanelVisible);
    EXPECT_TRUE(state.KeysEnabled);
    EXPECT_EQ(Row(3, 9, 27), " 1,0 0 0 0 X 1,0 1 ");
}

TEST_F(MultiplicationTest, SumOfThreeRowsNamesThreeDigitsAndTheShiftedZeros) {
    // 61725 + 000000 + 3703500, at the hundreds and the thousands
    Start(OperationOf::Multiplication, 6, {0, 0, Nine(3), 0, Nine(5), 5, 4, 3, 2, Nine(1)});
    Type("52716");
    Type("00000");
    Type("53073");
    // The units and tens add only zeros to the 5 and the 2 of 61725. The third row's first digit
    // falls under the hundreds, so that is the first place with something to add.
    Type("52");
    WrongTwice(2);
    WrongTwice(5);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"errore1||RIPROVA", "errore2|7 + 0 + 5 = 12 scrivo 2 e porto 1",
                                                  "errore1||RIPROVA", "errore2|1 + 0 + 3 = 4 e 1 che riportavo fa 5"}));
    EXPECT_EQ(Row(9, 12, 18), "5 2 2 5");
}

TEST_F(MultiplicationTest, CommaPlacedWrongTwiceIsShownWithTheCountOfDecimals) {
    WorkOneTwoThreeFourFiveTimesThreeCommaZeroFive();
    // Confirmed without being moved, the comma stands after the last digit and gives no decimals.
    // The first mistake only asks for another try and leaves the arrows in place.
    sheet.okadClick();
    EXPECT_EQ(Calls(), std::vector<std::string>{"errore1||riprova"});
    EXPECT_TRUE(sheet.ArrowPanelVisible);
    EXPECT_TRUE(sheet.CommaMode);
    sheet.snClick();
    random.Push({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::string sumRowShown;
    // Reads the sum while the explanation is being given, before the next exercise is laid out.
    // The comma is by then in its right column 7, and the pupil's, in column 17, is gone.
    feedback.during = [&](const std::string& call) {
        if (call.rfind("errore2", 0) == 0) sumRowShown = Row(9, 5, 19);
    };
    sheet.okadClick();
    EXPECT_EQ(sumRowShown, " 3,7 6 5 2 2 5 ");
    EXPECT_EQ(Calls().back(), "errore2|ci sono in tutto 6 cifre decimali!\rLa virgola deve essere spostata di 6 posti");
    EXPECT_EQ(state.PlacementTries, 2);
    EXPECT_EQ(state.PlacementErrors, 2);
    EXPECT_EQ(core.session.RightCount, 22);
    EXPECT_EQ(state.CompletedCount, 1);
    EXPECT_FALSE(sheet.ArrowPanelVisible);
    EXPECT_TRUE(state.KeysEnabled);
}

TEST_F(MultiplicationTest, FiveDigitsByTwoWithFiveDecimalsInAll) {
    // 9,8765 x 4,3: 296295 with the lone carry 2, then 395060 with the lone carry 3, shifted.
    Start(OperationOf::Multiplication, 5, {0, 0, Nine(4), Nine(3), 5, 6, 7, 8, Nine(9)});
    // The first two draws set the decimals: three choices for the multiplicand (two to four) and
    // two for the multiplier (none or one). In both, a draw of 0 gives the largest number, here
    // four and one.
    EXPECT_EQ(random.asked, (std::vector<int>{3, 2, 9, 9, 10, 10, 10, 10, 9}));
    EXPECT_EQ(Row(3, 9, 25), " 9,8 7 6 5 X 4,3 ");
    EXPECT_EQ(Row(4, 9, 25), " " + Rule(15) + " ");
    Type("592692");
    Type("060593");
    // The last row carried, so the sum is a place longer: rule line from column 6.
    EXPECT_EQ(Row(7, 5, 19), " " + Rule(13) + " ");
    // Five digits, the shift and the lone carry of the second row make seven places. The last one
    // adds the 3 of that row to the carry, so it counts as an ordinary digit and CarryLast is
    // false.
    EXPECT_EQ(sheet.LastPosition, 7);
    EXPECT_FALSE(sheet.CarryLast);
    Type("5986424");
    EXPECT_EQ(Row(8, 5, 18), " 4 2 4 6 8 9 5");
    EXPECT_TRUE(Calls().empty());
    sheet.okadClick();
    // Four clicks bring the comma to column 11, one short of the five decimals needed.
    for (int i = 0; i < 4; ++i) sheet.snClick();
    random.Push({0, 0, 0, 0, 0, 0, 0, 0, 0});
    sheet.okadClick();
    // The log shows the correction: a comma written in column 9 and a blank over the pupil's in
    // column 11. The sheet itself has already gone on to the next exercise.
    EXPECT_TRUE(Wrote("9,8=,"));
    EXPECT_TRUE(Wrote("11,8= "));
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "errore1||riprova",
                           "errore2|ci sono in tutto 5 cifre decimali!\rLa virgola deve essere spostata di 5 posti"}));
    EXPECT_EQ(state.CompletedCount, 1);
}

TEST(CommaExplanationTest, OneDecimalIsSaidInTheSingular) {
    // The byte E8 is the accented e in Latin-1, the encoding of these messages, and \r separates
    // their two lines. One decimal needs its own wording, as number, noun and verb all change.
    EXPECT_EQ(Multiplication::CommaExplanation(1),
              "c'\xE8 in tutto una sola cifra decimale\rLa virgola deve essere spostata di un posto");
    EXPECT_EQ(Multiplication::CommaExplanation(2),
              "ci sono in tutto 2 cifre decimali!\rLa virgola deve essere spostata di 2 posti");
}

// Every generated exercise of each level, worked by the arithmetic of the factors shown.
class GeneratedMultiplicationTest : public SessionTest, public ::testing::WithParamInterface<int> {};

namespace {

// A factor read off row 3: its digits and how many stand right of its comma.
struct Factor {
    // Held without the comma, first digit first, so 3,05 is "305" with 2 decimals.
    QByteArray digits;
    int decimals = 0;
};

Factor ReadFactor(const ColumnSheet& sheet, int from, int to) {
    Factor f;
    // Stays at -1 until a comma is met, so digits before it are not counted. A factor without a
    // comma ends at -1, which the max below turns into 0.
    int afterComma = -1;
    for (int c = from; c <= to; ++c) {
        const QByteArray t = sheet.Cell(c, 3);
        if (t == ",") afterComma = 0;
        else if (t.size() == 1 && t[0] >= '0' && t[0] <= '9') {
            f.digits += t;
            if (afterComma >= 0) ++afterComma;
        }
    }
    f.decimals = std::max(0, afterComma);
    return f;
}

}  // namespace

TEST_P(GeneratedMultiplicationTest, EveryRowTypedAsTheArithmeticSaysIsRight) {
    const int level = GetParam();
    // The number given to the generator depends only on the level, so a failing exercise turns up
    // again at the same n in the next run.
    TwisterRandom twister(77u + static_cast<unsigned>(level));
    // Has to be set before the core is built from ctx. The generator is declared ahead of the core
    // and the sheet, so it also outlives them.
    ctx.random = &twister;
    ProgramCore core(ctx);
    QuattroState state;
    state.Operation = OperationOf::Multiplication;
    state.Level = level;
    state.KeysEnabled = true;
    ColumnSheet sheet(core, state);
    sheet.StartSession();
    // Takes a number as it is written and sends its digits from the units leftwards, the order the
    // sheet asks for.
    auto type = [&](const QByteArray& digitsFromTheLeft) {
        for (int i = static_cast<int>(digitsFromTheLeft.size()) - 1; i >= 0; --i)
            sheet.foglioKeyPress(QChar::fromLatin1(digitsFromTheLeft[i]));
    };
    // Digits of the multiplicand and of the multiplier, one pair for each level from 1 to 6.
    const int lengths[][2] = {{2, 1}, {3, 1}, {3, 2}, {4, 2}, {5, 2}, {5, 3}};
    std::set<std::pair<int, int>> decimalsSeen;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        // The X stands in column 20, so the columns on either side of it hold one factor each.
        const Factor multiplicand = ReadFactor(sheet, 0, 19), multiplier = ReadFactor(sheet, 21, 39);
        ASSERT_EQ(multiplicand.digits.size(), lengths[level - 1][0]);
        ASSERT_EQ(multiplier.digits.size(), lengths[level - 1][1]);
        // Neither factor may begin with zero and the multiplier may not end with one; a zero
        // inside the multiplier is allowed.
        ASSERT_NE(multiplicand.digits[0], '0');
        ASSERT_NE(multiplier.digits[0], '0');
        ASSERT_NE(multiplier.digits.back(), '0');
        decimalsSeen.insert({multiplicand.decimals, multiplier.decimals});
        const long long a = multiplicand.digits.toLongLong();
        for (int k = 1; k <= multiplier.digits.size(); ++k) {
            const int m = multiplier.digits[multiplier.digits.size() - k] - '0';
            // The padding matters for a zero in the multiplier, whose row is still typed in full:
            // 0 becomes "00000" for five digits. Longer products are left as they are and include
            // the lone carry, as 99 x 9 = 891 does.
            type(QByteArray::number(a * m).rightJustified(multiplicand.digits.size(), '0'));
        }
        // With a single-digit multiplier the only row is already the result and there is no sum to
        // type.
        if (multiplier.digits.size() > 1) type(QByteArray::number(a * multiplier.digits.toLongLong()));
        if (level >= 5) {
            ASSERT_TRUE(sheet.CommaMode);
            // The comma starts to the right of the units, so the clicks needed are the decimals of
            // the two factors added together.
            for (int i = 0; i < multiplicand.decimals + multiplier.decimals; ++i) sheet.snClick();
            sheet.okadClick();
        }
        // Checked on each pass because a row taken as finished too early or too late would put all
        // the following keys out of step.
        ASSERT_EQ(state.CompletedCount, n + 1);
        ASSERT_EQ(core.session.RightCount, core.session.QuestionCount);
    }
    EXPECT_TRUE(feedback.calls.empty());
    const std::set<std::pair<int, int>> integers{{0, 0}};
    const std::set<std::pair<int, int>> levelFive{{2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}};
    const std::set<std::pair<int, int>> levelSix{{2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}};
    // Equality works both ways: no pair of decimals outside the level's range may appear, and the
    // 300 exercises must have produced every pair within it.
    EXPECT_EQ(decimalsSeen, level == 5 ? levelFive : level == 6 ? levelSix : integers);
}

// Range leaves out its upper end, so this runs levels 1 to 6.
INSTANTIATE_TEST_SUITE_P(Levels, GeneratedMultiplicationTest, ::testing::Range(1, 7));

// ---- The sheet window during a multiplication

namespace {

class MultiplicationWindowTest : public QuattroTest {
protected:
    // Nearer the cell's sides, so that ink spilling into the cell between the marks of "= ="
    // shows.
    int InkPixels(int col, int row) { return QuattroTest::InkPixels(col, row, 1); }
};

}  // namespace

TEST_F(MultiplicationWindowTest, ChosenInTheSetupWindowTheCommaIsConfirmedWithReturn) {
    WritePupil("Anna Bianchi");
    Settings(0);
    Open();
    Win1().RadioGroup1->Button(2)->click();
    // Buttons are numbered from zero, so button 4 is level 5. The choice is stored as 25, and the
    // next test opens level 6 from the setting 26.
    Win1().RadioGroup2->Button(4)->click();
    Ok({0, 0, Nine(4), Nine(3), 5, 6, 7, 8, Nine(9)});  // 9,8765 x 4,3
    EXPECT_EQ(StoredSlot2(), 25);
    EXPECT_EQ(program->core.session.ExerciseCode, "MOLTIPL_5");
    TQUATTRO2F& w = Sheet();
    ASSERT_TRUE(w.isVisible());
    QTest::keyClicks(w.foglio, "592692");
    QTest::keyClicks(w.foglio, "060593");
    QTest::keyClicks(w.foglio, "5986424");
    ASSERT_TRUE(w.muovoaddendi->isVisible());
    EXPECT_EQ(w.Label2->text(), "Per spostare la virgola clicca sulle frecce");
    // The focus has to pass from the sheet to OK when the arrows appear, otherwise Return would
    // not confirm the comma.
    ASSERT_EQ(w.focusWidget(), w.okad);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(feedback.calls, std::vector<std::string>{"errore1||riprova"});
    for (int i = 0; i < 5; ++i) QTest::mouseClick(w.sn, Qt::LeftButton);
    EXPECT_EQ(Model().CursorCol, 9);
    ASSERT_EQ(w.focusWidget(), w.okad) << "the arrows leave the focus on OK";
    random.Push({0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The Enter key of the keypad is a different key from Return in Qt, so it is tried separately.
    QTest::keyClick(w.focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(w.muovoaddendi->isVisible());
    EXPECT_EQ(w.focusWidget(), w.foglio);
    EXPECT_EQ(program->state.CompletedCount, 1);
    QTest::keyClick(w.foglio, Qt::Key_Return);  // nothing for the sheet
    // Six checks for each row with its lone carry, seven for the sum and two for the comma make
    // 21; only the first placement was wrong.
    EXPECT_EQ(program->core.session.QuestionCount, 21);

    feedback.Clear();
    QTest::mouseClick(w.stopbtn, Qt::LeftButton);
    const auto recs = DecodeResults(ReadFile("Anna_Bia.rs1"));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].ExerciseCode, "MOLTIPL_5");
    EXPECT_EQ(recs[0].QuestionCount, 21);
    EXPECT_EQ(recs[0].RightCount, 20);
    EXPECT_EQ(recs[0].Extra1, 0);   // carry errors
    EXPECT_EQ(recs[0].Extra2, 12);  // carry tries: 5 + 5 in the rows, 2 in the sum
    EXPECT_EQ(recs[0].Extra3, 1);   // placement errors
    EXPECT_EQ(recs[0].Extra4, 2);   // placement tries
    EXPECT_EQ(quits, 1);
}

TEST_F(MultiplicationWindowTest, MarksOfTheThirdRowShowWholeAcrossTheirCells) {
    Settings(26);
    Open();
    Ok({0, 0, Nine(3), 0, Nine(5), 5, 4, 3, 2, Nine(1)});  // 1,2345 x 3,05
    QTest::keyClicks(Sheet().foglio, "52716");
    EXPECT_GT(InkPixels(18, 6), 0);
    QTest::keyClicks(Sheet().foglio, "00000");
    ASSERT_EQ(Model().Cell(16, 7), "= =");
    EXPECT_GT(InkPixels(16, 7), 0);
    // The text is written in cell 16 but drawn across three cells. The gap between the two marks
    // has to fall on cell 17, so that each mark stands under a digit place.
    EXPECT_EQ(InkPixels(17, 7), 0);
    EXPECT_GT(InkPixels(18, 7), 0);
    EXPECT_EQ(InkPixels(18, 7), InkPixels(18, 6)) << "the same mark as the second row's";
}

// ---- The record of every answer

// Each digit of a partial product is the product of two digits; the sum's digits are the
// addition's, carries where one is given or received; the lone carry has no fact.
TEST_F(MultiplicationTest, PartialProductsAndTheirSumAreRecordedWithTheirFacts) {
    KeepAnswers("quattro");
    // 345 x 12 = 690 + 3450 = 4140
    Start(OperationOf::Multiplication, 3, {Nine(1), Nine(2), 5, 4, Nine(3)});
    Type("096");
    Type("543");
    Type("0");
    WrongTwice(4);
    Type("1");
    // The fields shown are the kind of answer, the fact, what was typed, what was expected,
    // whether it was right and the number of the try. The fact leaves the carry out: 4x2 is
    // recorded with 9 because the digit includes the 1 carried from 5x2.
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{
                                "partial|5x2|0|0|1|1|0|0", "partial|4x2|9|9|1|1|0|0", "partial|3x2|6|6|1|1|0|0",
                                "partial|5x1|5|5|1|1|0|0", "partial|4x1|4|4|1|1|0|0", "partial|3x1|3|3|1|1|0|0",
                                "digit|0+0|0|0|1|1|0|0", "carry|9+5|5|4|0|1|0|0", "carry|9+5|5|4|0|2|0|0",
                                "carry|6+4|1|1|1|1|0|0"}));
}

TEST_F(MultiplicationTest, LoneCarryAndMisplacedCommaAreRecordedWithoutAFact) {
    KeepAnswers("quattro");
    // 99 x 9 = 891
    Start(OperationOf::Multiplication, 1, {Nine(9), 9, Nine(9)});
    Type(",");
    Type("1");
    Type("9");
    random.Push({Nine(1), 0, Nine(1)});  // 10 x 1 comes next
    Type("9");                            // the lone carry 8
    // The comma is recorded against the 1 expected in that cell, but does not use up a try: the
    // right digit typed next is still on its first.
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"comma|NULL|,|1|0|1|0|0", "partial|9x9|1|1|1|1|0|0",
                                                      "partial|9x9|9|9|1|1|0|0", "carry|NULL|9|8|0|1|0|0"}));
}

// The product's comma: how many decimals the pupil's place gives it, against how many it has.
TEST_F(MultiplicationTest, CommaOfTheProductIsRecordedByItsDecimals) {
    WorkOneTwoThreeFourFiveTimesThreeCommaZeroFive();
    // Recording begins after the digits have been worked, so the rows below contain just the two
    // placements.
    KeepAnswers("quattro");
    sheet.okadClick();
    sheet.snClick();
    random.Push({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    sheet.okadClick();
    // The typed value is the number of decimals the comma gave, 0 and then 1 after one click,
    // against the 6 that the factors require.
    EXPECT_EQ(AnswerRows(), (std::vector<std::string>{"comma|NULL|0|6|0|1|0|0", "comma|NULL|1|6|0|2|0|0"}));
}
