// The first calculations' question rule, free of widgets: one addition or subtraction within
// the chosen limit, drawn from a RandomSource in a fixed order (the second operand first, then
// the first). The quiz asks it on screen; a printed worksheet asks it on paper.
#pragma once

#include "core/random.h"

#include <QStringList>
#include <optional>

struct FirstCalculation {
    int FirstOperand = 0;
    int SecondOperand = 0;
    int ExpectedResult = 0;
};

// The kinds of calculation, additions first, and the limits "Calcoli entro il..." offers.
QStringList CalculationKindItems();
QStringList RangeItems();
// The review of the calculations due, the third kind; the prefix of its exercise code
// ("CONTARR1_30").
QString CalculationReviewItem();
inline constexpr const char* CalculationReviewPrefix = "CONTARR";

// limit: 10, 20 or 30; secondMax: the largest second operand (limit div 2 + 1).
FirstCalculation DrawFirstCalculation(RandomSource& random, bool subtraction, int limit, int secondMax);

// A calculation of the review as the quiz asks it: "7+5", "12-3". Empty for another form.
struct ReviewCalculation {
    bool isSubtraction = false;
    FirstCalculation calculation;
};
std::optional<ReviewCalculation> CalculationReviewQuestion(const QString& fact);
