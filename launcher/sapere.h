// What a pupil knows and what to go over again, fact by fact, from the record of every answer:
// the times tables, contarello's additions and subtractions, ulmo's units and powers of ten
// and frazioni's kinds and levels as grids of cells coloured by how sure the pupil is, quattro's
// kinds of step per operation, and the five facts to practise now. QtCore only, over the
// database's reader; the progress window's page draws it.
#pragma once

#include "core/answers.h"
#include "progress.h"

#include <QString>
#include <QStringList>
#include <vector>

// How sure the pupil is of a fact, from its last answers.
enum class Sureness { Never, Sure, Slow, Wrong };
// "Lately": the last answers a cell's colour is read from.
inline constexpr int RecentAnswers = 3;
// Right in more than this, on average over those answers, is right but slow.
inline constexpr qint64 QuickMs = 5000;

struct RecentAnswer {
    qint64 at = 0;
    qint64 ms = 0;
    bool right = false;
};

// One cell of a grid: every answer of the facts it stands for ("7 × 8" is "7x8" and "56:7",
// in tab and in quattro's column work alike).
struct FactCell {
    QString name;                      // for a parent: "7 × 8"
    qint64 answers = 0, rights = 0, totalMs = 0;
    qint64 lastWrongAt = 0;
    std::vector<RecentAnswer> recent;  // newest first, at most RecentAnswers
    qint64 columnAnswers = 0, columnMisses = 0;  // of the answers, quattro's steps
    Sureness sure = Sureness::Never;

    // "7 × 8: 5 volte, 3 esatte, l'ultima sbagliata, in media 6 s", and quattro's share when
    // it has one: "; 2 nelle operazioni in colonna, 1 sbagliata". "7 × 8: mai chiesta".
    QString History() const;
};

struct FactGrid {
    QString title;          // "Tabelline", "Addizioni", "Lunghezze", ...
    QString rowsTitle, columnsTitle;
    QStringList rows, columns;
    std::vector<FactCell> cells;  // row by row
    const FactCell& At(int row, int column) const { return cells[static_cast<size_t>(row * columns.size() + column)]; }
};

// quattro: one kind of step of one operation, every answer of it.
struct StepLine {
    Operation operation = Operation::Addizioni;
    QString step;     // as stored ("carry", "partial", ...)
    qint64 answers = 0, wrong = 0;
    // "riporti: 12 sbagliati su 40"
    QString Text() const;
};

struct ProgramKnowledge {
    ProgramId program = ProgramId::Primi;
    std::vector<FactGrid> grids;
    std::vector<StepLine> steps;  // quattro's, operation by operation
};

struct Knowledge {
    std::vector<ProgramKnowledge> programs;  // those with answers, in the launcher's order
    QStringList toPractise;                  // at most five, the most urgent first
    qint64 answers = 0;
    bool Empty() const { return answers == 0; }
};

// What the database's reader gives, put together. sessions: at least those the latest
// answers belong to (for frazioni's levels).
Knowledge BuildKnowledge(const std::vector<FactTotal>& totals, const std::vector<AnswerDatabase::FactAnswers>& latest,
                         const std::vector<StepTotal>& steps, const std::vector<SessionEntry>& sessions);
// The pupil's database, read without writing into the folder; nothing when there is none.
// Throws IoError when it cannot be read (AnswersDamaged for a damaged file).
Knowledge ReadKnowledge(const QString& workDir, const QByteArray& key);

// "Da ripassare: 7 × 8, 6 × 7, 8 × 9, 12 − 5, 9 + 7."; "Da ripassare: niente, per ora." when
// every fact asked is sure; nothing asked yet: "Nessuna risposta ancora registrata."
QString ToReviewSentence(const Knowledge& k);
// What the colours say, for the legend: "sa bene (esatta e rapida)", ...
QString SurenessName(Sureness s);
