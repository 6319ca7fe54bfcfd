/*
 * Runs the written long division of a column sheet, from drawing the numbers to the last remainder
 * digit. An exercise whose divisor may have decimals is first shown in a line, and the start panel
 * takes the pupil through removing the comma; the others go straight to the choice of the first
 * partial dividend. After that, keys alternate between one quotient digit and the digits of its
 * remainder, and the next dividend digit is brought down until none is left. The steps share the
 * sheet's digit table: rows 1 and 2 hold dividend and divisor from the leading digit, row 3 the
 * quotient, and rows 4, 5 and 7 the remainder, partial dividend and carries from the units.
 */
#include "diviso.h"

#include "core/texts.h"
#include "ui/frame.h"

// The dividend's last digit stands in column 18 and its digit at position p (1 = leading)
// in column 20 - 2 * (DividendLength - p + 1); the divisor's digit at position p in column
// 20 + 2p, and so does quotient digit p in row 3.
namespace {

QByteArray Digit(int d) { return DecimalText(d); }

constexpr int QuotientRow = 3;

}  // namespace

QByteArray PowerOfTen(int n) { return "1" + QByteArray(n, '0'); }

// ---- The exercise and its layout

void Division::NewDivision() {
    ColumnSheet& s = sheet_;
    s.ClearDigitTable();
    const int level = s.State().Level;
    // Level 5 has the same sizes as level 6; the easy start is what sets them apart.
    EasyStart = level == 4 || level == 5;
    switch (level) {
    case 1: DividendLength = 2, DividendInt = 2, DivisorLength = 1, DivisorInt = 1; break;
    case 2: DividendLength = 3, DividendInt = 3, DivisorLength = 1, DivisorInt = 1; break;
    case 3: DividendLength = 4, DividendInt = 4, DivisorLength = 1, DivisorInt = 1; break;
    case 4: DividendLength = 3, DividendInt = 3, DivisorLength = 2, DivisorInt = 2; break;
    case 5:
    case 6: DividendLength = 4, DividendInt = 4, DivisorLength = 2, DivisorInt = 2; break;
    case 7: DividendLength = 5, DividendInt = s.Random(4) + 1, DivisorLength = 2, DivisorInt = 2; break;
    case 8: {
        DividendLength = 5, DividendInt = s.Random(5) + 1;
        // DivisorInt can come out as 0, a divisor such as 0,25: both of its stored digits are then
        // decimals, and the 0 before the comma is drawn but is not in the digit table.
        DivisorLength = 2, DivisorInt = 2 - s.Random(3);
        break;
    }
    case 9: {
        DividendLength = 5, DividendInt = s.Random(4) + 1;
        DivisorLength = 3, DivisorInt = 3 - s.Random(4);
        break;
    }
    default: return;
    }
    DividendDec = DividendLength - DividendInt;
    DivisorDec = DivisorLength - DivisorInt;
    if (level >= 8) {
        DrawPreview();
        s.State().KeysEnabled = false;
        return;
    }
    s.CommaPlaced = false;
    s.ShowGroupBox4();
    DrawSigns();
    DrawNumbers(true);
    // Digits stand on even columns, so the comma takes the odd one between them. With two
    // decimals, in columns 16 and 18, it goes in 15.
    if (DividendDec > 0) s.SetCell(19 - 2 * DividendDec, 1, ",");
    s.State().KeysEnabled = false;
    StartDivision();
}

void Division::DrawSigns() {
    ColumnSheet& s = sheet_;
    s.SetCell(20, 1, ":");
    s.SetCell(20, 2, "-");
    // The rule is two columns wide for each dividend digit, enough for the longest quotient, which
    // has one digit per dividend digit.
    for (int c = 21; c <= 20 + 2 * DividendLength; ++c) s.SetCell(c, 2, "-");
}

// Fills rows 1 and 2 of the digit table and, when write is set, the column layout too; the preview
// passes false because it places the same digits elsewhere. First and last digits are drawn from 1
// to 9, so no number starts with 0 or ends in a useless decimal zero.
void Division::DrawNumbers(bool write) {
    ColumnSheet& s = sheet_;
    int easyLead = 0;
    for (int p = 1; p <= DivisorLength; ++p) {
        int d = 0;
        // The lead stays between 3 and 7, which leaves room for a larger first dividend digit, and
        // the second digit is kept below it so that the upper bound used for the dividend's second
        // digit cannot pass 8.
        if (EasyStart && p == 1) d = easyLead = 3 + s.Random(5);
        else if (EasyStart && p == 2) d = s.Draw(1, easyLead - 1);
        else if (p == 1 || p == DivisorLength) d = s.Draw(1, 9);
        else d = s.Random(10);
        s.D(2, p) = d;
        if (write) s.SetCell(20 + 2 * p, 1, Digit(d));
    }
    const int lastCol = 18 - 2 * DividendLength;  // left of the leading digit
    for (int p = DividendLength; p >= 1; --p) {
        const int d = (p == 1 || p == DividendLength) ? s.Draw(1, 9) : s.Random(10);
        s.D(1, p) = d;
        if (write) s.SetCell(lastCol + 2 * p, 1, Digit(d));
    }
    if (!EasyStart) return;
    // The first two digits of the dividend exceed those of the divisor one by one, so that
    // the first partial dividend has as many digits as the divisor.
    s.D(1, 1) = s.Draw(easyLead + 1, 9);
    // With divisor 53 the lead is 5, so the dividend's first digit comes from 6 to 9 and its
    // second from 4 to 7: the opening pair lies between 64 and 97, and 53 goes into it at once.
    s.D(1, 2) = s.Draw(s.D(2, 2) + 1, s.D(2, 2) + 9 - easyLead);
    s.SetCell(20 - 2 * DividendLength, 1, Digit(s.D(1, 1)));
    s.SetCell(22 - 2 * DividendLength, 1, Digit(s.D(1, 2)));
}

void Division::WriteDividend() {
    ColumnSheet& s = sheet_;
    for (int p = 1; p <= DividendLength; ++p) s.SetCell(18 - 2 * (DividendLength - p), 1, Digit(s.D(1, p)));
    if (DividendDec > 0) s.SetCell(19 - 2 * DividendDec, 1, ",");
}

void Division::WriteDivisor() {
    ColumnSheet& s = sheet_;
    for (int p = 1; p <= DivisorLength; ++p) s.SetCell(20 + 2 * p, 1, Digit(s.D(2, p)));
}

// Both numbers as they are written in a line, from column 1: "1 2 3 4,5 : 0,2 5".
void Division::DrawPreview() {
    ColumnSheet& s = sheet_;
    s.ShowGroupBox4();
    s.ClearDigitTable();
    s.CommaPlaced = false;
    DrawNumbers(false);
    for (int p = 1; p <= DividendLength; ++p) s.SetCell(2 * p - 1, 1, Digit(s.D(1, p)));
    // Here digit p stands in column 2p - 1, so the comma after the whole part falls on an even
    // column: in 1234,5 the 4 is in column 7 and the comma in 8.
    if (DividendDec > 0) s.SetCell(2 * DividendInt, 1, ",");
    s.SetCell(2 * DividendLength + 1, 1, ":");
    int col = 2 * DividendLength + 3;
    if (DivisorInt == 0) {
        s.SetCell(col, 1, "0");
        s.SetCell(col + 1, 1, ",");
        col += 2;
    } else if (DivisorDec > 0) {
        s.SetCell(2 * (DividendLength + DivisorLength - DivisorDec) + 2, 1, ",");
    }
    for (int p = 1; p <= DivisorLength; ++p, col += 2) s.SetCell(col, 1, Digit(s.D(2, p)));
    StartPhase = 1;
    StartPanelState& panel = s.StartPanel;
    panel.Caption1 = "per eseguire la divisione cosi com'\xE9";
    panel.Caption2 = "per modificare dividendo e divisore";
    panel.Diviso1Visible = panel.Diviso2Visible = true;
    panel.Visible = true;
    s.StartPanelChanged();
    s.SetCurrentCell(8, 8);
}

// Multiplies both numbers by the power of ten that makes the divisor whole. Each step moves the
// dividend's comma one place right or, once its decimals are used up, appends a zero: 1234,5 :
// 0,25 becomes 123450 : 25. With no divisor decimals the numbers stay as they are and only the
// layout changes from line to column.
void Division::RemoveDivisorComma() {
    ColumnSheet& s = sheet_;
    for (int n = 0; n < DivisorDec; ++n) {
        if (DividendDec > 0) {
            ++DividendInt;
            --DividendDec;
        } else {
            ++DividendLength;
            ++DividendInt;
            s.D(1, DividendLength) = 0;
        }
    }
    DivisorDec = 0;
    DivisorInt = DivisorLength;
    // The line form has its digits on odd columns and the column form on even ones, so without
    // this wipe old digits would remain between the new ones.
    for (int c = 1; c <= 24; ++c) s.SetCell(c, 1, " ");
    s.ShowGroupBox4();
    DrawSigns();
    WriteDividend();
    WriteDivisor();
    StartDivision();
}

// Works out where the division begins and prepares the choice between two starts. The divisor must
// be whole by now, because its digits are read as one integer.
void Division::StartDivision() {
    ColumnSheet& s = sheet_;
    StartPhase = 0;
    DivisorValue = 0;
    DivisorText.clear();
    for (int p = 1; p <= DivisorLength; ++p) {
        DivisorValue = DivisorValue * 10 + s.D(2, p);
        DivisorText += Digit(s.D(2, p));
    }
    const int k = std::min(DivisorLength, DividendInt);
    auto leading = [&](int digits) {
        int v = 0;
        for (int p = 1; p <= digits; ++p) v = v * 10 + s.D(1, p);
        return v;
    };
    if (DivisorLength >= DividendInt) {
        // The first partial dividend may not cross the comma. In 3,4567 : 12 it is just 3, which
        // gives a quotient of 0 and then the comma.
        FirstPartialLength = DividendInt;
    } else {
        FirstPartialLength = DivisorLength;
        // One more digit is enough: the longer number has more digits than the divisor, yet stays
        // below ten times it, so the quotient digit is from 1 to 9. In 457 : 6, 4 is too small and
        // 45 is taken.
        if (leading(FirstPartialLength) < DivisorValue) ++FirstPartialLength;
    }
    PartialDividend = leading(FirstPartialLength);
    // Row 5 is reversed, units first, because the remainder is worked out from the right.
    for (int p = 1; p <= FirstPartialLength; ++p) s.D(5, p) = s.D(1, FirstPartialLength - p + 1);
    RightStart = FirstPartialLength > DivisorLength ? 2 : 1;

    auto digits = [&](int n) {
        QByteArray t;
        for (int p = 1; p <= n; ++p) t += Digit(s.D(1, p));
        return t;
    };
    ShortStartText = digits(k);
    int longDigits = k + 1;
    if (PartialDividend < DivisorValue) {
        // Here the short start is right although it is smaller than the divisor, so the long one
        // is the tempting mistake of ignoring the comma: for 3,4567 : 12 the panel offers 3 : 12
        // and 34 : 12.
        longDigits = 1;
        while (longDigits < DividendLength && leading(longDigits) < DivisorValue) ++longDigits;
    }
    LongStartText = digits(longDigits);

    StartPanelState& panel = s.StartPanel;
    panel.Caption1 = "per cominciare con " + ShortStartText + " : " + DivisorText;
    panel.Caption2 = "per cominciare con " + LongStartText + " : " + DivisorText;
    panel.Visible = panel.Diviso1Visible = panel.Diviso2Visible = true;
    s.StartPanelChanged();

    RemainderGrowth = 0;
    // Column of the last digit in the first partial dividend, under which the units of the first
    // remainder go.
    StepCol = 20 - 2 * DividendLength + 2 * (FirstPartialLength - 1);
    RemainderRow = 2;
    // One quotient digit for the first partial dividend and one for each digit brought down: 457 :
    // 6 starts with 45 and has 3 - 2 + 1 = 2.
    s.LastPosition = DividendLength - FirstPartialLength + 1;
    // Nothing of the previous exercise's remainder may judge the keys of this one.
    FirstRemainderLength = k;
    AwaitRemainder = false;
    RemainderStepPending = false;
    RemainderIndex = 1;
}

// ---- The start panel

void Division::ShowExplanation(const QByteArray& text) {
    StartPanelState& panel = sheet_.StartPanel;
    panel.Explanation = text;
    panel.ExplanationVisible = true;
    panel.Ok3Visible = true;
}

QByteArray Division::DecimalsText() const {
    if (DivisorDec == 1) return "IL DIVISORE HA 1 CIFRA DECIMALE\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 10";
    return "IL DIVISORE HA " + DecimalText(DivisorDec) + " CIFRE DECIMALI\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER " +
           PowerOfTen(DivisorDec);
}

void Division::AfterChoice() {
    sheet_.StartPanelChanged();
    sheet_.UpdateScore();
}

// Answers the first button, whose meaning depends on StartPhase: the short start, leaving the
// numbers as they are, or multiplying by 10. A right answer goes on through ok3Click at once; a
// wrong one shows why and waits for the OK button, which follows the same path.
void Division::diviso1Click() {
    ColumnSheet& s = sheet_;
    SessionState& session = s.Session();
    QuattroState& st = s.State();
    StartPanelState& panel = s.StartPanel;
    ++session.QuestionCount;
    panel.Diviso1Visible = panel.Diviso2Visible = false;
    switch (StartPhase) {
    case 0:
        if (RightStart == 1) {
            ++session.RightCount;
            ok3Click();
        } else {
            ShowExplanation("NO, \xE9 necessario cominciare con " + LongStartText + " : " + DivisorText + "\rperch\xE9 " +
                            ShortStartText + " \xE9 minore di " + DivisorText);
        }
        break;
    case 1:
        ++st.PlacementTries;
        if (DivisorDec > 0) {
            ++st.PlacementErrors;
            // StartPhase stays at 1, so OK leads to the powers of ten, the choice this divisor
            // needs.
            ShowExplanation("IL DIVISORE HA LA VIRGOLA\rBISOGNA MODIFICARE DIVIDENDO E DIVISORE");
        } else {
            // Must be set before ok3Click: phase 2 goes to the column layout, while phase 1 would
            // offer powers of ten for a divisor that has no comma.
            StartPhase = 2;
            ok3Click();
            ++session.RightCount;
        }
        break;
    case 2:
        ChoosePowerOfTen(1);
        break;
    default: break;
    }
    AfterChoice();
}

void Division::diviso2Click() {
    ColumnSheet& s = sheet_;
    SessionState& session = s.Session();
    QuattroState& st = s.State();
    StartPanelState& panel = s.StartPanel;
    ++session.QuestionCount;
    panel.Diviso1Visible = panel.Diviso2Visible = false;
    switch (StartPhase) {
    case 0:
        if (RightStart == 2) {
            ++session.RightCount;
            ok3Click();
        } else {
            // The short start is right here, so a partial dividend below the divisor can only be
            // the whole part cut off by the comma; the other two cases replace this reason.
            QByteArray reason = " \xE9 seguito dalla virgola";
            if (PartialDividend > DivisorValue) reason = " \xE9 maggiore di " + DivisorText;
            else if (PartialDividend == DivisorValue) reason = " pu\xF2 essere diviso per se stesso ";
            ShowExplanation("NO, bisogna cominciare con " + ShortStartText + " : " + DivisorText + "\rperch\xE9 " +
                            ShortStartText + reason);
        }
        break;
    case 1:
        ++st.PlacementTries;
        if (DivisorDec > 0) {
            ++session.RightCount;
            ok3Click();  // offers the powers of ten
        } else {
            // OK after this explanation then skips the powers of ten and lays out the division as
            // it is.
            StartPhase = 2;
            ++st.PlacementErrors;
            ShowExplanation("IL DIVISORE E' SENZA VIRGOLA\rSI PU0' ESEGUIRE LA DIVISIONE COSI' COM'E'");
        }
        break;
    case 2:
        ChoosePowerOfTen(2);
        break;
    default: break;
    }
    AfterChoice();
}

void Division::diviso3Click() {
    ColumnSheet& s = sheet_;
    StartPanelState& panel = s.StartPanel;
    // Only while the powers of ten are offered.
    if (StartPhase != 2 || !panel.Diviso3Visible) return;
    ++s.Session().QuestionCount;
    panel.Diviso1Visible = panel.Diviso2Visible = false;
    ChoosePowerOfTen(3);
    AfterChoice();
}

void Division::ChoosePowerOfTen(int zeros) {
    ColumnSheet& s = sheet_;
    StartPanelState& panel = s.StartPanel;
    ++s.State().PlacementTries;
    panel.Height = 89;
    panel.Diviso3Visible = false;
    // The button number is the count of zeros, so it must equal the divisor's decimals: for 0,25
    // that is 2, times 100. After a wrong choice OK still applies the right power, since
    // RemoveDivisorComma works from DivisorDec and not from the button.
    if (DivisorDec == zeros) {
        ++s.Session().RightCount;
        ok3Click();
    } else {
        ++s.State().PlacementErrors;
        ShowExplanation(DecimalsText());
    }
}

// Carries the panel to its next stage, both as the OK button after an explanation and as a direct
// call after a right answer. Phase 0 hides the panel and opens the keyboard, phase 1 offers the
// powers of ten, and phase 2 rewrites the exercise in columns, which brings the panel back in
// phase 0.
void Division::ok3Click() {
    ColumnSheet& s = sheet_;
    StartPanelState& panel = s.StartPanel;
    panel.Explanation.clear();
    panel.Ok3Visible = false;
    s.Position = 1;
    switch (StartPhase) {
    case 0:
        s.SetCurrentCell(22, QuotientRow);
        panel.Diviso1Visible = panel.Diviso2Visible = true;
        panel.Visible = false;
        s.StartPanelChanged();
        // Marks the first partial dividend from above; for 45 in 457 the dashes cover columns 14
        // to 16.
        for (int i = 0; i < 2 * FirstPartialLength - 1; ++i) s.SetCell(20 - 2 * DividendLength + i, 0, "-");
        s.Repaint();
        s.SetCursor(22, QuotientRow);
        s.State().KeysEnabled = true;
        s.StartTimer1();
        s.FocusSheet();
        s.FirstTry = true;
        break;
    case 1:
        panel.Height = 134;
        panel.Diviso1Visible = panel.Diviso2Visible = panel.Diviso3Visible = true;
        panel.Caption1 = "dividendo e divisore vanno moltiplicati per 10";
        panel.Caption2 = "dividendo e divisore vanno moltiplicati per 100";
        panel.Caption3 = "dividendo e divisore vanno moltiplicati per 1000";
        StartPhase = 2;
        s.StartPanelChanged();
        break;
    case 2:
        s.StartPanelChanged();
        RemoveDivisorComma();
        break;
    default: break;
    }
}

// ---- The quotient and the remainders

bool Division::CommaBefore(int p) const { return DividendDec > 0 && p == DividendInt - FirstPartialLength + 2; }

// Counts from the units, i = 1 being the last digit, to match the order of rows 4 to 7.
int Division::DivisorDigit(int i) const { return sheet_.D(2, DivisorLength - i + 1); }

// The comma is tested first: when one is due, no digit is judged at that position until it has
// been placed.
void Division::KeyPress(char key) {
    ColumnSheet& s = sheet_;
    if (CommaBefore(s.Position) && !s.CommaPlaced) s.TakeResultComma(key, +1);
    else if (AwaitRemainder) CheckRemainderDigit(key);
    else CheckQuotientDigit(key);
}

void Division::CheckQuotientDigit(char key) {
    ColumnSheet& s = sheet_;
    // A single digit, because the partial dividend stays below ten times the divisor. It is also
    // stored in row 3, from which the remainder and its explanation are computed, whatever the
    // pupil typed.
    const int q = PartialDividend / DivisorValue;
    s.D(3, s.Position) = q;
    const CheckOutcome outcome = s.CheckDigit(
        key, q, false,
        [this, q] { return DecimalText(PartialDividend) + " diviso " + DecimalText(DivisorValue) + " fa " + DecimalText(q); },
        true);
    if (outcome == CheckOutcome::MisplacedComma) return;
    if (outcome != CheckOutcome::Retry) {
        AwaitRemainder = true;
        RemainderStepPending = true;
        s.SetCursor(StepCol, RemainderRow);
    }
    s.UpdateScore();
    s.StartTimer1();
}

// Checks one remainder digit per key, from the units leftwards, multiplying and subtracting in one
// go. For 95 : 27 the quotient is 3: 3 x 7 = 21, 5 is raised to 25, so write 4 and carry 2; then 3
// x 2 + 2 = 8, and 9 needs 1, giving 14.
void Division::CheckRemainderDigit(char key) {
    ColumnSheet& s = sheet_;
    // A comma here is no answer: nothing is counted and the cursor goes on blinking.
    if (key < '0' || key > '9') return;
    s.StopTimer1();
    const int q = s.D(3, s.Position);
    // The first key of a remainder sets up its numbers; the flag keeps later keys from starting it
    // again.
    if (RemainderStepPending) {
        for (int p = 1; p <= 4; ++p) s.D(4, p) = s.D(6, p) = s.D(7, p) = 0;
        Remainder = PartialDividend - q * DivisorValue;
        // The length is fixed beforehand, so leading zeros are asked for too: a remainder of 4 by
        // a two-digit divisor is typed as 4, then 0.
        RemainderLength = FirstRemainderLength + RemainderGrowth;
        RemainderIndex = 1;
        RemainderStepPending = false;
    }
    if (RemainderIndex <= RemainderLength) {
        const int i = RemainderIndex;
        s.D(4, i) = Remainder % 10;
        const int product = q * DivisorDigit(i) + s.D(7, i - 1);
        s.D(6, 1) = s.D(5, i);
        s.D(7, i) = 0;
        // Adds tens until the product can be subtracted; the number of tens added is the carry to
        // the next digit.
        while (s.D(6, 1) < product) {
            s.D(6, 1) += 10;
            ++s.D(7, i);
        }
        const CheckOutcome outcome =
            s.CheckDigit(key, s.D(4, i), s.D(7, i - 1) > 0, [this, i] { return RemainderExplanation(i); }, false);
        if (outcome != CheckOutcome::Retry) {
            ++RemainderIndex;
            s.CursorCol -= 2;
            Remainder /= 10;
            s.FirstTry = true;
        }
    }
    if (RemainderIndex > RemainderLength) {
        ++s.Position;
        RemainderStepPending = true;
        AwaitRemainder = false;
        // BringDown must run before the row advances, as the new digit is written beside the
        // remainder just finished.
        if (s.Position <= s.LastPosition) BringDown();
        ++RemainderRow;
        s.SetCursor(20 + 2 * s.Position - (CommaBefore(s.Position) ? 1 : 0), QuotientRow);
    }
    s.UpdateScore();
    if (s.Position <= s.LastPosition) {
        s.StartTimer1();
        return;
    }
    // The last remainder ends the exercise with its last digit.
    s.SetCurrentCell(22, QuotientRow);
    s.Repaint();
    s.NextExercise();
}

// Forms the next partial dividend from the remainder and the next dividend digit: 14 with a 6
// brought down becomes 146. Position must already point to the new quotient digit.
void Division::BringDown() {
    ColumnSheet& s = sheet_;
    // A first remainder shorter than the divisor, which happens when the dividend's whole part is
    // shorter, gains one digit at each step until it is as long as the divisor.
    if (RemainderLength < DivisorLength) ++RemainderGrowth;
    StepCol += 2;
    s.SetCell(StepCol - 1, 0, "-");
    s.SetCell(StepCol, 0, "-");
    const int d = s.D(1, FirstPartialLength + s.Position - 1);
    s.SetCell(StepCol, RemainderRow, Digit(d));
    s.D(5, 1) = d;
    for (int p = 2; p <= 4; ++p) s.D(5, p) = s.D(4, p - 1);
    PartialDividend = 0;
    // Rebuilt from row 4, because Remainder has been divided away digit by digit during the check.
    for (int p = DivisorLength + 1; p >= 1; --p) PartialDividend = PartialDividend * 10 + s.D(5, p);
}

// A quotient digit by a divisor of one digit is a fact of its table ("45:7", found at 7 x 6);
// a remainder digit stands for the product its explanation begins with ("6 x 7 = 42").
SheetStep Division::AskedStep() const {
    const ColumnSheet& s = sheet_;
    SheetStep step;
    if (AwaitRemainder) {
        step.kind = Steps::Remainder;
        if (RemainderIndex <= DivisorLength)
            step.fact = TimesFactText(s.D(3, s.Position), DivisorDigit(RemainderIndex));
        return step;
    }
    step.kind = Steps::Quotient;
    if (DivisorValue >= 1 && DivisorValue <= 9) step.fact = DivisionFactText(PartialDividend, DivisorValue);
    return step;
}

// The start panel: how to begin, then whether and by what the divisor's comma is taken away.
SheetStep Division::PanelStep(int button) const {
    SheetStep step;
    switch (StartPhase) {
    case 0:
        step.kind = Steps::Start;
        step.typed = FromCp1252((button == 1 ? ShortStartText : LongStartText) + " : " + DivisorText);
        step.expected = FromCp1252((RightStart == 1 ? ShortStartText : LongStartText) + " : " + DivisorText);
        step.right = button == RightStart;
        break;
    case 1: {
        const QString keep = QStringLiteral("così com'è"), change = QStringLiteral("dividendo e divisore modificati");
        step.kind = Steps::Comma;
        step.typed = button == 1 ? keep : change;
        step.expected = DivisorDec > 0 ? change : keep;
        step.right = (button == 2) == (DivisorDec > 0);
        break;
    }
    default:
        step.kind = Steps::Comma;
        step.typed = QStringLiteral("per ") + FromCp1252(PowerOfTen(button));
        step.expected = QStringLiteral("per ") + FromCp1252(PowerOfTen(DivisorDec));
        step.right = button == DivisorDec;
        break;
    }
    return step;
}

// Puts the current digit's working into words from rows 3, 4, 6 and 7, which must still hold that
// digit: the raised number in row 6 is overwritten by the next one.
QByteArray Division::RemainderExplanation(int i) const {
    const ColumnSheet& s = sheet_;
    const int q = s.D(3, s.Position), e = DivisorDigit(i);
    const int received = s.D(7, i - 1), given = s.D(7, i), r = s.D(4, i);
    QByteArray t = DecimalText(q) + " x " + DecimalText(e) + " = " + DecimalText(q * e) + "\r";
    if (received > 0) t += " e " + DecimalText(received) + " che riportavo fa " + DecimalText(q * e + received) + "\r";
    t += "per arrivare a " + DecimalText(s.D(6, 1)) + " mi manca " + DecimalText(r);
    // At the divisor's last digit no product is left to take the carry. For 45 : 6 the text ends
    // at "per arrivare a 45 mi manca 3", without a carry of 4.
    if (given > 0 && i < DivisorLength) t += ": scrivo " + DecimalText(r) + " e porto " + DecimalText(given);
    return t;
}
