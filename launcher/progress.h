// A pupil's history as the progress window draws it: every session of the three results
// files, oldest first (".rs3", ".rs2", ".rs1", each in file order), the program each belongs
// to by its exercise code, one summary row for each exercise, and the carries and placements
// of the column operations. QtCore only: the window and its tests build on it alike.
#pragma once

#include "core/results.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The five exercise programs, in the order of the launcher's menu and of the chart's legend.
enum class ProgramId { Primi, Tabelline, Quattro, Dieci, Frazioni };
constexpr int ProgramCount = 5;
// "Primi calcoli", "Le tabelline", "Le 4 operazioni", "10, 100, 1000 ed equivalenze", "Le frazioni".
QString ProgramName(ProgramId program);

// The column operations of quattro; None for the other programs.
enum class Operation { None = -1, Addizioni, Sottrazioni, Moltiplicazioni, Divisioni };
constexpr int OperationCount = 4;
// "Addizioni", "Sottrazioni", "Moltiplicazioni", "Divisioni".
QString OperationName(Operation operation);

// What an exercise code says: the program, the operation, and the family, which is the
// code without its time per answer ("TABLX_2_9-15" and "TABLX_2_9-20" are one exercise,
// "ADDIZIONI_3" and "ADDIZIONI_4" two).
struct CodeInfo {
    ProgramId program;
    Operation operation = Operation::None;
    QByteArray family;
};
// Empty for a code of no program of the suite.
std::optional<CodeInfo> ClassifyCode(const QByteArray& code);
// The family in words for a parent: "Tabelline: moltiplicazioni dal 2 al 9".
QString FamilyDescription(const QByteArray& family);

struct Session {
    QByteArray DateText;      // a label only: its format is the system's of the day
    QByteArray ExerciseCode;
    int32_t RightCount = 0;
    int32_t QuestionCount = 0;
    int Percent = 0;          // ScorePercent
    ProgramId program = ProgramId::Primi;
    Operation operation = Operation::None;
    int family = 0;           // index into Progress::families
    // quattro's wrong over tried, at carry cells and in placements; zero elsewhere
    int32_t carryErrors = 0, carryTries = 0, placementErrors = 0, placementTries = 0;
};

// "15/12/26 - TABLX_2_9-15 - 18/20 (90%)": what the chart says of a point.
QString SessionText(const Session& s);

// The chart's line through a run of sessions: at each session the mean percentage of the
// RollingWindow sessions that end there (fewer at the start), so that one easy or hard
// exercise between others does not make the line jump.
struct MeanPoint {
    double mean = 0;
    size_t first = 0;  // the oldest session of the mean, an index into the run
};
// At least five sessions, a twelfth of the run when that is more.
int RollingWindow(size_t sessions);
std::vector<MeanPoint> RollingMeans(const std::vector<int>& percents, int window);
// "dal 01/09/26 al 15/09/26: media 78% di 5 sedute" (the mean truncated); one session's text
// when the mean is of one.
QString MeanText(const Session& first, const Session& last, double mean, size_t count);

// What the window shows: every program, one program, or one of quattro's operations.
struct ProgressFilter {
    std::optional<ProgramId> program;
    Operation operation = Operation::None;
    bool Matches(const Session& s) const;
};

// The light colour of each grade band, 1 to 5, as 0xRRGGBB: the chart's bands, and the
// means of the class register's cells.
uint32_t GradeBandRgb(int grade);

enum class Trend { None, Improving, Steady, Declining };
// "in miglioramento", "stabile", "in calo"; empty for None.
QString TrendText(Trend trend);

// The right answers and the questions of one session or of several together.
struct Answers {
    int64_t right = 0, questions = 0;
};
// The right answers over the questions of the last five sessions pooled, against those of the
// (up to) five before them. A change is called only when it is larger than about two standard
// errors of the difference, less half an answer of each group for counting in whole answers:
// a pupil whose skill does not change gets "in miglioramento" by chance in fewer than one
// exercise in thirty, and a few lucky answers in a short session do not count as a step.
// Anything smaller is steady; None with fewer than six sessions. Oldest first.
Trend TrendOf(const std::vector<Answers>& sessions);

struct FamilyRow {
    QByteArray family;
    int index = 0;            // into Progress::families
    ProgramId program = ProgramId::Primi;
    Operation operation = Operation::None;
    int sessions = 0;
    int64_t right = 0, questions = 0;
    int averagePercent = 0;   // mean of the sessions' percentages, truncated
    int bestPercent = 0;
    int lastGrade = 0;        // 1..5, of the latest session
    Trend trend = Trend::None;
    bool needsPractice = false;  // NeedsPractice
};
// A mean under the lowest pass band (below 70%: grade 1) or a last session graded 1.
bool NeedsPractice(const FamilyRow& row);
// "Da esercitare: Tabellina del 7: moltiplicazioni; Sottrazioni, livello 2." naming in words
// the rows that need practice, in their order; beyond the first most of them the rest are
// counted ("…; e altri 3 esercizi segnati nella tabella."). "Da esercitare: niente in
// particolare." when none does.
QString ToPractiseSentence(const std::vector<FamilyRow>& rows, int most = 1 << 30);

struct ColumnErrors {
    Operation operation = Operation::Addizioni;
    int64_t carryErrors = 0, carryTries = 0, placementErrors = 0, placementTries = 0;
    bool Any() const { return carryTries > 0 || placementTries > 0; }
};
// A part of the column operations (carries, placements) speaks only from this many tries on:
// one wrong in four says nothing yet of where the mistakes are.
constexpr int64_t MinAdviceTries = 20;
// Which of the two needs practice, in one sentence, from the parts tried at least
// MinAdviceTries times, their shares of wrong answers compared exactly; empty when nothing
// was tried.
QString PracticeSentence(const ColumnErrors& e);
// The names of the two bars of an operation: "riporti" or "prestiti"; "incolonnamento" or "virgola".
QString CarryName(Operation operation);
QString PlacementName(Operation operation);

struct Progress {
    std::vector<Session> sessions;      // the readable ones, in order
    std::vector<CodeInfo> families;     // in order of first appearance
    int unreadable = 0;                 // damaged records and torn tails left out

    // Rows of the families that have sessions under the filter, in the programs' order and,
    // within a program, as its setup window lists exercises and levels (multiplications
    // before divisions, lengths before capacities and weights, numbers by their value), each
    // with the trend of its sessions.
    std::vector<FamilyRow> Rows(const ProgressFilter& filter) const;
    // quattro's counters for each operation under the filter.
    std::array<ColumnErrors, OperationCount> Columns(const ProgressFilter& filter) const;
};

// The sessions of the files' bytes, given oldest file first. A record with no questions,
// with right answers below 0 or above its questions, or with a code of no program is left
// out and counted as unreadable; so is the torn tail of a file.
Progress BuildProgress(const std::vector<QByteArray>& files);
// The pupil's ".rs3", ".rs2" and ".rs1", those that exist; nothing is written. Throws
// IoError when one cannot be read.
Progress ReadProgress(const QString& workDir, const QByteArray& key);
// "1 sessione illeggibile non è mostrata", "2 sessioni illeggibili non sono mostrate";
// empty for none.
QString UnreadableLine(int count);
