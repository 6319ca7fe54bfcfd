// Every picture of the suite on one white sheet, at the size the windows show it and at
// 2.25 times that, with its name underneath; below, the pictures as the buttons carry them.
#include "shots.h"

#include "ui/widgets.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Lays out a table of named pictures on a white sheet and saves the sheet, its button strip and
// each cell as separate shots. One pass over the table places a cell per picture, wrapping into
// rows, and keeps the cell pointers for the end. The strip then goes below the last row, so its
// position depends on the running x, y and row height being finished first. Widgets belong to the
// sheet, a local of the scene, so saving happens before the scene returns.
struct Sample {
    const char* name;
    QSize size;
};

// The order matters: the button strip takes the first three entries by index.
const Sample kSamples[] = {
    {"launcher_start", {145, 145}}, {"launcher_results", {145, 145}}, {"launcher_exit", {137, 145}},
    {"thinker", {137, 169}},        {"juggler", {121, 153}},          {"stop", {63, 63}},
    {"smile", {16, 14}},            {"glyph_ok", {16, 16}},           {"glyph_close", {16, 16}},
};

QSize Scaled(QSize s, double f) { return QSize(qRound(s.width() * f), qRound(s.height() * f)); }

// The picture rendered at its design size and blown up pixel by pixel, to judge what the
// screen really shows of a small drawing.
QPixmap PixelZoom(const QString& name, QSize size, int zoom) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it needs filling before a drawing that may leave
    // parts uncovered.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(PicturePath(name)).render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter has to let go of the image before its pixels are read for scaling.
    p.end();
    // The fast transformation repeats whole pixels; a smooth one would blur the very edges being
    // judged.
    return QPixmap::fromImage(image.scaled(size * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void Caption(QWidget* sheet, const QString& text, int x, int y, int w) {
    auto* label = new QLabel(text, sheet);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(x, y, std::max(w, 120), 18);
}

ShotScene scene("pictures", [](Shot& shot) {
    QWidget sheet;
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(pal);
    sheet.setAutoFillBackground(true);

    const int margin = 16, gap = 24, rowWidth = 1500;
    int x = margin, y = margin, rowHeight = 0;
    std::vector<std::pair<QWidget*, QString>> cells;
    for (const Sample& s : kSamples) {
        const QSize big = Scaled(s.size, 2.25);
        const int cellWidth = s.size.width() + 12 + big.width();
        // The first three cells are 483, 483 and 457 wide; the third starts at 1030 and ends at
        // 1487, so it stays. The fourth would start at 1511 and opens a new row.
        if (x + cellWidth > rowWidth) {
            x = margin;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        auto* cell = new QWidget(&sheet);
        // The minimum of 120 matches the caption's, so a 64 pixel cell such as smile doesn't cut
        // its name off.
        cell->setGeometry(x, y, std::max(cellWidth, 120), big.height() + 22);
        auto* small = new PictureBox(QLatin1String(s.name), cell);
        // Lowered so that both sizes stand on the same bottom edge.
        small->setGeometry(QRect(QPoint(0, big.height() - s.size.height()), s.size));
        auto* large = new PictureBox(QLatin1String(s.name), cell);
        large->setGeometry(QRect(QPoint(s.size.width() + 12, 0), big));
        Caption(cell, QLatin1String(s.name), 0, big.height() + 4, cellWidth);
        cells.emplace_back(cell, QLatin1String(s.name));
        x += std::max(cellWidth, 120) + gap;
        rowHeight = std::max(rowHeight, big.height() + 22);
    }

    // The launcher's buttons and the glyph buttons, on the window's own colours.
    y += rowHeight + gap;
    auto* strip = new QWidget(&sheet);
    strip->setAutoFillBackground(true);
    strip->setGeometry(0, y, rowWidth, 200);
    int bx = margin;
    for (const Sample& s : {kSamples[0], kSamples[1], kSamples[2]}) {
        auto* b = new PictureButton(QLatin1String(s.name), strip);
        b->setGeometry(QRect(QPoint(bx, 16), s.size));
        bx += s.size.width() + 12;
    }
    auto* ok = new GlyphButton(QStringLiteral("OK  inizia gli esercizi"), Glyph::Ok, strip);
    ok->setGeometry(bx + 20, 16, 241, 49);
    auto* esc = new GlyphButton(QStringLiteral("Fine: esci dal programma"), Glyph::Close, strip);
    esc->setGeometry(bx + 20, 80, 241, 33);
    auto* okSmall = new GlyphButton(QString(), Glyph::Ok, strip);
    okSmall->setGeometry(bx + 280, 16, 57, 33);
    auto* stop = new PictureButton(QStringLiteral("stop"), strip);
    stop->setGeometry(bx + 280, 80, 63, 63);

    // The small ones as the screen shows them, eight times enlarged.
    int zx = bx + 380;
    for (const Sample& s : kSamples) {
        if (s.size.width() > 63) continue;
        auto* zoom = new QLabel(strip);
        // At three times stop is 189 pixels wide, where eight would give 504.
        zoom->setPixmap(PixelZoom(QLatin1String(s.name), s.size, s.size.width() > 32 ? 3 : 8));
        zoom->setGeometry(QRect(QPoint(zx, 16), zoom->pixmap().size()));
        zx += zoom->width() + 12;
    }

    // The height is known only now; 200 repeats the strip's height and must change with it.
    sheet.resize(rowWidth, y + 200);
    shot.Save(&sheet, QStringLiteral("sheet"));
    shot.Save(strip, QStringLiteral("buttons"));
    for (const auto& [cell, name] : cells) shot.Save(cell, name);
});

}  // namespace
