/*
 * Prints the register as a table over one or more pages. Everything is measured before anything is
 * drawn: the font size and column widths, then each row's height, then the row that starts each
 * page, because the footer gives the total of pages from the first one on. The drawing repeats the
 * fonts, widths and spacing of the measuring, so a change to one must be made in the other or rows
 * will run into the footer. Failures of the printer are thrown as IoError.
 */
#include "stampa.h"

#include "colonne.h"
#include "core/ioerror.h"
#include "ui/fonts.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

// The size of 12 is only a start; the point size replaces it, so the text keeps its physical size
// at whatever resolution the printer has.
QFont PointFont(double points, bool bold = false) {
    QFont f = UiFont(FontFace::Sans, 12, bold);
    f.setPointSizeF(points);
    return f;
}

constexpr int Columns = RegisterColumnCount;

RegisterColumn Col(int c) { return static_cast<RegisterColumn>(c); }

// Cells of these columns break over several lines and can make their row taller; in the others a
// text too long is cut with an ellipsis.
bool Wraps(int c) {
    return Col(c) == RegisterColumn::Alunno || Col(c) == RegisterColumn::Esercitare || Col(c) == RegisterColumn::Note;
}

bool RightAligned(int c) {
    return Col(c) == RegisterColumn::Sedute7 || Col(c) == RegisterColumn::Sedute30 || ProgramOfColumn(Col(c)).has_value();
}

}  // namespace

QString RegisterTitle(const ClassRegister& reg) { return QStringLiteral("Registro della classe ") + reg.name; }

void PrintRegister(QPrinter& printer, const ClassRegister& reg, const std::vector<const PupilRow*>& rows,
                   const QStringList& sentences) {
    // The name that errors show: the output file, else the printer, else a generic word.
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    const QString shown = target.isEmpty() ? QStringLiteral("stampante") : target;
    // Without full page the origin is the corner inside the margins, and the width and height read
    // below are those of the printable area.
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                      QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&printer)) throw IoError(shown, QStringLiteral("la stampante non accetta il documento"));
    const int width = printer.width();
    const int height = printer.height();

    // The footer's room at the bottom of every page.
    p.setFont(PointFont(8));
    const int footer = p.fontMetrics().lineSpacing() * 2;
    const int bottom = height - footer;

    // The table's font: 9 points, smaller while the columns other than the notes take more
    // than four fifths of the page.
    double points = 9;
    std::array<int, Columns> widths{};
    int pad = 0;
    // Tries 9 points, then 8.5 and so on; at 6 the widths are taken whatever they come to, which
    // ends the loop. With a width of 1000, others of 780 are accepted and leave 220 to the notes,
    // which get at least 100 in any case.
    for (;;) {
        p.setFont(PointFont(points));
        const QFontMetrics fm = p.fontMetrics();
        p.setFont(PointFont(points, true));
        const QFontMetrics bold = p.fontMetrics();
        pad = fm.averageCharWidth();
        for (int c = 0; c < Columns; ++c) {
            int w = 0;
            // Headers wrap at spaces, so a column need only hold the longest word of its header,
            // not the whole of it.
            for (const QString& word : ColumnHeader(Col(c)).split(u' ')) w = std::max(w, bold.horizontalAdvance(word));
            for (const PupilRow* r : rows) w = std::max(w, (c == 0 && r->stale ? bold : fm).horizontalAdvance(CellText(*r, Col(c))));
            // A little over the text: at fractional sizes the painter may draw a hair wider than measured.
            widths[static_cast<size_t>(c)] = w + 2 * pad + pad / 2;
        }
        // One long name must not shrink the whole table: past a fifth of the page the names wrap
        // instead.
        widths[0] = std::min(widths[0], width / 5);
        int others = 0;
        for (int c = 0; c + 1 < Columns; ++c) others += widths[static_cast<size_t>(c)];
        if (others <= width * 4 / 5 || points <= 6) {
            widths[Columns - 1] = std::max(width - others, width / 10);
            break;
        }
        points -= 0.5;
    }
    // Running sum of the widths: 85 and 40 give left edges 0, 85 and 125. The extra last entry is
    // the table's right edge.
    std::array<int, Columns + 1> left{};
    for (int c = 0; c < Columns; ++c) left[static_cast<size_t>(c) + 1] = left[static_cast<size_t>(c)] + widths[static_cast<size_t>(c)];

    const auto cellHeight = [&](const QString& text, int c, bool bold) {
        p.setFont(PointFont(points, bold));
        const int w = widths[static_cast<size_t>(c)] - 2 * pad;
        // Texts on a single line need no layout. Headers are always bold, so they go on to the
        // wrapped measure whatever their column.
        if (!Wraps(c) && !bold) return p.fontMetrics().height();
        return p.fontMetrics().boundingRect(QRect(0, 0, std::max(1, w), 100000), Qt::TextWordWrap, text).height();
    };
    const auto rowHeight = [&](const QStringList& cells, bool header, bool staleName) {
        int h = 0;
        for (int c = 0; c < Columns; ++c) h = std::max(h, cellHeight(cells[c], c, header || (c == 0 && staleName)));
        // drawRow starts the text half a pad down, so the rest of this pad stays below it.
        return h + pad;
    };
    QStringList headers;
    for (int c = 0; c < Columns; ++c) headers << ColumnHeader(Col(c));
    const int headerHeight = rowHeight(headers, true, false);
    std::vector<QStringList> cells;
    std::vector<int> heights;
    for (const PupilRow* r : rows) {
        QStringList line;
        for (int c = 0; c < Columns; ++c) line << CellText(*r, Col(c));
        // The same condition for bold as in drawRow; if they differed, a name could wrap onto more
        // lines than its row has room for.
        heights.push_back(rowHeight(line, false, r->stale && r->Readable()));
        cells.push_back(std::move(line));
    }

    // The first page's heading: the title, the day and the class, the sentences.
    const auto headingHeight = [&] {
        // Adds up the same steps as the first page's drawing below, in the same fonts; the
        // sentences are measured in the 10 point font set just before them.
        int h = 0;
        p.setFont(PointFont(14, true));
        h += p.fontMetrics().lineSpacing();
        p.setFont(PointFont(10));
        h += p.fontMetrics().lineSpacing() * 3 / 2;
        for (const QString& s : sentences)
            h += p.fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, s).height();
        if (!sentences.isEmpty()) h += p.fontMetrics().lineSpacing() / 2;
        return h;
    }();
    p.setFont(PointFont(8));
    const QString legend =
        QStringLiteral("Le medie sono quelle delle sedute degli ultimi 30 giorni, sullo sfondo del colore del voto; "
                       "in grassetto gli alunni che non fanno esercizi da almeno %1 giorni.")
            .arg(StaleDays);
    // The extra line is the gap left between the last row and the legend.
    const int legendHeight =
        p.fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, legend).height() + p.fontMetrics().lineSpacing();

    // Rows to pages: as many as fit under the header of each page.
    std::vector<size_t> pageStarts{0};
    {
        int y = headingHeight + headerHeight;
        for (size_t i = 0; i < heights.size(); ++i) {
            // With bottom 1000, a heading of 200, a header of 50 and rows of 100, rows 0 to 6 end
            // at 950 and row 7 would reach 1050, so it starts the second page. The second test
            // gives each page at least one row, so a row taller than a page does not leave an
            // empty page before it.
            if (y + heights[i] > bottom && i > pageStarts.back()) {
                pageStarts.push_back(i);
                y = headerHeight;
            }
            y += heights[i];
        }
        // A start equal to the number of rows makes a last page without rows, for the legend
        // alone.
        if (y + legendHeight > bottom) pageStarts.push_back(heights.size());
    }
    const int pages = static_cast<int>(pageStarts.size());

    const QColor rule(0xb0, 0xb0, 0xb0);
    const auto drawRow = [&](int y, int h, const QStringList& line, bool header, const PupilRow* r) {
        for (int c = 0; c < Columns; ++c) {
            const QRect box(left[static_cast<size_t>(c)], y, widths[static_cast<size_t>(c)], h);
            // The header row passes no pupil and so gets no colour. The fill comes before the
            // text, which it would otherwise cover.
            if (r) {
                const int grade = CellGrade(*r, Col(c));
                if (grade > 0) p.fillRect(box.adjusted(1, 1, -1, -1), QColor(GradeBandRgb(grade)));
            }
            const bool bold = header || (r && c == 0 && r->stale && r->Readable());
            p.setFont(PointFont(points, bold));
            p.setPen(Qt::black);
            const QRect text = box.adjusted(pad, pad / 2, -pad, 0);
            const int align = (RightAligned(c) && !header ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            if (Wraps(c) || header)
                p.drawText(text, align | Qt::TextWordWrap, line[c]);
            else
                p.drawText(text, align, p.fontMetrics().elidedText(line[c], Qt::ElideRight, text.width()));
        }
        // A pen of width 0 is one device pixel wide at any resolution.
        p.setPen(QPen(rule, 0));
        p.drawLine(0, y + h, width, y + h);
    };

    for (int page = 0; page < pages; ++page) {
        // The painter's begin has already opened the first page, so a new one is asked for only
        // from the second on.
        if (page > 0 && !printer.newPage()) {
            p.end();
            throw IoError(shown, QStringLiteral("la stampa si \u00E8 interrotta"));
        }
        int y = 0;
        if (page == 0) {
            p.setFont(PointFont(14, true));
            // Drawing at a point places the baseline there, hence the ascent added to the top of
            // the line.
            p.drawText(0, y + p.fontMetrics().ascent(), RegisterTitle(reg));
            y += p.fontMetrics().lineSpacing();
            p.setFont(PointFont(10));
            QString line = QStringLiteral("%1 \u00B7 %2 alunni \u00B7 %3")
                               .arg(reg.today.toString(QStringLiteral("dd/MM/yyyy")))
                               .arg(rows.size())
                               .arg(reg.folder);
            p.drawText(0, y + p.fontMetrics().ascent(), p.fontMetrics().elidedText(line, Qt::ElideMiddle, width));
            y += p.fontMetrics().lineSpacing() * 3 / 2;
            for (const QString& s : sentences) {
                const QRect used = p.boundingRect(QRect(0, y, width, 100000), Qt::TextWordWrap, s);
                p.drawText(QRect(0, y, width, used.height()), Qt::TextWordWrap, s);
                y += used.height();
            }
            if (!sentences.isEmpty()) y += p.fontMetrics().lineSpacing() / 2;
        }
        const size_t from = pageStarts[static_cast<size_t>(page)];
        const size_t to = page + 1 < pages ? pageStarts[static_cast<size_t>(page) + 1] : rows.size();
        // A class without pupils still shows its headers on the first page; a last page holding
        // only the legend has none.
        if (from < to || page == 0) {
            drawRow(y, headerHeight, headers, true, nullptr);
            y += headerHeight;
        }
        for (size_t i = from; i < to; ++i) {
            drawRow(y, heights[i], cells[i], false, rows[i]);
            y += heights[i];
        }
        if (page + 1 == pages) {
            p.setFont(PointFont(8));
            p.setPen(Qt::black);
            y += p.fontMetrics().lineSpacing();
            p.drawText(QRect(0, y, width, bottom - y), Qt::TextWordWrap, legend);
        }
        p.setFont(PointFont(8));
        p.setPen(Qt::black);
        const QString foot = QStringLiteral("%1 \u00B7 pagina %2 di %3").arg(RegisterTitle(reg)).arg(page + 1).arg(pages);
        p.drawText(QRect(0, bottom, width, footer), Qt::AlignRight | Qt::AlignBottom, foot);
    }
    // Some failures show only when the document is closed, so a print counts as done only after
    // this.
    if (!p.end()) throw IoError(shown, QStringLiteral("la stampa non \u00E8 riuscita"));
}
