// The facts of the record of answers: each program's form, read back into the numbers and the
// times-table cell a grid puts it in, and written for a parent.
#include "core/facts.h"
#include "support/testsupport.h"

TEST(Facts, EachProgramsFormIsReadBack) {
    struct Case {
        QString fact;
        FactKind kind;
        int a, b, table, times;
        const char* reading;
    };
    const Case cases[] = {
        {TimesFactText(7, 8), FactKind::Times, 7, 8, 7, 8, "7 × 8"},
        {TimesFactText(9, 0), FactKind::Times, 9, 0, 9, 0, "9 × 0"},
        {DivisionFactText(56, 7), FactKind::Division, 56, 7, 7, 8, "56 : 7"},
        {DivisionFactText(0, 4), FactKind::Division, 0, 4, 4, 0, "0 : 4"},
        // A quotient digit of a long division: 45 : 7 is found in the 7 times table at 6.
        {DivisionFactText(45, 7), FactKind::Division, 45, 7, 7, 6, "45 : 7"},
        {AdditionFactText(9, 5), FactKind::Addition, 9, 5, 9, 5, "9 + 5"},
        {SubtractionFactText(12, 3), FactKind::Subtraction, 12, 3, 12, 3, "12 − 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact.toStdString());
        const ParsedFact p = ParseFact(c.fact);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.a, c.a);
        EXPECT_EQ(p.b, c.b);
        EXPECT_EQ(p.Table(), c.table);
        EXPECT_EQ(p.Times(), c.times);
        EXPECT_EQ(FactForReading(c.fact), QString::fromUtf8(c.reading));
    }
}

TEST(Facts, UnitsAndPowersOfUlmo) {
    EXPECT_EQ(PowerFactText("x 100"), "x100");
    EXPECT_EQ(PowerFactText(": 10000"), ":10000");
    EXPECT_EQ(ParseFact("x100").kind, FactKind::Power);
    EXPECT_EQ(FactForReading(":10"), ": 10");
    EXPECT_EQ(FactForReading("x1000"), "× 1000");

    EXPECT_EQ(UnitFactText("m", "cm"), "m>cm");
    EXPECT_EQ(UnitFactText("10 Kg", "Mg (t)"), "10 Kg>Mg (t)");
    const ParsedFact p = ParseFact("10 Kg>Mg (t)");
    EXPECT_EQ(p.kind, FactKind::Unit);
    EXPECT_EQ(p.from, "10 Kg");
    EXPECT_EQ(p.to, "Mg (t)");
    EXPECT_EQ(FactForReading("dal>ml"), "dal → ml");
}

// What is no arithmetic or unit fact stays as it is: fractions, and anything a newer version
// may write.
TEST(Facts, OtherFormsAreLeftWhole) {
    for (const QString& f : {FractionOfNumberFactText(3, 4, 24, false), FractionOfNumberFactText(3, 4, 24, true),
                             ComplementFactText(3, 7), ComparisonFactText(2, 3, 3, 4), QString("0,07"), QString("7/100"),
                             QString("12345x2"), QString("7x"), QString(">cm"), QString("x7")}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(ParseFact(f).kind, FactKind::Other);
        EXPECT_EQ(FactForReading(f), f);
    }
    EXPECT_EQ(FractionOfNumberFactText(3, 4, 24, false), "3/4 di 24");
    EXPECT_EQ(FractionOfNumberFactText(3, 4, 24, true), "3/4 di ? = 24");
    EXPECT_EQ(ComplementFactText(3, 7), "1-3/7");
    EXPECT_EQ(ComparisonFactText(2, 3, 3, 4), "2/3 ? 3/4");
}
