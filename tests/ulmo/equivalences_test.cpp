// The rules of ulmo without its window: digits moved by powers of ten, the accepted answer
// texts, the case table of every level, and the unit conversions with scripted draws.
#include "equivalences.h"
#include "support/testsupport.h"

#include <string>

namespace {

// ---- Digits moved by powers of ten

struct MoveCase {
    // Digits before and after the comma, kept as two separate texts. They go in and come out
    // uncleaned, so outer zeros and an empty part are legal here.
    const char* integerPart;
    const char* fractionPart;
    // Index into the operator list, from 1 for x 10000 to 8 for : 10000. Values up to 4 multiply
    // and values from 5 divide.
    int op;
    const char* integerAfter;
    const char* fractionAfter;
    // The same result after cleaning, once with a comma and once with a point. A whole result has
    // no separator, so both texts are then equal.
    const char* comma;
    const char* point;
};

// GoogleTest finds this overload by argument lookup and uses it to describe the parameter in
// failure messages. Without it the struct would be dumped as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.integerPart << "," << c.fractionPart << " op " << c.op; }

class DigitMoveTest : public ::testing::TestWithParam<MoveCase> {};

// Checks both stages on one pair of parts: ApplyOperator changes i and f in place, then
// MakeAnswerTexts reads the moved digits. For 3,7 : 10000 the four moves give "" and "37", "037",
// "0037", "00037", and the empty whole part becomes the single 0 of "0,00037".
TEST_P(DigitMoveTest, OperatorMovesDigitsAndAnswersAreCleaned) {
    const MoveCase& c = GetParam();
    QByteArray i = c.integerPart, f = c.fractionPart;
    ApplyOperator(c.op, i, f);
    // The uncleaned parts are compared first, so a wrong move is told apart from a wrong cleaning.
    // 0,45 x 100 must leave "045" here although the answer is "45".
    EXPECT_EQ(i, QByteArray(c.integerAfter));
    EXPECT_EQ(f, QByteArray(c.fractionAfter));
    const AnswerTexts a = MakeAnswerTexts(i, f);
    EXPECT_EQ(a.CommaAnswer, QByteArray(c.comma));
    EXPECT_EQ(a.PointAnswer, QByteArray(c.point));
}

INSTANTIATE_TEST_SUITE_P(Operations, DigitMoveTest,
                         ::testing::Values(MoveCase{"345", "", 4, "3450", "", "3450", "3450"},          // 345 x 10
                                           MoveCase{"0", "45", 3, "045", "", "45", "45"},               // 0,45 x 100
                                           MoveCase{"3", "7", 8, "", "00037", "0,00037", "0.00037"},    // 3,7 : 10000
                                           MoveCase{"500", "", 7, "", "500", "0,5", "0.5"},             // 500 : 1000
                                           MoveCase{"12", "34", 1, "123400", "", "123400", "123400"},   // x 10000
                                           MoveCase{"120", "05", 5, "12", "005", "12,005", "12.005"}));  // : 10

// The bar in the compared texts marks where the comma stands. The two calls being tested change
// their arguments, so each expectation continues from the state left by the one before.
TEST(DigitMoves, EachStepMovesOneDigitAndSuppliesAMissingZero) {
    QByteArray i = "0", f = "45";
    MultiplyByTen(i, f);
    EXPECT_EQ(i + "|" + f, QByteArray("04|5"));
    MultiplyByTen(i, f);
    EXPECT_EQ(i + "|" + f, QByteArray("045|"));
    // The fraction is used up by now, so this step has to append a zero to the whole part: "045"
    // becomes "0450". The leading zero stays, because cleaning is not the task of the move.
    MultiplyByTen(i, f);
    EXPECT_EQ(i + "|" + f, QByteArray("0450|"));
    i = "";
    f = "";
    // With both parts empty there is no digit to carry over, so a zero is supplied to the fraction
    // and the whole part stays empty.
    DivideByTen(i, f);
    EXPECT_EQ(i + "|" + f, QByteArray("|0"));
}

// Zeros between other digits carry value and must survive: "0120" loses its last zero but keeps
// the first, which gives 70,012. An empty whole part is written as one 0 before the comma.
TEST(DigitMoves, AnswerTextsDropOuterZerosOnly) {
    EXPECT_EQ(MakeAnswerTexts("0070", "0120").CommaAnswer, QByteArray("70,012"));
    EXPECT_EQ(MakeAnswerTexts("0070", "0120").PointAnswer, QByteArray("70.012"));
    EXPECT_EQ(MakeAnswerTexts("", "05").CommaAnswer, QByteArray("0,05"));
    // Zeros only are still an answer that can be typed.
    EXPECT_EQ(MakeAnswerTexts("00", "000").CommaAnswer, QByteArray("0"));
    // When the fraction is cleaned away completely the separator goes with it, so the point text
    // is "0" too and not "0." with nothing behind it.
    EXPECT_EQ(MakeAnswerTexts("00", "000").PointAnswer, QByteArray("0"));
}

// ---- The case table of the operations, level by level

// Pattern and operator range of each case (rows) at each level (columns); "—": never drawn.
const char* const ExpectedCells[20][9] = {
    {"d 3–4", "d 3–4", "d 2–4", "d 3–6", "d 3–6", "d 2–7", "d 2–7", "d 1–8", "d 1–8"},
    {"dd 3–4", "dd 3–4", "dd 2–4", "dd 3–6", "dd 3–6", "dd 2–7", "dd 2–7", "dd 1–8", "dd 1–8"},
    {"d00 3–6", "d00 3–6", "d00 3–6", "d00 4–6", "d00 4–6", "d00 2–7", "d00 2–7", "d00 2–8", "d00 2–8"},
    {"dd0 3–5", "dd0 3–5", "dd0 3–5", "dd0 3–6", "dd0 3–6", "dd0 2–7", "dd0 2–7", "dd0 2–8", "dd0 2–8"},
    {"ddd 3–4", "ddd 3–4", "ddd 2–4", "ddd 3–6", "ddd 3–6", "ddd 2–7", "ddd 2–7", "ddd 2–8", "ddd 2–8"},
    {"—", "d000 4–6", "d000 4–7", "d0 4–6", "d000 4–6", "d000 4–7", "d000 4–7", "d000 3–8", "d000 3–8"},
    {"—", "dd00 3–6", "dd00 4–6", "dd0 4–6", "dd00 4–6", "dd00 4–7", "dd00 4–7", "dd00 3–8", "dd00 3–8"},
    {"—", "ddd0 4–5", "ddd0 3–5", "dd0 3–6", "ddd0 3–6", "ddd0 3–7", "ddd0 3–7", "ddd0 3–8", "ddd0 3–8"},
    {"—", "—", "—", "0,dd 3–6", "0,dd 3–6", "0,dd 2–7", "0,dd 2–7", "0,dd 1–7", "0,dd 1–7"},
    {"—", "—", "—", "d,d 3–6", "d,d 3–6", "d,d 2–7", "d,d 2–7", "d,d 1–8", "d,d 1–8"},
    {"—", "—", "—", "d,dd 3–6", "d,dd 3–6", "d,dd 2–7", "d,dd 2–7", "d,dd 1–8", "d,dd 1–8"},
    {"—", "—", "—", "dd,d 3–6", "dd,d 3–6", "dd,d 2–7", "dd,d 2–7", "dd,d 1–8", "dd,d 1–8"},
    {"—", "—", "—", "0,0d 3–6", "0,0d 3–6", "0,0d 2–6", "0,0d 2–6", "0,0d 1–6", "0,0d 1–6"},
    {"—", "—", "—", "dd,d 3–6", "dd,dd 3–6", "dd,dd 2–7", "dd,dd 2–7", "dd,dd 1–8", "dd,dd 1–8"},
    {"—", "—", "—", "0,0d 3–6", "0,0dd 3–6", "0,0dd 2–6", "0,0dd 2–6", "0,0dd 1–6", "0,0dd 1–6"},
    {"—", "—", "—", "—", "—", "—", "ddd00 3–7", "ddd00 2–8", "ddd00 2–8"},
    {"—", "—", "—", "—", "—", "—", "dd0,dd 2–7", "dd0,dd 1–8", "dd0,dd 1–8"},
    {"—", "—", "—", "—", "—", "—", "0,00dd 2–5", "0,00dd 1–5", "0,00dd 1–5"},
    {"—", "—", "—", "—", "—", "—", "—", "—", "dd,00dd 1–8"},
    {"—", "—", "—", "—", "—", "—", "—", "—", "dd0,0dd 1–8"},
};

// Texts by operator number, in the order used by the ranges of the table. Index 0 is a filler,
// since the numbers start at 1.
const char* const Operators[9] = {"", "x 10000", "x 1000", "x 100", "x 10", ": 10", ": 100", ": 1000", ": 10000"};

// One table cell taken apart. Both ends of the operator range are included, so a cell offers max -
// min + 1 operators.
struct ExpectedCell {
    std::string pattern;
    int min = 0, max = 0;
};

// Splits a cell such as "d00 3–6" into pattern "d00", min 3 and max 6. The cell must hold a range:
// for the "—" of a case that is never drawn, std::stoi finds no number and throws.
ExpectedCell ParseCell(const std::string& cell) {
    const auto blank = cell.find(' ');
    // The dash is not an ASCII character and takes several bytes in UTF-8, so it is searched as a
    // string and skipped by its size. In "d00 3–6" it starts at byte 5, and the 6 stands at byte
    // 8.
    const auto dash = cell.find("–");
    return {cell.substr(0, blank), std::stoi(cell.substr(blank + 1, dash - blank - 1)),
            std::stoi(cell.substr(dash + std::string("–").size()))};
}

// Counts the cases a level can draw, up to the first "—" in its column: 5 at level 1, 8 at levels
// 2 and 3, 15 at levels 4 to 6, 18 at 7 and 8, 20 at 9. The level counts from 1, the column from
// 0.
int DrawnCases(int level) {
    int n = 0;
    while (n < 20 && std::string(ExpectedCells[n][level - 1]) != "—") ++n;
    return n;
}

class CaseTableTest : public ::testing::TestWithParam<int> {};

// Walks each drawn case of one level with scripted draws and compares the limits asked of the
// generator as well as the resulting question. A changed range is therefore noticed even when the
// scripted draw would still fit into it.
TEST_P(CaseTableTest, EveryCellOfTheLevelIsDrawnAsTabled) {
    const int level = GetParam();
    const int count = DrawnCases(level);
    // DrawnCases stops at the first gap, so a later filled cell in the same column would go
    // untested. This makes such a table fail at once.
    for (int row = count; row < 20; ++row) ASSERT_EQ(std::string(ExpectedCells[row][level - 1]), "—");
    for (int c = 1; c <= count; ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        const ExpectedCell cell = ParseCell(ExpectedCells[c - 1][level - 1]);
        std::string operand = cell.pattern;
        int digits = 0;
        // Each d stands for one drawn digit, while zeros and the comma belong to the pattern.
        // "dd0,dd" becomes "550,55" and needs four digit draws.
        for (char& ch : operand)
            if (ch == 'd') {
                ch = '5';
                ++digits;
            }
        // The lowest and the highest operator of the case.
        for (int last : {0, cell.max - cell.min}) {
            ScriptedRandom random;
            // The draws follow the order in which the question takes them: the case counted from
            // 0, one draw per digit, then the offset of the operator from the case's minimum.
            random.Push(c - 1);
            // Digits are drawn from nine values and shifted by one, so a draw of 4 gives 5 and a 0
            // is never drawn as a digit.
            for (int k = 0; k < digits; ++k) random.Push(4);
            random.Push(last);
            const PowersQuestion q = NewPowersQuestion(level, random);
            // The expected limits, one per draw. Case 1 at level 1, "d 3–4", asks 5 for the case,
            // 9 for its digit and 2 for the operator; a last draw of 0 gives "x 100" and of 1
            // gives "x 10".
            std::vector<int> asked{count};
            asked.insert(asked.end(), digits, 9);
            asked.push_back(cell.max - cell.min + 1);
            EXPECT_EQ(random.asked, asked);
            EXPECT_EQ(q.OperandText.toStdString(), operand);
            EXPECT_EQ(q.OperatorText, QByteArray(Operators[cell.min + last]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CaseTableTest, ::testing::Range(1, 10));

// Here every operator of each case is tried, not just the two ends, since one operator too many on
// the dividing side would be enough to produce a fraction.
TEST(PowersQuestions, FirstThreeLevelsOnlyHaveWholeResults) {
    for (int level = 1; level <= 3; ++level)
        for (int c = 1; c <= DrawnCases(level); ++c) {
            const ExpectedCell cell = ParseCell(ExpectedCells[c - 1][level - 1]);
            int digits = 0;
            for (char ch : cell.pattern) digits += ch == 'd';
            for (int op = 0; op <= cell.max - cell.min; ++op) {
                ScriptedRandom random;
                random.Push(c - 1);
                // A draw of 8 gives the digit 9. Drawn digits are never 0, so the zeros written in
                // the pattern are the ones that absorb a division: 900 : 100 stays whole, 990 :
                // 100 would not.
                for (int k = 0; k < digits; ++k) random.Push(8);
                random.Push(op);
                const PowersQuestion q = NewPowersQuestion(level, random);
                EXPECT_FALSE(q.CommaAnswer.contains(',')) << q.QuestionText().toStdString() << " " << q.CommaAnswer.toStdString();
            }
        }
    // Level 1 multiplies and divides by 10 and 100 only.
    for (int c = 1; c <= 5; ++c) {
        const ExpectedCell cell = ParseCell(ExpectedCells[c - 1][0]);
        // Operators 3 to 6 are x 100, x 10, : 10 and : 100, which are the permitted ones.
        EXPECT_GE(cell.min, 3);
        EXPECT_LE(cell.max, 6);
    }
}

TEST(PowersQuestions, QuestionHasNoBlankBeforeTheOperatorAndSolutionGivesTheCommaAnswer) {
    ScriptedRandom random{4, 2, 3, 4, 1};  // case 5 (ddd) at level 1: 3, 4, 5, then "x 10"
    const PowersQuestion q = NewPowersQuestion(1, random);
    EXPECT_EQ(q.QuestionText(), QByteArray("345x 10="));
    EXPECT_EQ(q.SolutionText(), QByteArray("345x 10= 3450"));

    // Case 9 at level 4 has the range 3–6, so the last draw of 3 selects operator 6. Two moves to
    // the left turn 0,45 into 0,0045.
    ScriptedRandom decimal{8, 3, 4, 3};  // case 9 (0,dd) at level 4: 0,45 and ": 100"
    const PowersQuestion d = NewPowersQuestion(4, decimal);
    EXPECT_EQ(d.QuestionText(), QByteArray("0,45: 100="));
    EXPECT_EQ(d.SolutionText(), QByteArray("0,45: 100= 0,0045"));
    EXPECT_EQ(d.PointAnswer, QByteArray("0.0045"));
}

// ---- Unit conversions

struct ConversionCase {
    const char* name;
    int kind, level;
    // Values handed out in order: source unit, operand case, one per digit, target unit. Units
    // count from the smallest, so in the lengths 0 is mm, 3 is m and 6 is km.
    std::vector<int> draws;
    // The limit asked with each draw, redraws included. The last one is the number of units within
    // the level's jump around the source, the source counted too: from m at level 1 these are the
    // five from cm to hm.
    std::vector<int> asked;
    const char* question;
    const char* target;
    const char* comma;
    const char* point;
    const char* solution;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, MeasureIsConvertedAsDrawn) {
    const ConversionCase& c = GetParam();
    ScriptedRandom random;
    for (int v : c.draws) random.Push(v);
    const ConversionQuestion q = NewConversionQuestion(c.kind, c.level, random);
    EXPECT_EQ(random.asked, c.asked);
    // A script that is not used up would mean that an expected redraw did not happen.
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(q.QuestionText(), QByteArray(c.question));
    EXPECT_EQ(q.TargetName, QByteArray(c.target));
    EXPECT_EQ(q.CommaAnswer, QByteArray(c.comma));
    EXPECT_EQ(q.PointAnswer, QByteArray(c.point));
    EXPECT_EQ(q.SolutionText(), QByteArray(c.solution));
}

INSTANTIATE_TEST_SUITE_P(
    Measures, ConversionTest,
    ::testing::Values(
        // source, case, digits, target
        ConversionCase{"MetresToCentimetres", Length, 1, {3, 0, 1, 4, 0}, {7, 1, 9, 9, 5}, "25 m =", "cm", "2500", "2500",
                       "25 m = 2500 cm"},
        ConversionCase{"KilometresToMetres", Length, 4, {6, 3, 3, 4, 0}, {7, 4, 9, 9, 4}, "0,45 km =", "m", "450", "450",
                       "0,45 km = 450 m"},
        ConversionCase{"DecimalMetresToCentimetres", Length, 7, {3, 6, 1, 4, 3, 4, 1}, {7, 7, 9, 9, 9, 9, 7},
                       "25,45 m =", "cm", "2545", "2545", "25,45 m = 2545 cm"},
        // Weight draws its source twice; "Mg (t)" is cut to "Mg " in the solution.
        ConversionCase{"TonnesToKilograms", Weight, 3, {0, 9, 0, 3, 6, 0}, {7, 10, 3, 9, 9, 4}, "47 Mg (t) =", "kg",
                       "47000", "47000", "47 Mg  = 47000 kg"},
        ConversionCase{"MilligramsToGrams", Weight, 3, {0, 0, 0, 2, 4, 3}, {7, 10, 3, 9, 9, 4}, "35 mg =", "g", "0,035",
                       "0.035", "35 mg = 0,035 g"},
        ConversionCase{"LitresToDecalitres", Capacity, 9, {3, 8, 0, 8, 0, 4}, {7, 9, 9, 9, 9, 7}, "19100 l =", "dal",
                       "1910", "1910", "19100 l = 1910 dal"}));

// The redraws that keep away the units never asked and the source itself.
INSTANTIATE_TEST_SUITE_P(
    Redraws, ConversionTest,
    ::testing::Values(
        ConversionCase{"CapacitySourceNeverKilolitres", Capacity, 1, {6, 6, 3, 0, 1, 4, 0}, {7, 7, 7, 1, 9, 9, 5},
                       "25 l =", "cl", "2500", "2500", "25 l = 2500 cl"},
        ConversionCase{"CapacityTargetNeverKilolitres", Capacity, 3, {3, 0, 1, 4, 6, 4}, {7, 3, 9, 9, 7, 7}, "25 l =",
                       "dal", "2,5", "2.5", "25 l = 2,5 dal"},
        ConversionCase{"WeightNeverTensOrHundredsOfKilograms", Weight, 9, {0, 7, 8, 9, 0, 1, 4, 3, 4, 2},
                       {7, 10, 10, 10, 9, 9, 9, 6, 6, 6}, "25 Mg (t) =", "kg", "25000", "25000", "25 Mg  = 25000 kg"},
        // Up to level 2 weight draws its source among the first seven units and asks no "Mg (t)".
        ConversionCase{"WeightOfTheFirstLevelsStaysBelowTonnes", Weight, 2, {0, 6, 1, 1, 4, 0}, {7, 7, 2, 9, 9, 3},
                       "250 kg =", "dag", "25000", "25000", "250 kg = 25000 dag"},
        ConversionCase{"TargetNeverTheSource", Length, 1, {3, 0, 1, 4, 2, 4}, {7, 1, 9, 9, 5, 5}, "25 m =", "hm",
                       "0,25", "0.25", "25 m = 0,25 hm"}));

// The number of targets asked includes the source itself, so it is J + 1 at this end of the scale.
// At level 1 the choice is mm, cm and dm, and the last draw, 2, reaches dm.
TEST(Conversions, JumpGrowsWithTheLevel) {
    // From "mm" the farthest target lies J positions up: 25 mm is 25 divided by 10^J.
    const struct {
        int level, targets;
        const char* target;
        const char* comma;
    } cases[] = {{1, 3, "dm", "0,25"},  {2, 3, "dm", "0,25"},  {3, 4, "m", "0,025"},   {5, 4, "m", "0,025"},
                 {7, 4, "m", "0,025"},  {8, 5, "dam", "0,0025"}, {9, 6, "hm", "0,00025"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Source 0 is mm, case 0 is a plain two-digit number, and the digits 1 and 4 give 25. The
        // final draw is the highest one allowed, which picks the farthest unit.
        ScriptedRandom random{0, 0, 1, 4, c.targets - 1};
        const ConversionQuestion q = NewConversionQuestion(Length, c.level, random);
        // The second limit equals the level: each level adds one operand case to those of the
        // level before.
        EXPECT_EQ(random.asked, (std::vector<int>{7, c.level, 9, 9, c.targets}));
        EXPECT_EQ(q.TargetName, QByteArray(c.target));
        EXPECT_EQ(q.CommaAnswer, QByteArray(c.comma));
    }
}

// Runs at level 9, where the nine cases can all be drawn, and checks the written form of the
// operand alone.
TEST(Conversions, OperandCasesByLevel) {
    const char* const patterns[9] = {"dd", "dd0", "ddd", "0,dd", "dd00", "ddd0", "dd,dd", "0,0dd", "ddd00"};
    for (int c = 1; c <= 9; ++c) {
        std::string operand = patterns[c - 1];
        ScriptedRandom random{3, c - 1};
        for (char& ch : operand)
            if (ch == 'd') {
                ch = '5';
                random.Push(4);
            }
        // The target draw comes last. From m, 0 leads to mm, which differs from the source and so
        // causes no redraw.
        random.Push(0);
        const ConversionQuestion q = NewConversionQuestion(Length, 9, random);
        EXPECT_EQ(q.OperandText.toStdString(), operand);
    }
}

TEST(Conversions, UnitScaleOnlyAtTheLevelsWithSchema) {
    for (int level = 1; level <= 9; ++level) EXPECT_EQ(ShowsUnitScale(level), level == 1 || level == 4) << level;
    // The scale runs from the largest unit to the smallest and starts at hl, in keeping with the
    // redraws that keep kilolitres out of the questions.
    EXPECT_EQ(UnitScale(Capacity), "hl - dal - l - dl - cl - ml");
}

}  // namespace
