/*
 * Makes the questions of the first calculations, either drawn at random within a limit or rebuilt
 * from the text of a stored fact, and gives both out as the same three numbers.
 */
#include "primirules.h"

#include "core/facts.h"

QStringList CalculationKindItems() { return {QStringLiteral("ADDIZIONI"), QStringLiteral("SOTTRAZIONI")}; }

QStringList RangeItems() { return {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}; }

FirstCalculation DrawFirstCalculation(RandomSource& random, bool subtraction, int limit, int secondMax) {
    FirstCalculation c;
    c.SecondOperand = secondMax < 1 ? 0 : 1 + random.Random(secondMax);
    // With limit 10 and second operand 4, a subtraction draws its first operand from 5 to 10, so
    // the result is at least 1; an addition draws it from 1 to 6, so the sum stays within 10.
    if (subtraction) {
        c.FirstOperand = c.SecondOperand < limit ? c.SecondOperand + 1 + random.Random(limit - c.SecondOperand) : limit;
        c.ExpectedResult = c.FirstOperand - c.SecondOperand;
    } else {
        c.FirstOperand = c.SecondOperand < limit ? 1 + random.Random(limit - c.SecondOperand) : 0;
        c.ExpectedResult = c.FirstOperand + c.SecondOperand;
    }
    return c;
}

QString CalculationReviewItem() { return QStringLiteral("ripasso dei calcoli da ripassare"); }

std::optional<ReviewCalculation> CalculationReviewQuestion(const QString& fact) {
    const ParsedFact p = ParseFact(fact);
    if (p.kind == FactKind::Addition) return ReviewCalculation{false, {p.a, p.b, p.a + p.b}};
    if (p.kind == FactKind::Subtraction) return ReviewCalculation{true, {p.a, p.b, p.a - p.b}};
    return std::nullopt;
}
