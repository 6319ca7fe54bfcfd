#include "fatti.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

std::optional<ProgramId> ProgramOfRecord(const QString& program) {
    if (program == QLatin1String("contarello")) return ProgramId::Primi;
    if (program == QLatin1String("tab")) return ProgramId::Tabelline;
    if (program == QLatin1String("quattro")) return ProgramId::Quattro;
    if (program == QLatin1String("ulmo")) return ProgramId::Dieci;
    if (program == QLatin1String("frazioni")) return ProgramId::Frazioni;
    return std::nullopt;
}

QString FactForTeacher(const QString& fact) {
    static const QRegularExpression arithmetic(QStringLiteral("^(\\d+)([x:+-])(\\d+)$"));
    static const QRegularExpression power(QStringLiteral("^([x:])(\\d+)$"));
    if (const QRegularExpressionMatch m = arithmetic.match(fact); m.hasMatch()) {
        const QChar op = m.captured(2).at(0);
        const QString sign = op == u'x' ? QStringLiteral("\u00D7") : op == u'-' ? QStringLiteral("\u2212") : QString(op);
        return m.captured(1) + u' ' + sign + u' ' + m.captured(3);
    }
    if (const QRegularExpressionMatch m = power.match(fact); m.hasMatch())
        return (m.captured(1) == QLatin1String("x") ? QStringLiteral("\u00D7 ") : QStringLiteral(": ")) + m.captured(2);
    const qsizetype arrow = fact.indexOf(u'>');
    if (arrow > 0 && arrow + 1 < fact.size() && fact.count(u'>') == 1)
        return fact.left(arrow).trimmed() + QStringLiteral(" \u2192 ") + fact.mid(arrow + 1).trimmed();
    return fact;
}

std::optional<TimesCell> TimesCellOf(const QString& fact) {
    static const QRegularExpression times(QStringLiteral("^(\\d{1,3})([x:])(\\d{1,3})$"));
    const QRegularExpressionMatch m = times.match(fact);
    if (!m.hasMatch()) return std::nullopt;
    const int a = m.captured(1).toInt(), b = m.captured(3).toInt();
    if (m.captured(2) == QLatin1String("x")) return TimesCell{a, b};
    if (b == 0) return std::nullopt;
    return TimesCell{b, a / b};
}

std::vector<PupilFact> FoldFacts(const std::vector<FactTotal>& totals, std::optional<ProgramId> program) {
    std::map<QString, PupilFact> facts;
    for (const FactTotal& t : totals) {
        if (t.fact.isEmpty() || t.answers <= 0) continue;
        if (program && ProgramOfRecord(t.program) != program) continue;
        PupilFact& f = facts[t.fact];
        f.fact = t.fact;
        // The latest answer decides, whichever program and step gave it.
        if (f.answers == 0 || t.lastAt >= f.lastAt) f.lastRight = t.lastRight;
        f.answers += t.answers;
        f.rights += t.rights;
        f.lastAt = std::max(f.lastAt, t.lastAt);
        f.lastWrongAt = std::max(f.lastWrongAt, t.lastWrongAt);
    }
    std::vector<PupilFact> out;
    out.reserve(facts.size());
    for (auto& [fact, f] : facts) out.push_back(std::move(f));
    return out;
}

QStringList FactsToPractise(const std::vector<FactTotal>& totals) {
    std::vector<PupilFact> candidates;
    for (PupilFact& f : FoldFacts(totals))
        if (f.Missed() || f.rights * 4 < f.answers * 3) candidates.push_back(std::move(f));
    std::stable_sort(candidates.begin(), candidates.end(), [](const PupilFact& a, const PupilFact& b) {
        if (a.Missed() != b.Missed()) return a.Missed();
        // rights/answers, compared without division
        const qint64 l = a.rights * b.answers, r = b.rights * a.answers;
        if (l != r) return l < r;
        return a.lastWrongAt > b.lastWrongAt;
    });
    QStringList out;
    for (const PupilFact& f : candidates) {
        if (out.size() == FactsToPractiseShown) break;
        out << FactForTeacher(f.fact);
    }
    return out;
}
