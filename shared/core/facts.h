// The facts of the record of answers: each program's question in a canonical text of its own
// ("7x8", "56:7", "7+5", "12-3", "x100", "m>cm", "3/4 di 24"), the kinds of step of the column
// operations, and the parsing back that the grids, the review and the class register use. The
// programs make their facts here, so that writer and readers can never disagree on a form.
#pragma once

#include <QString>
#include <optional>

// ---- Making facts

// The times tables as asked: "7x8" (7 times 8), "56:7" (56 divided by 7).
QString TimesFactText(int a, int b);
QString DivisionFactText(int dividend, int divisor);
// The first additions and subtractions: "7+5", "12-3".
QString AdditionFactText(int a, int b);
QString SubtractionFactText(int a, int b);
// ulmo: an operator by a power of ten as shown, "x 100" or ": 10", without its blank: "x100";
// a unit conversion, from and to as the unit names are written: "m>cm", "10 Kg>hg".
QString PowerFactText(const QString& operatorText);
QString UnitFactText(const QString& from, const QString& to);

// frazioni: "3/4 di 24" (a fraction of a number), "3/4 di ? = 24" (the number from its
// fraction), "1-3/7" (the complementary fraction), "2/3 ? 3/4" (a comparison); a decimal number
// to write as a fraction and a fraction to write as a decimal as shown: "0,07", "7/100".
QString FractionOfNumberFactText(int a, int b, int number, bool fromFraction);
QString ComplementFactText(int a, int b);
QString ComparisonFactText(int a, int b, int c, int d);

// ---- Kinds of step

// What a judged answer was: a whole answer, or one step of a column operation or of a guided
// fraction. Stored as these words; shown by StepName.
namespace Steps {
inline constexpr const char* Answer = "answer";
// Column operations.
inline constexpr const char* Digit = "digit";          // a column digit of a sum or difference
inline constexpr const char* Carry = "carry";          // a digit where a carry counts, the final carry
inline constexpr const char* Borrow = "borrow";        // a digit of a column that borrows or lent
inline constexpr const char* Partial = "partial";      // a digit of a partial product
inline constexpr const char* Quotient = "quotient";    // a digit of a quotient
inline constexpr const char* Remainder = "remainder";  // a digit of a remainder
inline constexpr const char* Comma = "comma";          // the comma: of the result, of the product, the divisor's
inline constexpr const char* Align = "align";          // a number aligned at the comma
inline constexpr const char* Start = "start";          // the first partial dividend of a division
// Guided fractions.
inline constexpr const char* Divisor = "divisor";
inline constexpr const char* GuidedQuotient = "guided-quotient";
inline constexpr const char* Multiplier = "multiplier";
inline constexpr const char* Numerator = "numerator";
inline constexpr const char* Denominator = "denominator";
}  // namespace Steps

// "riporti", "prestiti", "prodotti parziali", ...: the kind in words, plural, for a parent.
QString StepName(const QString& step);

// ---- Reading facts back

enum class FactKind { Times, Division, Addition, Subtraction, Power, Unit, Other };

struct ParsedFact {
    FactKind kind = FactKind::Other;
    int a = 0, b = 0;      // the two numbers of an arithmetic fact, in the order written
    QString from, to;      // a unit conversion's units; a power's operator ("x100")
    // The cell of the times tables a multiplication or division belongs to: table a, times b
    // ("56:7" is 7 times 8; "45:7", a quotient digit of a long division, is 7 times 6).
    int Table() const { return kind == FactKind::Division ? b : a; }
    int Times() const { return kind == FactKind::Division ? (b > 0 ? a / b : 0) : b; }
};
ParsedFact ParseFact(const QString& fact);

// How a parent reads a fact: "7 × 8", "56 : 7", "12 − 5", "m → cm".
QString FactForReading(const QString& fact);
