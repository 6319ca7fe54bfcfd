// What a worksheet is made of: the numbers that name a sheet (fixed for good, since sheets are
// printed with them), the draws behind a number, and the exercises, which are the very ones the
// programs ask on screen when they draw the same numbers.
#include "esercizi.h"

#include "quattroprogram.h"
#include "support/testsupport.h"
#include "tabprogram.h"

#include <QLineEdit>
#include <QTest>
#include <map>

namespace {

using namespace SheetProgramOf;

struct NumberCase {
    SheetChoice choice;
    int draw;
    int number;  // 100000 + 200 x draw + the choice's place among all choices
};

// The places: contarello 0-5 (kind x 3 + range), tab 6-75 (kind x 35 + the range's place
// among the 35 ranges from 2-2 to 8-9), quattro 76-106 (9 + 7 + 6 + 9 levels), ulmo 107-142,
// frazioni 143-171 (6 + 6 + 3 + 8 + 3 + 3 levels).
const NumberCase Numbers[] = {
    {{Contarello, 0, 1, 2, 9}, 0, 100000},
    {{Contarello, 1, 3, 2, 9}, 1, 100205},
    {{Tab, 0, 1, 2, 2}, 0, 100006},
    {{Tab, 0, 1, 2, 9}, 10, 102013},
    {{Tab, 0, 1, 3, 3}, 0, 100014},
    {{Tab, 1, 1, 8, 9}, 4499, 999875},
    {{Quattro, 0, 1, 2, 9}, 0, 100076},
    {{Quattro, 1, 1, 2, 9}, 0, 100085},
    {{Quattro, 3, 9, 2, 9}, 7, 101506},
    {{Ulmo, 0, 1, 2, 9}, 0, 100107},
    {{Ulmo, 3, 9, 2, 9}, 0, 100142},
    {{Frazioni, 3, 1, 2, 9}, 0, 100158},
    {{Frazioni, 5, 3, 2, 9}, 4499, 999971},
};

TEST(SheetNumberTest, EachChoiceAndDrawHasItsOwnNumberAndTheNumberGivesTheChoiceBack) {
    for (const NumberCase& c : Numbers) {
        EXPECT_EQ(SheetNumber(c.choice, c.draw), c.number) << c.number;
        ASSERT_TRUE(ChoiceOfNumber(c.number).has_value()) << c.number;
        EXPECT_EQ(*ChoiceOfNumber(c.number), c.choice) << c.number;
        EXPECT_EQ(ParseSheetNumber(" " + QString::number(c.number) + " "), c.number);
    }
}

TEST(SheetNumberTest, NumbersOfNoSheetAreRefused) {
    for (const char* typed : {"", "99999", "100172", "100199", "1000000", "abc", "+100000", "12,5"})
        EXPECT_FALSE(ParseSheetNumber(QString::fromLatin1(typed)).has_value()) << typed;
}

TEST(SheetNumberTest, TheTablesOfARangeGoInOrderAndListsEndAtTheirLastItem) {
    EXPECT_EQ(Normalised({Tab, 0, 5, 8, 3}), (SheetChoice{Tab, 0, 1, 3, 8}));
    EXPECT_EQ(Normalised({Quattro, 2, 9, 2, 9}), (SheetChoice{Quattro, 2, 6, 2, 9}));
    EXPECT_EQ(Normalised({7, 9, 0, 2, 9}), (SheetChoice{Frazioni, 5, 1, 2, 9}));
}

// The first outputs of the Mersenne twister with its standard seed 5489 are 3499211612,
// 581869302, 3890346734, 3586334585: a number makes the same draws on every machine.
TEST(SheetRandomTest, DrawsAreTheTwistersOutputsBroughtIntoRange) {
    SheetRandom r(5489);
    EXPECT_EQ(r.Random(10), 2);      // 3499211612 mod 10
    EXPECT_EQ(r.Random(1000), 302);  // 581869302 mod 1000
    EXPECT_EQ(r.Random(7), 3890346734 % 7);
    EXPECT_EQ(r.Random(1), 0);       // no draw taken
    EXPECT_EQ(r.Random(9), 3586334585 % 9);
}

// ---- No exercise twice while others are left

// What the pupil reads of an exercise: the words and fractions of its line, or the numbers of
// its operation; the blanks left out.
QString Read(const SheetExercise& e) {
    QStringList t;
    if (e.Column)
        for (const Decimal& d : e.Column->Numbers) t << d.Text();
    else
        for (const LinePiece& p : e.Line) {
            if (p.kind == LinePiece::Text) t << p.text;
            if (p.kind == LinePiece::Fraction) t << p.numerator + "/" + p.denominator;
        }
    return t.join(' ');
}

struct PoolCase {
    const char* name;
    SheetChoice choice;
    int pool;  // how many different exercises the level has, worked out by hand
};

void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class RepeatTest : public ::testing::TestWithParam<PoolCase> {};

// On a sheet of 40 each exercise of the level comes once before any comes again; a sheet of
// a level with fewer takes every one of them, then begins them again.
TEST_P(RepeatTest, EveryExerciseOfTheLevelComesBeforeAnyComesAgain) {
    const PoolCase& c = GetParam();
    for (int draw = 0; draw < 12; ++draw) {
        const int number = SheetNumber(c.choice, draw);
        const Worksheet sheet = MakeWorksheet(number, 40);
        ASSERT_EQ(sheet.Exercises.size(), 40u);
        std::map<QString, int> seen;
        for (size_t i = 0; i < sheet.Exercises.size(); ++i) {
            const QString read = Read(sheet.Exercises[i]);
            // Its n-th time only once every exercise of the level has come n - 1 times.
            const int times = ++seen[read];
            EXPECT_GE(static_cast<int>(i), (times - 1) * c.pool)
                << number << ": " << read.toStdString() << " again at " << i + 1 << " of a level of " << c.pool;
        }
        EXPECT_EQ(static_cast<int>(seen.size()), std::min(40, c.pool)) << number;
        // A shorter sheet is still the start of the longer one.
        const Worksheet shorter = MakeWorksheet(number, 17);
        for (size_t i = 0; i < shorter.Exercises.size(); ++i)
            EXPECT_EQ(Read(shorter.Exercises[i]), Read(sheet.Exercises[i])) << number << " at " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RepeatTest,
    ::testing::Values(
        // The second number 1..6, the first 1..10 - second: 9 + 8 + 7 + 6 + 5 + 4.
        PoolCase{"AdditionsWithinTen", {Contarello, 0, 1, 2, 9}, 39},
        // The second number 1..11, the first second + 1 .. 20: 19 + 18 + ... + 9.
        PoolCase{"SubtractionsWithinTwenty", {Contarello, 1, 2, 2, 9}, 154},
        // 7 x 0 .. 7 x 10; eight tables of eleven.
        PoolCase{"TheTableOfSeven", {Tab, 0, 1, 7, 7}, 11},
        PoolCase{"TablesTwoToNine", {Tab, 0, 1, 2, 9}, 88},
        // One digit 1..9 as tenths, hundredths or thousandths.
        PoolCase{"DecimalsToFractionsOneDigit", {Frazioni, 4, 1, 2, 9}, 27},
        PoolCase{"FractionsToDecimalsOneDigit", {Frazioni, 5, 1, 2, 9}, 27},
        // Numerators 1..9, denominators 2..10, the number 1..10 times the denominator.
        PoolCase{"GuidedFractionOfANumber", {Frazioni, 0, 1, 2, 9}, 810},
        // d x 10, x 100 (18); dd likewise (162); d00 x 10 .. : 10 (36); dd0 x 10 .. x 100 (243);
        // ddd x 10, x 100 (1458): the one-digit ones, a fifth of the draws, would come again.
        PoolCase{"ByPowersOfTen", {Ulmo, 0, 1, 2, 9}, 1917},
        // In each column a digit 1..8 over one that keeps the sum within 9: 36 x 36.
        PoolCase{"AdditionsWithoutCarries", {Quattro, OperationOf::Addition, 1, 2, 9}, 1296}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The same exercises as on screen

// Wrong answers draw no praise, so the quiz asks the next questions of the same draws; the
// sheet leaves out those it has already.
TEST_F(SessionTest, TheTimesTablesQuizAsksTheQuestionsOfTheSheetWithTheSameDrawsTheRepeatsLeftOut) {
    const int number = SheetNumber({Tab, 1, 1, 3, 3}, 321);
    const Worksheet sheet = MakeWorksheet(number, 10);  // ten of the eleven divisions by 3
    ASSERT_EQ(sheet.Exercises.size(), 10u);
    WriteFile("lm1.ini", QByteArray(4 * 80, '\0') + SettingsBytes({{2, 3}, {3, 3}, {4, 1}}) + QByteArray(7 * 80, '\0'));
    SheetRandom draws(static_cast<uint32_t>(number));
    ctx.random = &draws;
    TabProgram program(ctx);
    program.setup->show();
    QTest::mouseClick(program.setup->BitBtn1, Qt::LeftButton);
    QStringList asked, distinct;
    while (distinct.size() < 10 && asked.size() < 500) {
        const QString question = program.quiz->Panel1->Caption();
        asked << question;
        if (!distinct.contains(question)) distinct << question;
        // A wrong answer as long as the right one: one check, no praise.
        const int answer = question.section(' ', 2, 2).toInt() / 3;
        QTest::keyClicks(program.quiz->Edit1, answer < 10 ? "x" : "xx");
    }
    EXPECT_GT(asked.size(), 10);  // the quiz asked some twice
    ASSERT_EQ(distinct.size(), 10);
    for (int i = 0; i < 10; ++i) {
        // "21 : 3 =" on paper is "Quanto fa 21 diviso 3 ?" on screen.
        QString paper = sheet.Exercises[static_cast<size_t>(i)].Line.at(0).text;
        paper.replace(" : ", " diviso ").replace(" =", " ?");
        EXPECT_EQ(distinct[i], "Quanto fa " + paper) << i + 1;
    }
}

// ---- What the heading says

struct HeadingCase {
    SheetChoice choice;
    const char* level;
    const char* instruction;
    const char* note;
};

TEST(WorksheetTextsTest, TheWorksheetSaysItsProgramLevelWhatToDoAndTheScaleOfUnits) {
    const HeadingCase cases[] = {
        {{Tab, 0, 1, 3, 3}, "tabellina della moltiplicazione - tabellina del 3", "Scrivi il risultato.", ""},
        {{Contarello, 1, 3, 2, 9}, "SOTTRAZIONI - calcoli entro il 30", "Scrivi il risultato.", ""},
        {{Quattro, OperationOf::Division, 8, 2, 9}, "", "Esegui in colonna. Se il divisore ha la virgola, trasforma prima la divisione.", ""},
        {{Quattro, OperationOf::Addition, 9, 2, 9}, "", "Incolonna i numeri ed esegui.", ""},
        {{Quattro, OperationOf::Multiplication, 2, 2, 9}, "", "Esegui in colonna.", ""},
        {{Ulmo, 1, 1, 2, 9}, "", "Completa l'equivalenza.", "Km - hm - dam - m - dm - cm - mm"},
        {{Ulmo, 1, 2, 2, 9}, "", "Completa l'equivalenza.", ""},
        {{Frazioni, 0, 1, 2, 9}, "Trova la frazione di un numero - <= 100 e calcolo guidato",
         "Calcola la frazione del numero: prima dividi, poi moltiplica.", ""},
        {{Frazioni, 1, 2, 2, 9}, "", "Trova il numero.", ""},
        {{Frazioni, 3, 1, 2, 9}, "Confronta le frazioni - A/B e C/D con B=D e numeri<=10", "Scrivi il segno <, > oppure =.", ""},
        {{Frazioni, 4, 2, 2, 9}, "", "Scrivi la frazione.", ""},
        {{Frazioni, 5, 2, 2, 9}, "", "Scrivi il numero decimale.", ""},
    };
    for (const HeadingCase& c : cases) {
        const Worksheet sheet = MakeWorksheet(SheetNumber(c.choice, 5), 6);
        SCOPED_TRACE(sheet.Number);
        EXPECT_FALSE(sheet.Title.isEmpty());
        if (*c.level) {
            EXPECT_EQ(sheet.LevelText, c.level);
        }
        EXPECT_EQ(sheet.Instruction, c.instruction);
        EXPECT_EQ(sheet.Note, c.note);
    }
    EXPECT_EQ(MakeWorksheet(SheetNumber({Frazioni, 2, 1, 2, 9}, 0), 6).Title, "Le frazioni");
}

// What the pupil sees on the sheet's rows, read as text, beside the numbers the worksheet prints.
struct ShownCase {
    int operation;
    int level;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << "operation " << c.operation << " level " << c.level; }

class SameOperationTest : public SessionTest, public ::testing::WithParamInterface<ShownCase> {
protected:
    QString Row(const ColumnSheet& shown, int row) {
        QString t;
        for (int c = 0; c < ColumnSheet::Cols; ++c) t += QString::fromLatin1(shown.Cell(c, row));
        return t.remove(' ');
    }
};

TEST_P(SameOperationTest, TheColumnSheetShowsTheFirstOperationOfTheSheetWithTheSameDraws) {
    const ShownCase& c = GetParam();
    const int number = SheetNumber({Quattro, c.operation, c.level, 2, 9}, 40 + c.level);
    const Worksheet sheet = MakeWorksheet(number, 1);
    ASSERT_EQ(sheet.Exercises.size(), 1u);
    WriteFile("lm1.ini", QByteArray(3 * 80, '\0') + SettingsBytes({{2, 10 * c.operation + c.level}}) + QByteArray(8 * 80, '\0'));
    SheetRandom draws(static_cast<uint32_t>(number));
    ctx.random = &draws;
    QuattroProgram program(ctx);
    program.setup->show();
    QTest::mouseClick(program.setup->ok1, Qt::LeftButton);
    const ColumnSheet& shown = program.sheet->Sheet();
    const std::vector<Decimal>& n = sheet.Exercises[0].Column->Numbers;
    switch (c.operation) {
    case OperationOf::Addition:  // one addend a row from row 3, "+" beside all but the last
        for (size_t k = 0; k < n.size(); ++k)
            EXPECT_EQ(Row(shown, 3 + static_cast<int>(k)), n[k].Text() + (k + 1 == n.size() ? "=" : "+"));
        break;
    case OperationOf::Subtraction: {  // the minuend beside "-", the subtrahend beside "="
        ASSERT_EQ(n.size(), 2u);
        EXPECT_EQ(Row(shown, 3), n[0].Text() + "-");
        EXPECT_EQ(Row(shown, 4), n[1].Text() + "=");  // with the 0 that may lead it at chain borrows
        break;
    }
    case OperationOf::Multiplication:  // the factors side by side in row 3
        ASSERT_EQ(n.size(), 2u);
        EXPECT_EQ(Row(shown, 3), n[0].Text() + "X" + n[1].Text());
        break;
    default:  // dividend and divisor in row 1, in the standard layout or the first compact one
        ASSERT_EQ(n.size(), 2u);
        EXPECT_EQ(Row(shown, 1), n[0].Text() + ":" + n[1].Text());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SameOperationTest,
                         ::testing::Values(ShownCase{OperationOf::Addition, 1}, ShownCase{OperationOf::Addition, 6},
                                           ShownCase{OperationOf::Addition, 8},
                                           ShownCase{OperationOf::Subtraction, 1},
                                           ShownCase{OperationOf::Subtraction, 5},
                                           ShownCase{OperationOf::Subtraction, 6},
                                           ShownCase{OperationOf::Multiplication, 3},
                                           ShownCase{OperationOf::Multiplication, 5},
                                           ShownCase{OperationOf::Multiplication, 6},
                                           ShownCase{OperationOf::Division, 2}, ShownCase{OperationOf::Division, 5},
                                           ShownCase{OperationOf::Division, 7}, ShownCase{OperationOf::Division, 8},
                                           ShownCase{OperationOf::Division, 9}),
                         [](const auto& info) {
                             return "Operation" + std::to_string(info.param.operation) + "Level" +
                                    std::to_string(info.param.level);
                         });

}  // namespace
