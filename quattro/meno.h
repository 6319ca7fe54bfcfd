// Column subtraction on the sheet: the generators of the seven levels, the result digit and
// the borrow of every column, the check of every digit typed from the right with its
// explanation in the words of the borrowing method (a column that cannot subtract takes a
// ten from its left, a digit that lent one unit is first reduced by 1), and at the last level
// the alignment of the subtrahend at the comma.
#pragma once

#include "foglio.h"

#include <QByteArray>

class Subtraction : public SheetOperation {
public:
    explicit Subtraction(ColumnSheet& sheet) : SheetOperation(sheet) {}

    void NewExercise() override { NewSubtraction(); }
    void KeyPress(char key) override;
    void okadClick() override;
    SheetStep AskedStep() const override;
    SheetStep PanelStep(int button) const override;
    void RowAligned() override;

    void NewSubtraction();
    // Result digit of position p over digit table rows 1 and 2, with the unit lent to the
    // right (row 4 at p - 1); row 4 at p becomes 1 when the column takes a ten.
    void SubtractColumn(int p);
    void CheckSubtractionDigit(char key);
    // What a second wrong key at position p is told; lines parted by "\r".
    QByteArray ColumnExplanation(int p) const;

    // The two numbers of the alignment level: integer and decimal digits (index 1 minuend,
    // 2 subtrahend) and the larger counts.
    int NumberInt[3] = {};
    int NumberDec[3] = {};
    int MaxIntDigits = 0, MaxDecDigits = 0;

private:
    // The digits of the minuend (k = 1) or the subtrahend (k = 2) of the first levels, with
    // intDigits and decDigits: drawn, adjusted so that the subtrahend stays smaller, written
    // in sheet row 2 + k and digit table row k.
    void RandomSubtraction(int k, int intDigits, int decDigits);
    void DrawSubtractionSigns();
    void NewFirstLevels();
    void NewAlignment();
    void FinishAlignment();
};
