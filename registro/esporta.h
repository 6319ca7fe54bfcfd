// The register as a spreadsheet, one row per pupil, in the order given: a CSV file as Italian
// spreadsheets read it (UTF-8 with its byte order mark, ";" between fields, "," in decimals),
// or an .xlsx workbook written by libxlsxwriter with a sheet for the class and one for each
// program, numbers, percentages and dates in their own types. Either file is written whole
// or not at all. QtCore only.
#pragma once

#include "classe.h"

#include <QString>
#include <vector>

// Throws IoError naming the file when it cannot be written.
void ExportCsv(const QString& path, const ClassRegister& reg, const std::vector<const PupilRow*>& rows);
void ExportXlsx(const QString& path, const ClassRegister& reg, const std::vector<const PupilRow*>& rows);
// By the file's extension: ".xlsx" a workbook, anything else CSV.
void ExportRegister(const QString& path, const ClassRegister& reg, const std::vector<const PupilRow*>& rows);

// The rows in folder order.
std::vector<const PupilRow*> FolderOrder(const ClassRegister& reg);
