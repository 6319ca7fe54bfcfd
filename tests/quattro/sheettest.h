// A column sheet without its window, over a scripted random source and the recording
// feedback, for the sheet's and the operations' tests.
#pragma once

#include "foglio.h"
#include "support/testsupport.h"
#include "ui/frame.h"

#include <QByteArray>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

// Every cell write as "col,row=text", in order.
class RecordingHost : public SheetHost {
public:
    explicit RecordingHost(const ColumnSheet& sheet) : sheet_(sheet) {}
    void CellChanged(int col, int row) override {
        writes.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + sheet_.Cell(col, row).toStdString());
    }
    std::vector<std::string> writes;

private:
    const ColumnSheet& sheet_;
};

// Seeded draws for the tests that run many generated exercises.
class TwisterRandom : public RandomSource {
public:
    explicit TwisterRandom(unsigned seed) : gen_(seed) {}
    int Random(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }

private:
    std::mt19937 gen_;
};

// Ticks of Timer3 until the row that slides into place stands there; how many it took.
inline int RunSlide(ColumnSheet& sheet) {
    int ticks = 0;
    while (sheet.Timer3On && ticks < 50) {
        sheet.Timer3Timer();
        ++ticks;
    }
    return ticks;
}

class SheetTest : public SessionTest {
protected:
    SheetTest() : core(ctx), sheet(core, state), host(sheet) {
        state.KeysEnabled = true;
        sheet.SetHost(&host);
    }

    // The value a draw "in 1..9" gives for the digit d.
    static int Nine(int d) { return d - 1; }

    // The session of an operation and level, with the draws of the first exercise.
    void Start(int operation, int level, std::initializer_list<int> draws) {
        state.Operation = operation;
        state.Level = level;
        core.session.ExerciseCode = BaseCode(operation);
        random.Push(draws);
        sheet.StartSession();
    }
    void Type(const char* keys) {
        for (const char* k = keys; *k; ++k) sheet.foglioKeyPress(QChar::fromLatin1(*k));
    }
    // The cells of a row from column `from` to `to`, joined.
    std::string Row(int row, int from, int to) const {
        QByteArray out;
        for (int c = from; c <= to; ++c) out += sheet.Cell(c, row);
        return out.toStdString();
    }
    std::string Cell(int col, int row) const { return sheet.Cell(col, row).toStdString(); }

    bool Wrote(const std::string& write) const {
        return std::find(host.writes.begin(), host.writes.end(), write) != host.writes.end();
    }

    ProgramCore core;
    QuattroState state;
    ColumnSheet sheet;
    RecordingHost host;
};
