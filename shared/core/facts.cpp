/*
 * Writes each kind of question as a short text and reads some of those texts back into numbers or
 * units. The making functions and ParseFact must agree on the separators, since the text is all
 * that passes between them. ParseFact tries the arithmetic form, then the power, then the unit,
 * and FactForReading relies on the kind it finds to choose the signs shown. Fractions, comparisons
 * and complements have no parsed form and stay Other.
 */
#include "facts.h"

#include <QRegularExpression>

QString TimesFactText(int a, int b) { return QStringLiteral("%1x%2").arg(a).arg(b); }
QString DivisionFactText(int dividend, int divisor) { return QStringLiteral("%1:%2").arg(dividend).arg(divisor); }
QString AdditionFactText(int a, int b) { return QStringLiteral("%1+%2").arg(a).arg(b); }
QString SubtractionFactText(int a, int b) { return QStringLiteral("%1-%2").arg(a).arg(b); }

QString PowerFactText(const QString& operatorText) {
    QString t = operatorText;
    t.remove(u' ');
    return t;
}

// Only the outer blanks go: " 10 Kg " and "hg" give "10 Kg>hg", with the number still apart from
// its unit.
QString UnitFactText(const QString& from, const QString& to) { return from.trimmed() + u'>' + to.trimmed(); }

QString FractionOfNumberFactText(int a, int b, int number, bool fromFraction) {
    if (fromFraction) return QStringLiteral("%1/%2 di ? = %3").arg(a).arg(b).arg(number);
    return QStringLiteral("%1/%2 di %3").arg(a).arg(b).arg(number);
}

QString ComplementFactText(int a, int b) { return QStringLiteral("1-%1/%2").arg(a).arg(b); }

QString ComparisonFactText(int a, int b, int c, int d) {
    return QStringLiteral("%1/%2 ? %3/%4").arg(a).arg(b).arg(c).arg(d);
}

QString StepName(const QString& step) {
    static const struct {
        const char* step;
        const char* name;
    } names[] = {
        {Steps::Answer, "risposte"},
        {Steps::Digit, "cifre senza riporto"},
        {Steps::Carry, "riporti"},
        {Steps::Borrow, "prestiti"},
        {Steps::Partial, "prodotti parziali"},
        {Steps::Quotient, "cifre del quoziente"},
        {Steps::Remainder, "resti"},
        {Steps::Comma, "virgola"},
        {Steps::Align, "incolonnamento"},
        {Steps::Start, "inizio della divisione"},
        {Steps::Divisor, "divisore"},
        {Steps::GuidedQuotient, "quoziente"},
        {Steps::Multiplier, "moltiplicazione"},
        {Steps::Numerator, "numeratore"},
        {Steps::Denominator, "denominatore"},
    };
    for (const auto& n : names)
        if (step == QLatin1String(n.step)) return QString::fromUtf8(n.name);
    // A step that is not in the table is shown as stored.
    return step;
}

ParsedFact ParseFact(const QString& fact) {
    // Both ends are anchored and each number has one to four digits, so "1-3/7" does not pass for
    // the subtraction 1-3, and toInt cannot overflow.
    static const QRegularExpression arithmetic(QStringLiteral("^(\\d{1,4})([x:+-])(\\d{1,4})$"));
    static const QRegularExpression power(QStringLiteral("^[x:](10|100|1000|10000)$"));
    ParsedFact p;
    if (const QRegularExpressionMatch m = arithmetic.match(fact); m.hasMatch()) {
        p.a = m.captured(1).toInt();
        p.b = m.captured(3).toInt();
        switch (m.captured(2).at(0).unicode()) {
        case 'x': p.kind = FactKind::Times; break;
        case ':': p.kind = FactKind::Division; break;
        case '+': p.kind = FactKind::Addition; break;
        default: p.kind = FactKind::Subtraction; break;
        }
        return p;
    }
    if (power.match(fact).hasMatch()) {
        p.kind = FactKind::Power;
        p.from = fact;
        return p;
    }
    const qsizetype arrow = fact.indexOf(u'>');
    // Both sides must have text and the sign must occur once: "m>cm" has it at 1 and splits into
    // "m" and "cm", while ">cm", "m>" and "a>b>c" stay Other.
    if (arrow > 0 && arrow < fact.size() - 1 && fact.count(u'>') == 1) {
        p.kind = FactKind::Unit;
        p.from = fact.left(arrow);
        p.to = fact.mid(arrow + 1);
    }
    return p;
}

QString FactForReading(const QString& fact) {
    const ParsedFact p = ParseFact(fact);
    switch (p.kind) {
    case FactKind::Times: return QStringLiteral("%1 \u00D7 %2").arg(p.a).arg(p.b);
    case FactKind::Division: return QStringLiteral("%1 : %2").arg(p.a).arg(p.b);
    case FactKind::Addition: return QStringLiteral("%1 + %2").arg(p.a).arg(p.b);
    case FactKind::Subtraction: return QStringLiteral("%1 \u2212 %2").arg(p.a).arg(p.b);
    // The pattern behind Power guarantees a first character, so at(0) is in range; "x100" gives
    // the sign, a blank and "100".
    case FactKind::Power: return QString(fact.at(0) == u'x' ? QStringLiteral("\u00D7 ") : QStringLiteral(": ")) + fact.mid(1);
    case FactKind::Unit: return p.from + QStringLiteral(" \u2192 ") + p.to;
    case FactKind::Other: break;
    }
    return fact;
}
