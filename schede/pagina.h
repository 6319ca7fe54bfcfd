// The printed worksheet on A4 paper, portrait, black on white: a header with the pupil, the
// date, the program and its level; quattro's operations in columns on squared paper, the other
// programs' exercises as numbered lines in two columns; the page of answers last; a footer with
// the worksheet number on every page. The same pages go to the printer, the print preview and
// a PDF file.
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

enum class PageKind { Exercises, Answers };
struct SheetPage {
    PageKind Kind = PageKind::Exercises;
    int First = 0;  // exercises First .. First + Count - 1
    int Count = 0;
};

// The pages and the exercises on each: as many as fit with room to work, then the answers,
// all on one page.
std::vector<SheetPage> PlanPages(const Worksheet& sheet, bool withAnswers);

// Page index of pages on a painter whose origin is the corner of the paper, at dotsPerMm.
void PaintSheetPage(QPainter& painter, double dotsPerMm, const Worksheet& sheet, const SheetHeading& heading,
                    const std::vector<SheetPage>& pages, int index);
// A4, portrait, the whole sheet of paper as the page.
void SetUpSheetPrinter(QPrinter& printer);
// Prints every page. Throws IoError, with the job aborted, when the printer does not take the
// document or stops in the middle.
void PrintWorksheet(QPrinter& printer, const Worksheet& sheet, const SheetHeading& heading, bool withAnswers);
