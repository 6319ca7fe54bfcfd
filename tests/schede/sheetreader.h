// Reading a printed worksheet back from its PDF, as a person reads the paper: the words of
// each page with their places (pdftotext -bbox), the numbered lines of a page as pieces (words,
// and fractions stacked over their bar), the operations of a page of squared paper as rows of
// digits, the ink down a line of the page as it is printed (pdftoppm), and exact decimal
// arithmetic to work the answers out independently.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

struct PdfWord {
    QString text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points from the top left of the page
    double Middle() const { return (y0 + y1) / 2; }
};
using PdfPage = std::vector<PdfWord>;

// Every page's words; empty when pdftotext fails.
std::vector<PdfPage> ReadPdfWords(const QString& pdf);
// The page's text as pdftotext -layout gives it, one string per page.
QStringList ReadPdfText(const QString& pdf);
bool PdfToolsPresent();

// A piece of a printed line: a word, or a fraction (numerator over denominator).
struct Piece {
    QString text;
    QString numerator, denominator;
    bool IsFraction() const { return !numerator.isEmpty(); }
    bool operator==(const Piece&) const = default;
};
void PrintTo(const Piece& piece, std::ostream* os);
Piece W(const QString& text);
Piece F(const QString& numerator, const QString& denominator);
Piece F(int numerator, int denominator);

// The numbered lines of a page of lines (or of answers), in one column or two: number -> its
// pieces, the label left out. A word belongs to the nearest label on its left on its line.
std::map<int, std::vector<Piece>> NumberedLines(const PdfPage& page);
// The labels "12)" of a page, with their places.
std::vector<PdfWord> Labels(const PdfPage& page);
// The operations of a page of squared paper: number -> the texts of its rows, top down, each
// row's words joined without blanks; a row split where the words stand more than a square apart
// is given as two rows ("847", "3": dividend and divisor).
std::map<int, QStringList> ColumnOperations(const PdfPage& page);

// A page of the PDF as printed, in grey, at 4 pixels a point; a null image when pdftoppm fails.
QImage RenderPdfPage(const QString& pdf, int page);
// The stretches of ink down the page's vertical line at x, from y top to y bottom (in points):
// each stretch's first and last point.
std::vector<std::pair<double, double>> InkDown(const QImage& page, double x, double top, double bottom);

// An exact decimal: units / 10^decimals.
struct Exact {
    int64_t units = 0;
    int decimals = 0;
    static std::optional<Exact> Parse(QString text);  // "12,30", "−3" is no number
    Exact At(int decimals) const;                     // the same value written with more decimals
    bool operator==(const Exact& o) const;            // the same value
};
Exact operator+(const Exact& a, const Exact& b);
Exact operator-(const Exact& a, const Exact& b);
Exact operator*(const Exact& a, const Exact& b);
// The quotient cut at the dividend's decimals, and what remains: a = q x b + r.
void Divide(const Exact& a, const Exact& b, Exact& quotient, Exact& remainder);
