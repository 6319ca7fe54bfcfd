/*
 * Generates column additions, works out the solution column by column before the pupil types, then
 * checks each key against it. The digit table links the steps: rows 2 to 4 hold the addends, row 8
 * their plain sum, row 5 the total with the carry received, row 6 the digit to type and row 7 the
 * carry given. NewAddition fills it and starts the typing at once, except at level 9, where the
 * keys wait until two rows are aligned and FinishAlignment does the sums. KeyPress then moves from
 * position 1 leftwards to LastPosition, where RowComplete takes over.
 */
#include "piu.h"

#include "core/texts.h"
#include "ui/frame.h"

// Digits stand every second column; position p (1 = the rightmost) is in column 20 - 2p
// whatever the decimals, and the comma takes the free column of its place.
namespace {
int ColumnOf(int p) { return ColumnSheet::OriginCol - 2 * p; }
QByteArray Digit(int d) { return DecimalText(d); }
}  // namespace

void Addition::NewAddition() {
    ColumnSheet& s = sheet_;
    s.ClearDigitTable();
    s.ShowGroupBox4();
    if (s.State().Level == 9) {
        NewAlignment();
        return;
    }
    NewFirstLevels();
    DrawAdditionSigns();
    s.LastPosition = s.IntDigits + s.DecDigits;
    for (int p = 1; p <= s.LastPosition; ++p) AddColumn(p);
    // A carry out of the leftmost column gets a position of its own. In 47 + 85 position 2 gives 4
    // + 8 + 1 = 13, so LastPosition goes from 2 to 3 and the last key is checked against the carry
    // in D(7, 2).
    if (s.D(7, s.LastPosition) >= 1) {
        ++s.LastPosition;
        s.CarryLast = true;
    } else {
        s.CarryLast = false;
    }
    s.SetCursor(18, 3 + AddendCount + 1);
    s.FocusSheet();
    s.StartTimer1();
}

void Addition::NewFirstLevels() {
    ColumnSheet& s = sheet_;
    auto put = [&](int k, int p, int d) {
        s.D(k + 1, p) = d;
        s.SetCell(ColumnOf(p), 2 + k, Digit(d));
    };
    // A digit drawn in 1..9 again and again until it is at most max.
    auto upTo = [&](int max) {
        int d = 0;
        // The loop ends only if max is at least 1, so callers cap the first digit low enough to
        // leave room for the second.
        do d = s.Draw(1, 9);
        while (d > max);
        return d;
    };
    switch (s.State().Level) {
    case 1:
        AddendCount = 2, s.IntDigits = 2, s.DecDigits = 0;
        for (int p = 1; p <= 2; ++p) put(1, p, upTo(8));
        // No column carries: a first digit of 8 leaves only 1 for the second, and the sum stays at
        // 9 or less.
        for (int p = 1; p <= 2; ++p) put(2, p, upTo(9 - s.D(2, p)));
        break;
    case 2:
        AddendCount = 2, s.IntDigits = 2, s.DecDigits = 0;
        for (int p = 1; p <= 2; ++p) put(1, p, upTo(7));
        put(2, 1, s.Draw(1, 9));
        // The units may carry but the tens may not: with 7 above, the digit below is 1, and 7 + 1
        // plus a carry of 1 is still 9.
        put(2, 2, upTo(8 - s.D(2, 2)));
        break;
    case 3:
        AddendCount = 2, s.IntDigits = 2, s.DecDigits = 0;
        RandomAddends();
        break;
    case 4:
        AddendCount = 2, s.IntDigits = 3, s.DecDigits = 0;
        for (int p = 1; p <= 3; ++p) put(1, p, upTo(7));
        put(2, 1, s.Draw(1, 9));
        put(2, 2, s.Draw(1, 9));
        put(2, 3, upTo(8 - s.D(2, 3)));
        break;
    case 5:
        AddendCount = 2, s.IntDigits = 3, s.DecDigits = 0;
        RandomAddends();
        break;
    case 6: {
        const int r = s.Random(3);
        // Three digits in all, wherever the comma falls: r = 0 gives one integer digit and two
        // decimals, r = 2 gives three integer digits and no comma.
        AddendCount = 2, s.IntDigits = r + 1, s.DecDigits = 2 - r;
        RandomAddends();
        break;
    }
    case 7:
    case 8: {
        const int r = s.Random(4);
        AddendCount = s.State().Level == 7 ? 2 : 3, s.IntDigits = r + 1, s.DecDigits = 4 - r;
        RandomAddends();
        break;
    }
    default:
        break;
    }
}

void Addition::RandomAddends() {
    for (int k = 1; k <= AddendCount; ++k) DrawAddend(k, sheet_.IntDigits, sheet_.DecDigits, true);
}

void Addition::DrawAddend(int k, int intDigits, int decDigits, bool write) {
    ColumnSheet& s = sheet_;
    const int row = 2 + k;
    auto put = [&](int p, int d) {
        s.D(k + 1, p) = d;
        if (write) s.SetCell(ColumnOf(p), row, Digit(d));
    };
    // A single decimal is never 0; with more of them zeros are allowed, even in the last place.
    for (int p = 1; p <= decDigits; ++p) put(p, decDigits == 1 ? s.Draw(1, 9) : s.Draw(0, 9));
    if (decDigits > 0 && write) {
        // The comma takes the odd column between two digits: with two decimals these stand in
        // columns 18 and 16, the comma in 15 and the units in 14. The "0" of an addend without
        // integer digits is only drawn and does not enter the digit table.
        s.SetCell(19 - 2 * decDigits, row, ",");
        if (intDigits == 0) s.SetCell(18 - 2 * decDigits, row, "0");
    }
    for (int p = decDigits + 1; p <= decDigits + intDigits; ++p)
        put(p, p == decDigits + intDigits ? s.Draw(1, 9) : s.Draw(0, 9));
}

void Addition::DrawAdditionSigns() {
    ColumnSheet& s = sheet_;
    s.SetCell(20, 3, "+");
    if (AddendCount == 3) s.SetCell(20, 4, "+");
    s.SetCell(20, 3 + AddendCount - 1, "=");
    const int cells = 2 * (s.IntDigits + s.DecDigits) + 1;
    for (int i = 0; i < cells; ++i) s.SetCell(20 - i, 3 + AddendCount, "--");
    s.Position = 1;
}

// Columns must be added from right to left, as each reads the carry of the one before; position 1
// reads D(7, 0), which has to be 0. The carry is written only from 10 up, so the table must be
// cleared beforehand. In 27 + 38 position 1 stores 15 in rows 8 and 5, 5 in row 6 and 1 in row 7.
void Addition::AddColumn(int p) {
    ColumnSheet& s = sheet_;
    int sum = s.D(2, p) + s.D(3, p) + s.D(4, p);
    s.D(8, p) = sum;
    sum += s.D(7, p - 1);
    s.D(6, p) = sum;
    s.D(5, p) = sum;
    if (sum >= 10) {
        s.D(7, p) = sum / 10;
        s.D(6, p) = sum % 10;
    }
}

// Builds the sentence from the stored sums, so AddColumn must have run for p. For 6 + 7 with 1
// received it reads "6 + 7 = 13 e 1 che riportavo fa 14 scrivo 4 e porto 1".
QByteArray Addition::ColumnExplanation(int p) const {
    const ColumnSheet& s = sheet_;
    QByteArray t = DecimalText(s.D(2, p)) + " + " + DecimalText(s.D(3, p));
    if (AddendCount == 3) t += " + " + DecimalText(s.D(4, p));
    const int received = s.D(7, p - 1), given = s.D(7, p);
    const QByteArray total = DecimalText(s.D(5, p)), result = DecimalText(s.D(6, p));
    if (received > 0) t += " = " + DecimalText(s.D(8, p)) + " e " + DecimalText(received) + " che riportavo fa ";
    else t += " = ";
    if (given > 0) t += total + " scrivo " + result + " e porto " + DecimalText(given);
    else t += result;
    return t;
}

void Addition::KeyPress(char key) {
    ColumnSheet& s = sheet_;
    // The comma is asked before the first integer digit: with two decimals, at position 3, until
    // CommaPlaced is set.
    if (s.DecDigits > 0 && s.Position == s.DecDigits + 1 && !s.CommaPlaced) s.TakeResultComma(key, -1);
    else CheckAdditionDigit(key);
}

void Addition::CheckAdditionDigit(char key) {
    ColumnSheet& s = sheet_;
    const int p = s.Position;
    if (p == s.LastPosition && s.CarryLast) {
        if (!s.CheckCarryDigit(key, s.D(7, p - 1))) {
            s.UpdateScore();
            return;
        }
    } else {
        const CheckOutcome outcome =
            s.CheckDigit(key, s.D(6, p), s.D(7, p - 1) > 0, [this, p] { return ColumnExplanation(p); }, true);
        // A misplaced comma leaves this method before the score is refreshed; a retry refreshes it
        // but keeps the cursor on the same cell.
        if (outcome == CheckOutcome::MisplacedComma) return;
        if (outcome != CheckOutcome::Retry) s.NextCellFromRight(true);
    }
    s.UpdateScore();
    if (s.Position <= s.LastPosition) s.StartTimer1();
    else RowComplete();
}

void Addition::RowComplete() { sheet_.NextExercise(); }

SheetStep Addition::SumStep(int addends) const {
    const ColumnSheet& s = sheet_;
    const int p = s.Position;
    SheetStep step;
    if (p == s.LastPosition && s.CarryLast) {
        step.kind = Steps::Carry;
        return step;
    }
    // The carry out counts as well as the carry in, so 7 + 8 in the units is already a carry step.
    step.kind = s.D(7, p - 1) > 0 || s.D(7, p) > 0 ? Steps::Carry : Steps::Digit;
    if (addends == 2) step.fact = AdditionFactText(s.D(2, p), s.D(3, p));
    return step;
}

SheetStep Addition::AskedStep() const { return SumStep(AddendCount); }

SheetStep Addition::PanelStep(int) const { return sheet_.AlignmentStep(sheet_.MoveSecond); }

// ---- The alignment level

void Addition::NewAlignment() {
    ColumnSheet& s = sheet_;
    AddendCount = 3;
    for (int k = 1; k <= 3; ++k) {
        const int shape = s.Random(3);  // integer only, decimal only, both
        AddendInt[k] = shape == 1 ? 0 : s.Draw(1, 4);
        AddendDec[k] = shape == 0 ? 0 : s.Draw(1, 4);
        // Only the first addend is written in place, and its comma sets the column the others must
        // meet. The digits of the other two go into the table now and their rows are left to
        // StartMovingRow.
        DrawAddend(k, AddendInt[k], AddendDec[k], k == 1);
        if (k == 1) {
            s.TargetCommaCol = 19 - 2 * AddendDec[1];
            MaxIntDigits = AddendInt[1];
            MaxDecDigits = AddendDec[1];
            continue;
        }
        s.StartMovingRow(k == 2, k + 1, AddendInt[k], AddendDec[k]);
        MaxIntDigits = std::max(MaxIntDigits, AddendInt[k]);
        MaxDecDigits = std::max(MaxDecDigits, AddendDec[k]);
    }
    s.SetCurrentCell(0, 4);
    s.ShowArrowPanel(true);
    s.FocusPanel();
    s.State().KeysEnabled = false;
    s.MoveSecond = true;
}

void Addition::okadClick() { sheet_.AnswerAlignment(); }

// Serves both moving rows: the first call passes the turn from the second addend to the third in
// row 5, the next one ends the alignment.
void Addition::RowAligned() {
    ColumnSheet& s = sheet_;
    if (!s.MoveSecond) {
        FinishAlignment();
        return;
    }
    s.MoveSecond = false;
    s.SetCurrentCell(0, 5);
}

void Addition::FinishAlignment() {
    ColumnSheet& s = sheet_;
    const int target = s.TargetCommaCol;
    if (MaxDecDigits > 0) {
        for (int k = 1; k <= 3; ++k) {
            s.CompleteDecimals(2 + k, AddendDec[k], MaxDecDigits);
            s.SetCell(target + 2 * MaxDecDigits + 1, 2 + k, k == 3 ? "=" : "+");
        }
    } else {
        s.SetCell(target + 1, 3, "+");
        s.SetCell(target + 1, 4, "+");
        s.SetCell(target + 1, 5, "=");
    }
    // Each addend was stored with its own last digit at position 1. Shifting by the missing
    // decimals gives equal places equal positions, which AddColumn relies on: beside 1,25 the
    // digits of 3,5 move up by one.
    for (int k = 1; k <= 3; ++k) s.ShiftDigits(k + 1, MaxDecDigits - AddendDec[k]);
    s.LastPosition = MaxIntDigits + MaxDecDigits;
    s.IntDigits = MaxIntDigits;
    s.DecDigits = MaxDecDigits;
    for (int i = 0; i < 2 * s.LastPosition + 1; ++i) s.SetCell(target + 2 * MaxDecDigits - i, 6, "-");
    // With three addends below 1 the integer place still needs a key, 0 or the carry from the
    // tenths.
    if (MaxIntDigits == 0) ++s.LastPosition;
    for (int p = 1; p <= s.LastPosition; ++p) AddColumn(p);
    // Here the final carry becomes an ordinary column without addends, whose result digit is the
    // carry itself, so CarryLast stays false.
    if (s.D(7, s.LastPosition) > 0) {
        ++s.LastPosition;
        AddColumn(s.LastPosition);
    }
    s.CarryLast = false;
    s.SetCursor(target + 2 * MaxDecDigits - 1, 7);
    s.Position = 1;
    AddendCount = 3;
    s.FocusSheet();
    s.State().KeysEnabled = true;
    s.ShowArrowPanel(false);
    s.StartTimer1();
}
