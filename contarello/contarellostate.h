// The first calculations program's shared values: the choices of the setup window, fixed for
// the whole session and read by the quiz.
#pragma once

#include <QString>
#include <vector>

struct ContarelloState {
    bool IsSubtraction = false;
    int Limit = 20;          // the largest number used: 10, 20 or 30
    int SecondMax = 11;      // Limit div 2 + 1: the largest second operand
    int DifficultyMode = 1;  // 1 counters and number line, 2 number line only, 3 neither
    // The review of the calculations due: additions and subtractions as the schedule lists
    // them ("7+5", "12-3"), then the usual additions within the limit.
    bool IsReview = false;
    std::vector<QString> ReviewFacts;
    // Started to review ("--ripasso"): the setup window offers the review chosen.
    bool StartInReview = false;
};
