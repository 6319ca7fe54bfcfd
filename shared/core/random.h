// The random draws of the exercises. Random(n) gives 0..n-1 with equal chances; the order of
// the draws is part of each program's behaviour, so tests script them one by one.
#pragma once

#include <random>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Random(int n) = 0;
    // Seeds the generator from the clock; done when an exercise window is shown.
    virtual void Randomize() {}
};

class ClockRandom : public RandomSource {
public:
    ClockRandom();
    int Random(int n) override;  // n <= 0 gives 0
    void Randomize() override;

private:
    std::mt19937 gen_;
};
