// The fraction rules without windows: the stored choice, the level's numbers, the draws of
// every kind in their order, the expected answers and the texts shown when an answer is wrong.
#include "frazrules.h"
#include "support/testsupport.h"

#include "core/texts.h"

namespace {

// Texts arrive as Windows-1252 bytes and the literals here are UTF-8, so accented letters match
// only after this conversion.
std::string U(const QByteArray& cp1252) { return FromCp1252(cp1252).toStdString(); }

}  // namespace

// A slot packs the choice as kind * 10 + level: 37 gives kind 3, level 7. Kind and level are each
// brought into range, the level against the limit of its own kind: 29 keeps kind 2 but drops to
// level 3. In 1000 the kind becomes 5, and the units digit 0 becomes level 1.
TEST(StoredChoice, SlotIsBroughtIntoTheLists) {
    struct Case {
        int32_t slot;
        int kind, level;
    } cases[] = {
        {0, 0, 1},     // a record of zeros: first kind, level 1
        {40, 4, 1},    // level 0 means level 1
        {37, 3, 7},    // "Confronta le frazioni", level 7
        {32, 3, 2},
        {29, 2, 3},    // beyond the three levels of the complement: the last
        {99, 5, 3},    // beyond the kinds: the last kind, its last level
        {1000, 5, 1},
        {-7, 0, 1},    // below the lists: the first
    };
    for (const Case& c : cases) {
        const StoredChoice got = ChoiceFromSlot(c.slot);
        EXPECT_EQ(got.kind, c.kind) << c.slot;
        EXPECT_EQ(got.level, c.level) << c.slot;
    }
    // The way back uses the same packing, 3 * 10 + 7, so a valid choice survives the round trip.
    EXPECT_EQ(SlotFromChoice(3, 7), 37);
}

// The kind is a character here, not the integer of the stored choice. The limit does not simply
// grow with the level: for kind '4' it goes from 10 at level 6 back to 1 at level 7.
TEST(StoredChoice, LevelFixesTheLimit) {
    struct Case {
        char kind;
        int level, limit;
    } cases[] = {
        {'1', 1, 10}, {'1', 2, 10}, {'1', 3, 30}, {'1', 4, 30}, {'1', 5, 100}, {'2', 6, 100},
        {'3', 1, 10}, {'3', 2, 100}, {'3', 3, 1000},
        {'4', 1, 1},  {'4', 3, 1},  {'4', 4, 10}, {'4', 6, 10}, {'4', 7, 1},  {'4', 8, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelLimitOf(c.kind, c.level), c.limit) << c.kind << " level " << c.level;
    EXPECT_TRUE(GuidedCalcOf(1));
    EXPECT_FALSE(GuidedCalcOf(2));
    EXPECT_TRUE(GuidedCalcOf(5));
}

TEST(FractionOfNumber, DrawsDenominatorThenNumeratorThenMultiple) {
    // Scripted values are zero-based: b is the draw plus 2, while a and k are the draw plus 1. N
    // is then 4 * 3 = 12 and R is 3 * 3 = 9.
    ScriptedRandom rng{2, 2, 2};  // b = 4, a = 3, k = 3
    const FractionOfNumber q = DrawFractionOfNumber(rng, false, 10);
    // The list holds the bound of each request, so a changed range or order fails here even if the
    // resulting numbers happen to agree.
    EXPECT_EQ(rng.asked, (std::vector<int>{9, 9, 10}));
    EXPECT_EQ(q.b, 4);
    EXPECT_EQ(q.a, 3);
    EXPECT_EQ(q.N, 12);
    EXPECT_EQ(q.Q, 3);
    EXPECT_EQ(q.R, 9);
    EXPECT_EQ(U(q.SolutionText()), "3\r----  x 12 = 9\r4");
    EXPECT_EQ(U(q.StepExplanation(1)), "No, 12 va diviso per 4");
    EXPECT_EQ(U(q.StepExplanation(2)), "No, 12 : 4 = 3");
    EXPECT_EQ(U(q.StepExplanation(3)), "No, 3 va moltiplicato per 3");
}

// In this direction the given number is a * k = 15 and the answer is b * k = 20. The steps
// therefore divide by the numerator and multiply by the denominator, the reverse of the direct
// question.
TEST(FractionOfNumber, NumberFromItsFractionDividesByTheNumerator) {
    ScriptedRandom rng{2, 2, 4};  // b = 4, a = 3, k = 5: 15 is 3/4 of 20
    const FractionOfNumber q = DrawFractionOfNumber(rng, true, 30);
    EXPECT_EQ(rng.asked, (std::vector<int>{9, 9, 30}));
    EXPECT_EQ(q.N, 15);
    EXPECT_EQ(q.StepExpected(1), 3);
    EXPECT_EQ(q.StepExpected(2), 5);
    EXPECT_EQ(q.StepExpected(3), 4);
    EXPECT_EQ(q.R, 20);
    EXPECT_EQ(U(q.SolutionText()), "3\r----  : 15 = 20\r4");
    EXPECT_EQ(U(q.StepExplanation(1)), "No, 15 va diviso per 3");
    EXPECT_EQ(U(q.StepExplanation(3)), "No, 5 va moltiplicato per 4");
}

TEST(FractionOfNumber, ImproperFractionAndTheLargestNumbers) {
    // One script feeds two questions, three draws each, so a surplus draw in the first would shift
    // the second. Both use the extremes: b = 2 with a = 9, then b = 10 with a = 1 and k = 100.
    ScriptedRandom rng{0, 8, 6, 8, 0, 99};
    const FractionOfNumber improper = DrawFractionOfNumber(rng, false, 10);  // 9/2 of 14
    EXPECT_EQ(improper.N, 14);
    EXPECT_EQ(improper.R, 63);
    const FractionOfNumber largest = DrawFractionOfNumber(rng, false, 100);  // 1/10 of 1000
    EXPECT_EQ(largest.N, 1000);
    EXPECT_EQ(largest.R, 100);
}

// A leading zero is accepted and still read as decimal. The first refused number is one above the
// largest signed 32-bit value, and empty input yields no value rather than 0.
TEST(WholeNumber, DigitsWithinThirtyTwoBitsOnly) {
    EXPECT_EQ(WholeNumber("09"), 9);
    EXPECT_EQ(WholeNumber("0"), 0);
    EXPECT_EQ(WholeNumber("2147483647"), 2147483647);
    for (const char* bad : {"2147483648", "99999999999999999999", "12 3", "4,5", "1a2", ""})
        EXPECT_FALSE(WholeNumber(bad).has_value()) << bad;
}

TEST(Complement, RedrawsUntilTheNumeratorIsSmaller) {
    // A refusal discards both terms, so b is drawn again together with a. Equal terms are refused
    // too, which keeps c = b - a at 1 or more.
    ScriptedRandom rng{1, 4, 3, 4, 5, 2};  // 3 and 5, 5 and 5 are refused; then b = 7, a = 3
    const Complement q = DrawComplement(rng, 10);
    EXPECT_EQ(rng.asked, (std::vector<int>{9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(q.b, 7);
    EXPECT_EQ(q.a, 3);
    EXPECT_EQ(q.c, 4);
    EXPECT_EQ(U(q.NumeratorExplanation()), "Al numeratore va 7 - 3 = 4");
    EXPECT_EQ(U(q.Solution()), "la frazione complementare é 4/7");
    // Checks the raw bytes without conversion: the accented letter is a single byte, so the tail
    // is exactly five bytes long.
    EXPECT_EQ(q.Solution().right(5), QByteArray("\xE9 4/7"));  // Windows-1252
}

TEST(Complement, LevelOneReachesTenAsDenominator) {
    ScriptedRandom rng{8, 8};
    const Complement q = DrawComplement(rng, 10);
    EXPECT_EQ(q.b, 10);
    EXPECT_EQ(q.a, 9);
    EXPECT_EQ(q.c, 1);
}

TEST(DecimalDigits, ZerosComeFromTheTopDrawsAndTheEndsAreRedrawn) {
    // The five draws out of 13 give 0, 5, 0, 9, 0, since 12 and 10 count as zero. The first digit
    // is redrawn out of 10 as 0, then 3, and the last as 7. The middle zero stays. The final draw
    // 2 gives k = 3.
    ScriptedRandom rng{0, 5, 12, 9, 10, 0, 3, 7, 2};
    const DecimalDigits g = DrawDecimalDigits(rng);
    EXPECT_EQ(rng.asked, (std::vector<int>{13, 13, 13, 13, 13, 10, 10, 10, 3}));
    EXPECT_EQ(g.d, (std::array<int, 5>{3, 5, 0, 9, 7}));
    EXPECT_EQ(g.k, 3);
}

// The draws are five digits, then the one for k; level 3 adds one for the digits before the comma,
// and with two of those another that replaces k.
struct DecimalCase {
    const char* name;
    int level;
    std::vector<int> draws;
    const char* shown, *numerator, *denominator, *message;
};
// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.name; }

class DecimalQuestionTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalQuestionTest, ShownNumberAndItsFraction) {
    const DecimalCase& c = GetParam();
    ScriptedRandom rng;
    for (int v : c.draws) rng.Push(v);
    const DecimalQuestion q = DrawDecimalQuestion(rng, c.level);
    // An empty script proves that every listed draw was used, including the extra ones of level 3.
    EXPECT_EQ(rng.Left(), 0u);
    EXPECT_EQ(U(q.Shown()), c.shown);
    EXPECT_EQ(U(q.numerator), c.numerator);
    EXPECT_EQ(U(q.denominator), c.denominator);
    EXPECT_EQ(U(q.DecimalSolution()), std::string("Il numero decimale corrispondente é ") + c.message);
    EXPECT_EQ(U(q.FractionSolution()),
              std::string("la frazione corrispondente é ") + c.numerator + "/" + c.denominator);
}

// In L3_two_digits_one_decimal the sixth draw sets k = 3, the 2 asks for two digits before the
// comma, and the last 0 brings k to 1: 47,3. The solution text has a point at levels 1 and 2 but a
// comma at level 3. The case names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, DecimalQuestionTest,
    ::testing::Values(
        // level 1: one digit, the last, after the zeros
        DecimalCase{"L1_thousandths", 1, {1, 1, 1, 1, 7, 2}, "0,007 =", "7", "1000", "0.007"},
        DecimalCase{"L1_hundredths", 1, {1, 1, 1, 1, 7, 1}, "0,07 =", "7", "100", "0.07"},
        // level 2: the last k digits
        DecimalCase{"L2_hundredths", 2, {1, 1, 1, 2, 5, 1}, "0,25 =", "25", "100", "0.25"},
        DecimalCase{"L2_zeros_before_the_digit", 2, {1, 1, 0, 10, 4, 2}, "0,004 =", "4", "1000", "0.004"},
        // level 3: no digit, one or two digits before the comma; with two, at most two after
        DecimalCase{"L3_no_integer_part", 3, {2, 2, 2, 11, 6, 1, 0}, "0,06 =", "6", "100", "0,06"},
        DecimalCase{"L3_one_digit", 3, {8, 2, 3, 4, 5, 2, 1}, "8,345 =", "8345", "1000", "8,345"},
        DecimalCase{"L3_two_digits_one_decimal", 3, {4, 7, 1, 1, 3, 2, 2, 0}, "47,3 =", "473", "10", "47,3"},
        DecimalCase{"L3_two_digits_two_decimals", 3, {4, 7, 1, 3, 5, 0, 2, 1}, "47,35 =", "4735", "100", "47,35"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecimalQuestion, EitherSeparatorIsRightAndNothingElse) {
    ScriptedRandom rng{1, 1, 1, 2, 5, 1};  // 25/100
    const DecimalQuestion q = DrawDecimalQuestion(rng, 2);
    EXPECT_TRUE(q.AcceptsDecimal("0,25"));
    EXPECT_TRUE(q.AcceptsDecimal("0.25"));
    // The answer is compared as written, not by value: 0,250 equals 0,25 but is refused.
    for (const char* wrong : {"0,250", "1/4", "25", "00,25", "0,2"}) EXPECT_FALSE(q.AcceptsDecimal(wrong)) << wrong;
    EXPECT_EQ(U(q.NumeratorExplanation()), "Al numeratore va 25");
}

TEST(Comparison, ExactComparisonOfTheCrossProducts) {
    EXPECT_EQ(CompareFractions(4, 8, 1, 2), Equal);
    EXPECT_EQ(CompareFractions(2, 5, 2, 3), Less);
    EXPECT_EQ(CompareFractions(3, 4, 1, 2), Greater);
    // The products are 100 * 98 = 9800 and 99 * 99 = 9801, a difference of one that rounding could
    // hide.
    EXPECT_EQ(CompareFractions(100, 99, 99, 98), Less);  // 100/99 < 99/98: close, still exact
}

struct ComparisonCase {
    int level, limit;
    std::vector<int> draws;
    std::vector<int> asked;
    int A, B, C, D;
};

// Terms are drawn in the order A, B, C, D, each as the draw plus 1 from a range of ten times the
// limit; a shared term is skipped. Levels 3 and 6 draw all four, then r out of 10 decides: even
// copies B into D, odd copies A into C.
TEST(Comparison, LevelsShareTermsAsTheirTextsSay) {
    const ComparisonCase cases[] = {
        {1, 1, {2, 6, 4}, {10, 10, 10}, 3, 7, 5, 7},              // B = D
        {2, 1, {1, 4, 2}, {10, 10, 10}, 2, 5, 2, 3},              // A = C
        {3, 1, {1, 2, 3, 4, 5}, {10, 10, 10, 10, 10}, 2, 3, 4, 3},  // r = 6: D = B
        {6, 10, {1, 2, 3, 4, 4}, {100, 100, 100, 100, 10}, 2, 3, 2, 5},  // r = 5: C = A
        {4, 10, {99, 49, 0}, {100, 100, 100}, 100, 50, 1, 50},
        {7, 1, {3, 7, 0, 1}, {10, 10, 10, 10}, 4, 8, 1, 2},
    };
    for (const ComparisonCase& c : cases) {
        // A fresh generator per case keeps the recorded bounds of one level out of the next.
        ScriptedRandom rng;
    for (int v : c.draws) rng.Push(v);
        const Comparison q = DrawComparison(rng, c.level, c.limit);
        EXPECT_EQ(rng.asked, c.asked) << "level " << c.level;
        EXPECT_EQ((std::array<int, 4>{q.A, q.B, q.C, q.D}), (std::array<int, 4>{c.A, c.B, c.C, c.D})) << "level " << c.level;
    }
}

// The terms are set by hand, so no draw is involved: 3 * 2 = 6 exceeds 1 * 4 = 4, hence the sign.
// Only the left text carries it, on the bar line between the carriage returns. The timeout texts
// have a longer bar and wider spacing than the error texts.
TEST(Comparison, WrongAndTimeoutTextsShowTheRightSign) {
    Comparison q;
    q.A = 3;
    q.B = 4;
    q.C = 1;
    q.D = 2;
    EXPECT_EQ(U(q.Sign()), ">");
    EXPECT_EQ(U(q.ErrorLeft()), "3\r-----  >\r4");
    EXPECT_EQ(U(q.ErrorRight()), "1\r-----\r2");
    EXPECT_EQ(U(q.TimeoutLeft()), "3\r------    >\r4");
    EXPECT_EQ(U(q.TimeoutRight()), "1\r------\r2");
}
