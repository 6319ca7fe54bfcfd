// The register's columns as the window's table and the printout show them: the headers, the
// text of each cell, what a cell says under the pointer and the value it sorts by. QtCore only.
#pragma once

#include "classe.h"

#include <QString>
#include <QVariant>

enum class RegisterColumn {
    Alunno,
    Classe,
    Sedute7,
    Sedute30,
    Ultima,
    Programma,
    Primi,       // the mean of each program in the last 30 days, in the programs' order
    Tabelline,
    Quattro,
    Dieci,
    Frazioni,
    Andamento,
    Esercitare,  // the five facts to practise
    Note,
};
inline constexpr int RegisterColumnCount = static_cast<int>(RegisterColumn::Note) + 1;

// The program of a mean's column; empty for the other columns.
std::optional<ProgramId> ProgramOfColumn(RegisterColumn column);

// A program's name where room is short: "Primi calcoli", "Tabelline", "4 operazioni",
// "Equivalenze", "Frazioni".
QString ShortProgramName(ProgramId program);

QString ColumnHeader(RegisterColumn column);
// The header at length, under the pointer and in the spreadsheet.
QString ColumnTitle(RegisterColumn column);

// "20/12/26"; the date text as written when it is no day.
QString DayText(const std::optional<QDate>& day, const QByteArray& written = {});
// "oggi", "ieri", "3 giorni fa".
QString DaysAgoText(int days);

QString CellText(const PupilRow& row, RegisterColumn column);
// What the cell says at length; empty when the cell says it all.
QString CellToolTip(const PupilRow& row, RegisterColumn column);
// Numbers for the numeric columns (-1 for none), days for the date, texts for the others.
QVariant SortValue(const PupilRow& row, RegisterColumn column);

// The mean's grade band for a program's column, 1..5; 0 for none or another column.
int CellGrade(const PupilRow& row, RegisterColumn column);
