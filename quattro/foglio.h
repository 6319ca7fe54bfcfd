// The column sheet of the four operations, without widgets: 40 x 10 text cells, the digit
// table behind them, the cursor and its blink, key entry, the check protocol that every
// operation shares, the arrow panel, the score line with its counters and the passage from
// one exercise to the next. TQUATTRO2F shows this state and forwards its events here; each
// operation (addition in piu, subtraction in meno, the others in their own units) plugs in
// as a SheetOperation.
#pragma once

#include "core/facts.h"
#include "var1.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>

struct ProgramCore;
struct SessionState;
class ColumnSheet;

// What the window does when the sheet changes. Every call may come in the middle of a
// handler, before a feedback dialog: the pupil must see the sheet as it is at that moment.
class SheetHost {
public:
    virtual ~SheetHost() = default;
    // A new exercise stands laid out on the sheet, before anything is typed.
    virtual void QuestionLaidOut() {}
    virtual void CellChanged(int /*col*/, int /*row*/) {}
    // Show the cells now, not at the next paint.
    virtual void Repaint() {}
    // Timers, panels and the current cell changed.
    virtual void StateChanged() {}
    virtual void ScoreChanged() {}
    virtual void FocusSheet() {}
    virtual void FocusPanel() {}
    // The arrows are let go of: a press whose release will not come (a message opened, the
    // panel hid) must neither click nor repeat afterwards.
    virtual void ReleaseArrows() {}
    // A feedback message opens over the sheet, and is over.
    virtual void MessageOpens() {}
    virtual void MessageClosed() {}
};

// What an asked cell or a panel's answer is, for the record of answers: the kind of step
// (Steps in core/facts.h), the fact behind it where there is one ("7x8" for a partial product
// digit of 7 x 8), and for a panel what the pupil chose, what was right and whether it was.
struct SheetStep {
    const char* kind = Steps::Digit;
    QString fact;
    QString typed, expected;
    bool right = false;
};

// One of the four operations on the sheet: its generator, its key checks and its answers
// to the panels.
class SheetOperation {
public:
    explicit SheetOperation(ColumnSheet& sheet) : sheet_(sheet) {}
    virtual ~SheetOperation() = default;
    SheetOperation(const SheetOperation&) = delete;
    SheetOperation& operator=(const SheetOperation&) = delete;

    // Row of the origin for the whole session.
    virtual int OriginRow() const { return 3; }
    // Clears the digit table, lays a new exercise out and sets the cursor on the first cell
    // to type (or shows the panel that is answered first).
    virtual void NewExercise() = 0;
    // A key taken by the sheet: '0'..'9', ',' or '.'.
    virtual void KeyPress(char key) = 0;
    // The arrow panel's OK, after its counters.
    virtual void okadClick() {}
    // The row being aligned stands in its place, answered right or slid there.
    virtual void RowAligned() {}
    // The division start panel.
    virtual void diviso1Click() {}
    virtual void diviso2Click() {}
    virtual void diviso3Click() {}
    virtual void ok3Click() {}

    // For the record of answers, looking only: what the cell asked now is, and what a press of
    // the arrow panel's OK (button 0) or of the start panel's button 1..3 would answer.
    virtual SheetStep AskedStep() const { return {}; }
    virtual SheetStep PanelStep(int /*button*/) const { return {}; }

protected:
    ColumnSheet& sheet_;
};

// The division start panel divisostart as the window shows it: the explanation, the three
// choice buttons and ok3. Texts are Windows-1252, lines of the explanation parted by "\r".
struct StartPanelState {
    bool Visible = false;
    // In design pixels: 89 hides diviso3, 134 uncovers it.
    int Height = 89;
    QByteArray Explanation;  // spiegodiviso
    bool ExplanationVisible = false;
    QByteArray Caption1, Caption2, Caption3;
    // diviso3 shows only while the powers of ten are offered, so that the row of it that
    // the panel's height leaves uncovered is never there to click.
    bool Diviso1Visible = true, Diviso2Visible = true, Diviso3Visible = false;
    bool Ok3Visible = false;
};

// What one asked digit cell came to.
enum class CheckOutcome {
    MisplacedComma,  // a comma where none is due: the same cell stays asked
    Right,           // the digit is written, the cell is done
    Retry,           // first wrong key: "RIPROVA", the same cell stays asked
    Explained,       // second wrong key: the digit written and explained, the cell is done
};

class ColumnSheet {
public:
    static constexpr int Cols = 40;
    static constexpr int Rows = 10;
    static constexpr int OriginCol = 20;

    ColumnSheet(ProgramCore& core, QuattroState& state);
    ~ColumnSheet();
    ColumnSheet(const ColumnSheet&) = delete;
    ColumnSheet& operator=(const ColumnSheet&) = delete;

    void SetHost(SheetHost* host) { host_ = host ? host : &idle_; }

    // ---- Cells
    const QByteArray& Cell(int col, int row) const;
    // Replaces the whole text of one cell; a place off the sheet is left alone.
    void SetCell(int col, int row, const QByteArray& text);
    // An operation sign: shown as the sign it is, even where its text could be a piece of a
    // rule line ("-" beside a subtraction). Any later write makes the cell plain again.
    void SetSign(int col, int row, const QByteArray& text);
    bool IsSign(int col, int row) const;
    // Every cell " ".
    void ClearCells();
    // One character per cell from column 1.
    void WriteRowText(int row, const QByteArray& text);

    // ---- Digit table: rows 1..8, positions 0..10 (position 0 stands for nothing).
    int& D(int row, int pos);
    int D(int row, int pos) const;
    void ClearDigitTable();

    // ---- Exercise state (shared by the operations)
    int CursorCol = 0, CursorRow = 0;
    bool BlinkOn = false;
    int Position = 1;
    int LastPosition = 0;
    int IntDigits = 0, DecDigits = 0;
    bool CommaPlaced = false;
    bool CarryLast = false;
    bool FirstTry = true;
    bool CommaMode = false;
    bool MoveSecond = false;
    int TargetCommaCol = 0;
    QByteArray MovingText2, MovingText3;
    int CommaCol2 = 0, CommaCol3 = 0;
    int StartLength2 = 0, StartLength3 = 0;
    int OriginRow = 3;

    // ---- What the window shows
    int CurrentCol = 0, CurrentRow = 0;  // the grid's current cell
    bool Timer1On = false;               // cursor blink
    bool Timer2On = false;               // arrow repeat
    bool Timer3On = false;               // a row sliding into place, one column a tick
    bool GroupBox4Visible = false;
    bool ArrowPanelVisible = false;      // muovoaddendi
    QString Label2Text;
    StartPanelState StartPanel;          // divisostart
    QString ScoreLine;                   // caption of scorepanel; empty until the first check
    int ScoreBar = 100;                  // G1

    // ---- Events
    // The session starts when the sheet is shown.
    void StartSession();
    void Timer1Timer();
    void foglioKeyPress(QChar key);
    void dxClick();
    void snClick();
    void dxMouseDown();
    void dxMouseUp();
    void snMouseDown();
    void snMouseUp();
    void Timer2Timer();
    void Timer3Timer();
    void okadClick();
    void diviso1Click();
    void diviso2Click();
    void diviso3Click();
    void ok3Click();

    // ---- Provided to the operations
    void SetCursor(int col, int row);
    void SetCurrentCell(int col, int row);
    void StartTimer1();
    void StopTimer1();
    void ShowGroupBox4();
    void ShowArrowPanel(bool visible);
    // The window shows StartPanel as it is now.
    void StartPanelChanged();
    void FocusSheet() { host_->FocusSheet(); }
    void FocusPanel() { host_->FocusPanel(); }
    void Repaint() { host_->Repaint(); }

    // The key at the cell where the result's comma is due: a comma is right, a digit wrong
    // ("Hai scordato la virgola!"); either way the comma is put in and the cursor moves by
    // cursorStep (-1 for a row typed from the right, +1 for a quotient).
    void TakeResultComma(char key, int cursorStep);
    // The check of one asked digit cell. explanation gives the text of a second wrong key;
    // refreshOnComma refreshes the score line after a misplaced comma at once.
    CheckOutcome CheckDigit(char key, int expected, bool carryCell, const std::function<QByteArray()>& explanation,
                            bool refreshOnComma);
    // The lone final carry of a row: no second try. Returns false for a misplaced comma
    // (the cell stays asked); otherwise the cell is done and Position has grown by 1.
    bool CheckCarryDigit(char key, int carry);
    // The next cell of a row typed from the right; with commaAware the cursor stops on the
    // comma column when the comma of the result is due next.
    void NextCellFromRight(bool commaAware);
    // The row being aligned (the second while MoveSecond, else the third) moves by one
    // column (+1 right, -1 left) within its limits.
    void MoveRow(int direction);
    // The arrow panel's OK for the row being aligned, after its counters: right, or wrong:
    // "riprova" the first time, the second time the row slides into place, one column at
    // once and one each tick of Timer3. Once the row stands aligned (at once, or when the
    // slide ends) FirstTry is true again and the operation's RowAligned runs.
    void AnswerAlignment();
    // The repeat of a held arrow ends, and the arrow is let go of.
    void StopRepeat();
    // For the record of answers: the row being aligned, by how many columns its comma stands
    // off the target's ("+2", "-1"; "0" is right).
    SheetStep AlignmentStep(bool second) const;
    // The text that the arrows move for the number in digit table row digitRow: each digit
    // followed by a blank, or by the comma after the units digit; "0," in front without
    // integer digits.
    QByteArray MovingText(int digitRow, int intDigits, int decDigits) const;
    // That number as the second (or third) row to align: its text from column 1 of its row,
    // its start length and the column of its comma (or of the gap after its units digit).
    void StartMovingRow(bool second, int digitRow, int intDigits, int decDigits);
    // An aligned row with fewer decimals than the longest: " " and "0" in each pair of columns
    // after its last decimal up to maxDecDigits, then the comma in the target column.
    void CompleteDecimals(int row, int decDigits, int maxDecDigits);
    // Digit table row moved up by shift positions, the freed low positions 0, so that
    // position 1 becomes the last decimal place of all the aligned numbers.
    void ShiftDigits(int digitRow, int shift);

    // The cells the operation uses: every cell with a text that is not blank, and the
    // cursor's; (col, row) to (col, row), empty on a blank sheet.
    QRect UsedCells() const;

    void UpdateScore();
    QString ScoreText() const;
    void NextExercise();

    // errore1 with an empty first text; errore2 cut to 255 characters. A held arrow stops
    // repeating first: its release goes to the message, never to the arrow.
    void Wrong(const QByteArray& message);
    void Explain(const QByteArray& text);

    // Random(n): 0..n-1; Draw(a, b): a..b.
    int Random(int n);
    int Draw(int a, int b) { return a + Random(b - a + 1); }

    SessionState& Session();
    QuattroState& State() { return state_; }
    ProgramCore& Core() { return core_; }
    // The operation of the session (null for one not built yet).
    SheetOperation* CurrentOperation();

private:
    ProgramCore& core_;
    QuattroState& state_;
    SheetHost idle_;
    SheetHost* host_ = &idle_;
    // The record of answers: the step of the asked cell or a panel, told before its feedback.
    SheetStep Asked() const;
    SheetStep Panel(int button) const;
    void Tell(const SheetStep& step, bool right, int attempt);
    template <class Click>
    void PanelAnswer(int button, Click click);
    std::array<std::array<QByteArray, Rows>, Cols> cells_;
    std::array<std::array<bool, Rows>, Cols> signs_{};
    std::array<std::array<int, 11>, 9> digits_{};
    std::array<std::unique_ptr<SheetOperation>, OperationOf::Count> operations_;
    int repeatDirection_ = 0;  // the arrow held: +1 dx, -1 sn
    // The arrows and the panel's OK answer only while the panel shows and no row slides.
    bool ArrowsTake() const { return ArrowPanelVisible && !Timer3On; }
    // One column of the slide; true once the row stands at the target.
    bool SlideStep();
    void SlideEnded();
};
