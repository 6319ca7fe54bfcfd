#include "pagina.h"

#include "core/ioerror.h"
#include "core/texts.h"
#include "var1.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

// Painter units per millimetre: every place below is in millimetres.
constexpr double U = 10;

constexpr double Left = 15, Right = 195;
constexpr double HeaderBase = 17, HeaderRule = 20.5;
constexpr double TitleBase = 28, LevelBase = 34, InstructionBase = 40, NoteBase = 45.5;
// Squared paper: 5 mm squares from the header to the footer.
constexpr double Square = 5;
constexpr double GridTop = 46;
constexpr int GridCols = 36, GridRows = 46;
// Numbered lines in two columns, or in one across the page when they are too long for half of
// it even printed a little smaller. Fractions to fill have boxes over and under their bar, so
// their lines are fewer, with a clear gap between one exercise's boxes and the next one's.
constexpr double LinesTop = 48, LinesBottom = 275;
constexpr double ColumnGap = 5;
constexpr double ColumnWidth = (Right - Left - ColumnGap) / 2;
constexpr int LineRows = 20, FractionLineRows = 14;
constexpr double LeastShrink = 0.8;
// From the top of the lines to the first line's axis: room for the boxes of a fraction.
constexpr double FirstLineDrop = 8;
constexpr double FooterRule = 280, FooterBase = 285;
// An operation's box: the number in its first two squares, never narrower than a third of the page.
constexpr int LabelSquares = 2;
constexpr int MinBoxSquares = 12;

constexpr double ExercisePoints = 14, AnswerPoints = 11, DigitPoints = 12.5;

const QColor GridGrey(0xc4, 0xc4, 0xc4);

QFont Font(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 25.4 / 72.0 * U))));
    f.setBold(bold);
    return f;
}

double Em(const QFont& f) { return f.pixelSize() / U; }
double TextWidth(const QString& t, const QFont& f) { return QFontMetricsF(f).horizontalAdvance(t) / U; }
double CapHeight(const QFont& f) { return QFontMetricsF(f).capHeight() / U; }

// The painter, in millimetres from the corner of the paper.
class Pen {
public:
    explicit Pen(QPainter& p) : p_(p) {}
    void Text(double x, double base, const QString& t, const QFont& f) {
        p_.setFont(f);
        p_.setPen(Qt::black);
        p_.drawText(QPointF(x * U, base * U), t);
    }
    void Centred(double cx, double base, const QString& t, const QFont& f) { Text(cx - TextWidth(t, f) / 2, base, t, f); }
    void RightAligned(double rx, double base, const QString& t, const QFont& f) { Text(rx - TextWidth(t, f), base, t, f); }
    void Line(double x1, double y1, double x2, double y2, double width = 0.35, const QColor& c = Qt::black) {
        QPen pen(c);
        pen.setWidthF(width * U);
        pen.setCapStyle(Qt::FlatCap);
        p_.setPen(pen);
        p_.drawLine(QPointF(x1 * U, y1 * U), QPointF(x2 * U, y2 * U));
    }
    void Box(double x, double y, double w, double h, double width = 0.25) {
        QPen pen(Qt::black);
        pen.setWidthF(width * U);
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(x * U, y * U, w * U, h * U));
    }

private:
    QPainter& p_;
};

QString Elided(const QString& t, const QFont& f, double width) {
    return QFontMetricsF(f).elidedText(t, Qt::ElideRight, width * U);
}

// ---- Lines: the pieces of an exercise, with their blanks or with their answers

struct LineFonts {
    QFont text, bold;
    // Every blank of a sheet as wide as its longest answer needs, so no width gives one away,
    // and roomy where a line has one or two; the steps of a line of several fit across the page.
    // The answers show no blanks.
    double blank = 0, box = 0;
    LineFonts(double points, const Worksheet& sheet, bool answers) : text(Font(points)), bold(Font(points, true)) {
        if (answers) return;
        const double em = Em(text);
        const QFontMetricsF metrics(text);
        const auto width = [&](const QString& t) { return metrics.horizontalAdvance(t) / U; };
        box = 2 * em;
        int blanks = 0;
        for (const SheetExercise& e : sheet.Exercises) {
            int inLine = 0;
            for (const LinePiece& p : e.Line) {
                if (p.kind == LinePiece::Blank) {
                    blank = std::max(blank, width(p.text) + 2 * em);
                    ++inLine;
                }
                if (p.kind == LinePiece::BlankFraction) box = std::max(box, std::max(width(p.numerator), width(p.denominator)) + em);
            }
            blanks = std::max(blanks, inLine);
        }
        if (blanks <= 2) blank = std::max(blank, 4.5 * em);
    }
};

double FractionWidth(const QString& n, const QString& d, const QFont& f) {
    return std::max(TextWidth(n, f), TextWidth(d, f)) + 0.3 * Em(f);
}

double PieceWidth(const LinePiece& piece, bool answers, const LineFonts& fonts) {
    const double em = Em(fonts.text);
    switch (piece.kind) {
    case LinePiece::Text: return TextWidth(piece.text, fonts.text);
    case LinePiece::Fraction: return FractionWidth(piece.numerator, piece.denominator, fonts.text);
    case LinePiece::Blank:
        return answers ? TextWidth(piece.text, fonts.bold) : fonts.blank;
    case LinePiece::BlankFraction:
        return answers ? FractionWidth(piece.numerator, piece.denominator, fonts.bold) : fonts.box;
    case LinePiece::SignBox: return CapHeight(fonts.text) + 0.7 * em;
    case LinePiece::Remark: return answers ? TextWidth(piece.text, fonts.text) : 0;
    }
    return 0;
}

bool Shown(const LinePiece& piece, bool answers) { return answers || piece.kind != LinePiece::Remark; }

double LineWidth(const std::vector<LinePiece>& line, bool answers, const LineFonts& fonts) {
    double w = 0;
    int pieces = 0;
    for (const LinePiece& piece : line) {
        if (!Shown(piece, answers)) continue;
        w += PieceWidth(piece, answers, fonts);
        ++pieces;
    }
    return w + 0.45 * Em(fonts.text) * std::max(0, pieces - 1);
}

void PaintFraction(Pen& pen, double x, double axis, double width, const QString& n, const QString& d, const QFont& f) {
    const double cap = CapHeight(f), gap = 0.22 * Em(f);
    pen.Line(x, axis, x + width, axis, f.bold() ? 0.4 : 0.3);
    pen.Centred(x + width / 2, axis - gap, n, f);
    pen.Centred(x + width / 2, axis + gap + cap, d, f);
}

// The line from x on its baseline; the fraction bars and the boxes sit on the line's axis.
void PaintLine(Pen& pen, const std::vector<LinePiece>& line, bool answers, double x, double base,
               const LineFonts& fonts) {
    const double em = Em(fonts.text), cap = CapHeight(fonts.text);
    const double axis = base - 0.3 * em;
    for (const LinePiece& piece : line) {
        if (!Shown(piece, answers)) continue;
        const double w = PieceWidth(piece, answers, fonts);
        switch (piece.kind) {
        case LinePiece::Text:
        case LinePiece::Remark: pen.Text(x, base, piece.text, fonts.text); break;
        case LinePiece::Fraction: PaintFraction(pen, x, axis, w, piece.numerator, piece.denominator, fonts.text); break;
        case LinePiece::Blank:
            if (answers) pen.Text(x, base, piece.text, fonts.bold);
            else pen.Line(x, base + 0.15 * em, x + w, base + 0.15 * em, 0.25);
            break;
        case LinePiece::BlankFraction:
            if (answers) {
                PaintFraction(pen, x, axis, w, piece.numerator, piece.denominator, fonts.bold);
            } else {
                const double h = cap + 0.45 * em, gap = 0.22 * em;
                pen.Box(x, axis - gap - h, w, h);
                pen.Box(x, axis + gap, w, h);
                pen.Line(x - 0.1 * em, axis, x + w + 0.1 * em, axis, 0.3);
            }
            break;
        case LinePiece::SignBox:
            pen.Box(x, axis - w / 2, w, w);
            if (answers) pen.Centred(x + w / 2, axis + CapHeight(fonts.bold) / 2, piece.text, fonts.bold);
            break;
        }
        x += w + 0.45 * em;
    }
}

bool HasFractions(const Worksheet& sheet) {
    for (const SheetExercise& e : sheet.Exercises)
        for (const LinePiece& p : e.Line)
            if (p.kind == LinePiece::Fraction || p.kind == LinePiece::BlankFraction) return true;
    return false;
}

QFont LabelFont(double points) { return Font(points, true); }
double LabelWidth(double points) {
    const QFont label = LabelFont(points);
    return TextWidth(QStringLiteral("40)"), label) + 0.8 * Em(label);
}

// How a sheet's lines go on its pages of exercises, or of answers.
struct LinesLayout {
    int columns = 2;
    int rows = LineRows;  // in a column
    double points = ExercisePoints;
    double Room() const { return (columns == 2 ? ColumnWidth : Right - Left) - LabelWidth(points); }
    int PerPage() const { return columns * rows; }
};

LinesLayout LinesFor(const Worksheet& sheet, bool answers) {
    LinesLayout l;
    l.points = answers ? AnswerPoints : ExercisePoints;
    const bool fractions = HasFractions(sheet);
    l.rows = fractions && !answers ? FractionLineRows : LineRows;
    const LineFonts fonts(l.points, sheet, answers);
    double widest = 0;
    for (const SheetExercise& e : sheet.Exercises) widest = std::max(widest, LineWidth(e.Line, answers, fonts));
    if (widest * LeastShrink > l.Room()) {
        l.columns = 1;
        // Answers of one line of text keep the count of a page in two columns.
        if (answers && !fractions) l.rows = 2 * LineRows;
    }
    return l;
}

// Numbered lines, the left column filled first. The exercises are spread over the page, so a
// short sheet leaves room to write; the answers keep their rows. A line too long for its
// column is printed smaller, as much as it takes.
void PaintLines(Pen& pen, const Worksheet& sheet, int first, int count, bool answers) {
    const LinesLayout layout = LinesFor(sheet, answers);
    const int perColumn = layout.columns == 1 ? count : (count + 1) / 2;
    // Each line has its room under it; the first one stands as close to the heading on a short
    // page as on a full one.
    const double pitch = (LinesBottom - LinesTop) / (answers ? layout.rows : std::max(1, perColumn));
    const double drop = std::min(pitch / 2, FirstLineDrop);
    const LineFonts fonts(layout.points, sheet, answers);
    const QFont label = LabelFont(layout.points);
    const double labelWidth = LabelWidth(layout.points), room = layout.Room();
    for (int i = 0; i < count; ++i) {
        const int column = i < perColumn ? 0 : 1;
        const int row = column == 0 ? i : i - perColumn;
        const double x = Left + column * (ColumnWidth + ColumnGap);
        const double axis = LinesTop + drop + pitch * row;
        const SheetExercise& e = sheet.Exercises[static_cast<size_t>(first + i)];
        pen.Text(x, axis + 0.3 * Em(fonts.text), QString::number(first + i + 1) + QLatin1Char(')'), label);
        const double width = LineWidth(e.Line, answers, fonts);
        if (width <= room) {
            PaintLine(pen, e.Line, answers, x + labelWidth, axis + 0.3 * Em(fonts.text), fonts);
            continue;
        }
        // The widths do not shrink quite in proportion (sizes are whole tenths of a millimetre).
        double points = layout.points, wide = width;
        LineFonts smaller = fonts;
        while (wide > room && points > 4) {
            points = std::max(4.0, points * room / wide - 0.05);
            smaller = LineFonts(points, sheet, answers);
            wide = LineWidth(e.Line, answers, smaller);
        }
        PaintLine(pen, e.Line, answers, x + labelWidth, axis + 0.3 * Em(smaller.text), smaller);
    }
}

// ---- Column operations on squared paper, in squares from the box's corner

struct Mark {
    double col;  // a digit: its square; a comma: the grid line it sits on
    int row;
    QString text;
};

struct Rule {
    double x1, y1, x2, y2;
};

struct Form {
    int width = 0, height = 0;
    std::vector<Mark> digits, commas;
    std::vector<Rule> rules;
    QString inlineText;  // the numbers in a row, for the pupil to put in columns
};

const QFont& DigitFont() {
    static const QFont f = Font(DigitPoints);
    return f;
}

// The numbers in a row, small enough that the longest row of three leaves two boxes a line.
const QFont& InlineFont() {
    static const QFont f = Font(11);
    return f;
}

QString DigitsOf(const Decimal& d) { return d.Text().remove(QLatin1Char(',')); }

// The number with its units digit in unitsCol; the comma on the line right of the units.
void PutAtUnits(Form& form, const Decimal& d, int unitsCol, int row) {
    const QString digits = DigitsOf(d);
    const int first = unitsCol - d.IntegerDigits() + 1;
    for (int i = 0; i < digits.size(); ++i) form.digits.push_back({double(first + i), row, digits.mid(i, 1)});
    if (d.Decimals > 0) form.commas.push_back({double(unitsCol + 1), row, QStringLiteral(",")});
}

// The number with its last digit in lastCol, as factors are written, the comma where it falls.
void PutAtRight(Form& form, const Decimal& d, int lastCol, int row) {
    const QString digits = DigitsOf(d);
    const int first = lastCol - static_cast<int>(digits.size()) + 1;
    for (int i = 0; i < digits.size(); ++i) form.digits.push_back({double(first + i), row, digits.mid(i, 1)});
    if (d.Decimals > 0) form.commas.push_back({double(lastCol + 1 - d.Decimals), row, QStringLiteral(",")});
}

const QString Times = QStringLiteral("\u00d7");
const QString Minus = QStringLiteral("\u2212");

// Addends or minuend and subtrahend aligned at the comma, the signs on their right, the rule
// line, the row of the result; the row above is left for the carries.
Form AdditiveForm(const ColumnOperation& op) {
    Form form;
    const bool addition = op.Operation == OperationOf::Addition;
    const int n = static_cast<int>(op.Numbers.size());
    if (op.ToAlign) {
        QStringList parts;
        for (const Decimal& d : op.Numbers) parts << d.Text();
        form.inlineText = parts.join(addition ? QStringLiteral(" + ") : QStringLiteral(" ") + Minus + QStringLiteral(" ")) +
                          QStringLiteral(" =");
        const int textSquares = static_cast<int>(std::ceil(TextWidth(form.inlineText, InlineFont()) / Square));
        form.width = LabelSquares + textSquares + 1;
        form.height = n + 5;
        return form;
    }
    int ints = 1, decs = 0;
    for (const Decimal& d : op.Numbers) {
        ints = std::max(ints, d.IntegerDigits());
        decs = std::max(decs, d.Decimals);
    }
    if (addition) ++ints;  // the last carry
    const int unitsCol = LabelSquares + ints - 1;
    const int signCol = LabelSquares + ints + decs;
    for (int k = 0; k < n; ++k) {
        PutAtUnits(form, op.Numbers[static_cast<size_t>(k)], unitsCol, 1 + k);
        const bool last = k == n - 1;
        form.digits.push_back({double(signCol), 1 + k, last ? QStringLiteral("=") : addition ? QStringLiteral("+") : Minus});
    }
    form.rules.push_back({double(LabelSquares), double(n + 1), double(signCol + 1), double(n + 1)});
    form.width = signCol + 2;
    form.height = n + 3;
    return form;
}

// The factors one under the other, aligned on the right; a row for each partial product when
// the second factor has more than one digit, then the rule line and the product.
Form MultiplicationForm(const ColumnOperation& op) {
    Form form;
    const Decimal& a = op.Numbers.at(0);
    const Decimal& b = op.Numbers.at(1);
    const int lengthA = static_cast<int>(DigitsOf(a).size()), lengthB = static_cast<int>(DigitsOf(b).size());
    const int lastCol = LabelSquares + lengthA + lengthB - 1;
    PutAtRight(form, a, lastCol, 1);
    PutAtRight(form, b, lastCol, 2);
    form.digits.push_back({double(lastCol + 1), 1, Times});
    form.digits.push_back({double(lastCol + 1), 2, QStringLiteral("=")});
    form.rules.push_back({double(LabelSquares), 3, double(lastCol + 2), 3});
    int resultRow = 3;
    if (lengthB > 1) {
        resultRow = 3 + lengthB;
        form.rules.push_back({double(LabelSquares), double(resultRow), double(lastCol + 2), double(resultRow)});
    }
    form.width = lastCol + 3;
    form.height = resultRow + 2;
    return form;
}

// The Italian layout: the dividend, the vertical line, the divisor beside it with the line
// under it and the quotient below; the rows under the dividend are for the remainders. The
// vertical line runs down the middle of a free column, so neither number touches it.
Form DivisionForm(const ColumnOperation& op) {
    Form form;
    const Decimal& dividend = op.Numbers.at(0);
    const Decimal& divisor = op.Numbers.at(1);
    const int lengthDividend = static_cast<int>(DigitsOf(dividend).size());
    // Room for the zeros that moving a divisor's comma adds to the dividend.
    const int zeros = std::max(0, divisor.Decimals - dividend.Decimals);
    PutAtUnits(form, dividend, LabelSquares + dividend.IntegerDigits() - 1, 1);
    const double line = LabelSquares + lengthDividend + zeros + 0.5;
    const int rightFirst = LabelSquares + lengthDividend + zeros + 1;
    PutAtUnits(form, divisor, rightFirst + divisor.IntegerDigits() - 1, 1);
    // Room for the longest quotient the division can give, the same whatever the quotient
    // is, so the lines do not tell how long it comes out: a digit for the first partial
    // dividend (at least as many digits as the divisor has, or else the whole integer part)
    // and one for every digit brought down after it. Its comma goes on a line between squares;
    // the line under the divisor runs a square further.
    const Decimal& worked = op.Changed ? op.ChangedDividend : dividend;
    const int workedLength = worked.IntegerDigits() + worked.Decimals;
    const int firstPartial = std::min(op.Changed ? op.ChangedDivisor.IntegerDigits() : divisor.IntegerDigits(),
                                      worked.IntegerDigits());
    const int quotientDigits = workedLength - firstPartial + 1;
    const int lengthDivisor = divisor.IntegerDigits() + divisor.Decimals;
    const int right = std::max(lengthDivisor, quotientDigits) + 1;
    form.rules.push_back({line, 1, line, double(2 + quotientDigits)});
    form.rules.push_back({line, 2, double(rightFirst + right), 2});
    form.width = rightFirst + right + 1;
    form.height = 3 + quotientDigits;
    return form;
}

Form FormOf(const ColumnOperation& op) {
    switch (op.Operation) {
    case OperationOf::Multiplication: return MultiplicationForm(op);
    case OperationOf::Division: return DivisionForm(op);
    default: return AdditiveForm(op);
    }
}

// A row of boxes on squared paper: the operations of the row side by side, as many as the
// widest of them leaves room for, each box a share of the page's width.
struct BoxRow {
    int first = 0, count = 0;  // exercises first .. first + count - 1
    int width = GridCols;      // of a box, in squares
    int height = 1;            // the tallest operation and a free square under it
};

std::vector<BoxRow> RowsOf(const std::vector<Form>& forms) {
    std::vector<BoxRow> rows;
    const int n = static_cast<int>(forms.size());
    for (int i = 0; i < n;) {
        int widest = std::max(MinBoxSquares, forms[static_cast<size_t>(i)].width);
        int tallest = forms[static_cast<size_t>(i)].height + 1, count = 1;
        while (i + count < n) {
            const Form& next = forms[static_cast<size_t>(i + count)];
            const int w = std::max(widest, next.width);
            if ((count + 1) * w > GridCols) break;
            widest = w;
            tallest = std::max(tallest, next.height + 1);
            ++count;
        }
        rows.push_back({i, count, GridCols / std::max(1, GridCols / widest), std::min(tallest, GridRows)});
        i += count;
    }
    return rows;
}

// The rows of each page: as many as the squares hold, the last one without its free square.
std::vector<std::vector<BoxRow>> ColumnPages(const std::vector<Form>& forms) {
    std::vector<std::vector<BoxRow>> pages;
    int used = GridRows;
    for (const BoxRow& row : RowsOf(forms)) {
        if (used + row.height - 1 > GridRows) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back(row);
        used += row.height;
    }
    return pages;
}

std::vector<Form> FormsOf(const Worksheet& sheet) {
    std::vector<Form> forms;
    for (const SheetExercise& e : sheet.Exercises)
        if (e.Column) forms.push_back(FormOf(*e.Column));
    return forms;
}

bool IsColumnSheet(const Worksheet& sheet) { return !sheet.Exercises.empty() && sheet.Exercises.front().Column; }

void PaintSquares(Pen& pen) {
    for (int c = 0; c <= GridCols; ++c)
        pen.Line(Left + c * Square, GridTop, Left + c * Square, GridTop + GridRows * Square, 0.12, GridGrey);
    for (int r = 0; r <= GridRows; ++r)
        pen.Line(Left, GridTop + r * Square, Right, GridTop + r * Square, 0.12, GridGrey);
}

void PaintForm(Pen& pen, const Form& form, int number, double x0, double y0) {
    const QFont& digits = DigitFont();
    const QFont label = Font(10, true);
    const double drop = 0.5 * (Square - CapHeight(digits));
    const auto base = [&](int row) { return y0 + (row + 1) * Square - drop; };
    pen.Text(x0 + 0.4, base(1), QString::number(number) + QLatin1Char(')'), label);
    for (const Mark& m : form.digits) pen.Centred(x0 + (m.col + 0.5) * Square, base(m.row), m.text, digits);
    for (const Mark& m : form.commas) pen.Centred(x0 + m.col * Square, base(m.row) + 0.25 * drop, m.text, digits);
    for (const Rule& r : form.rules) pen.Line(x0 + r.x1 * Square, y0 + r.y1 * Square, x0 + r.x2 * Square, y0 + r.y2 * Square, 0.4);
    if (!form.inlineText.isEmpty()) pen.Text(x0 + LabelSquares * Square + 0.5, base(1), form.inlineText, InlineFont());
}

// The rows of the page that holds exercise first; the squares left over are shared among
// them, so a short page leaves room to work under each operation.
void PaintColumns(Pen& pen, const Worksheet& sheet, int first) {
    PaintSquares(pen);
    const std::vector<Form> forms = FormsOf(sheet);
    for (const std::vector<BoxRow>& page : ColumnPages(forms)) {
        if (page.front().first != first) continue;
        int used = 0;
        for (const BoxRow& row : page) used += row.height;
        const int extra = std::max(0, GridRows - used) / static_cast<int>(page.size());
        int top = 0;
        for (const BoxRow& row : page) {
            for (int k = 0; k < row.count; ++k)
                PaintForm(pen, forms[static_cast<size_t>(row.first + k)], row.first + k + 1,
                          Left + k * row.width * Square, GridTop + top * Square);
            top += row.height + extra;
        }
    }
}

// ---- Header and footer

void PaintField(Pen& pen, double x, double end, const QString& caption, const QString& value) {
    const QFont f = Font(11), bold = Font(11, true);
    pen.Text(x, HeaderBase, caption, f);
    const double at = x + TextWidth(caption, f) + 1.5;
    if (value.isEmpty()) pen.Line(at, HeaderBase + 0.6, end, HeaderBase + 0.6, 0.25);
    else pen.Text(at, HeaderBase, Elided(value, bold, end - at), bold);
}

void PaintHeader(Pen& pen, const Worksheet& sheet, const SheetHeading& heading, bool answers) {
    PaintField(pen, Left, 104, QStringLiteral("Nome:"), heading.PupilName);
    PaintField(pen, 110, 153, QStringLiteral("Classe:"), heading.PupilClass);
    pen.RightAligned(Right, HeaderBase, QStringLiteral("Data: ") + heading.Date, Font(11));
    pen.Line(Left, HeaderRule, Right, HeaderRule, 0.3);
    const QFont title = Font(16, true), level = Font(11), instruction = Font(11, true), note = Font(10);
    const double middle = (Left + Right) / 2, width = Right - Left;
    QString t = sheet.Title;
    if (answers) t += QStringLiteral(" - soluzioni");
    pen.Centred(middle, TitleBase, Elided(t, title, width), title);
    pen.Centred(middle, LevelBase, Elided(sheet.LevelText, level, width), level);
    if (!answers) pen.Centred(middle, InstructionBase, Elided(sheet.Instruction, instruction, width), instruction);
    if (!sheet.Note.isEmpty()) pen.Centred(middle, answers ? InstructionBase : NoteBase, sheet.Note, note);
}

void PaintFooter(Pen& pen, const Worksheet& sheet, int page, int pages) {
    const QFont f = Font(9);
    pen.Line(Left, FooterRule, Right, FooterRule, 0.2, Qt::darkGray);
    pen.Text(Left, FooterBase, SheetName(sheet), f);
    pen.RightAligned(Right, FooterBase, QStringLiteral("pagina %1 di %2").arg(page).arg(pages), f);
}

}  // namespace

SheetHeading HeadingFor(const PupilLines& pupil, const QString& date) {
    SheetHeading h;
    h.PupilName = FromCp1252(pupil.Line1).trimmed();
    h.PupilClass = FromCp1252(pupil.Line2).trimmed();
    if (h.PupilClass.startsWith(QStringLiteral("classe "), Qt::CaseInsensitive)) h.PupilClass = h.PupilClass.mid(7).trimmed();
    h.Date = date;
    return h;
}

std::vector<SheetPage> PlanPages(const Worksheet& sheet, SheetParts parts, bool twoSided) {
    std::vector<SheetPage> pages;
    const int n = static_cast<int>(sheet.Exercises.size());
    if (n == 0) return pages;
    if (parts != SheetParts::Answers) {
        if (IsColumnSheet(sheet)) {
            for (const std::vector<BoxRow>& rows : ColumnPages(FormsOf(sheet)))
                pages.push_back({PageKind::Exercises, rows.front().first, rows.back().first + rows.back().count - rows.front().first});
        } else {
            const int perPage = LinesFor(sheet, false).PerPage();
            for (int first = 0; first < n; first += perPage)
                pages.push_back({PageKind::Exercises, first, std::min(perPage, n - first)});
        }
    }
    if (parts == SheetParts::Exercises) return pages;
    if (twoSided && pages.size() % 2 == 1) pages.push_back({PageKind::Blank, 0, 0});
    const int perPage = LinesFor(sheet, true).PerPage();
    for (int first = 0; first < n; first += perPage) pages.push_back({PageKind::Answers, first, std::min(perPage, n - first)});
    return pages;
}

bool MayPrintTwoSided(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat || printer.duplex() != QPrinter::DuplexNone;
}

void SetUpSheetPrinter(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
}

void PaintSheetPage(QPainter& p, double dotsPerMm, const Worksheet& sheet, const SheetHeading& heading,
                    const std::vector<SheetPage>& pages, int index) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.resetTransform();
    p.scale(dotsPerMm / U, dotsPerMm / U);
    Pen pen(p);
    const SheetPage& page = pages.at(static_cast<size_t>(index));
    switch (page.Kind) {
    case PageKind::Blank: break;
    case PageKind::Answers:
        PaintHeader(pen, sheet, heading, true);
        PaintLines(pen, sheet, page.First, page.Count, true);
        break;
    case PageKind::Exercises:
        PaintHeader(pen, sheet, heading, false);
        if (IsColumnSheet(sheet)) PaintColumns(pen, sheet, page.First);
        else PaintLines(pen, sheet, page.First, page.Count, false);
        break;
    }
    PaintFooter(pen, sheet, index + 1, static_cast<int>(pages.size()));
    p.restore();
}

void PrintWorksheet(QPrinter& printer, const Worksheet& sheet, const SheetHeading& heading, SheetParts parts) {
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    const QString shown = target.isEmpty() ? QStringLiteral("stampante") : target;
    const std::vector<SheetPage> pages = PlanPages(sheet, parts, MayPrintTwoSided(printer));
    SetUpSheetPrinter(printer);
    printer.setDocName(SheetName(sheet));

    QPainter p;
    if (!p.begin(&printer)) throw IoError(shown, QStringLiteral("la stampante non accetta il documento"));
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            printer.abort();
            p.end();
            throw IoError(shown, QStringLiteral("la stampa si è interrotta"));
        }
        PaintSheetPage(p, printer.resolution() / 25.4, sheet, heading, pages, static_cast<int>(i));
    }
    if (!p.end()) throw IoError(shown, QStringLiteral("la stampa non è riuscita"));
}
