// The printed worksheet on A4 paper, portrait, black on white: a header with the pupil, the
// date and the texts the worksheet carries (the program, its level, what to do); quattro's
// operations in columns on squared paper, the other programs' exercises as numbered lines;
// the answers last, on a sheet of paper of their own; a footer with the worksheet number on
// every page. The same pages go to the printer, the print preview and a PDF file.
#pragma once

#include "core/pupil.h"
#include "esercizi.h"

#include <QString>
#include <vector>

class QPainter;
class QPrinter;

struct SheetHeading {
    QString PupilName;  // empty: a line to write it on
    QString PupilClass;
    QString Date;
};

// The name from the pupil file's first line, the class from its second (without a leading
// "classe", which the header says already).
SheetHeading HeadingFor(const PupilLines& pupil, const QString& date);

enum class PageKind { Exercises, Blank, Answers };
struct SheetPage {
    PageKind Kind = PageKind::Exercises;
    int First = 0;  // exercises First .. First + Count - 1
    int Count = 0;
};

// What goes to paper: the exercises, the exercises and then their answers, or the answers alone.
enum class SheetParts { Exercises, ExercisesAndAnswers, Answers };

// The pages and the exercises on each: as many as fit with room to work, then the answers.
// Printed on both sides, the answers begin on a sheet of paper of their own, after a blank
// page when the exercises end on a front.
std::vector<SheetPage> PlanPages(const Worksheet& sheet, SheetParts parts, bool twoSided);
// Whether what the printer makes may end up on both sides of the paper: a printer set to, or a
// PDF file, which is printed later on whatever printer.
bool MayPrintTwoSided(const QPrinter& printer);

// Page index of pages on a painter whose origin is the corner of the paper, at dotsPerMm.
void PaintSheetPage(QPainter& painter, double dotsPerMm, const Worksheet& sheet, const SheetHeading& heading,
                    const std::vector<SheetPage>& pages, int index);
// A4, portrait, the whole sheet of paper as the page.
void SetUpSheetPrinter(QPrinter& printer);
// Prints every page. Throws IoError, with the job aborted, when the printer does not take the
// document or stops in the middle.
void PrintWorksheet(QPrinter& printer, const Worksheet& sheet, const SheetHeading& heading, SheetParts parts);
