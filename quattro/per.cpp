#include "per.h"

#include "core/texts.h"
#include "ui/frame.h"

// Digit table row 1 holds both factors: positions 1 .. MultiplierLength the multiplier,
// the multiplicand above them, each from its rightmost digit.
namespace {
QByteArray Digit(int d) { return DecimalText(d); }
}  // namespace

void Multiplication::NewMultiplication() {
    ColumnSheet& s = sheet_;
    s.ClearDigitTable();
    SumPhase = false;
    // The sum reuses the addition's check, which would step onto a comma column otherwise.
    s.IntDigits = 0;
    s.DecDigits = 0;
    switch (s.State().Level) {
    case 1: MultiplicandLength = 2, MultiplicandDec = 0, MultiplierLength = 1, MultiplierInt = 1; break;
    case 2: MultiplicandLength = 3, MultiplicandDec = 0, MultiplierLength = 1, MultiplierInt = 1; break;
    case 3: MultiplicandLength = 3, MultiplicandDec = 0, MultiplierLength = 2, MultiplierInt = 2; break;
    case 4: MultiplicandLength = 4, MultiplicandDec = 0, MultiplierLength = 2, MultiplierInt = 2; break;
    case 5:
    case 6: {
        const int r = s.Random(3);
        const int q = s.Random(s.State().Level == 5 ? 2 : 3);
        MultiplicandLength = 5, MultiplicandDec = 4 - r;
        MultiplierLength = s.State().Level == 5 ? 2 : 3, MultiplierInt = q + 1;
        break;
    }
    default: return;  // no multiplication has more levels
    }
    MultiplierDec = MultiplierLength - MultiplierInt;
    DrawFactors();
    PartialIndex = 1;
    ComputePartialProduct();
    s.SetCursor(18, 5);
    s.Position = 1;
    s.StartTimer1();
    s.FocusSheet();
}

void Multiplication::DrawFactors() {
    ColumnSheet& s = sheet_;
    s.ShowGroupBox4();
    s.ClearDigitTable();
    s.SetCell(20, 3, "X");
    // The multiplier from column 22 rightwards, its leading digit first; neither its leading
    // nor its rightmost digit is 0.
    for (int i = MultiplierLength; i >= 1; --i) {
        const int d = (i == MultiplierLength || i == 1) ? s.Draw(1, 9) : s.Draw(0, 9);
        s.D(1, i) = d;
        s.SetCell(20 + 2 * (MultiplierLength - i + 1), 3, Digit(d));
    }
    // The multiplicand from column 18 leftwards; only its leading digit is never 0.
    for (int j = 1; j <= MultiplicandLength; ++j) {
        const int d = j == MultiplicandLength ? s.Draw(1, 9) : s.Draw(0, 9);
        s.D(1, MultiplierLength + j) = d;
        s.SetCell(20 - 2 * j, 3, Digit(d));
    }
    if (MultiplierDec > 0) s.SetCell(21 + 2 * MultiplierInt, 3, ",");
    if (MultiplicandDec > 0) s.SetCell(19 - 2 * MultiplicandDec, 3, ",");
    const int cells = 2 * (MultiplicandLength + MultiplierLength) + 1;
    for (int i = 0; i < cells; ++i) s.SetCell(20 - 2 * MultiplicandLength + i, 4, "--");
}

void Multiplication::ComputePartialProduct() {
    ColumnSheet& s = sheet_;
    const int m = s.D(1, PartialIndex);
    for (int p = 0; p <= 10; ++p) s.D(7, p) = 0;
    for (int j = 1; j <= MultiplicandLength; ++j) {
        const int d = s.D(1, MultiplierLength + j);
        const int t = m * d + s.D(7, j - 1);
        s.D(6, j) = t;
        s.D(5, j) = t;
        s.D(8, j) = m * d;
        if (t >= 10) {
            s.D(7, j) = t / 10;
            s.D(6, j) = t % 10;
        }
    }
    const int carry = s.D(7, MultiplicandLength);
    if (carry > 0) s.D(6, MultiplicandLength + 1) = carry;
    // The partial product has at most MultiplicandLength + 1 digits; a copy of all ten
    // positions would run past the end of the shifted rows.
    const int shift = PartialIndex - 1;
    for (int p = 1; p <= MultiplicandLength + 1; ++p) s.D(1 + PartialIndex, p + shift) = s.D(6, p);
    s.LastPosition = MultiplicandLength;
    s.CarryLast = carry >= 1;
    if (s.CarryLast) ++s.LastPosition;
}

QByteArray Multiplication::ProductExplanation(int p) const {
    const ColumnSheet& s = sheet_;
    const int received = s.D(7, p - 1), given = s.D(7, p);
    QByteArray t = Digit(s.D(1, p + MultiplierLength)) + " x " + Digit(s.D(1, PartialIndex)) + " = " + Digit(s.D(8, p));
    if (received > 0) t += " e " + Digit(received) + " che riportavo fa " + Digit(s.D(5, p));
    if (given > 0) t += " scrivo " + Digit(s.D(6, p)) + " e porto " + Digit(given);
    return t;
}

void Multiplication::KeyPress(char key) {
    if (SumPhase) CheckAdditionDigit(key);
    else CheckProductDigit(key);
}

void Multiplication::CheckProductDigit(char key) {
    ColumnSheet& s = sheet_;
    const int p = s.Position;
    if (p == s.LastPosition && s.CarryLast) {
        if (!s.CheckCarryDigit(key, s.D(7, p - 1))) return;
    } else {
        const CheckOutcome outcome =
            s.CheckDigit(key, s.D(6, p), s.D(7, p - 1) > 0, [this, p] { return ProductExplanation(p); }, false);
        if (outcome == CheckOutcome::MisplacedComma) return;
        if (outcome != CheckOutcome::Retry) s.NextCellFromRight(false);
    }
    if (s.Position > s.LastPosition) PartialProductDone();
    s.UpdateScore();
    s.StartTimer1();
}

void Multiplication::PartialProductDone() {
    if (MultiplierLength == 1) sheet_.NextExercise();
    else if (PartialIndex < MultiplierLength) StartPartialProduct(PartialIndex + 1);
    else StartSum();
}

void Multiplication::StartPartialProduct(int index) {
    ColumnSheet& s = sheet_;
    s.CursorRow += 1;
    // The empty places of the shifted row are marked.
    if (index == 2) s.SetCell(18, s.CursorRow, "=");
    else s.SetCell(16, s.CursorRow, "= =");
    s.Repaint();
    for (int p = 1; p <= 10; ++p) s.D(6, p) = 0;
    PartialIndex = index;
    ComputePartialProduct();
    s.CursorCol = 20 - 2 * index;
    if (index == 3) AddendCount = 3;
    s.FocusSheet();
    s.StartTimer1();
    s.Position = 1;
}

void Multiplication::StartSum() {
    ColumnSheet& s = sheet_;
    s.StopTimer1();
    const int n = MultiplicandLength + MultiplierLength;
    const bool lastCarried = s.D(7, MultiplicandLength) > 0;
    s.LastPosition = lastCarried ? n : n - 1;
    // The rule line ends in column 18 either way, one digit longer with the final carry.
    const int from = lastCarried ? 20 - 2 * n : 22 - 2 * n;
    const int cells = lastCarried ? 2 * n - 1 : 2 * n - 3;
    for (int i = 0; i < cells; ++i) s.SetCell(from + i, 3 + MultiplierLength + 2, "--");
    s.Repaint();
    s.SetCursor(18, SumRow());
    SumPhase = true;
    for (int p = 0; p <= 10; ++p) s.D(7, p) = 0;
    for (int p = 1; p <= s.LastPosition; ++p) AddColumn(p);
    s.CarryLast = s.D(7, s.LastPosition) >= 1;
    if (s.CarryLast) ++s.LastPosition;
    s.StartTimer1();
    s.Position = 1;
}

void Multiplication::RowComplete() {
    if (sheet_.State().Level >= 5) StartCommaPlacement();
    else sheet_.NextExercise();
}

void Multiplication::StartCommaPlacement() {
    ColumnSheet& s = sheet_;
    s.Label2Text = QStringLiteral("Per spostare la virgola clicca sulle frecce");
    s.ShowArrowPanel(true);
    s.FocusPanel();
    s.State().KeysEnabled = false;
    s.CommaMode = true;
    s.CursorCol = 19;
    s.SetCurrentCell(0, 0);
    s.StartTimer1();
}

// A digit of a partial product stands for the product of two digits, the multiplicand's by
// the multiplier's, as its explanation says them ("7 x 8 = 56"); the sum is the addition's,
// its fact when two partial products are added.
SheetStep Multiplication::AskedStep() const {
    const ColumnSheet& s = sheet_;
    if (SumPhase) return SumStep(MultiplierLength);
    const int p = s.Position;
    SheetStep step;
    if (p == s.LastPosition && s.CarryLast) {
        step.kind = Steps::Carry;
        return step;
    }
    step.kind = Steps::Partial;
    step.fact = TimesFactText(s.D(1, p + MultiplierLength), s.D(1, PartialIndex));
    return step;
}

// The product's comma: how many decimals the pupil's place gives it, and how many it has.
SheetStep Multiplication::PanelStep(int) const {
    const ColumnSheet& s = sheet_;
    SheetStep step;
    step.kind = Steps::Comma;
    step.typed = QString::number((19 - s.CursorCol) / 2);
    step.expected = QString::number(MultiplicandDec + MultiplierDec);
    step.right = s.CursorCol == CommaColumn();
    return step;
}

QByteArray Multiplication::CommaExplanation(int k) {
    if (k < 2) return "c'\xE8 in tutto una sola cifra decimale\rLa virgola deve essere spostata di un posto";
    return "ci sono in tutto " + DecimalText(k) + " cifre decimali!\rLa virgola deve essere spostata di " +
           DecimalText(k) + " posti";
}

void Multiplication::okadClick() {
    ColumnSheet& s = sheet_;
    auto leaveCommaMode = [&] {
        s.ShowArrowPanel(false);
        s.State().KeysEnabled = true;
        s.CommaMode = false;
        s.NextExercise();
    };
    if (s.CursorCol == CommaColumn()) {
        ++s.Session().RightCount;
        leaveCommaMode();
        return;
    }
    ++s.State().PlacementErrors;
    if (s.FirstTry) {
        s.Wrong("riprova");
        s.FirstTry = false;
        return;
    }
    s.StopTimer1();
    s.SetCell(s.CursorCol, s.CursorRow, " ");
    s.SetCell(CommaColumn(), s.CursorRow, ",");
    s.Repaint();
    s.Explain(CommaExplanation(MultiplicandDec + MultiplierDec));
    leaveCommaMode();
}
