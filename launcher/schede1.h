// Tschede1f: printed worksheets, from the launcher's results menu. The program, its exercise
// and its level come from the programs' own lists; then how many exercises, whether the page
// of answers is added, and the worksheet number, which makes the same sheet again. The sheet
// is previewed or printed and never recorded; the choices are kept in the suite's settings file.
#pragma once

#include "esercizi.h"
#include "pagina.h"
#include "ui/context.h"

#include <QPointer>
#include <QPrintPreviewDialog>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class GlyphButton;
class PrinterChooser;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class RadioGroup;
class SpinEdit;

class Tschede1f : public QWidget {
    Q_OBJECT
public:
    Tschede1f(AppContext& ctx, PrinterChooser& printers, QWidget* launcher);
    ~Tschede1f() override;

    RadioGroup* RadioGroup1;  // the program
    RadioGroup* RadioGroup2;  // its exercise
    RadioGroup* RadioGroup3;  // its level
    QGroupBox* GroupBox1;     // tab: the range of tables, in place of the levels
    SpinEdit* SpinEdit1;
    SpinEdit* SpinEdit2;
    SpinEdit* SpinEdit3;      // how many exercises
    QCheckBox* CheckBox1;     // "con le soluzioni"
    QCheckBox* CheckBox2;     // "solo le soluzioni"
    QLineEdit* Edit1;         // the worksheet number
    QLabel* Label5;           // what is wrong with a typed number
    GlyphButton* anteprimabtn;
    GlyphButton* stampabtn;
    GlyphButton* finebtn;

    // The choice the window shows, and showing one.
    SheetChoice Choice() const;
    void SetChoice(const SheetChoice& choice);
    // The sheet that Anteprima and Stampa make: the number typed, or a new one drawn (and
    // shown in Edit1); nothing when the typed number is no worksheet's.
    std::optional<Worksheet> MakeSheet();
    // What of it goes to paper, as the two boxes say.
    SheetParts Parts() const;

    void RadioGroup1Click();
    void RadioGroup2Click();
    void Edit1Exit();
    void anteprimabtnClick();
    void stampabtnClick();
    void finebtnClick();

    QPrintPreviewDialog* Preview() const { return preview_; }

    // The suite's settings file: read when the window is shown, written when a sheet is made
    // and when the window closes; a failed write is shown in the error box.
    void LoadChoices();
    void SaveChoices();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ShowLevels();
    void NewSheet();
    // The pupil's facts due, as a sheet of the review chosen; nothing when none is due.
    std::optional<Worksheet> MakeReviewSheet();
    void Print(QPrinter& printer, const Worksheet& sheet);

    AppContext& ctx_;
    PrinterChooser& printers_;
    std::unique_ptr<QPrinter> printer_;  // kept, so a second printout offers the same choice
    QPointer<QPrintPreviewDialog> preview_;
    // The last choice of each program while the window is open.
    std::array<SheetChoice, SheetProgramOf::Count> kept_;
    bool filling_ = false;
    bool reviewOffered_ = false;  // "ripasso" among the exercises of tab and contarello  // the widgets are being set, not changed by the user
};
