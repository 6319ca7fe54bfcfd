// How a screen reader reads the column sheet: the grid is a table of 10 rows and 40 columns
// whose cells say their place and what they show in the voice's words ("riga 4, colonna 18,
// vuota"), its current cell is the focus, and the exercise laid out on it is its question.
#pragma once

#include <QString>

class ColumnSheet;
class SheetGrid;

// The exercise as the sheet shows it once it is laid out, its rows read one after the other:
// "345 + 278 =", "123 X 45", "847 : 3". Numbers of rows without a sign between them (the
// numbers still to align) are joined by the operation's own sign.
QString SheetQuestion(const ColumnSheet& sheet, int operation);

// What a cell shows, as text: its own, or its share of a text of several characters that
// starts to its left ("= ="); the blinking mark of the cursor and blanks show nothing.
QString ShownText(const ColumnSheet& sheet, int col, int row);

// What a cell says: "vuota", "sette", "virgola", "più", "meno", "per", "diviso", "uguale",
// "linea" for a piece of a rule.
QString CellWords(const ColumnSheet& sheet, int col, int row);

// The sheet's interface for assistive technology, registered once per process.
void InstallSheetAccessibility();

// Tells assistive technology what changed on the sheet: the text of a cell (only when what
// it says changes, so that the blinking cursor is not read again and again), the current
// cell (as the focus, while the sheet has the keyboard focus).
void NotifyCellChanged(SheetGrid* grid, int col, int row);
void NotifyCurrentCell(SheetGrid* grid);
