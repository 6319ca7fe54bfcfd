/*
 * Holds the state of a column exercise and carries pupil input through it. Keys, arrows and panel
 * buttons arrive as events, are filtered here and passed to the operation that the session
 * selects, which calls back into the shared checks, cursor moves and slides. These checks raise
 * the session counters, tell the core about the answer and open the feedback message, while the
 * host is notified of each cell or state change. FirstTry links two keys at one cell, or two
 * presses of the alignment OK, so every path that finishes a step must set it back to true.
 */
#include "foglio.h"

#include "core/texts.h"
#include "diviso.h"
#include "meno.h"
#include "per.h"
#include "piu.h"
#include "ui/frame.h"

#include <stdexcept>

namespace {

// A point counts as a comma, so either key answers a comma cell and either is refused at a digit
// cell.
bool IsComma(char key) { return key == ',' || key == '.'; }

std::unique_ptr<SheetOperation> MakeOperation(int operation, ColumnSheet& sheet) {
    switch (operation) {
    case OperationOf::Addition: return std::make_unique<Addition>(sheet);
    case OperationOf::Subtraction: return std::make_unique<Subtraction>(sheet);
    case OperationOf::Multiplication: return std::make_unique<Multiplication>(sheet);
    case OperationOf::Division: return std::make_unique<Division>(sheet);
    default: return nullptr;
    }
}

}  // namespace

ColumnSheet::ColumnSheet(ProgramCore& core, QuattroState& state) : core_(core), state_(state) {
    // Blank cells hold one space, whereas a place off the sheet reads as an empty text; code
    // looking for blanks must trim first, as UsedCells does.
    for (auto& column : cells_) column.fill(QByteArrayLiteral(" "));
    // All operations are built once and live as long as the sheet, so what they store outlasts an
    // exercise unless their NewExercise resets it. They receive the sheet while it is still being
    // constructed.
    for (int op = 0; op < OperationOf::Count; ++op) operations_[static_cast<size_t>(op)] = MakeOperation(op, *this);
}

ColumnSheet::~ColumnSheet() = default;

SessionState& ColumnSheet::Session() { return core_.session; }

SheetOperation* ColumnSheet::CurrentOperation() {
    // An operation number out of range gives null instead of an index past the array; callers test
    // for it.
    if (state_.Operation < 0 || state_.Operation >= OperationOf::Count) return nullptr;
    return operations_[static_cast<size_t>(state_.Operation)].get();
}

int ColumnSheet::Random(int n) { return core_.lv.Rng().Random(n); }

// ---- Cells and digit table

const QByteArray& ColumnSheet::Cell(int col, int row) const {
    // Static, so that the reference returned for a place off the sheet stays valid after the call.
    static const QByteArray off;
    if (col < 0 || col >= Cols || row < 0 || row >= Rows) return off;
    return cells_[static_cast<size_t>(col)][static_cast<size_t>(row)];
}

void ColumnSheet::SetCell(int col, int row, const QByteArray& text) {
    if (col < 0 || col >= Cols || row < 0 || row >= Rows) return;
    cells_[static_cast<size_t>(col)][static_cast<size_t>(row)] = text;
    // Cleared on each plain write, or a digit put where a sign stood would still be shown as a
    // sign.
    signs_[static_cast<size_t>(col)][static_cast<size_t>(row)] = false;
    host_->CellChanged(col, row);
}

void ColumnSheet::SetSign(int col, int row, const QByteArray& text) {
    if (col < 0 || col >= Cols || row < 0 || row >= Rows) return;
    cells_[static_cast<size_t>(col)][static_cast<size_t>(row)] = text;
    signs_[static_cast<size_t>(col)][static_cast<size_t>(row)] = true;
    host_->CellChanged(col, row);
}

bool ColumnSheet::IsSign(int col, int row) const {
    if (col < 0 || col >= Cols || row < 0 || row >= Rows) return false;
    return signs_[static_cast<size_t>(col)][static_cast<size_t>(row)];
}

void ColumnSheet::ClearCells() {
    for (int c = 0; c < Cols; ++c)
        for (int r = 0; r < Rows; ++r) SetCell(c, r, " ");
}

void ColumnSheet::WriteRowText(int row, const QByteArray& text) {
    // Characters beyond the last column are dropped by SetCell, and cells after the end of the
    // text keep what they had.
    for (int i = 0; i < text.size(); ++i) SetCell(1 + i, row, text.mid(i, 1));
}

int& ColumnSheet::D(int row, int pos) {
    // Row 0 exists in the array only so that rows can be numbered from 1; it is refused here. A
    // position outside 0..10 also throws out_of_range, through at().
    if (row < 1 || row > 8) throw std::out_of_range("digit table row");
    return digits_.at(static_cast<size_t>(row)).at(static_cast<size_t>(pos));
}

// The cast only shares the range checks of the other overload; the digit is returned by value, so
// a const sheet is not changed.
int ColumnSheet::D(int row, int pos) const { return const_cast<ColumnSheet*>(this)->D(row, pos); }

void ColumnSheet::ClearDigitTable() {
    for (auto& row : digits_) row.fill(0);
}

// ---- What the window shows

void ColumnSheet::SetCursor(int col, int row) {
    // No notice goes to the host here: the grid's current cell follows at the next blink tick that
    // draws the mark.
    CursorCol = col;
    CursorRow = row;
}

void ColumnSheet::SetCurrentCell(int col, int row) {
    CurrentCol = col;
    CurrentRow = row;
    host_->StateChanged();
}

void ColumnSheet::StartTimer1() {
    Timer1On = true;
    host_->StateChanged();
}

void ColumnSheet::StopTimer1() {
    Timer1On = false;
    host_->StateChanged();
}

void ColumnSheet::ShowGroupBox4() {
    GroupBox4Visible = true;
    host_->StateChanged();
}

void ColumnSheet::ShowArrowPanel(bool visible) {
    // A hidden arrow neither repeats nor clicks when the mouse that held it lets go.
    if (!visible) StopRepeat();
    ArrowPanelVisible = visible;
    host_->StateChanged();
}

void ColumnSheet::StartPanelChanged() { host_->StateChanged(); }

// ---- Session

void ColumnSheet::StartSession() {
    CommaMode = false;
    state_.CompletedCount = 0;
    CommaPlaced = false;
    // Appends to the code already there, so a second call in the same session would add a second
    // suffix.
    Session().ExerciseCode += '_' + DecimalText(state_.Level);
    Session().Level = state_.Level;
    core_.lv.Rng().Randomize();
    FirstTry = true;
    Label2Text = QStringLiteral("Per spostare i numeri clicca sulle frecce");
    SheetOperation* op = CurrentOperation();
    if (!op) return;
    // Must be set before NewExercise, because StartMovingRow places its rows relative to
    // OriginRow. NextExercise leaves it alone, as it holds for the whole session.
    OriginRow = op->OriginRow();
    op->NewExercise();
    host_->QuestionLaidOut();
    core_.Asked();
}

void ColumnSheet::Timer1Timer() {
    if (!BlinkOn) {
        SetCurrentCell(CursorCol, CursorRow);
        // The mark is written into the cell itself and replaces its text, so the cursor must stand
        // on a cell that may be overwritten. Code that moves the cursor while the mark is drawn
        // has to blank the old cell, as the arrows do in comma mode.
        SetCell(CursorCol, CursorRow, CommaMode ? "," : "*");
        BlinkOn = true;
    } else {
        SetCell(CursorCol, CursorRow, " ");
        BlinkOn = false;
    }
}

void ColumnSheet::foglioKeyPress(QChar key) {
    if (!state_.KeysEnabled) return;
    // A character outside Latin-1 becomes 0 and fails the test below, so KeyPress receives only
    // digits, commas and points and may compute key - '0'.
    const char c = key.toLatin1();
    if (!((c >= '0' && c <= '9') || IsComma(c))) return;
    if (SheetOperation* op = CurrentOperation()) op->KeyPress(c);
}

// ---- The check protocol

void ColumnSheet::Wrong(const QByteArray& message) {
    StopRepeat();
    host_->MessageOpens();
    core_.lv.Messages().errore1("", message);
    host_->MessageClosed();
}

void ColumnSheet::Explain(const QByteArray& text) {
    StopRepeat();
    host_->MessageOpens();
    core_.lv.Messages().errore2(CutText(text, 255));
    host_->MessageClosed();
}

void ColumnSheet::TakeResultComma(char key, int cursorStep) {
    SessionState& s = Session();
    SheetStep step;
    step.kind = Steps::Comma;
    step.typed = QString(QChar::fromLatin1(key));
    step.expected = QStringLiteral(",");
    // The comma gets no second try: whatever the key, it is recorded as attempt 1 and the exercise
    // moves on.
    Tell(step, IsComma(key), 1);
    ++s.QuestionCount;
    if (IsComma(key)) ++s.RightCount;
    else Wrong("Hai scordato la virgola!");
    SetCell(CursorCol, CursorRow, ",");
    CommaPlaced = true;
    UpdateScore();
    // The comma has a column of its own between two digits, so one step reaches the next digit
    // where digit to digit takes two.
    CursorCol += cursorStep;
}

CheckOutcome ColumnSheet::CheckDigit(char key, int expected, bool carryCell,
                                     const std::function<QByteArray()>& explanation, bool refreshOnComma) {
    SessionState& s = Session();
    // Read before anything is written or counted, while the operation's state still describes the
    // cell being answered.
    SheetStep step = Asked();
    step.typed = QString(QChar::fromLatin1(key));
    step.expected = QString::number(expected);
    const int attempt = FirstTry ? 1 : 2;
    // Each key counts as a question: with 7 expected, typing 5 and then 7 adds two questions and
    // one right answer.
    ++s.QuestionCount;
    // FirstTry and the blink are left untouched, so a misplaced comma does not use up the first
    // try.
    if (IsComma(key)) {
        step.kind = Steps::Comma;
        step.fact.clear();
        Tell(step, false, attempt);
        Wrong("NON E' QUESTO IL POSTO DELLA VIRGOLA !");
        if (refreshOnComma) UpdateScore();
        return CheckOutcome::MisplacedComma;
    }
    if (carryCell) ++state_.CarryTries;
    // Stopped before the digit is written, or the next tick would cover it with the mark or a
    // blank. No path here starts it again; that is left to the caller.
    StopTimer1();
    Tell(step, key - '0' == expected, attempt);
    if (key - '0' == expected) {
        ++s.RightCount;
        SetCell(CursorCol, CursorRow, QByteArray(1, key));
        FirstTry = true;
        Repaint();
        return CheckOutcome::Right;
    }
    if (carryCell) ++state_.CarryErrors;
    if (FirstTry) {
        Wrong("RIPROVA");
        FirstTry = false;
        return CheckOutcome::Retry;
    }
    // The right digit is written and painted before the message opens, so that the pupil sees it
    // while reading the explanation.
    SetCell(CursorCol, CursorRow, DecimalText(expected));
    Repaint();
    // The text is built only now, after a second wrong key, from the state the operation has at
    // this moment. The caller must therefore not advance its counters before CheckDigit returns.
    Explain(explanation());
    FirstTry = true;
    return CheckOutcome::Explained;
}

bool ColumnSheet::CheckCarryDigit(char key, int carry) {
    SessionState& s = Session();
    SheetStep step = Asked();
    step.typed = QString(QChar::fromLatin1(key));
    step.expected = QString::number(carry);
    ++s.QuestionCount;
    if (IsComma(key)) {
        step.kind = Steps::Comma;
        step.fact.clear();
        Tell(step, false, 1);
        Wrong("NON E' QUESTO IL POSTO DELLA VIRGOLA !");
        return false;
    }
    ++state_.CarryTries;
    StopTimer1();
    Tell(step, key - '0' == carry, 1);
    if (key - '0' == carry) {
        ++s.RightCount;
        SetCell(CursorCol, CursorRow, QByteArray(1, key));
        Repaint();
    } else {
        // Unlike in CheckDigit, the message comes first and the cell is filled once it has closed.
        Explain("il numero da riportare era " + DecimalText(carry));
        SetCell(CursorCol, CursorRow, DecimalText(carry));
        ++state_.CarryErrors;
    }
    // Grows after a right and a wrong digit alike, since both finish the cell; FirstTry is neither
    // read nor changed.
    ++Position;
    return true;
}

void ColumnSheet::NextCellFromRight(bool commaAware) {
    CursorCol -= 2;
    ++Position;
    // With DecDigits 2 and the cursor on column 20 at position 2, the position becomes 3 and the
    // cursor stops on 19 for the comma. TakeResultComma with step -1 then leads to 18, where the
    // digit of position 3 is due.
    if (commaAware && DecDigits > 0 && Position == DecDigits + 1) ++CursorCol;
}

// ---- The record of answers

// Only looking: whatever the operation's state, nothing of the exercise depends on it.
SheetStep ColumnSheet::Asked() const {
    const SheetOperation* op = const_cast<ColumnSheet*>(this)->CurrentOperation();
    try {
        return op ? op->AskedStep() : SheetStep{};
    } catch (const std::exception&) {
        // A digit table access out of range throws; an empty step is recorded rather than letting
        // the record interrupt the exercise.
        return {};
    }
}

SheetStep ColumnSheet::Panel(int button) const {
    const SheetOperation* op = const_cast<ColumnSheet*>(this)->CurrentOperation();
    try {
        return op ? op->PanelStep(button) : SheetStep{};
    } catch (const std::exception&) {
        return {};
    }
}

void ColumnSheet::Tell(const SheetStep& step, bool right, int attempt) {
    Answer a;
    a.step = QString::fromLatin1(step.kind);
    a.fact = step.fact;
    a.typed = step.typed;
    a.expected = step.expected;
    // Taken from the argument and not from step.right, which the digit checks leave unset.
    a.right = right;
    a.attempt = attempt;
    core_.Answered(a);
}

// ---- Score and the next exercise

QRect ColumnSheet::UsedCells() const {
    QRect used;
    for (int c = 0; c < Cols; ++c)
        for (int r = 0; r < Rows; ++r)
            if (!Cell(c, r).trimmed().isEmpty()) used |= QRect(c, r, 1, 1);
    // The cursor's cell belongs to the exercise even while it is blank, for example between two
    // blinks.
    if (CursorCol >= 0 && CursorCol < Cols && CursorRow >= 0 && CursorRow < Rows) used |= QRect(CursorCol, CursorRow, 1, 1);
    return used;
}

QString ColumnSheet::ScoreText() const {
    const SessionState& s = core_.session;
    return QStringLiteral("Totale calcoli: %1 - esatti: %2 - operazioni completate: %3")
        .arg(s.QuestionCount)
        .arg(s.RightCount)
        .arg(state_.CompletedCount);
}

void ColumnSheet::UpdateScore() {
    const SessionState& s = core_.session;
    ScoreLine = ScoreText();
    // Without questions there is no percentage, so the bar keeps its value, 100 at the start.
    if (s.QuestionCount > 0) ScoreBar = ScorePercent(s.RightCount, s.QuestionCount);
    host_->ScoreChanged();
}

void ColumnSheet::NextExercise() {
    // Raised before UpdateScore, whose line shows the number of completed operations.
    ++state_.CompletedCount;
    UpdateScore();
    ClearCells();
    StopTimer1();
    ClearCells();
    CommaPlaced = false;
    if (SheetOperation* op = CurrentOperation()) {
        op->NewExercise();
        host_->QuestionLaidOut();
    }
    // Reset before the core hears of the new question, so that an unfinished second try does not
    // carry over to it.
    FirstTry = true;
    core_.Asked();
}

// ---- The arrow panel

void ColumnSheet::MoveRow(int direction) {
    const bool second = MoveSecond;
    QByteArray& text = second ? MovingText2 : MovingText3;
    int& commaCol = second ? CommaCol2 : CommaCol3;
    const int startLength = second ? StartLength2 : StartLength3;
    if (direction > 0) {
        // The text starts at column 1, so 39 characters already reach the last column and one more
        // would push its end off the sheet.
        if (text.size() >= Cols - 1) return;
        text.prepend(' ');
        ++commaCol;
    } else {
        // Only blanks added by earlier moves to the right can be removed; at the start length the
        // next character would be a digit.
        if (text.size() <= startLength) return;
        text.remove(0, 1);
        --commaCol;
    }
    WriteRowText(OriginRow + (second ? 1 : 2), text);
}

void ColumnSheet::AnswerAlignment() {
    // The question itself was already counted by okadClick. With the target at 20 and the comma at
    // 17, a first wrong OK leaves the row where it is; a second moves it to 18 at once, and two
    // ticks bring it to 19 and 20.
    if ((MoveSecond ? CommaCol2 : CommaCol3) == TargetCommaCol) {
        ++Session().RightCount;
        UpdateScore();
        SlideEnded();
        return;
    }
    ++state_.PlacementErrors;
    UpdateScore();
    if (FirstTry) {
        Wrong("riprova");
        FirstTry = false;
        return;
    }
    // A slide a child can follow: the first column at once, then one each tick.
    if (SlideStep()) {
        SlideEnded();
        return;
    }
    Timer3On = true;
    host_->StateChanged();
}

bool ColumnSheet::SlideStep() {
    int& commaCol = MoveSecond ? CommaCol2 : CommaCol3;
    if (commaCol != TargetCommaCol) {
        const int before = commaCol;
        MoveRow(commaCol > TargetCommaCol ? -1 : +1);
        Repaint();
        // A refused move has to end the slide: otherwise Timer3 would keep ticking without effect
        // and the arrows would stay locked.
        if (commaCol == before) return true;  // at a limit of the sheet
    }
    return commaCol == TargetCommaCol;
}

void ColumnSheet::Timer3Timer() {
    if (!Timer3On || !SlideStep()) return;
    // Cleared before RowAligned runs, because the arrows and OK are ignored while it is set and
    // the operation may offer another row to align.
    Timer3On = false;
    host_->StateChanged();
    SlideEnded();
}

void ColumnSheet::SlideEnded() {
    FirstTry = true;
    if (SheetOperation* op = CurrentOperation()) op->RowAligned();
}

SheetStep ColumnSheet::AlignmentStep(bool second) const {
    const int off = (second ? CommaCol2 : CommaCol3) - TargetCommaCol;
    SheetStep step;
    step.kind = Steps::Align;
    step.typed = off > 0 ? QStringLiteral("+%1").arg(off) : QString::number(off);
    step.expected = QStringLiteral("0");
    step.right = off == 0;
    return step;
}

QByteArray ColumnSheet::MovingText(int digitRow, int intDigits, int decDigits) const {
    QByteArray t;
    if (intDigits == 0) t += "0,";
    // Position 1 is the last decimal, so the loop runs from the leading digit down. 43,2 with two
    // integer digits and one decimal gives "4 3,2 ", and 0,25 gives "0,2 5 ". The closing blank
    // also wipes the last digit's old column when the row moves left.
    for (int p = intDigits + decDigits; p >= 1; --p) {
        t += DecimalText(D(digitRow, p));
        t += (p == decDigits + 1 && decDigits > 0) ? ',' : ' ';
    }
    return t;
}

void ColumnSheet::StartMovingRow(bool second, int digitRow, int intDigits, int decDigits) {
    const QByteArray text = MovingText(digitRow, intDigits, decDigits);
    (second ? MovingText2 : MovingText3) = text;
    (second ? StartLength2 : StartLength3) = static_cast<int>(text.size());
    (second ? CommaCol2 : CommaCol3) = intDigits > 0 ? 2 * intDigits : 2;
    // For "4 3,2 " the comma column is 2 * 2 = 4; without integer digits the "0," in front puts it
    // at 2.
    WriteRowText(OriginRow + (second ? 1 : 2), text);
}

void ColumnSheet::CompleteDecimals(int row, int decDigits, int maxDecDigits) {
    // With the comma at 20, one decimal and a longest of three, the digit stands at 21, so the
    // zeros go to 23 and 25 with blanks at 22 and 24.
    int col = TargetCommaCol + 2 * decDigits;
    for (int missing = maxDecDigits - decDigits; missing > 0; --missing, col += 2) {
        SetCell(col, row, " ");
        SetCell(col + 1, row, "0");
    }
    // Must come after the loop: for a number without decimals the first blank falls on the comma
    // column itself. The comma is written even when no zero is missing.
    SetCell(TargetCommaCol, row, ",");
}

void ColumnSheet::ShiftDigits(int digitRow, int shift) {
    if (shift <= 0) return;
    // Runs downward so that each digit is read before its place is overwritten. With shift 2 the
    // digit of position 1 goes to 3 and positions 1 and 2 become 0; digits pushed beyond position
    // 10 are lost.
    for (int p = 10; p >= 1; --p) D(digitRow, p) = p - shift >= 1 ? D(digitRow, p - shift) : 0;
}

// The arrows leave the keyboard focus on the panel's OK, so that Return confirms a place
// found with the mouse or with the Left and Right keys.
void ColumnSheet::dxClick() {
    if (!ArrowsTake()) return;
    FocusPanel();
    if (CommaMode) {
        // Wipes a blink mark that may stand here; after the move the timer would write only to the
        // new column.
        SetCell(CursorCol, CursorRow, " ");
        if (CursorCol < 38) CursorCol += 2;
    } else {
        MoveRow(+1);
    }
}

void ColumnSheet::snClick() {
    if (!ArrowsTake()) return;
    FocusPanel();
    if (CommaMode) {
        SetCell(CursorCol, CursorRow, " ");
        if (CursorCol > 2) CursorCol -= 2;
    } else {
        MoveRow(-1);
    }
}

void ColumnSheet::dxMouseDown() {
    if (!ArrowsTake()) return;
    // Pressing only arms the repeat; the row or the comma moves in dxClick, which Timer2Timer
    // calls at each tick.
    repeatDirection_ = +1;
    Timer2On = true;
    host_->StateChanged();
}

void ColumnSheet::snMouseDown() {
    if (!ArrowsTake()) return;
    repeatDirection_ = -1;
    Timer2On = true;
    host_->StateChanged();
}

void ColumnSheet::dxMouseUp() {
    Timer2On = false;
    host_->StateChanged();
}

void ColumnSheet::snMouseUp() { dxMouseUp(); }

void ColumnSheet::StopRepeat() {
    repeatDirection_ = 0;
    // Called even when no repeat is running, since an arrow may still be held and would click on
    // release.
    host_->ReleaseArrows();
    if (!Timer2On) return;
    Timer2On = false;
    host_->StateChanged();
}

void ColumnSheet::Timer2Timer() {
    if (!Timer2On) return;
    if (repeatDirection_ > 0) dxClick();
    else if (repeatDirection_ < 0) snClick();
}

void ColumnSheet::okadClick() {
    // A press of OK whose release comes after the panel hid, or during a slide, answers nothing.
    if (!ArrowsTake()) return;
    // What an arrow held while OK was pressed would do next belongs to no answer.
    StopRepeat();
    // The answer is told before its "riprova" or explanation is shown.
    const SheetStep step = Panel(0);
    Tell(step, step.right, FirstTry ? 1 : 2);
    // Counted before the operation judges the answer, so AnswerAlignment adds only the right
    // answer or the placement error.
    ++Session().QuestionCount;
    ++state_.PlacementTries;
    if (SheetOperation* op = CurrentOperation()) op->okadClick();
}

// The start panel explains on the panel itself, with no dialog: the answer is told once the
// operation has judged it, by what it counted.
template <class Click>
void ColumnSheet::PanelAnswer(int button, Click click) {
    SheetOperation* op = CurrentOperation();
    if (!op) return;
    // Taken before the click, which may change the state that PanelStep reads.
    const SheetStep step = Panel(button);
    const int questions = Session().QuestionCount, rights = Session().RightCount;
    click(*op);
    // A press that added no question was not an answer and is not recorded; otherwise a rise of
    // RightCount marks it right.
    if (Session().QuestionCount > questions) Tell(step, Session().RightCount > rights, 1);
}

void ColumnSheet::diviso1Click() {
    PanelAnswer(1, [](SheetOperation& op) { op.diviso1Click(); });
}
void ColumnSheet::diviso2Click() {
    PanelAnswer(2, [](SheetOperation& op) { op.diviso2Click(); });
}
void ColumnSheet::diviso3Click() {
    PanelAnswer(3, [](SheetOperation& op) { op.diviso3Click(); });
}
void ColumnSheet::ok3Click() {
    // Bypasses PanelAnswer, so this button is not entered in the record of answers.
    if (SheetOperation* op = CurrentOperation()) op->ok3Click();
}
