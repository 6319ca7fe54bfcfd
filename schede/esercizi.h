// What a printed worksheet is made of: the choice of a program, its exercise and its level,
// from the programs' own catalogues; the worksheet number, which holds that choice and the
// draw; and the exercises, made by the programs' own question rules from a generator seeded
// with the number, each with its answer. Nothing here knows of pages or widgets.
#pragma once

#include "core/random.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace SheetProgramOf {
// In the order of the launcher's exercise menu.
inline constexpr int Contarello = 0;
inline constexpr int Tab = 1;
inline constexpr int Quattro = 2;
inline constexpr int Ulmo = 3;
inline constexpr int Frazioni = 4;
inline constexpr int Count = 5;
}  // namespace SheetProgramOf

struct SheetChoice {
    int Program = SheetProgramOf::Tab;
    // The item of the program's list of exercises: the kind of table or of calculation, the
    // operation, the exercise of ulmo, the kind of fraction exercise.
    int Exercise = 0;
    // 1-based item of the exercise's level list (contarello: 1, 2, 3 for within 10, 20, 30).
    int Level = 1;
    // The range of tables (tab only, which has no level list).
    int FromTable = 2;
    int ToTable = 9;
    // tab and contarello: the pupil's facts due for review in place of drawn exercises (the
    // range of tables, the limit kept). A review sheet has no number: it is the pupil's of
    // the day.
    bool Review = false;

    bool operator==(const SheetChoice&) const = default;
};

// ---- Catalogue, with the texts of the programs' own windows

// The launcher's exercise menu.
QStringList SheetProgramItems();
// "ripasso": the choice after the exercises of tab and contarello.
QString SheetReviewItem();
bool SheetHasReview(int program);
QStringList SheetExerciseItems(int program);
// The level list of an exercise; empty for tab, whose level is its range of tables.
QStringList SheetLevelItems(int program, int exercise);
// The caption over the level list: "Calcoli entro il..." or "Grado di difficoltà".
QString SheetLevelCaption(int program);
// Whether the exercise can be printed yet (quattro prints the operations it has).
bool SheetExerciseReady(int program, int exercise);
// The choice brought into the lists: items beyond a list are its last, the tables in order.
SheetChoice Normalised(SheetChoice choice);

// ---- Worksheet number: 100000 + 200 x draw + the choice's place in the catalogue

inline constexpr int SheetDraws = 4500;
inline constexpr int SheetNumberMin = 100000;
inline constexpr int SheetNumberMax = SheetNumberMin + 200 * SheetDraws - 1;

int ChoiceIndex(const SheetChoice& choice);
// draw: 0..SheetDraws - 1.
int SheetNumber(const SheetChoice& choice, int draw);
// The choice a number was made for; nothing for a number that no worksheet has.
std::optional<SheetChoice> ChoiceOfNumber(int number);
std::optional<int> ParseSheetNumber(const QString& typed);

// The draws of one worksheet: the Mersenne twister seeded with its number, each draw taken
// without bias, so a number makes the same exercises on every machine.
class SheetRandom : public RandomSource {
public:
    explicit SheetRandom(uint32_t seed) : gen_(seed) {}
    int Random(int n) override;

private:
    std::mt19937 gen_;
};

// ---- Exercises

// An exact decimal number: units / 10^Decimals, written with as many decimals as it has.
struct Decimal {
    int64_t Units = 0;
    int Decimals = 0;
    // Digits before the comma as the column sheet writes them, a leading 0 included (the
    // subtrahend 054321 of a chain of borrows); 0: as many as the value has.
    int Written = 0;
    // Digits before the comma ("0" counts as one) and the text "12,30".
    int IntegerDigits() const;
    QString Text() const;
};

// One piece of a printed line. A blank, a fraction to fill and a box for a sign carry their
// answer, shown on the page of answers only; a remark is printed there alone.
struct LinePiece {
    enum Kind { Text, Fraction, Blank, BlankFraction, SignBox, Remark };
    Kind kind = Text;
    QString text;                    // Text, Remark; the answer of a Blank or a SignBox
    QString numerator, denominator;  // Fraction; the answer of a BlankFraction
};

// A written operation of quattro as it goes on squared paper.
struct ColumnOperation {
    int Operation = 0;             // OperationOf
    std::vector<Decimal> Numbers;  // addends; minuend, subtrahend; factors; dividend, divisor
    bool ToAlign = false;          // given in a row: the pupil puts them in columns
    Decimal Result;                // sum, difference, product, quotient
    Decimal Remainder;             // division: of the division as worked
    // A divisor with a comma: the division as the pupil works it, both numbers multiplied
    // by the same power of ten.
    bool Changed = false;
    Decimal ChangedDividend, ChangedDivisor;
    // Then the remainder of the division as printed is the worked one divided by that power:
    // 45,866 : 7,3 is worked as 458,66 : 73 = 6,28 resto 0,22, and 45,866 - 7,3 x 6,28 = 0,022.
    Decimal GivenRemainder;
};

struct SheetExercise {
    // The line of the exercise, and on the page of answers the same line with its answers.
    std::vector<LinePiece> Line;
    // quattro: the operation, drawn in columns on the exercise pages.
    std::optional<ColumnOperation> Column;
};

// A worksheet says all that its pages print: the heading's texts and the exercises.
struct Worksheet {
    int Number = 0;
    SheetChoice Choice;
    QString Title;        // the program
    QString LevelText;    // its exercise and level
    QString Instruction;  // what the pupil is to do, in a line
    QString Note;         // the scale of units of the levels that show it on screen; or empty
    std::vector<SheetExercise> Exercises;
};

// The first count exercises drawn for the number (a shorter sheet is the start of a longer
// one). No exercise comes again while the level has others not yet on the sheet: one already
// there is drawn again, up to SheetRedraws times, and when every draw repeats one, the level's
// exercises are taken to be all on the sheet and a new round of them begins. Empty for a
// number of no worksheet or an exercise not ready.
inline constexpr int SheetRedraws = 2000;
Worksheet MakeWorksheet(int number, int count);
// What makes two exercises the same: the pieces of their lines.
QString ExerciseKey(const SheetExercise& exercise);
// A review sheet of tab or contarello: one exercise for each fact ("7x8", "56:7", "7+5",
// "12-3") in their order, at most count; number 0.
Worksheet MakeReviewWorksheet(const SheetChoice& choice, const std::vector<QString>& facts, int count);
// "Scheda n. 123456", or "Scheda di ripasso": the footer and the document's name.
QString SheetName(const Worksheet& sheet);
