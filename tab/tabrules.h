// The times tables' question rule, free of widgets: one fact of a range of tables, drawn from
// a RandomSource in a fixed order (the other factor first, then the table). The quiz asks it
// on screen; a printed worksheet asks it on paper.
#pragma once

#include "core/random.h"

#include <QStringList>
#include <optional>

struct TimesFact {
    int TableNumber = 0;  // fromTable..toTable
    int Multiplier = 0;   // 0..10
    int Product = 0;
};

// The kinds of question, as "TIPO DI TABELLINA" lists them: multiplication first.
QStringList TableKindItems();
// The review of the facts due, the third kind.
QString TableReviewItem();
// The prefix of the review's exercise code ("TABLR_2_9-15").
inline constexpr const char* TableReviewPrefix = "TABLR";

TimesFact DrawTimesFact(RandomSource& random, int fromTable, int toTable);

// A fact of the review as the quiz asks it: "7x8" (7 times 8) or "56:7" (56 divided by 7,
// the table of 7). Empty for a text of another form.
struct ReviewQuestion {
    bool isMultiplication = true;
    TimesFact fact;
};
std::optional<ReviewQuestion> TimesReviewQuestion(const QString& fact);
