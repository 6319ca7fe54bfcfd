// TQUATTRO2F: the column sheet window. It shows the sheet model in the grid foglio (squared
// paper, one text per cell), the arrow panel muovoaddendi and the division start panel
// divisostart, and forwards keys, clicks and timer ticks to the model.
#pragma once

#include "foglio.h"
#include "ui/frame.h"

#include <QHash>
#include <QPoint>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QShortcut;

// The grid of the sheet: it paints the model's cells and takes typed characters; it never
// edits, searches or moves its own current cell.
class SheetGrid : public QWidget {
    Q_OBJECT
public:
    SheetGrid(const ColumnSheet& sheet, QWidget* parent);
    // Cell size in pixels.
    void SetCellSize(int colWidth, int rowHeight);
    int ColWidth() const { return colWidth_; }
    int RowHeight() const { return rowHeight_; }
    QRect CellRect(int col, int row) const;
    void UpdateCell(int col, int row);
    const ColumnSheet& Model() const { return sheet_; }

    // What each cell last said to a screen reader, and the current cell last told as its
    // focus (foglioaccess).
    std::array<QString, ColumnSheet::Cols * ColumnSheet::Rows> SaidCells;
    QPoint ToldCurrent{-1, -1};

Q_SIGNALS:
    void Typed(QChar key);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    const ColumnSheet& sheet_;
    int colWidth_ = 10, rowHeight_ = 16;
};

class TQUATTRO2F : public ExerciseFrame, private SheetHost {
    Q_OBJECT
public:
    TQUATTRO2F(ProgramCore& core, QuattroState& state);

    QGroupBox* GroupBox4;
    SheetGrid* foglio;
    Panel* muovoaddendi;
    QPushButton* sn;
    GlyphButton* okad;
    QPushButton* dx;
    QLabel* Label2;
    Panel* divisostart;
    QLabel* spiegodiviso;
    QPushButton* diviso1;
    QPushButton* diviso2;
    QPushButton* diviso3;
    GlyphButton* ok3;
    QTimer* Timer2;
    // A row sliding into place after a second wrong alignment: one column each 100 ms.
    QTimer* Timer3;
    // Left and Right move the row being aligned, or the product's comma, as sn and dx do.
    QShortcut* snKey;
    QShortcut* dxKey;

    ColumnSheet& Sheet() { return sheet_; }

    void Timer1Timer() override;
    void CheckAnswer() override {}
    QString ScoreText() const override;
    void foglioKeyPress(QChar key);
    // The sheet's used cells on the screen (global pixels), empty on a blank sheet.
    QRect UsedCellsOnScreen() const;
    // The score line (the counts and their bar) on the screen, global pixels.
    QRect ScoreLineOnScreen() const;

    bool eventFilter(QObject* watched, QEvent* e) override;

protected:
    void showEvent(QShowEvent* e) override;
    void StopOtherTimers() override;
    void RecordSession() override;

private:
    void FormCreate();
    void FormShow();
    void SyncTimers();
    void ShowStartPanel();
    // The panels' buttons as a screen reader reads them: in the voice's words, the OK that
    // follows a message described by it. The division's choices take the keyboard focus as
    // they appear, or it is left on stop, where Return would end the session.
    void NamePanels();
    // A click on a start panel button, its time remembered: a button it makes appear
    // ignores the second click of the same double click.
    void StartPanelClick(void (ColumnSheet::*handler)());
    // SheetHost
    void QuestionLaidOut() override;
    void CellChanged(int col, int row) override;
    void Repaint() override;
    void StateChanged() override;
    void ScoreChanged() override;
    void FocusSheet() override;
    void FocusPanel() override;
    void ReleaseArrows() override;
    void MessageOpens() override;
    void MessageClosed() override;

    bool choicesShown_ = false;  // the division's start choices, as last shown
    QuattroState& state_;
    ColumnSheet sheet_;
    QString arrowMessage_;      // the arrow panel's message last said
    QString startExplanation_;  // the start panel's explanation last said
    // The start panel's mouse clicks, in the window system's milliseconds: the last
    // release on one of its buttons, the click being answered, and for each button the
    // click that made it appear.
    ulong lastRelease_ = 0;
    bool releaseSeen_ = false;
    bool inStartClick_ = false;
    ulong startClickAt_ = 0;
    QHash<const QObject*, ulong> appearedAt_;
    const QObject* swallowed_ = nullptr;  // the button whose press was ignored, until its release
};
