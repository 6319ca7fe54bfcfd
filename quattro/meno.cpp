#include "meno.h"

#include "core/texts.h"
#include "ui/frame.h"

#include <algorithm>

// Digits stand every second column; position p (1 = the rightmost) is in column 20 - 2p
// whatever the decimals, and the comma takes the free column of its place.
namespace {
int ColumnOf(int p) { return ColumnSheet::OriginCol - 2 * p; }
QByteArray Digit(int d) { return DecimalText(d); }
}  // namespace

void Subtraction::NewSubtraction() {
    ColumnSheet& s = sheet_;
    s.ClearDigitTable();
    s.ShowGroupBox4();
    s.CarryLast = false;
    if (s.State().Level == 7) {
        NewAlignment();
        return;
    }
    NewFirstLevels();
    DrawSubtractionSigns();
    s.LastPosition = s.IntDigits + s.DecDigits;
    for (int p = 1; p <= s.LastPosition; ++p) SubtractColumn(p);
    s.SetCursor(18, 6);
    s.StartTimer1();
    s.FocusSheet();
}

void Subtraction::NewFirstLevels() {
    ColumnSheet& s = sheet_;
    auto put = [&](int k, int p, int d) {
        s.D(k, p) = d;
        s.SetCell(ColumnOf(p), 2 + k, Digit(d));
    };
    switch (s.State().Level) {
    case 1: {
        s.IntDigits = 2, s.DecDigits = 0;
        // Each digit drawn in 1..9 until it fits: no column ever borrows.
        auto drawUntil = [&](auto fits) {
            int d = 0;
            do d = s.Draw(1, 9);
            while (!fits(d));
            return d;
        };
        for (int p = 1; p <= 2; ++p) put(1, p, drawUntil([](int d) { return d >= 2; }));
        for (int p = 1; p <= 2; ++p) put(2, p, drawUntil([&](int d) { return d <= s.D(1, p); }));
        break;
    }
    case 2:
    case 3:
        s.IntDigits = s.State().Level, s.DecDigits = 0;
        RandomSubtraction(1, s.IntDigits, 0);
        RandomSubtraction(2, s.IntDigits, 0);
        break;
    case 4: {
        const int r = s.Random(3);  // three digits, 0 to 2 of them decimals
        s.IntDigits = r + 1, s.DecDigits = 2 - r;
        RandomSubtraction(1, s.IntDigits, s.DecDigits);
        RandomSubtraction(2, s.IntDigits, s.DecDigits);
        break;
    }
    case 5: {
        const int r = s.Random(4);  // five digits, 1 to 4 of them decimals
        s.IntDigits = r + 1, s.DecDigits = 4 - r;
        RandomSubtraction(1, s.IntDigits, s.DecDigits);
        RandomSubtraction(2, s.IntDigits, s.DecDigits);
        break;
    }
    case 6: {
        // Zeros at the end of the minuend, so that the borrows run through them in a chain.
        s.IntDigits = 6, s.DecDigits = 0;
        const int a = s.Random(4);
        for (int p = 1; p <= 5 - a; ++p) put(1, p, 0);
        for (int p = 6 - a; p <= 6; ++p) put(1, p, s.Draw(1, 9));
        for (int p = 1; p <= 5; ++p) put(2, p, s.Draw(0, 9));
        int leading = s.Draw(1, 9);
        if (leading >= s.D(1, 6)) leading = s.D(1, 6) - 1;
        put(2, 6, leading);  // a 0 when the minuend begins with 1, and written
        break;
    }
    default:
        break;
    }
}

void Subtraction::RandomSubtraction(int k, int intDigits, int decDigits) {
    ColumnSheet& s = sheet_;
    const bool minuend = k == 1;
    const int row = 2 + k;
    auto put = [&](int p, int d) {
        s.D(k, p) = d;
        s.SetCell(ColumnOf(p), row, Digit(d));
    };
    for (int p = 1; p <= decDigits; ++p) {
        const bool first = p == decDigits;  // the first decimal after the comma
        int d = 0;
        if (first && intDigits == 0 && minuend) d = s.Draw(2, 9);
        else if (p == 1 || first) d = s.Draw(1, 9);
        else d = s.Draw(0, 9);
        // Without integer digits the first decimals decide which number is the larger.
        if (first && intDigits == 0 && !minuend && d >= s.D(1, p)) d = s.D(1, p) - 1;
        put(p, d);
    }
    if (decDigits > 0) {
        s.SetCell(19 - 2 * decDigits, row, ",");
        if (intDigits == 0) s.SetCell(18 - 2 * decDigits, row, "0");
    }
    for (int p = decDigits + 1; p <= decDigits + intDigits; ++p) {
        const bool leading = p == decDigits + intDigits;
        int d = leading ? s.Draw(2, 9) : s.Draw(0, 9);
        if (leading && !minuend && d >= s.D(1, p)) d = s.D(1, p) - 1;
        put(p, d);
    }
}

void Subtraction::DrawSubtractionSigns() {
    ColumnSheet& s = sheet_;
    s.SetSign(20, 3, "-");
    s.SetSign(20, 4, "=");
    const int cells = 2 * (s.IntDigits + s.DecDigits) + 1;
    for (int i = 0; i < cells; ++i) s.SetCell(20 - i, 5, "--");
    s.Position = 1;
}

void Subtraction::SubtractColumn(int p) {
    ColumnSheet& s = sheet_;
    const int m = s.D(1, p), lent = s.D(4, p - 1), sub = s.D(2, p);
    s.D(3, p) = m - lent - sub;
    if (m - lent < sub) {
        s.D(3, p) += 10;
        s.D(4, p) = 1;
    }
}

QByteArray Subtraction::ColumnExplanation(int p) const {
    const ColumnSheet& s = sheet_;
    const int m = s.D(1, p);
    const QByteArray M = Digit(m), S = Digit(s.D(2, p)), R = Digit(s.D(3, p)), L = Digit(s.D(1, p + 1));
    const bool lent = s.D(4, p - 1) == 1, borrows = s.D(4, p) == 1;
    // The column, its minuend digit already reduced by what it lent, takes a ten from its left.
    auto borrowFrom = [&](const QByteArray& from) {
        QByteArray t = from + " - " + S + " non si puo fare. Si prende in prestito una decina da " + L;
        if (s.D(1, p + 1) == 0) t += " che essendo 0 dovr\xE0 a sua volta chiedere un prestito ";
        return t + "\r1" + from + " - " + S + " = " + R;
    };
    if (!lent) return borrows ? borrowFrom(M) : M + " - " + S + " = " + R;
    if (borrows && m == 0)
        return "0 - " + S +
               ": lo 0 ha preso in prestito una decina dalla cifra di sinistra diventando 10.  Ha poi prestato"
               " alla cifra di destra diventando 9;  9 - " +
               S + " = " + R;
    const QByteArray M1 = Digit(m - 1);
    const QByteArray reduced = M + " - 1 che ho prestato fa " + M1 + "\r";
    return reduced + (borrows ? borrowFrom(M1) : M1 + " - " + S + " = " + R);
}

void Subtraction::KeyPress(char key) {
    ColumnSheet& s = sheet_;
    if (s.DecDigits > 0 && s.Position == s.DecDigits + 1 && !s.CommaPlaced) s.TakeResultComma(key, -1);
    else CheckSubtractionDigit(key);
}

void Subtraction::CheckSubtractionDigit(char key) {
    ColumnSheet& s = sheet_;
    const int p = s.Position;
    // The carry cell is a column that lent one unit to its right. A misplaced comma is
    // counted and told, and the score line shows it at the next check.
    const CheckOutcome outcome =
        s.CheckDigit(key, s.D(3, p), s.D(4, p - 1) > 0, [this, p] { return ColumnExplanation(p); }, false);
    if (outcome == CheckOutcome::MisplacedComma) return;
    if (outcome != CheckOutcome::Retry) s.NextCellFromRight(true);
    s.UpdateScore();
    if (s.Position > s.IntDigits + s.DecDigits) s.NextExercise();
    else s.StartTimer1();
}

// A column that lends to its right or borrows from its left is a borrow; its fact is the
// subtraction the pupil does there, the minuend digit as lending and borrowing left it.
SheetStep Subtraction::AskedStep() const {
    const ColumnSheet& s = sheet_;
    const int p = s.Position;
    const bool lent = s.D(4, p - 1) > 0, borrows = s.D(4, p) == 1;
    SheetStep step;
    step.kind = lent || borrows ? Steps::Borrow : Steps::Digit;
    step.fact = SubtractionFactText(s.D(1, p) - (lent ? 1 : 0) + (borrows ? 10 : 0), s.D(2, p));
    return step;
}

SheetStep Subtraction::PanelStep(int) const { return sheet_.AlignmentStep(true); }

// ---- The alignment level

void Subtraction::NewAlignment() {
    ColumnSheet& s = sheet_;
    const int shape = s.Random(3);  // integer only, decimal only, both
    NumberInt[1] = shape == 1 ? 0 : s.Draw(1, 4);
    NumberDec[1] = shape == 0 ? 0 : s.Draw(1, 4);
    RandomSubtraction(1, NumberInt[1], NumberDec[1]);
    s.TargetCommaCol = 19 - 2 * NumberDec[1];

    // Never longer than the minuend in its integer part, and a decimal number only when
    // the minuend is one.
    const int shape2 = NumberInt[1] == 0 ? 1 : s.Random(3);
    const int ints = shape2 == 1 ? 0 : s.Draw(1, NumberInt[1]);
    const int decs = shape2 == 0 ? 0 : s.Draw(1, 4);
    NumberInt[2] = ints, NumberDec[2] = decs;
    const int minuendFirstDecimal = s.D(1, NumberDec[1]);
    const int minuendLeading = s.D(1, NumberDec[1] + NumberInt[1]);
    for (int p = 1; p <= decs; ++p) {
        int d = p == 1 ? s.Draw(1, 9) : s.Draw(0, 9);
        if (p == decs && ints == 0 && NumberInt[1] == 0 && d >= minuendFirstDecimal) d = minuendFirstDecimal - 1;
        s.D(2, p) = d;
    }
    for (int p = decs + 1; p <= decs + ints; ++p) {
        const bool leading = p == decs + ints;
        int d = leading ? s.Draw(1, 9) : s.Draw(0, 9);
        if (leading && ints == NumberInt[1] && d >= minuendLeading) d = minuendLeading - 1;
        s.D(2, p) = d;
    }
    MaxIntDigits = std::max(NumberInt[1], ints);
    MaxDecDigits = std::max(NumberDec[1], decs);
    s.StartMovingRow(true, 2, ints, decs);

    s.SetCurrentCell(0, 4);
    s.MoveSecond = true;
    s.ShowArrowPanel(true);
    s.FocusPanel();
    s.State().KeysEnabled = false;
}

void Subtraction::okadClick() { sheet_.AnswerAlignment(); }

void Subtraction::RowAligned() { FinishAlignment(); }

void Subtraction::FinishAlignment() {
    ColumnSheet& s = sheet_;
    const int target = s.TargetCommaCol;
    if (MaxDecDigits > 0) {
        for (int k = 1; k <= 2; ++k) {
            s.CompleteDecimals(2 + k, NumberDec[k], MaxDecDigits);
            s.SetSign(target + 2 * MaxDecDigits + 2, 2 + k, k == 1 ? "-" : "=");
        }
    } else {
        s.SetSign(target + 1, 3, "-");
        s.SetSign(target + 1, 4, "=");
    }
    for (int k = 1; k <= 2; ++k) s.ShiftDigits(k, MaxDecDigits - NumberDec[k]);
    if (MaxIntDigits == 0) MaxIntDigits = 1;  // the units digit 0 of the result is asked too
    // The rule line runs from the leading digit to under the signs.
    const int cells = MaxDecDigits > 0 ? 2 * MaxDecDigits + 2 * MaxIntDigits + 2 : 2 * MaxIntDigits + 1;
    for (int i = 0; i < cells; ++i) s.SetCell(target - 2 * MaxIntDigits + 1 + i, 5, "-");
    s.IntDigits = MaxIntDigits;
    s.DecDigits = MaxDecDigits;
    s.LastPosition = s.IntDigits + s.DecDigits;
    for (int p = 1; p <= s.LastPosition; ++p) SubtractColumn(p);
    s.SetCursor(target + 2 * MaxDecDigits - 1, 6);
    s.Position = 1;
    s.FocusSheet();
    s.ShowArrowPanel(false);
    s.State().KeysEnabled = true;
    s.StartTimer1();
}
