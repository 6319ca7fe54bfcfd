// Column addition on the sheet: the generators of the nine levels, the column sums with
// their carries, the check of every digit typed from the right with its explanation in
// words, and at the last level the alignment of three addends at the comma. The column
// routine and the digit check serve the sum of a multiplication as well.
#pragma once

#include "foglio.h"

#include <QByteArray>

class Addition : public SheetOperation {
public:
    explicit Addition(ColumnSheet& sheet) : SheetOperation(sheet) {}

    void NewExercise() override { NewAddition(); }
    void KeyPress(char key) override;
    void okadClick() override;
    SheetStep AskedStep() const override;
    SheetStep PanelStep(int button) const override;
    void RowAligned() override;

    void NewAddition();
    // Column total, result digit and carry of position p, over digit table rows 2, 3 and 4.
    void AddColumn(int p);
    void CheckAdditionDigit(char key);
    // What a second wrong key at position p is told.
    QByteArray ColumnExplanation(int p) const;

    int AddendCount = 2;
    int MaxIntDigits = 0, MaxDecDigits = 0;
    // Integer and decimal digits of each addend of the alignment level (index 1..3).
    int AddendInt[4] = {};
    int AddendDec[4] = {};

protected:
    // The row is typed: the next exercise (a multiplication places its comma first).
    virtual void RowComplete();
    // The column digit at the position asked, or the lone final carry: a carry where one is
    // received or given, the fact of its two addends (none for three).
    SheetStep SumStep(int addends) const;

private:
    void RandomAddends();
    // The digits of addend k (digit table row k + 1, sheet row 2 + k), right to left.
    void DrawAddend(int k, int intDigits, int decDigits, bool write);
    void DrawAdditionSigns();
    void NewFirstLevels();
    void NewAlignment();
    void FinishAlignment();
};
