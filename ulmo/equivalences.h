// The rules of ulmo's exercises, free of widgets: the catalogue and its level texts, numbers
// kept as digit texts and moved by powers of ten, the questions of the operations by 10, 100,
// 1000 and of the unit conversions, drawn from a RandomSource in a fixed order.
#pragma once

#include "core/random.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// ---- Catalogue

inline constexpr int ExerciseCount = 4;
inline constexpr int LevelCount = 9;

// The items of "Scelta esercizio", in the order of the exercise index.
QStringList ExerciseItems();
// The nine level texts of an exercise: exercise 0 has its own, the conversions share theirs.
QStringList LevelTexts(int exercise);
// "DIECI_", "ULMO_L", "ULMO_C", "ULMO_P".
QByteArray ExerciseCodePrefix(int exercise);

// ---- Numbers as digit texts

// Moves the first fraction digit to the integer part (a missing one counts as "0").
void MultiplyByTen(QByteArray& integerPart, QByteArray& fractionPart);
// Moves the last integer digit to the front of the fraction part (a missing one counts as "0").
void DivideByTen(QByteArray& integerPart, QByteArray& fractionPart);

// The accepted answers: the number without leading or trailing zeros, with a decimal comma
// and with a decimal point.
struct AnswerTexts {
    QByteArray CommaAnswer;
    QByteArray PointAnswer;
};
AnswerTexts MakeAnswerTexts(QByteArray integerPart, QByteArray fractionPart);

// An operand: i nonzero digits and z zeros before the comma; after it, when f > 0, y zeros and
// f nonzero digits. Written as "dd0,0dd" (d a digit 1..9).
struct OperandPattern {
    int IntegerDigits = 0;
    int IntegerZeros = 0;
    int FractionZeros = 0;
    int FractionDigits = 0;
    static OperandPattern Parse(const char* pattern);
};

struct Operand {
    QByteArray IntegerPart;
    QByteArray FractionPart;
    // The operand as shown: integer part, then "," and the fraction part when there is one.
    QByteArray Text() const;
};
// The digits are drawn left to right, each Random(9) + 1.
Operand DrawOperand(const OperandPattern& pattern, RandomSource& random);

// ---- Operations by 10, 100, 1000, 10000

// Operator index 1..8: "x 10000", "x 1000", "x 100", "x 10", ": 10", ": 100", ": 1000", ": 10000".
QByteArray OperatorText(int index);
void ApplyOperator(int index, QByteArray& integerPart, QByteArray& fractionPart);

// One cell of the case table: the operand's pattern and the range of operator indices.
struct PowersCase {
    OperandPattern Pattern;
    int MinOperator = 0;
    int MaxOperator = 0;
};
// How many cases a level draws among, and the cell of case 1..count at that level.
int PowersCaseCount(int level);
PowersCase PowersCaseAt(int level, int caseNumber);

struct PowersQuestion {
    QByteArray OperandText;
    QByteArray OperatorText;
    QByteArray CommaAnswer;
    QByteArray PointAnswer;
    // "345x 10=": no blank between the operand and the operator.
    QByteArray QuestionText() const;
    // "345x 10= 3450".
    QByteArray SolutionText() const;
};
// Draws the case, the operand's digits, then the operator.
PowersQuestion NewPowersQuestion(int level, RandomSource& random);

// ---- Unit conversions

enum MeasureKind { Length = 1, Capacity = 2, Weight = 3 };

// The units by kind and position 1..10 (index 0 unused); one position is a factor of ten.
// Empty names mark positions that a kind does not have.
extern const char* const UnitNames[4][11];

// The scale shown above the question at the levels "con schema".
QString UnitScale(int kind);
bool ShowsUnitScale(int level);
// The largest number of positions between source and target unit.
int LargestJump(int level);

struct ConversionQuestion {
    QByteArray OperandText;
    int SourcePosition = 0;
    int TargetPosition = 0;
    QByteArray SourceName;  // as in UnitNames: "Mg (t)"
    QByteArray TargetName;
    QByteArray SourceUnit;  // cut to three characters: "Mg "
    QByteArray TargetUnit;
    QByteArray CommaAnswer;
    QByteArray PointAnswer;
    // "25,45 m =".
    QByteArray QuestionText() const;
    // "25,45 m = 2545 cm".
    QByteArray SolutionText() const;
    // What the voice asks: "venticinque virgola quarantacinque metri, quanti centimetri?".
    QString SpokenQuestion() const;
};
// Draws the source unit, the operand, then the target unit, with the redraws that keep
// away the units a kind never asks.
ConversionQuestion NewConversionQuestion(int kind, int level, RandomSource& random);
