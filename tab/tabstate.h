// The times tables program's shared values: the choices of the setup window, held for the
// whole run and read by the quiz.
#pragma once

#include <QString>
#include <vector>

struct TabState {
    int FromTable = 2;
    int ToTable = 9;
    bool IsMultiplication = true;
    bool SchemaOn = false;
    // The review of the facts due: multiplications and divisions as the schedule lists them
    // ("7x8", "56:7"), then the tables' usual multiplications.
    bool IsReview = false;
    std::vector<QString> ReviewFacts;
    // Started to review ("--ripasso"): the setup window offers the review chosen.
    bool StartInReview = false;
};
