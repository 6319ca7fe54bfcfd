// What a worksheet is made of: the numbers that name a sheet (fixed for good, since sheets are
// printed with them), the draws behind a number, and the exercises, which are the very ones the
// programs ask on screen when they draw the same numbers.
#include "esercizi.h"

#include "quattroprogram.h"
#include "support/testsupport.h"
#include "tabprogram.h"

#include <QLineEdit>
#include <QTest>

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

// ---- The same exercises as on screen

// Wrong answers draw no praise, so the quiz asks the next questions of the same draws.
TEST_F(SessionTest, TheTimesTablesQuizAsksTheQuestionsOfTheSheetWithTheSameDraws) {
    const int number = SheetNumber({Tab, 1, 1, 4, 7}, 321);
    const Worksheet sheet = MakeWorksheet(number, 6);
    ASSERT_EQ(sheet.Exercises.size(), 6u);
    WriteFile("lm1.ini", QByteArray(4 * 80, '\0') + SettingsBytes({{2, 4}, {3, 7}, {4, 1}}) + QByteArray(7 * 80, '\0'));
    SheetRandom draws(static_cast<uint32_t>(number));
    ctx.random = &draws;
    TabProgram program(ctx);
    program.setup->show();
    QTest::mouseClick(program.setup->BitBtn1, Qt::LeftButton);
    for (const SheetExercise& e : sheet.Exercises) {
        // "21 : 7 =" on paper is "Quanto fa 21 diviso 7 ?" on screen.
        QString paper = e.Line.at(0).text;
        paper.replace(" : ", " diviso ").replace(" =", " ?");
        EXPECT_EQ(program.quiz->Panel1->Caption(), "Quanto fa " + paper);
        // A wrong answer as long as the right one: one check, no praise.
        QTest::keyClicks(program.quiz->Edit1, e.Line.at(1).text.size() == 1 ? "x" : "xx");
    }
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
        // The 0 that leads a subtrahend of chain borrows is written on the sheet.
        QString second = Row(shown, 4);
        if (second.startsWith('0') && second.at(1).isDigit()) second.remove(0, 1);
        EXPECT_EQ(second, n[1].Text() + "=");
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
