/*
 * Seeds a generator from the low and high parts of the clock count; n <= 1 returns 0 without using
 * up a draw.
 */
#include "random.h"

#include <chrono>

ClockRandom::ClockRandom() { Randomize(); }

int ClockRandom::Random(int n) {
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(gen_);
}

void ClockRandom::Randomize() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
    gen_.seed(seq);
}
