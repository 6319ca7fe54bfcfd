/*
 * Turns what pdftotext and pdftoppm produce into values a test can compare, and does decimal sums
 * on whole numbers. Words with their boxes come out of ReadPdfWords page by page; Labels picks the
 * exercise numbers among them, and NumberedLines and ColumnOperations group the other words around
 * those numbers by position alone. Ink is measured separately, on the image RenderPdfPage returns.
 * A tool that fails shows up as an empty or null result, not as an error.
 */
#include "sheetreader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

bool PdfToolsPresent() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

namespace {

QString Unescaped(QString t) {
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // The ampersand comes last, so that a printed "&lt;", escaped as "&amp;lt;", is not unescaped
    // twice into "<".
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return t;
}

QString Run(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // A tool that cannot start, runs past 30 seconds or exits with an error gives the same empty
    // string as one that printed nothing.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool IsLabel(const QString& t) { return QRegularExpression(QStringLiteral("^\\d+\\)$")).match(t).hasMatch(); }

int64_t Ten(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

std::vector<PdfPage> ReadPdfWords(const QString& pdf) {
    const QString html = Run({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<PdfPage> pages;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // Matches come in document order, so a word belongs to the last page opened. A page without
    // words still gets its entry, which keeps index and page number in step.
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty()) continue;
        pages.back().push_back({Unescaped(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

QStringList ReadPdfText(const QString& pdf) {
    QStringList pages = Run({QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    // Each page ends with a form feed, so the split leaves an empty piece after the last one.
    // After a failed run that piece is the only one, and the list ends up empty.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

void PrintTo(const Piece& p, std::ostream* os) {
    *os << (p.IsFraction() ? (p.numerator + "/" + p.denominator).toStdString() : p.text.toStdString());
}

Piece W(const QString& text) { return {text, {}, {}}; }
Piece F(const QString& n, const QString& d) { return {{}, n, d}; }
Piece F(int n, int d) { return F(QString::number(n), QString::number(d)); }

std::vector<PdfWord> Labels(const PdfPage& page) {
    std::vector<PdfWord> labels;
    for (const PdfWord& w : page)
        if (IsLabel(w.text) && w.y0 > 120 && w.y0 < 790) labels.push_back(w);
    return labels;
}

std::map<int, std::vector<Piece>> NumberedLines(const PdfPage& page) {
    std::map<int, std::vector<Piece>> lines;
    const std::vector<PdfWord> labels = Labels(page);
    std::map<size_t, std::vector<PdfWord>> wordsOf;
    for (const PdfWord& w : page) {
        if (IsLabel(w.text)) continue;
        // A line's height around the label, and the nearest label on the word's left.
        std::optional<size_t> owner;
        // With labels at x 50 and 300, a word at 350 is right of both and goes to 300. Height only
        // admits a label and does not rank it, so lines of one column must be far enough apart for
        // a word to be within 15 points of one label only.
        for (size_t l = 0; l < labels.size(); ++l)
            if (labels[l].x1 < w.x0 && std::abs(w.Middle() - labels[l].Middle()) < 15 &&
                (!owner || labels[l].x0 > labels[*owner].x0))
                owner = l;
        if (owner) wordsOf[*owner].push_back(w);
    }
    for (size_t l = 0; l < labels.size(); ++l) {
        // A label without words gets an empty list here, so its number still appears in the
        // result.
        std::vector<PdfWord> words = wordsOf[l];
        std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.x0 < b.x0; });
        // Words over one another are a fraction: the upper one is the numerator.
        std::vector<Piece> pieces;
        for (size_t i = 0; i < words.size(); ++i) {
            // Boxes spanning x 100-112 at y 200 and x 102-110 at y 214 overlap and differ by 14
            // points in height, so they make one fraction. Overlapping words at nearly equal
            // heights stay separate.
            if (i + 1 < words.size() && words[i + 1].x0 < words[i].x1 && std::abs(words[i + 1].y0 - words[i].y0) > 4) {
                const bool firstUp = words[i].y0 < words[i + 1].y0;
                pieces.push_back(F(words[firstUp ? i : i + 1].text, words[firstUp ? i + 1 : i].text));
                ++i;
            } else {
                pieces.push_back(W(words[i].text));
            }
        }
        lines[labels[l].text.chopped(1).toInt()] = pieces;
    }
    return lines;
}

QImage RenderPdfPage(const QString& pdf, int page) {
    QTemporaryDir dir;
    const QString stem = QDir(dir.path()).filePath(QStringLiteral("page"));
    QProcess p;
    // 288 dots an inch is 4 pixels a point, the factor InkDown counts on; change both together.
    // With -singlefile the name gets no page number, so the image is found at stem + ".png".
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                          QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-f"),
                                          QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, stem});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QImage(stem + QStringLiteral(".png"));
}

std::vector<std::pair<double, double>> InkDown(const QImage& page, double x, double top, double bottom) {
    std::vector<std::pair<double, double>> runs;
    const int column = static_cast<int>(std::lround(x * 4));
    if (page.isNull() || column < 0 || column >= page.width()) return runs;
    bool inInk = false;
    for (int row = std::max(0, static_cast<int>(top * 4)); row < std::min(page.height(), static_cast<int>(bottom * 4)); ++row) {
        const bool ink = qGray(page.pixel(column, row)) < 128;
        if (ink && !inInk) runs.push_back({row / 4.0, row / 4.0});
        // Dark rows 400 to 403 give the run 100 to 100.75: the end is the last dark row, not the
        // one after it.
        if (ink) runs.back().second = row / 4.0;
        inInk = ink;
    }
    return runs;
}

std::map<int, QStringList> ColumnOperations(const PdfPage& page) {
    std::vector<const PdfWord*> labels;
    for (const PdfWord& w : page)
        if (IsLabel(w.text) && w.y0 > 120 && w.y0 < 790) labels.push_back(&w);
    // 5 mm in points, about 14.17.
    const double square = 72 / 25.4 * 5;
    std::map<int, QStringList> ops;
    for (const PdfWord* label : labels) {
        double right = 595, bottom = 790;
        for (const PdfWord* other : labels) {
            // An operation's area ends at the next label on its right in the same row, and one
            // square above the nearest lower label in whatever column.
            if (std::abs(other->y0 - label->y0) < 3 && other->x0 > label->x0) right = std::min(right, other->x0);
            if (other->y0 > label->y0 + 3) bottom = std::min(bottom, other->y0 - square);
        }
        std::vector<const PdfWord*> words;
        for (const PdfWord& w : page)
            if (&w != label && w.x0 >= label->x0 && w.x0 < right && w.y0 > label->y0 - square / 2 && w.y0 < bottom)
                words.push_back(&w);
        std::sort(words.begin(), words.end(), [](const PdfWord* a, const PdfWord* b) {
            if (std::abs(a->y0 - b->y0) > 3) return a->y0 < b->y0;
            return a->x0 < b->x0;
        });
        QStringList rows;
        // The starting height is far above the page, so the first word always opens a row and
        // rows.last() exists.
        double rowY = -100, lastX = 0;
        for (const PdfWord* w : words) {
            // A comma sits lower than the digits and between them: it joins the row it is in.
            const bool sameRow = std::abs(w->y0 - rowY) < 3 || (w->text == QLatin1String(",") && std::abs(w->y0 - rowY) < 6);
            if (!sameRow || w->x0 - lastX > 1.2 * square) {
                rows << QString();
                if (!sameRow) rowY = w->y0;
            }
            rows.last() += w->text;
            lastX = w->x1;
        }
        ops[label->text.chopped(1).toInt()] = rows;
    }
    return ops;
}

std::optional<Exact> Exact::Parse(QString text) {
    static const QRegularExpression number(QStringLiteral("^(\\d+)(?:,(\\d+))?$"));
    const auto m = number.match(text);
    if (!m.hasMatch()) return std::nullopt;
    Exact e;
    e.decimals = static_cast<int>(m.captured(2).size());
    e.units = (m.captured(1) + m.captured(2)).toLongLong();
    return e;
}

// Only widens: 12,3 at 2 decimals is 1230 units. A smaller d would leave the units as they are and
// change the value, hence the larger count of decimals in the callers.
Exact Exact::At(int d) const { return {units * Ten(d - decimals), d}; }

bool Exact::operator==(const Exact& o) const {
    const int d = std::max(decimals, o.decimals);
    return At(d).units == o.At(d).units;
}

Exact operator+(const Exact& a, const Exact& b) {
    const int d = std::max(a.decimals, b.decimals);
    return {a.At(d).units + b.At(d).units, d};
}

Exact operator-(const Exact& a, const Exact& b) {
    const int d = std::max(a.decimals, b.decimals);
    return {a.At(d).units - b.At(d).units, d};
}

Exact operator*(const Exact& a, const Exact& b) { return {a.units * b.units, a.decimals + b.decimals}; }

// 7,5 / 0,4: 750 / 4 gives 187, read as 18,7, and 7,5 - 7,48 leaves 0,02. The divisor must not be
// zero, and quotient must not be the same object as a or b, which are read again after it is
// written.
void Divide(const Exact& a, const Exact& b, Exact& quotient, Exact& remainder) {
    // a / b = (a.units x 10^b.decimals) / (b.units x 10^a.decimals), cut at a's decimals.
    const int64_t top = a.units * Ten(b.decimals), bottom = b.units;
    quotient = {top / bottom, a.decimals};
    remainder = a - quotient * b;
}
