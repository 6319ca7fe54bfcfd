// The rules of the fraction exercises, free of widgets: the catalogue of kinds and levels,
// the draws of every kind of question in their order, the expected answers, and the texts
// of explanations and solutions (Windows-1252, lines separated by a carriage return).
// The windows of fraz1, fraz3 and fraz4 show these and forward the pupil's answers here.
#pragma once

#include "core/random.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// ---- Catalogue

inline constexpr int KindCount = 6;

struct FractionKind {
    QString item;        // text in the list of kinds
    QByteArray prefix;   // start of ExerciseCode, "FRAZ1_" .. "FRAZ6_"
    QStringList levels;  // level texts, level 1 first
};

// The six kinds, in the order of the list (kind index 0..5).
const std::array<FractionKind, KindCount>& FractionCatalogue();

// The stored choice of record 6, slot 2 = kind index x 10 + level number, brought into the
// lists: a kind or level beyond a list is its last item, one below is its first.
struct StoredChoice {
    int kind = 0;   // 0..5
    int level = 1;  // 1..levels of the kind
};
StoredChoice ChoiceFromSlot(int32_t slot);
inline int32_t SlotFromChoice(int kind, int level) { return kind * 10 + level; }

// What the chosen level fixes: LevelLimit and, for kinds '1' and '2', the guided calculation.
// Kinds '5' and '6' have no limit (0).
int LevelLimitOf(char kind, int level);
bool GuidedCalcOf(int level);

// ---- Fraction of a number (kind '1': a/b of N) and number from its fraction (kind '2':
// N is a/b of the number asked)

struct FractionOfNumber {
    bool fromFraction = false;  // kind '2'
    int a = 0, b = 0, k = 0;
    int N = 0;  // the given number
    int Q = 0;  // N divided by the divisor
    int R = 0;  // the answer: Q times the multiplier

    int Divisor() const { return fromFraction ? a : b; }
    int Multiplier() const { return fromFraction ? b : a; }
    // Guided steps 1..3: the divisor, the quotient, the multiplier.
    int StepExpected(int step) const;
    // "No, 12 va diviso per 4", "No, 12 : 4 = 3", "No, 3 va moltiplicato per 3".
    QByteArray StepExplanation(int step) const;
    // Three lines: a, "----  x N = R" (": " for kind '2'), b.
    QByteArray SolutionText() const;
    // What the voice asks: "tre quarti di ventiquattro"; for kind '2' "tre quarti di un
    // numero sono ventiquattro: qual è il numero?".
    QString SpokenQuestion() const;
};

// Draws b, a, then k (1..levelLimit).
FractionOfNumber DrawFractionOfNumber(RandomSource& rng, bool fromFraction, int levelLimit);

// A cleaned answer as a whole number: decimal digits only, within 32 bits; nothing otherwise.
std::optional<int32_t> WholeNumber(const QByteArray& cleaned);

// ---- Complementary fraction: 1 - a/b = c/b

struct Complement {
    int a = 0, b = 0, c = 0;
    // "Al numeratore va 7 - 3 = 4"
    QByteArray NumeratorExplanation() const;
    // "la frazione complementare é 4/7"
    QByteArray Solution() const;
    // What the voice asks: "uno meno tre settimi".
    QString SpokenQuestion() const;
};

// Draws b (2..limit) then a (1..limit-1) until a < b.
Complement DrawComplement(RandomSource& rng, int levelLimit);

// "Il denominatore deve essere uguale a " + the expected denominator.
QByteArray DenominatorExplanation(const QByteArray& denominator);

// ---- Decimal numbers and decimal fractions

// The five digits of a question (the first and the last never 0) and the number of decimals.
struct DecimalDigits {
    std::array<int, 5> d{};
    int k = 1;  // 1, 2 or 3 decimals: denominator 10, 100, 1000
};
DecimalDigits DrawDecimalDigits(RandomSource& rng);

struct DecimalQuestion {
    QByteArray integerPart;  // "0", d0 or d0 d1
    QByteArray decimals;     // the last k digits of the pool, or zeros and d4 at level 1
    QByteArray numerator;    // the number's digits without the comma and leading zeros
    QByteArray denominator;  // "10", "100" or "1000"
    bool commaInMessages = false;

    QByteArray CommaForm() const { return integerPart + ',' + decimals; }
    QByteArray PointForm() const { return integerPart + '.' + decimals; }
    // What the decimal-to-fraction question shows: "0,007 =".
    QByteArray Shown() const { return CommaForm() + " ="; }
    // Fraction to decimal: both separators are right, nothing else.
    bool AcceptsDecimal(const QByteArray& cleaned) const { return cleaned == CommaForm() || cleaned == PointForm(); }
    // "Al numeratore va 7"
    QByteArray NumeratorExplanation() const;
    // "la frazione corrispondente é 7/1000"
    QByteArray FractionSolution() const;
    // "Il numero decimale corrispondente é 0.07" (point in levels 1 and 2, comma in level 3)
    QByteArray DecimalSolution() const;
    // What the voice asks: "scrivi zero virgola zero sette come frazione", "scrivi sette
    // centesimi come numero decimale".
    QString SpokenToFraction() const;
    QString SpokenToDecimal() const;
};

// DrawDecimalDigits, then for level 3 the digits before the comma.
DecimalQuestion DrawDecimalQuestion(RandomSource& rng, int level);

// ---- Comparing two fractions A/B and C/D

enum ComparisonCode { Less = 1, Greater = 2, Equal = 3 };

// Exact: A x D against C x B.
ComparisonCode CompareFractions(int A, int B, int C, int D);

struct Comparison {
    int A = 1, B = 1, C = 1, D = 1;
    ComparisonCode Code() const { return CompareFractions(A, B, C, D); }
    QByteArray Sign() const;
    // The two texts of a wrong answer: A, "-----  " + sign, B and C, "-----", D.
    QByteArray ErrorLeft() const;
    QByteArray ErrorRight() const;
    // The two texts of a timeout: six dashes, and four blanks before the sign.
    QByteArray TimeoutLeft() const;
    QByteArray TimeoutRight() const;
    // What the voice asks: "confronta sette noni e cinque sesti".
    QString SpokenQuestion() const;
};

// Levels 1 and 4 share the denominator, 2 and 5 the numerator, 3 and 6 one of the two,
// 7 and 8 nothing; the numbers lie in 1..levelLimit x 10.
Comparison DrawComparison(RandomSource& rng, int level, int levelLimit);
