// The first calculations' question rule, free of widgets: one addition or subtraction within
// the chosen limit, drawn from a RandomSource in a fixed order (the second operand first, then
// the first). The quiz asks it on screen; a printed worksheet asks it on paper.
#pragma once

#include "core/random.h"

#include <QStringList>

struct FirstCalculation {
    int FirstOperand = 0;
    int SecondOperand = 0;
    int ExpectedResult = 0;
};

// The kinds of calculation, additions first, and the limits "Calcoli entro il..." offers.
QStringList CalculationKindItems();
QStringList RangeItems();

// limit: 10, 20 or 30; secondMax: the largest second operand (limit div 2 + 1).
FirstCalculation DrawFirstCalculation(RandomSource& random, bool subtraction, int limit, int secondMax);
