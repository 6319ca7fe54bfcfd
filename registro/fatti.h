// The facts of a pupil's record of answers as the register shows them (in the words of
// FactForReading, "7 × 8", "12 − 5"): their cell of the times tables, the facts a pupil missed
// at the last answer and the five to practise. Over the totals that the record of answers
// keeps per fact, so that a class of pupils reads a few hundred rows each. QtCore only.
#pragma once

#include "core/answers.h"
#include "core/facts.h"
#include "progress.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The program whose sessions the record names "tab", "contarello", "quattro", "ulmo", "frazioni".
std::optional<ProgramId> ProgramOfRecord(const QString& program);

// The cell of the times tables a multiplication or a division belongs to: "7x8" is table 7
// times 8, "56:7" and "59:7" (a quotient digit of a long division) table 7 times 8.
struct TimesCell {
    int table = 0, times = 0;
    bool operator==(const TimesCell&) const = default;
};
std::optional<TimesCell> TimesCellOf(const QString& fact);

// One fact of a pupil, its totals over every program and kind of step that asked it.
struct PupilFact {
    QString fact;
    qint64 answers = 0, rights = 0;
    qint64 lastAt = 0, lastWrongAt = 0;
    bool lastRight = false;  // the latest of its answers, in whatever program, was right

    // Missed lately: its latest answer was wrong or ran out of time.
    bool Missed() const { return answers > 0 && !lastRight; }
};

// The facts of a program (all programs when empty), each once, in the order of their texts.
std::vector<PupilFact> FoldFacts(const std::vector<FactTotal>& totals, std::optional<ProgramId> program = std::nullopt);

// The facts to practise, at most five, in words: those missed at the latest answer first,
// then those right less than three times in four; within each, the fewest right in
// proportion first, then the latest wrong first.
inline constexpr int FactsToPractiseShown = 5;
QStringList FactsToPractise(const std::vector<FactTotal>& totals);
