/*
 * Turns the totals kept per fact, program and step into one entry per fact, and picks from these
 * the facts a pupil should practise. FoldFacts does the merging, ordered by the fact's text, and
 * FactsToPractise filters and ranks its result.
 */
#include "fatti.h"

#include "core/facts.h"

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

std::optional<TimesCell> TimesCellOf(const QString& fact) {
    const ParsedFact p = ParseFact(fact);
    // A division by zero has no cell in the tables, nor has any other kind of fact.
    if (p.kind != FactKind::Times && !(p.kind == FactKind::Division && p.b > 0)) return std::nullopt;
    return TimesCell{p.Table(), p.Times()};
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
        // Added only after the test above, which takes zero answers to mean a new entry.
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
    // Whole numbers avoid rounding: 5 right of 7 gives 20 < 21 and is taken, 6 of 8 gives 24 < 24
    // and is not.
    for (PupilFact& f : FoldFacts(totals))
        if (f.Missed() || f.rights * 4 < f.answers * 3) candidates.push_back(std::move(f));
    std::stable_sort(candidates.begin(), candidates.end(), [](const PupilFact& a, const PupilFact& b) {
        if (a.Missed() != b.Missed()) return a.Missed();
        // rights/answers, compared without division
        const qint64 l = a.rights * b.answers, r = b.rights * a.answers;
        // 1 of 2 against 2 of 3 gives 3 < 4, so the first comes before.
        if (l != r) return l < r;
        return a.lastWrongAt > b.lastWrongAt;
    });
    QStringList out;
    for (const PupilFact& f : candidates) {
        if (out.size() == FactsToPractiseShown) break;
        out << FactForReading(f.fact);
    }
    return out;
}
