#include "printerchooser.h"

#include <QPrintDialog>
#include <QPrinter>

bool PrintDialogChooser::ChoosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // A document that has a name of its own (a worksheet: "Scheda n. 348215") says it.
    dialog.setWindowTitle(printer.docName().isEmpty() ? QStringLiteral("Stampa i risultati")
                                                      : QStringLiteral("Stampa: ") + printer.docName());
    return dialog.exec() == QDialog::Accepted;
}
