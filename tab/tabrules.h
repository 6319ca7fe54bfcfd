// The times tables' question rule, free of widgets: one fact of a range of tables, drawn from
// a RandomSource in a fixed order (the other factor first, then the table). The quiz asks it
// on screen; a printed worksheet asks it on paper.
#pragma once

#include "core/random.h"

#include <QStringList>

struct TimesFact {
    int TableNumber = 0;  // fromTable..toTable
    int Multiplier = 0;   // 0..10
    int Product = 0;
};

// The kinds of question, as "TIPO DI TABELLINA" lists them: multiplication first.
QStringList TableKindItems();

TimesFact DrawTimesFact(RandomSource& random, int fromTable, int toTable);
