// The register on paper: A4 landscape pages with the class, the sentences of what the class
// misses, and the table in the order given, its header on every page, the means on the
// colours of their grades, and the page's number. For the printer and PDF alike.
#pragma once

#include "classe.h"

#include <QStringList>
#include <vector>

class QPrinter;

// Sets the printer to A4 landscape. Throws IoError when the printer does not take the document.
void PrintRegister(QPrinter& printer, const ClassRegister& reg, const std::vector<const PupilRow*>& rows,
                   const QStringList& sentences);

// "Registro della classe 3B"
QString RegisterTitle(const ClassRegister& reg);
