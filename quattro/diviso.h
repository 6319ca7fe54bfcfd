// Long division on the sheet, in the Italian layout: the dividend on the left, the divisor
// behind ":", the quotient under the divisor typed left to right, and each remainder typed
// right to left under its partial dividend with the next digit brought down beside it. The
// start panel first asks with how many digits to begin and, at the last two levels, whether
// and by what power of ten both numbers are multiplied to take the divisor's comma away.
#pragma once

#include "foglio.h"

#include <QByteArray>

// The text of 10 raised to n, n >= 1: "10", "100", "1000".
QByteArray PowerOfTen(int n);

class Division : public SheetOperation {
public:
    explicit Division(ColumnSheet& sheet) : SheetOperation(sheet) {}

    int OriginRow() const override { return 1; }
    void NewExercise() override { NewDivision(); }
    void KeyPress(char key) override;
    void diviso1Click() override;
    void diviso2Click() override;
    void diviso3Click() override;
    void ok3Click() override;
    SheetStep AskedStep() const override;
    SheetStep PanelStep(int button) const override;

    void NewDivision();
    // The first partial dividend, the two ways to begin and the start panel that offers them.
    void StartDivision();
    void CheckQuotientDigit(char key);
    void CheckRemainderDigit(char key);
    // What a second wrong key at remainder digit i (1 = units) is told.
    QByteArray RemainderExplanation(int i) const;

    // Digit table: row 1 the dividend and row 2 the divisor (position 1 = leading digit),
    // row 3 the quotient, row 4 the current remainder and row 5 the current partial dividend
    // (position 1 = units), row 6 at 1 the number "reached", row 7 the carries given.
    int DividendLength = 0, DividendInt = 0, DividendDec = 0;
    int DivisorLength = 0, DivisorInt = 0, DivisorDec = 0;
    bool EasyStart = false;
    int DivisorValue = 0;
    QByteArray DivisorText;
    int PartialDividend = 0;
    int FirstPartialLength = 0;
    QByteArray ShortStartText, LongStartText;
    int RightStart = 1;  // 1: begin with ShortStartText, 2: with LongStartText
    int StartPhase = 0;  // 1 keep or change the numbers, 2 the power of ten, 0 how to begin
    bool AwaitRemainder = false;
    bool RemainderStepPending = false;
    int Remainder = 0;
    int RemainderLength = 0;
    int RemainderGrowth = 0;
    int RemainderIndex = 1;
    int StepCol = 0;
    int RemainderRow = 2;
    // Digits of the first remainder: the smaller of the divisor's digits and the dividend's
    // integer digits once the divisor's comma has gone.
    int FirstRemainderLength = 0;

private:
    // The digits of both numbers, drawn in their order; written where the standard layout
    // has them when write is true.
    void DrawNumbers(bool write);
    // ":", the rule under the divisor, the dividend with its comma and the divisor.
    void DrawSigns();
    void WriteDividend();
    void WriteDivisor();
    void DrawPreview();
    // Both numbers times 10 for each decimal of the divisor, and the layout drawn again.
    void RemoveDivisorComma();
    void BringDown();
    // The digit of the divisor at place i from the right.
    int DivisorDigit(int i) const;
    // Whether the quotient's comma comes before quotient digit p.
    bool CommaBefore(int p) const;
    // The explanation of a wrong power of ten, for the divisor's decimals.
    QByteArray DecimalsText() const;
    // The answer "multiplied by 10, 100 or 1000", the power with this many zeros: right when
    // the divisor has as many decimals.
    void ChoosePowerOfTen(int zeros);
    void ShowExplanation(const QByteArray& text);
    // The choice of the first partial dividend made: its counters and the panel.
    void AfterChoice();
};
