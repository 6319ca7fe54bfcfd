// Seams that answer at once, for the tools that run the suite's windows with nobody at the
// screen (the screenshot program, the benchmarks): feedback, error box and help that show
// nothing, and a random source with a fixed seed, so that every run draws the same questions.
#pragma once

#include "ui/context.h"

#include <random>

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(unsigned seed = 20261220) : gen_(seed) {}
    int Random(int n) override { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(gen_); }

private:
    std::mt19937 gen_;
};

class SilentFeedback : public Feedback {
public:
    void voto3(int32_t, int32_t, int32_t, int32_t) override {}
    void esatto1() override {}
    void esatto2() override {}
    void esatto3() override {}
    void errore1(const QByteArray&, const QByteArray&) override {}
    void errore2(const QByteArray&) override {}
    void scaduto1(int32_t, const QByteArray&, const QByteArray&) override {}
    void messaggio1(const QByteArray&) override {}
    void getname(QByteArray&, QByteArray&, QByteArray&, uint8_t&) override {}
};

class SilentErrorBox : public ErrorBox {
public:
    void Show(QWidget*, const IoError&) override {}
    void ShowInputError(QWidget*, const QString&) override {}
};

class SilentHelp : public HelpViewer {
public:
    void ShowTopic(const QString&, const QString&, QWidget*) override {}
};
