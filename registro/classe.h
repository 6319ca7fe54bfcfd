// The class register's rows: one for each subfolder of a class folder, made from the folder
// as it was read and the day it is read, over the progress window's reading of the results
// files; what the window, the printout and the spreadsheets show. QtCore only.
#pragma once

#include "cartella.h"
#include "fatti.h"
#include "progress.h"

#include <QDate>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The last 7 days, today included; the last 30; a pupil without a session for 14 days
// stands out.
inline constexpr int RecentDays = 7;
inline constexpr int MonthDays = 30;
inline constexpr int StaleDays = 14;

// The day of a session from its date text: its numbers in the order of the date pattern
// (the short date pattern the sessions were written with), then in the order of "dd/MM/yy";
// a year of two digits is 2000 and after. Empty when neither gives a real day.
std::optional<QDate> SessionDay(const QByteArray& dateText, const QString& pattern);

// One program in a pupil's row.
struct ProgramSummary {
    int sessions7 = 0, sessions30 = 0;
    int64_t percentSum30 = 0;       // the sessions' percentages in the last 30 days
    std::optional<QDate> last;      // its latest session's day
    Trend trend = Trend::None;      // of its exercises, as the pupil's page has them

    bool HasMean() const { return sessions30 > 0; }
    double Mean() const { return HasMean() ? static_cast<double>(percentSum30) / sessions30 : 0.0; }
    // As the pupil's page gives a mean: truncated.
    int MeanPercent() const { return HasMean() ? static_cast<int>(percentSum30 / sessions30) : 0; }
    // The grade band of the mean, 1..5; 0 without sessions.
    int Grade() const;
};

struct PupilRow {
    QString folder;          // the pupil's folder
    QString folderName;
    bool hasPupilFile = false;
    PupilLines pupil;
    QByteArray key;
    QString name;            // the pupil file's first line, or the folder's name
    QString group;           // its second line: the class
    QString problem;         // why the folder could not be read; empty when it was
    QStringList notes;       // what else the teacher should know of it

    int sessions = 0;        // every readable session, ever
    int sessions7 = 0, sessions30 = 0;
    QByteArray lastDateText;  // the latest session's date as written
    std::optional<QDate> lastDate;
    std::optional<ProgramId> lastProgram;
    int daysSince = -1;      // from the latest session's day to today; -1 when unknown
    bool stale = false;      // no session for StaleDays, or none ever
    std::array<ProgramSummary, ProgramCount> programs;
    // Over every exercise: in calo when one is, else in miglioramento when one is, else
    // stabile; the exercises named in words.
    Trend trend = Trend::None;
    QStringList improving, declining;
    int unreadable = 0;      // damaged sessions left out
    bool hasAnswers = false; // the record of answers was there and read
    std::vector<FactTotal> facts;
    QStringList toPractise;  // at most five facts, in words

    bool Readable() const { return problem.isEmpty(); }
};

// The row of a pupil's folder as it was read, on the given day.
PupilRow MakePupilRow(const PupilFolder& folder, const QDate& today, const QString& datePattern);

// What the class as a whole misses in one program: the facts missed at the latest answer by
// the most pupils, of those who answered something in that program.
struct ClassMisses {
    ProgramId program = ProgramId::Primi;
    int pupils = 0;
    std::vector<std::pair<QString, int>> facts;  // the fact, how many missed it; most first
    // "Tabelline: 7 × 8 è sbagliato da 14 alunni su 25, 6 × 7 da 12, 8 × 9 da 11."
    QString Sentence() const;
};
inline constexpr int ClassMissesShown = 3;

// The times tables over the class: each cell the pupils who were asked it (in tab, or as a
// step of a column operation) and those whose latest answer of it was wrong.
struct ClassGridCell {
    int asked = 0, missed = 0;
    QStringList missedBy;  // their names, in the class's order
};
struct ClassTimesGrid {
    int firstTable = 0, lastTable = -1, firstTimes = 0, lastTimes = -1;  // what was asked
    int pupils = 0;          // who answered a fact of the times tables
    std::map<std::pair<int, int>, ClassGridCell> cells;
    bool Empty() const { return cells.empty(); }
    // Null for a cell nobody was asked.
    const ClassGridCell* At(int table, int times) const;
};

struct ClassRegister {
    QString folder;
    QString name;            // the class folder's name
    QDate today;
    QString problem;         // the class folder could not be listed
    std::vector<PupilRow> rows;  // by folder name
    std::vector<ClassMisses> misses;  // the programs someone answered in, in their order
    ClassTimesGrid grid;

    int Stale() const;
    int WithProblems() const;
};

// Every subfolder of a class folder, each read on its own: one that cannot be read is a row
// that says why, and the others still show.
ClassRegister ReadClass(const QString& folder, const QDate& today, const QString& datePattern);

std::vector<ClassMisses> MissesOfClass(const std::vector<PupilRow>& rows);
ClassTimesGrid TimesGridOfClass(const std::vector<PupilRow>& rows);

// The trend of several exercises in one: in calo when one is, else in miglioramento, else stabile.
Trend CombinedTrend(const std::vector<Trend>& trends);
