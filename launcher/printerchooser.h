// Where a printout goes: the programs show the system's print dialog, tests and tools answer
// themselves. Shared by the results viewer and the progress window.
#pragma once

class QPrinter;
class QWidget;

class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    // Sets up printer as the user chooses; false when the user cancels.
    virtual bool ChoosePrinter(QPrinter& printer, QWidget* parent) = 0;
};

class PrintDialogChooser : public PrinterChooser {
public:
    bool ChoosePrinter(QPrinter& printer, QWidget* parent) override;
};
