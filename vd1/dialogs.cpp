/*
 * Builds the pupil's dialogs (praise, message, grade and name) and chooses their size and place on
 * the screen. A base dialog holds what they share: a Look that turns design sizes into pixels, a
 * Theme of colours, a key filter and the words to say. Each derived constructor fills the layout
 * from top to bottom, sets those words and ends with Finish, so that the size is right before the
 * dialog is shown. MakePlaced depends on that: it has dialogs built at smaller and smaller scales
 * until one fits beside the area set by KeepInView. The voice and the areas are process-wide state
 * without locks. KeepInView clears the second area, so AlsoKeepInView has to be called after it.
 */
#include "dialogs.h"

#include "cp1252.h"
#include "dialogaccess.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vd1 {
namespace {

const QColor kInk(0x23, 0x32, 0x4a);

// Each kind of dialog has its own colours, so that the pupil tells them apart at a glance.
const Theme kPraiseTheme{QColor(0xff, 0xf8, 0xd6), QColor(0xf5, 0xb0, 0x28), QColor(0xe0, 0x7b, 0x00), QColor()};
// LookOf gives these colours to both the wrong answer and the explanation, so a change here shows
// in both.
const Theme kErrorTheme{QColor(0xff, 0xf0, 0xe6), QColor(0xff, 0x92, 0x5c), QColor(0xd9, 0x48, 0x0f), QColor(0xe8, 0x59, 0x0c)};
const Theme kHintTheme{QColor(0xe9, 0xf5, 0xff), QColor(0x5c, 0xa8, 0xeb), QColor(0x18, 0x64, 0xab), QColor(0x1c, 0x7e, 0xd6)};
const Theme kTimeTheme{QColor(0xfd, 0xec, 0xef), QColor(0xf0, 0x6a, 0x7a), QColor(0xc9, 0x2a, 0x3a), QColor(0xd6, 0x33, 0x4c)};
const Theme kGradeTheme{QColor(0xef, 0xfb, 0xea), QColor(0x69, 0xc0, 0x5a), QColor(0x2b, 0x8a, 0x3e), QColor(0x2f, 0x9e, 0x44)};
const Theme kNameTheme{QColor(0xee, 0xf4, 0xff), QColor(0x74, 0xa4, 0xe8), QColor(0x1c, 0x5f, 0xb8), QColor(0x1c, 0x7e, 0xd6)};

// With no parent the primary screen counts, and with no screen at all 800 x 600. It is the whole
// screen, panels included, because the result only sets the scale and the largest text size, not
// the place.
QSize ScreenOf(QWidget* parent) {
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(800, 600);
}

// A factor of 125 divides the colour's brightness by 1.25, so a value of 200 becomes 160: enough
// to see a button go down.
QColor Darker(const QColor& c) { return c.darker(125); }

// Tabs, carriage returns and newlines are in the control category; the Unicode line and paragraph
// separators have categories of their own and would slip through a test for control characters
// alone.
bool IsControl(QChar c) {
    const QChar::Category cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

// Keeps control characters and line breaks out of a name field, whichever way they come in
// (typed, pasted, dropped): a line break would split the line in the pupil file. The first
// line keeps out as well what the results files' names cannot hold, and tells refused the last
// character it kept out.
class LineFilter : public QValidator {
public:
    // An empty refused does more than silence the message: validate then skips the NameMayHold
    // test too, and the filter takes out control characters only.
    explicit LineFilter(QObject* parent, std::function<void(const QString&)> refused = {})
        : QValidator(parent), refused_(std::move(refused)) {}
    // Mends the text in place and accepts what is left, so a paste with one bad character keeps
    // its other characters instead of being turned away whole. With a refused callback, "a/b" and
    // the cursor at 3 become "ab" and the cursor at 2.
    State validate(QString& input, int& pos) const override {
        QString kept;
        kept.reserve(input.size());
        int cursor = pos;
        QString refusedOne;
        for (qsizetype i = 0; i < input.size(); ++i) {
            // A character beyond the BMP is two halves, taken or refused together.
            const qsizetype n = input.at(i).isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate() ? 2 : 1;
            const QString c = input.mid(i, n);
            const bool notAllowed = refused_ && !NameDialog::NameMayHold(c);
            if (IsControl(input.at(i)) || notAllowed) {
                // Only a character that a name cannot hold is reported; a control character for
                // which NameMayHold says yes goes without a word.
                if (notAllowed) refusedOne = c;
                // Only what is taken out before the cursor moves it back. The min serves a cursor
                // that stands inside a two-unit character: with the pair at 0 and pos at 1, it
                // moves back by 1, not 2.
                if (i < pos) cursor -= static_cast<int>(std::min<qsizetype>(n, pos - i));
            } else {
                kept.append(c);
            }
            // Steps over the second half of a pair, which was handled together with the first.
            i += n - 1;
        }
        kept.truncate(NameDialog::kMaxLine);
        input = kept;
        // The cut to kMaxLine may leave the cursor past the end of the text, hence the clamp.
        pos = std::clamp<int>(cursor, 0, static_cast<int>(kept.size()));
        // Called once at the end, however many characters were kept out, when input and pos
        // already hold their new values.
        if (!refusedOne.isEmpty()) refused_(refusedOne);
        return Acceptable;
    }

private:
    std::function<void(const QString&)> refused_;
};

// What the dialog says when the name keeps a character out.
QString RefusedWords(const QString& c) {
    return QStringLiteral("Nel nome non si pu\u00F2 usare \u00AB%1\u00BB: i risultati non si potrebbero salvare.").arg(c);
}


}  // namespace

// Drops control characters without putting a space in their place, so "Ada\nRossi" comes out as
// "AdaRossi", then cuts to kMaxLine. It does not test what a file name can hold; for the first
// line that is the work of LineFilter.
QString CleanLine(const QString& line) {
    QString kept;
    kept.reserve(line.size());
    for (QChar c : line)
        if (!IsControl(c)) kept.append(c);
    kept.truncate(NameDialog::kMaxLine);
    return kept;
}

// Null when none of the application's windows is active. The dialogs take a null parent: ScreenOf
// then uses the primary screen.
QWidget* HostWindow() { return QApplication::activeWindow(); }

namespace {

// Null means that no dialog speaks. FeedbackDialog::showEvent is where it is called.
void (*g_say)(void*, const char*) = nullptr;
void* g_sayUser = nullptr;

}  // namespace

// Keeps both pointers as they are and takes no ownership: user has to outlive every dialog that
// may still be shown, or be replaced by another call first. A null say turns the voice off.
void SetVoice(void (*say)(void* user, const char* text), void* user) {
    g_say = say;
    g_sayUser = user;
}

namespace {

// In screen coordinates, as MakePlaced looks up the screen under its centre. While it is empty,
// dialogs are made without being placed.
QRect g_keepInView;
QRect g_alsoInView;

// Where a dialog's frame may lie beside the area to keep in view, in the order tried: below
// and beside it read best, over it is the last resort.
enum class Side { Below, Right, Left, Above };

// The strip of screen on one side of keep, less the gap. QRect's corners are inclusive, hence the
// ones: with keep's bottom at 199 and a gap of 10, the room below starts at y 210. Where keep
// reaches the screen's edge the result is empty or inverted, and callers have to test for that.
QRect RoomAt(Side side, const QRect& keep, const QRect& screen, int gap) {
    switch (side) {
    case Side::Below: return QRect(QPoint(screen.left(), keep.bottom() + 1 + gap), screen.bottomRight());
    case Side::Right: return QRect(QPoint(keep.right() + 1 + gap, screen.top()), screen.bottomRight());
    case Side::Left: return QRect(screen.topLeft(), QPoint(keep.left() - 1 - gap, screen.bottom()));
    case Side::Above: break;
    }
    return QRect(screen.topLeft(), QPoint(screen.right(), keep.top() - 1 - gap));
}

// The frame's place in room: against the area kept in view, centred on it the other way.
QPoint PlaceIn(Side side, const QRect& room, const QRect& keep, QSize frame) {
    auto clamp = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
    // Centred on keep, then pushed back into the room. With a room from x 0, a keep centred at 100
    // and a frame 300 wide, 100 - 150 gives -50, which becomes 0. The frame must already be known
    // to fit, or it would stick out on the right.
    const int x = clamp(keep.center().x() - frame.width() / 2, room.left(), room.right() + 1 - frame.width());
    const int y = clamp(keep.center().y() - frame.height() / 2, room.top(), room.bottom() + 1 - frame.height());
    switch (side) {
    case Side::Below: return {x, room.top()};
    // The frame's bottom edge lies on the room's last row; the 1 makes up for QRect's inclusive
    // bottom.
    case Side::Above: return {x, room.bottom() + 1 - frame.height()};
    case Side::Right: return {room.left(), y};
    case Side::Left: break;
    }
    return {room.right() + 1 - frame.width(), y};
}

// The parts of room off obstacle: room itself where it misses it, else the parts below, above,
// right and left of it that there are.
std::vector<QRect> RoomsOff(const QRect& room, const QRect& obstacle) {
    // The parts may overlap at the corners, since each takes the full width or height of room.
    // That does no harm: they are tried one at a time, as places for the same dialog.
    if (!room.intersects(obstacle)) return {room};
    // For a room of 800 x 600 from the origin and an obstacle over x 300 to 499 and y 200 to 299:
    // below is y 300 to 599, above y 0 to 199, right x 500 to 799 and left x 0 to 299.
    const QRect parts[] = {QRect(QPoint(room.left(), obstacle.bottom() + 1), room.bottomRight()),
                           QRect(room.topLeft(), QPoint(room.right(), obstacle.top() - 1)),
                           QRect(QPoint(obstacle.right() + 1, room.top()), room.bottomRight()),
                           QRect(room.topLeft(), QPoint(obstacle.left() - 1, room.bottom()))};
    // Stays empty when the obstacle covers the whole room; the caller's loop then passes on to the
    // next side.
    std::vector<QRect> rooms;
    for (const QRect& part : parts)
        if (!part.isEmpty()) rooms.push_back(part);
    return rooms;
}

}  // namespace

// Forgets the second area too, as it belonged to the previous first one. Normalizing turns a
// rectangle dragged from right to left into one with positive sizes, which the arithmetic in
// RoomAt needs.
void KeepInView(const QRect& area) {
    g_keepInView = area.normalized();
    g_alsoInView = QRect();
}

QRect KeptInView() { return g_keepInView; }

// Counts only together with a first area that is not empty, and only as a wish: MakePlaced drops
// it when no scale and no side leaves room clear of both.
void AlsoKeepInView(const QRect& area) { g_alsoInView = area.normalized(); }

// Calls make anew for each try and destroys the dialogs that do not fit, so make may run dozens of
// times and should do nothing but build. What comes back is not yet shown. The dialog has to have
// its final size when make returns, as the fit is judged by size().
std::unique_ptr<FeedbackDialog> MakePlaced(const std::function<std::unique_ptr<FeedbackDialog>(const Fit&)>& make) {
    const QRect keep = g_keepInView;
    if (keep.isEmpty()) return make(Fit{});
    // No screen is found when the centre of the area lies outside all of them, for instance in a
    // gap between two monitors.
    QScreen* screen = QGuiApplication::screenAt(keep.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return make(Fit{});
    // The dialog is placed on the part of the screen that panels leave free, while the Look is
    // made from the full geometry, as ScreenOf does for the dialogs themselves.
    const QRect area = screen->availableGeometry();
    const Look look(screen->geometry().size());
    // A little paper between the numbers and the dialog, and room for the frame that a
    // window manager puts around it: its title above, a border at the sides.
    const int gap = look.Px(10);
    // An estimate, since the real frame is not known before the window is shown. It is added to
    // the dialog's size and taken off the width that the texts may use.
    const QSize frame(2 * look.Px(4), look.Px(34));
    const Side sides[] = {Side::Below, Side::Right, Side::Left, Side::Above};
    const double scales[] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5};
    // The dialog at scale in room, against the area on that side; null where it does not fit.
    auto fitIn = [&](Side side, const QRect& room, double scale) -> std::unique_ptr<FeedbackDialog> {
        // Spares building a dialog in a strip too thin for its frame alone, and keeps the width
        // handed on above 0, which Look::TextWidth would take as no limit.
        if (room.width() <= frame.width() || room.height() <= frame.height()) return nullptr;
        std::unique_ptr<FeedbackDialog> dialog = make(Fit{scale, room.width() - frame.width()});
        // Wrapping to the given width is no promise of fitting: pictures, buttons and the least
        // text width can still make the dialog wider, and narrow texts grow taller. So the
        // finished size is measured.
        const QSize needed = dialog->size() + frame;
        if (needed.width() > room.width() || needed.height() > room.height()) return nullptr;
        // For a window, move sets the corner of its frame, so the place is worked out for the size
        // with the frame added.
        dialog->move(PlaceIn(side, room, keep, needed));
        return dialog;
    };
    // Off the second part too, the same paper between them, where there is room for it.
    if (const QRect also = g_alsoInView; !also.isEmpty()) {
        const QRect around = also.adjusted(-gap, -gap, gap, gap);
        // Scale is the outer loop, so size matters more than side: a full-size dialog above the
        // area is preferred to one at 0.9 below it. All six scales are tried clear of both areas
        // before the second is given up.
        for (const double scale : scales)
            for (const Side side : sides)
                for (const QRect& room : RoomsOff(RoomAt(side, keep, area, gap), around))
                    if (std::unique_ptr<FeedbackDialog> dialog = fitIn(side, room, scale)) return dialog;
    }
    // The same search with the first area alone, starting again from full size.
    for (const double scale : scales)
        for (const Side side : sides)
            if (std::unique_ptr<FeedbackDialog> dialog = fitIn(side, RoomAt(side, keep, area, gap), scale)) return dialog;
    // Nowhere beside it: as small as it gets, against each side in turn pushed back onto the
    // screen, where it covers the least of the area.
    std::unique_ptr<FeedbackDialog> dialog = make(Fit{0.5, 0});
    // Made with width 0, which leaves the texts their usual limit for the screen instead of that
    // of a strip.
    const QSize needed = dialog->size() + frame;
    // The corners at which the frame lies wholly on the screen. In an area 800 wide from 0, a
    // frame of 300 gives a width of 501, so x from 0 to 500. The least size of 1 keeps the bounds
    // given to std::clamp in order; a dialog larger than the screen then goes to its top left
    // corner.
    const QRect placeable(area.topLeft(), QSize(std::max(1, area.width() - needed.width() + 1),
                                                std::max(1, area.height() - needed.height() + 1)));
    auto onScreen = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), placeable.left(), placeable.right()),
                      std::clamp(p.y(), placeable.top(), placeable.bottom()));
    };
    const int x = keep.center().x() - needed.width() / 2, y = keep.center().y() - needed.height() / 2;
    // In the same order as sides, each just outside the area and its gap, as if the screen had no
    // edges; onScreen then pushes them back.
    const QPoint tries[] = {{x, keep.bottom() + 1 + gap},
                            {keep.right() + 1 + gap, y},
                            {keep.left() - gap - needed.width(), y},
                            {x, keep.top() - gap - needed.height()}};
    QPoint best;
    // Below zero until the first place has been weighed, so that one is taken whatever it covers.
    qint64 least = -1;
    for (const QPoint& t : tries) {
        const QPoint at = onScreen(t);
        const QRect covered = QRect(at, needed).intersected(keep);
        // The covered pixels, counted in 64 bits as a product of two screen lengths. An empty
        // intersection may have negative sizes, whose product would mislead, so it counts as 0.
        const qint64 cost = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        // Strictly less, so that on a tie the earlier side stays.
        if (least < 0 || cost < least) {
            least = cost;
            best = at;
        }
    }
    dialog->move(best);
    return dialog;
}

// Look

Look::Look(QSize screen, const Fit& fit) : screen_(screen.isEmpty() ? QSize(800, 600) : screen), width_(fit.width) {
    // Pixels for one design unit, the design being 800 x 600. On 1920 x 1080 it is min(1.8, 2.4) =
    // 1.8. The floor of 0.6 comes before the fit's scale, so MakePlaced can still go below it: 0.6
    // at scale 0.5 gives 0.3.
    unit_ = std::max(0.6, std::min(screen_.height() / 600.0, screen_.width() / 800.0)) * fit.scale;
}

// At least 1, so that borders and fonts do not vanish at small scales. At 1.8 pixels a unit, 46
// becomes 82.8 and so 83.
int Look::Px(double design) const { return std::max(1, static_cast<int>(std::lround(design * unit_))); }

// Sized in pixels rather than points, so the text follows the Look's unit and not the screen's DPI
// setting.
QFont Look::Font(double designPx, bool bold) const {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(Px(designPx));
    f.setBold(bold);
    return f;
}

// Without a given width the limit is 80% of the screen or 900 units: 640 on 800 x 600. With one,
// the margins come off first: 500 at one pixel a unit leaves 408. The floor of 120 units may pass
// the given width; MakePlaced then finds the dialog too wide and tries elsewhere.
int Look::TextWidth() const {
    const int most = std::min(screen_.width() * 8 / 10, Px(900));
    // The dialog's side margins (FeedbackDialog) come on top of the texts.
    return width_ > 0 ? std::max(Px(120), std::min(most, width_ - 2 * Px(46))) : most;
}

// Depends on the screen alone, not on the fit's scale: 270 on a screen 600 high. A smaller scale
// therefore gains height through smaller fonts.
int Look::TextHeight() const { return screen_.height() * 45 / 100; }

// Picture

Picture::Picture(const QString& name, int height, QWidget* parent)
    : QWidget(parent), name_(name), renderer_(new QSvgRenderer(QStringLiteral(":/vd1/%1.svg").arg(name), this)) {
    setObjectName(QStringLiteral("picture"));
    const QSize natural = renderer_->defaultSize();
    // Keeps the drawing's proportions, multiplying before dividing so the integers lose little:
    // 200 x 100 at height 110 gives 220. A drawing without a natural size gets a square.
    const int width = natural.isEmpty() ? height : height * natural.width() / natural.height();
    setFixedSize(std::max(1, width), std::max(1, height));
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Stretches the drawing over the whole widget; its proportions hold because the constructor
    // fixed the size to match.
    renderer_->render(&p, QRectF(rect()));
}

// TextBlock

TextBlock::TextBlock(const QString& text, QWidget* parent) : QLabel(parent) {
    // A text with "<" in it must show as it is, not be taken for markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    QPalette pal = palette();
    // paintEvent takes its pen from this palette entry, so a text's colour is changed through the
    // palette.
    pal.setColor(QPalette::WindowText, kInk);
    setPalette(pal);
}

namespace {

// Three dashes or more at the start of a line make a fraction bar, so "-5" and "--" stay plain
// text. For "--- = 2" it gives 3, and the rest of the line is text beside the bar.
qsizetype BarLength(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char('-')) ++n;
    return n >= 3 ? n : 0;
}

}  // namespace

// Lays the lines out around a common centre. It returns false, with nothing drawn and no result
// written, when no line has a bar or when the lines are wider than width; LayOut then wraps the
// text as usual. A null painter only measures.
bool TextBlock::LayOutFraction(const QFont& font, qreal width, QPainter* painter, qreal* height, qreal* widest) const {
    const QStringList lines = text().split(QLatin1Char('\n'));
    if (std::none_of(lines.begin(), lines.end(), [](const QString& l) { return BarLength(l) > 0; })) return false;
    const QFontMetricsF metrics(font, this);
    // Each line's centre: the bar's for the bar line, its own for the others.
    qreal left = 0, right = 0;
    // Finds how far the lines reach to either side of the common centre. If a bar line is 90 wide
    // and its bar 50, the centre is at 25, so left is 25 and right 65: the text after the bar does
    // not pull the numbers off the middle of the bar.
    for (const QString& line : lines) {
        const qreal w = metrics.horizontalAdvance(line);
        const qsizetype bar = BarLength(line);
        const qreal anchor = bar ? metrics.horizontalAdvance(line.left(bar)) / 2 : w / 2;
        left = std::max(left, anchor);
        right = std::max(right, w - anchor);
    }
    if (left + right > width) return false;
    // With left 25, right 65 and a width of 100, the centre is at 5 + 25 = 30: the bar runs from 5
    // to 55 and its line ends at 95.
    const qreal x0 = (width - left - right) / 2 + left;  // where the centres line up
    qreal y = 0;
    for (const QString& line : lines) {
        const qsizetype bar = BarLength(line);
        const qreal barWidth = bar ? metrics.horizontalAdvance(line.left(bar)) : 0;
        const qreal x = x0 - (bar ? barWidth / 2 : metrics.horizontalAdvance(line) / 2);
        const qreal baseline = y + metrics.ascent();
        if (painter && bar) {
            const qreal thickness = std::max<qreal>(2, font.pixelSize() / 12.0);
            // The strike-out height is about the middle of the letters, so the bar lines up with
            // an equals sign written after it.
            const qreal mid = baseline - metrics.strikeOutPos();
            // fillRect takes no account of the pen, so its colour is passed on to match the text.
            painter->fillRect(QRectF(x, mid - thickness / 2, barWidth, thickness), painter->pen().color());
            painter->drawText(QPointF(x + barWidth, baseline), line.mid(bar));
        } else if (painter) {
            painter->drawText(QPointF(x, baseline), line);
        }
        y += metrics.height();
    }
    if (height) *height = y;
    if (widest) *widest = left + right;
    return true;
}

// Both measuring and painting go through here, so what is drawn breaks its lines as it was
// measured, provided font and width are the same. The result is the height; widest gets the width
// really used.
qreal TextBlock::LayOut(const QFont& font, qreal width, QPainter* painter, qreal* widest) const {
    qreal fractionHeight = 0;
    if (LayOutFraction(font, width, painter, &fractionHeight, widest)) return fractionHeight;
    const QFontMetricsF metrics(font, this);
    qreal y = 0, most = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        // An empty paragraph still takes up the height of a line, so blank lines in a text show as
        // gaps.
        if (paragraph.isEmpty()) {
            y += metrics.height();
            continue;
        }
        QTextLayout layout(paragraph, font, this);
        QTextOption option(Qt::AlignHCenter);
        // A word longer than the line is broken inside rather than cut off at the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The lines are placed at their final height within the block, which is why every
            // paragraph is drawn from the origin below.
            line.setPosition(QPointF(0, y));
            y += line.height();
            // The natural width is that of the words; width() would give back the width just set
            // and Measure could not narrow the block.
            most = std::max(most, line.naturalTextWidth());
        }
        layout.endLayout();
        if (painter) layout.draw(painter, QPointF(0, 0));
    }
    if (widest) *widest = most;
    return y;
}

// Measures twice: first at maxWidth to find how wide the lines really are, then at that narrower
// width for the height. A widest line of 212.4 gives a block of 213 + 2 = 215, if maxWidth allows
// it. The narrow block is what lets AddTexts set two short texts side by side.
QSize TextBlock::Measure(const QFont& font, int maxWidth) const {
    qreal widest = 0;
    LayOut(font, maxWidth, nullptr, &widest);
    // Every line that fitted in maxWidth fits in its widest line, so the breaks stay the same.
    const int width = std::min(maxWidth, static_cast<int>(std::ceil(widest)) + 2);
    const qreal height = LayOut(font, width, nullptr, nullptr);
    return QSize(width, static_cast<int>(std::ceil(height)));
}

// Fixes the size to the measured one, so paintEvent, which uses font() and width(), repeats the
// same layout. A later change of font or text needs another call.
void TextBlock::Fit(const QFont& font, int maxWidth) {
    setFont(font);
    setFixedSize(Measure(font, maxWidth));
}

// Draws everything itself and leaves QLabel's own painting out; the label serves to hold the text
// and the palette.
void TextBlock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    LayOut(font(), width(), &p, nullptr);
}

// FeedbackDialog

FeedbackDialog::FeedbackDialog(QWidget* parent, const Theme& theme, const Fit& fit)
    : QDialog(parent), look_(ScreenOf(parent), fit), theme_(theme) {
    // Called by every dialog, as there is no other start-up step; the work itself is done once per
    // process.
    InstallDialogAccessibility();
    setWindowTitle(QStringLiteral("Vindolo"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    setFont(look_.Font(24));
    layout_ = new QVBoxLayout(this);
    // Wider at the sides than above and below, so that nothing crowds the rounded border.
    layout_->setContentsMargins(look_.Px(46), look_.Px(30), look_.Px(46), look_.Px(30));
    layout_->setSpacing(look_.Px(14));
    // The window follows the size its layout asks for and cannot be resized by hand. It also means
    // that a minimum width set on the dialog would not last; SetMinimumContentWidth goes through
    // the layout instead.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
}

void FeedbackDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Keys from an earlier showing do not count: a key still down when the dialog opens must look
    // as one not pressed here.
    pressedHere_.clear();
    releasedAt_.clear();
    // The keys go to the focused child first: watched for the whole application.
    qApp->installEventFilter(this);
    // Spoken once in the dialog's life, even if it is hidden and shown again. Without a voice
    // said_ stays false, so a voice set later can still speak at the next showing.
    if (said_ || !g_say || spoken_.isEmpty()) return;
    said_ = true;
    // The UTF-8 text lives only until the call returns; a voice that speaks later has to copy it.
    g_say(g_sayUser, spoken_.toUtf8().constData());
}

void FeedbackDialog::hideEvent(QHideEvent* e) {
    // The counterpart of showEvent: a hidden dialog must not go on watching the application's
    // keys.
    qApp->removeEventFilter(this);
    QDialog::hideEvent(e);
}

// Keeps a key held down since before the dialog opened from working in it. Returning true swallows
// the event. If Enter gave the answer and is still held, its repeats arrive here but do not press
// OK; a fresh press goes through.
bool FeedbackDialog::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    // True once the key has had a real press in this showing. Releases do not take it out of the
    // set, so it stays true until the next showing.
    const bool seen = pressedHere_.contains(key->key());
    if (type == QEvent::KeyRelease) {
        // Noted for flagged and unflagged releases alike, as the press that follows is compared
        // with the latest one.
        releasedAt_[key->key()] = key->timestamp();
        // A final release passes only if the press was made here too; otherwise it ends a press
        // that belongs to what came before the dialog.
        if (!key->isAutoRepeat()) return !seen;
    } else if (!key->isAutoRepeat()) {
        // An X server repeats a held key as a release and a press of the same moment; when
        // the two are read apart, the pair comes unflagged. No finger lets go and presses
        // again within the same millisecond: such a press is a repeat too.
        const auto released = releasedAt_.constFind(key->key());
        // A timestamp of 0 says nothing about the moment, so it does not count as a match. A
        // release at 5000 followed by a press at 5000 is a repeat; a press at 5080 is a new one.
        const bool repeat = key->timestamp() != 0 && released != releasedAt_.constEnd() && *released == key->timestamp();
        if (!repeat) {
            pressedHere_.insert(key->key());
            return false;
        }
    }
    // An auto-repeated press or release.
    const bool closes = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
    // Repeats get through in one case only: in a text field of a dialog that allows it, for a key
    // first pressed here and not one that closes the dialog. So Backspace held in the name field
    // goes on deleting, while Enter held there does not close the dialog.
    return !(heldKeysInFields_ && seen && !closes && qobject_cast<QLineEdit*>(w));
}

// The layout is a parameter because the heading may go in a row beside a picture as well as in the
// main column. The label is returned so that the caller can restyle it, as MessageDialog does for
// its caption.
QLabel* FeedbackDialog::AddHeading(QBoxLayout* layout, const QString& text, double designPx, const QColor& color) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("heading"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(look_.Font(designPx, true));
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    layout->addWidget(label, 0, Qt::AlignCenter);
    return label;
}

// Only makes and styles the button: the caller still has to connect it and put it in a layout.
QPushButton* FeedbackDialog::MakeButton(const QString& text, const QColor& color) {
    auto* button = new QPushButton(text, this);
    button->setFont(look_.Font(26, true));
    button->setMinimumWidth(look_.Px(150));
    button->setCursor(Qt::PointingHandCursor);
    // The border is always there, so that the focus ring only changes its colour.
    button->setStyleSheet(QStringLiteral(
                              "QPushButton { background-color: %1; color: white; border: %3px solid %1;"
                              " border-radius: %4px; padding: %5px %6px; }"
                              "QPushButton:focus { border-color: %7; }"
                              "QPushButton:pressed { background-color: %2; }")
                              .arg(color.name(), Darker(color).name())
                              .arg(look_.Px(3))
                              .arg(look_.Px(16))
                              .arg(look_.Px(6))
                              .arg(look_.Px(24))
                              .arg(kInk.name()));
    return button;
}

// The stretches at both ends keep the picture and heading together in the middle when something
// below makes the dialog wider.
void FeedbackDialog::AddTopRow(const QString& picture, double pictureHeight, const QString& heading, double headingPx) {
    auto* row = new QHBoxLayout;
    row->setSpacing(look_.Px(22));
    row->addStretch(1);
    row->addWidget(new Picture(picture, look_.Px(pictureHeight), this), 0, Qt::AlignVCenter);
    AddHeading(row, heading, headingPx, theme_.heading);
    row->addStretch(1);
    layout_->addLayout(row);
}

// Adds up to two texts, side by side if they fit in the width, else one above the other, in the
// largest font that suits the height. What is still too tall at the smallest font goes into a
// scroll area.
void FeedbackDialog::AddTexts(const QString& text1, const QString& text2) {
    TextBlock* blocks[2] = {nullptr, nullptr};
    const QString texts[2] = {TextLines(text1), TextLines(text2)};
    for (int i = 0; i < 2; ++i) {
        // An empty text gets no block, and the other keeps its number: with only a second text,
        // its block is still called text2.
        if (texts[i].isEmpty()) continue;
        blocks[i] = new TextBlock(texts[i], this);
        blocks[i]->setObjectName(QStringLiteral("text%1").arg(i + 1));
    }
    if (!blocks[0] && !blocks[1]) return;
    const int maxWidth = look_.TextWidth();
    const int maxHeight = look_.TextHeight();
    const int gap = look_.Px(56);
    const int spacing = layout_->spacing();
    // The font shrinks until the texts fit their room, down to a size that still reads well.
    QFont font;
    bool sideBySide = false;
    // Tries 32, 30 and so on down to 20 design pixels; 20 is taken whatever the height, which ends
    // the loop.
    for (double px = 32; ; px -= 2) {
        font = look_.Font(px);
        const QSize s1 = blocks[0] ? blocks[0]->Measure(font, maxWidth) : QSize();
        const QSize s2 = blocks[1] ? blocks[1]->Measure(font, maxWidth) : QSize();
        // Decided anew for each font, as smaller letters may bring two texts next to each other.
        // With 640 to fill, widths of 250 and 300 and a gap of 56 make 606 and fit; 300 and 300
        // make 656 and are stacked.
        sideBySide = blocks[0] && blocks[1] && s1.width() + gap + s2.width() <= maxWidth;
        const int height = sideBySide ? std::max(s1.height(), s2.height())
                                      : s1.height() + s2.height() + (blocks[0] && blocks[1] ? spacing : 0);
        if (height <= maxHeight || px <= 20) break;
    }
    // The texts sit in a box of their own; one that is still too tall (a text of many short
    // lines) scrolls, so that the dialog stays on the screen and every line can be reached.
    auto* box = new QWidget(this);
    QBoxLayout* boxLayout = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(sideBySide ? gap : spacing);
    boxLayout->setSizeConstraint(QLayout::SetFixedSize);
    for (TextBlock* b : blocks) {
        if (!b) continue;
        b->Fit(font, maxWidth);
        boxLayout->addWidget(b, 0, sideBySide ? Qt::AlignVCenter : Qt::AlignHCenter);
    }
    // Nothing is shown yet, so the box has to be given its size now for the height test below to
    // mean anything.
    box->adjustSize();
    if (box->height() <= maxHeight) {
        layout_->addWidget(box, 0, Qt::AlignHCenter);
        return;
    }
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("textscroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = area->palette();
    // A scroll area makes the widget it holds fill its background with the palette's window
    // colour; with the theme's colour there, the texts stay on the same paper as the rest of the
    // dialog.
    pal.setColor(QPalette::Window, theme_.background);
    area->setPalette(pal);
    area->viewport()->setAutoFillBackground(false);
    box->setAutoFillBackground(false);
    area->setWidget(box);
    area->verticalScrollBar()->setFixedWidth(look_.Px(20));
    // The bar's width is added to the box's, since it would otherwise cover the right end of the
    // texts, and sideways scrolling is off.
    area->setFixedSize(box->width() + look_.Px(20), maxHeight);
    layout_->addWidget(area, 0, Qt::AlignHCenter);
}

// To be called after the texts, as it adds at the bottom of the layout. The button is the default
// and has the focus, so both Enter and Space accept the dialog.
void FeedbackDialog::AddOkButton() {
    QPushButton* ok = MakeButton(QStringLiteral("OK"), theme_.button);
    ok->setObjectName(QStringLiteral("okbtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout_->addSpacing(look_.Px(6));
    layout_->addWidget(ok, 0, Qt::AlignHCenter);
    ok->setFocus();
}

// A spacer without height that the layout has to make room for; the dialog's margins come on top
// of it.
void FeedbackDialog::SetMinimumContentWidth(double design) {
    layout_->addItem(new QSpacerItem(look_.Px(design), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

// Has to be the last step of a derived constructor: what is added later is missing from the size
// that MakePlaced reads.
void FeedbackDialog::Finish() { adjustSize(); }

void FeedbackDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), theme_.background);
    const qreal pen = look_.Px(6);
    p.setPen(QPen(theme_.border, pen));
    p.setBrush(Qt::NoBrush);
    // A pen is drawn half on each side of its path, so half its width is added to leave the full 8
    // units outside. At one pixel a unit the path is at 11 and the border covers 8 to 14, clear of
    // the margins.
    const qreal inset = look_.Px(8) + pen / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), look_.Px(22), look_.Px(22));
}

// PraiseDialog

namespace {

struct Praise {
    const char* text;
    const char* picture;
    QColor color;
};

// Indexed by the which of PraiseDialog; the second entry of each names the drawing, the first is
// both shown and spoken.
const Praise kPraises[3] = {
    {"Esatto!", "praise1", QColor(0x2b, 0x93, 0x48)},
    {"Benissimo!", "praise2", QColor(0xe0, 0x7b, 0x00)},
    {"Fantastico!", "praise3", QColor(0x9c, 0x36, 0xb5)},
};

}  // namespace

PraiseDialog::PraiseDialog(QWidget* parent, int which, const Fit& fit) : FeedbackDialog(parent, kPraiseTheme, fit) {
    // A number out of range gives the nearest praise rather than reading past the table: 7 gives
    // the third, -1 the first.
    const Praise& praise = kPraises[std::clamp(which, 0, 2)];
    layout_->addWidget(new Picture(QLatin1String(praise.picture), look_.Px(190), this), 0, Qt::AlignHCenter);
    AddHeading(layout_, QString::fromUtf8(praise.text), 66, praise.color);
    spoken_ = QString::fromUtf8(praise.text);
    SetMinimumContentWidth(380);
    // There is no button to hold the focus, so the dialog has to be able to take it and get the
    // keys itself.
    setFocusPolicy(Qt::StrongFocus);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kShowMs);
    // Time, key and mouse all end in accept, so the caller cannot tell from the result how the
    // praise was closed.
    connect(&timer_, &QTimer::timeout, this, &QDialog::accept);
    Finish();
}

// The timer starts here and not in the constructor, so a dialog built ahead of time still stays
// for its full kShowMs.
void PraiseDialog::showEvent(QShowEvent* e) {
    FeedbackDialog::showEvent(e);
    setFocus();
    timer_.start();
}

void PraiseDialog::keyPressEvent(QKeyEvent* e) {
    // A key held down since the answer must not skip the praise, nor a modifier alone.
    switch (e->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
        // Returns before the accept below, so Shift or AltGr alone leaves the praise up.
        e->ignore();
        return;
    default: break;
    }
    e->accept();
    // Escape comes this way too and accepts, where a plain QDialog would reject.
    if (!e->isAutoRepeat()) accept();
}

void PraiseDialog::mousePressEvent(QMouseEvent* e) {
    e->accept();
    accept();
}

// MessageDialog

namespace {

struct MessageLook {
    const char* heading;
    const char* picture;
    const Theme* theme;
};

// A free function, since the constructor needs the theme for its base class before any member
// exists. The looks are static, so the references stay valid.
const MessageLook& LookOf(MessageKind kind) {
    static const MessageLook wrong{"Ops!", "oops", &kErrorTheme};
    static const MessageLook explanation{"Guarda bene!", "explain", &kErrorTheme};
    static const MessageLook hint{"Un aiuto per te", "hint", &kHintTheme};
    static const MessageLook time{"Tempo scaduto!", "clock", &kTimeTheme};
    switch (kind) {
    case MessageKind::WrongAnswer: return wrong;
    case MessageKind::Explanation: return explanation;
    case MessageKind::Hint: return hint;
    // Leaves the switch for the return after it, which also gives a value that matches no kind a
    // look.
    case MessageKind::TimeOut: break;
    }
    return time;
}

}  // namespace

MessageDialog::MessageDialog(QWidget* parent, MessageKind kind, const QString& text1, const QString& text2,
                             const Fit& fit)
    : FeedbackDialog(parent, *LookOf(kind).theme, fit) {
    const MessageLook& look = LookOf(kind);
    AddTopRow(QLatin1String(look.picture), 110, QString::fromUtf8(look.heading), 48);
    QStringList spoken{QString::fromUtf8(look.heading)};
    // The caption announces an answer, so it is left out when both texts are empty.
    if (kind == MessageKind::TimeOut && !(TextLines(text1).isEmpty() && TextLines(text2).isEmpty())) {
        QLabel* caption = AddHeading(layout_, QStringLiteral("Ecco la risposta giusta:"), 26, kInk);
        caption->setObjectName(QStringLiteral("caption"));
        // AddHeading sets a bold font; the caption goes back to the plain one at the same size.
        caption->setFont(look_.Font(26));
        spoken << caption->text();
    }
    for (const QString& t : {TextLines(text1), TextLines(text2)})
        if (!t.isEmpty()) spoken << t;
    // One part to a line, in the order shown, so that voice and screen tell the same thing.
    spoken_ = spoken.join(QLatin1Char('\n'));
    AddTexts(text1, text2);
    AddOkButton();
    SetMinimumContentWidth(320);
    Finish();
}

// GradeDialog

namespace {

struct GradeLook {
    const char* word;
    QColor color;
};

const GradeLook kGrades[5] = {
    {"Non mollare!", QColor(0x1c, 0x7e, 0xd6)},
    {"Abbastanza bene!", QColor(0x0c, 0x85, 0x99)},
    {"Bene!", QColor(0x2b, 0x93, 0x48)},
    {"Molto bene!", QColor(0xe0, 0x6c, 0x00)},
    {"Eccellente!", QColor(0xc2, 0x25, 0x5c)},
};

// Unlike AddHeading it takes a ready font and puts the label in no layout: the caller adds it.
QLabel* MakeLine(QWidget* parent, const char* name, const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

}  // namespace

GradeDialog::GradeDialog(QWidget* parent, int displayMode, int grade, int rightCount, int questionCount,
                         const Fit& fit)
    : FeedbackDialog(parent, kGradeTheme, fit) {
    // The clamped grade is used for the table, the picture's name and the number shown alike, so a
    // grade of 0 appears everywhere as 1.
    const int g = std::clamp(grade, 1, 5);
    const GradeLook& look = kGrades[g - 1];
    AddHeading(layout_, QStringLiteral("Il tuo voto"), 34, theme_.heading);

    auto* row = new QHBoxLayout;
    row->setSpacing(look_.Px(30));
    row->addStretch(1);
    row->addWidget(new Picture(QStringLiteral("grade%1").arg(g), look_.Px(170), this), 0, Qt::AlignVCenter);
    row->addWidget(MakeLine(this, "grade", QString::number(g), look_.Font(150, true), look.color), 0, Qt::AlignVCenter);
    row->addStretch(1);
    layout_->addLayout(row);

    layout_->addWidget(MakeLine(this, "word", QString::fromUtf8(look.word), look_.Font(44, true), look.color), 0,
                       Qt::AlignHCenter);
    layout_->addWidget(MakeLine(this, "count",
                                QStringLiteral("Risposte esatte: %1 su %2").arg(rightCount).arg(questionCount),
                                look_.Font(30), kInk),
                       0, Qt::AlignHCenter);
    // Put together from the same values as the labels above; a change to one has to be made in the
    // other.
    spoken_ = QStringLiteral("Il tuo voto: %1\n%2\nRisposte esatte: %3 su %4")
                  .arg(g)
                  .arg(QString::fromUtf8(look.word))
                  .arg(rightCount)
                  .arg(questionCount);
    if (displayMode != 0) {
        // Subtracted in 64 bits so that no pair of int values overflows, and not below zero: 12
        // right out of 10 gives 0 errors.
        const long long wrong = std::max(0LL, static_cast<long long>(questionCount) - rightCount);
        layout_->addWidget(MakeLine(this, "errors", QStringLiteral("Errori: %1").arg(wrong), look_.Font(26), kInk), 0,
                           Qt::AlignHCenter);
        spoken_ += QStringLiteral("\nErrori: %1").arg(wrong);
    }
    AddOkButton();
    Finish();
}

// NameDialog

NameDialog::NameDialog(QWidget* parent, const std::array<QString, 3>& lines) : FeedbackDialog(parent, kNameTheme) {
    AddTopRow(QStringLiteral("name"), 96, QStringLiteral("Scrivi il tuo nome"), 42);
    spoken_ = QStringLiteral("Scrivi il tuo nome");

    static const char* const kLabels[3] = {"Nome e cognome", "Classe", "Scuola"};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(look_.Px(16));
    grid->setVerticalSpacing(look_.Px(12));
    const QString fieldStyle = QStringLiteral(
                                   "QLineEdit { background: white; color: %1; border: %2px solid %3;"
                                   " border-radius: %4px; padding: %5px %6px; }"
                                   "QLineEdit:focus { border-color: %7; }")
                                   .arg(kInk.name())
                                   .arg(look_.Px(3))
                                   .arg(theme_.border.name())
                                   .arg(look_.Px(10))
                                   .arg(look_.Px(4))
                                   .arg(look_.Px(10))
                                   .arg(theme_.button.name());
    int labelWidth = 0;
    const QFont labelFont = look_.Font(24, true);
    for (const char* text : kLabels)
        labelWidth = std::max(labelWidth, QFontMetrics(labelFont).horizontalAdvance(QString::fromUtf8(text)));
    // What is left after the widest label and the 16 units between the columns, at most 440. On
    // 800 x 600 with labels 180 wide, 640 - 180 - 16 = 444, so the field gets 440.
    const int fieldWidth = std::min(look_.Px(440), look_.TextWidth() - labelWidth - look_.Px(16));
    // The first line names the pupil's results files: a character that no file name can hold
    // is refused as it is typed, and the dialog says why.
    auto* why = new QLabel(RefusedWords(QStringLiteral("/")), this);
    why->setObjectName(QStringLiteral("nameHint"));
    why->setFont(look_.Font(20));
    why->setAlignment(Qt::AlignCenter);
    why->setWordWrap(true);
    QPalette hintPal = why->palette();
    hintPal.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
    why->setPalette(hintPal);
    QSizePolicy hintPolicy = why->sizePolicy();
    // Its place is kept while it is hidden, so the dialog does not change size under the pupil's
    // hands when the words appear.
    hintPolicy.setRetainSizeWhenHidden(true);
    why->setSizePolicy(hintPolicy);
    why->hide();
    // One filter serves the second and third lines: it keeps no state between calls and has nobody
    // to tell.
    auto* filter = new LineFilter(this);
    // The field's description says it too, for a screen reader, which is told it changed.
    auto* nameFilter = new LineFilter(this, [this, why](const QString& c) {
        why->setText(RefusedWords(c));
        why->show();
        // Looked up by name when it is needed, because the fields are made after this filter.
        if (auto* field = findChild<QLineEdit*>(QStringLiteral("line1"))) {
            // Set before the event goes out, as a screen reader answers it by reading the
            // description back.
            field->setAccessibleDescription(why->text());
            QAccessibleEvent told(field, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&told);
        }
    });
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kLabels[i]), this);
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, kInk);
        label->setPalette(pal);

        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("line%1").arg(i + 1));
        field->setFont(look_.Font(26));
        field->setMaxLength(kMaxLine);
        field->setValidator(i == 0 ? nameFilter : filter);
        QString text = CleanLine(lines[i]);
        // A name kept from before that no file could hold is shown as it can be kept.
        if (i == 0) {
            int end = static_cast<int>(text.size());
            // Mends text in place. If it takes something out, the refusal runs here as well, and
            // the dialog opens with its reason showing. The field already has its name and parent,
            // so its description is set too.
            nameFilter->validate(text, end);
        }
        field->setText(text);
        field->setFixedWidth(fieldWidth);
        field->setStyleSheet(fieldStyle);
        // Ties the label to its field, which gives the field its name for a screen reader.
        label->setBuddy(field);
        grid->addWidget(label, i, 0);
        grid->addWidget(field, i, 1);
        fields_[i] = field;
    }
    layout_->addLayout(grid);
    layout_->addWidget(why);

    QPushButton* ok = MakeButton(QStringLiteral("OK"), theme_.button);
    ok->setObjectName(QStringLiteral("okbtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* cancel = MakeButton(QStringLiteral("Annulla"), QColor(0x86, 0x8e, 0x96));
    cancel->setObjectName(QStringLiteral("cancelbtn"));
    // Buttons in a QDialog become the default when they get the focus; with that turned off here,
    // OK stays the default button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(look_.Px(24));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout_->addSpacing(look_.Px(6));
    layout_->addLayout(buttons);
    // Each call puts the second widget after the first, so the chain has to be set from front to
    // back.
    setTabOrder(fields_[0], fields_[1]);
    setTabOrder(fields_[1], fields_[2]);
    setTabOrder(fields_[2], ok);
    setTabOrder(ok, cancel);
    fields_[0]->setFocus();
    // Lets a letter or Backspace held down repeat in the fields, which the base's key filter would
    // otherwise swallow.
    AllowHeldKeysInFields();
    Finish();
}

// Expects one character, as LineFilter passes it, in one or two halves: the slash is compared with
// the whole string, so a longer text with a slash in it would not be caught. The slash needs its
// own test because it separates folders in a path.
bool NameDialog::NameMayHold(const QString& c) {
    if (c == QLatin1String("/")) return false;
    for (QChar half : c)
        if (!InCp1252(half)) return false;
    return true;
}

// Reads the fields as they stand, whether the dialog was accepted or not, so the caller has to
// look at the result first. The lines are cleaned once more on the way out.
std::array<QString, 3> NameDialog::Lines() const {
    return {CleanLine(fields_[0]->text()), CleanLine(fields_[1]->text()), CleanLine(fields_[2]->text())};
}

}  // namespace vd1
