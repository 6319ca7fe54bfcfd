/*
 * Draws random facts from a range of tables and turns a review fact's text into the same TimesFact
 * form, with its kind beside it.
 */
#include "tabrules.h"

#include "core/facts.h"

QStringList TableKindItems() {
    return {QStringLiteral("tabellina della moltiplicazione"), QStringLiteral("tabellina della divisione")};
}

TimesFact DrawTimesFact(RandomSource& random, int fromTable, int toTable) {
    TimesFact f;
    f.Multiplier = random.Random(11);
    // Both ends are included: tables 2 to 9 draw Random(8), 0 to 7, plus 2.
    f.TableNumber = fromTable + random.Random(toTable - fromTable + 1);
    f.Product = f.TableNumber * f.Multiplier;
    return f;
}

QString TableReviewItem() { return QStringLiteral("ripasso delle tabelline da ripassare"); }

std::optional<ReviewQuestion> TimesReviewQuestion(const QString& text) {
    const ParsedFact p = ParseFact(text);
    ReviewQuestion q;
    if (p.kind == FactKind::Times) {
        q.fact = {p.a, p.b, p.a * p.b};
    } else if (p.kind == FactKind::Division && p.b > 0 && p.a % p.b == 0) {
        q.isMultiplication = false;
        // "56:7" becomes table 7, multiplier 8, product 56.
        q.fact = {p.b, p.a / p.b, p.a};
    } else {
        return std::nullopt;
    }
    return q;
}
