// Column multiplication on the sheet: the two factors side by side with "X", one partial
// product for each digit of the second factor typed from the right with its carries, each
// further one shifted a place to the left under "=" and "= =", their sum worked with the
// addition's column routine, digit check and explanations, and at the levels with decimals
// the comma of the product moved into place with the arrow panel.
#pragma once

#include "piu.h"

#include <QByteArray>

class Multiplication : public Addition {
public:
    explicit Multiplication(ColumnSheet& sheet) : Addition(sheet) {}

    void NewExercise() override { NewMultiplication(); }
    void KeyPress(char key) override;
    void okadClick() override;
    SheetStep AskedStep() const override;
    SheetStep PanelStep(int button) const override;

    void NewMultiplication();
    // The digits, totals and carries of the partial product of the multiplier digit
    // PartialIndex, and its copy, shifted, into the rows the sum adds up.
    void ComputePartialProduct();
    void CheckProductDigit(char key);
    // What a second wrong key at position p of a partial product is told.
    QByteArray ProductExplanation(int p) const;
    // What a second wrong placement of the product's comma is told, for k decimals in all.
    static QByteArray CommaExplanation(int k);

    int MultiplicandLength = 0, MultiplicandDec = 0;
    int MultiplierLength = 0, MultiplierInt = 0, MultiplierDec = 0;
    int PartialIndex = 1;
    bool SumPhase = false;

protected:
    // The sum is typed: the comma of the product at the levels with decimals.
    void RowComplete() override;

private:
    void DrawFactors();
    void PartialProductDone();
    void StartPartialProduct(int index);
    void StartSum();
    void StartCommaPlacement();
    // Column of the product's comma: as many decimals as the two factors together.
    int CommaColumn() const { return 19 - 2 * (MultiplicandDec + MultiplierDec); }
    int SumRow() const { return 3 + MultiplierLength + 3; }
};
