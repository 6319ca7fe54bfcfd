/*
 * Draws the suite's panels, gauges, pictures and buttons by hand, and adapts Qt's spin box and
 * group box to the suite's rules for typing and layout. A setter such as SetCaption or SetProgress
 * stores the new state, asks for a repaint and tells assistive tools, and paintEvent later draws
 * from what was stored. PictureBox and PictureButton both draw through CachedPicture, each with a
 * cache of its own that belongs to one picture name. SpinEdit sends typed text through validate
 * and fixup before it becomes the value, while RadioGroup recomputes its buttons' places whenever
 * its items, columns, size or font change.
 */
#include "widgets.h"

#include "accessibility.h"

#include <QButtonGroup>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QSvgRenderer>

QString PicturePath(const QString& name) { return QStringLiteral(":/pictures/%1.svg").arg(name); }

namespace {
// The picture's own proportions, centred in the target.
QRectF FitInto(const QSizeF& picture, const QRectF& target) {
    // A drawing without a usable size has no proportions to keep, so it takes the whole target.
    if (picture.isEmpty()) return target;
    // A 200x100 picture in a 100x100 target becomes 100x50 and starts 25 down, leaving equal bands
    // above and below.
    QSizeF s = picture.scaled(target.size(), Qt::KeepAspectRatio);
    return QRectF(target.center().x() - s.width() / 2, target.center().y() - s.height() / 2, s.width(), s.height());
}

// The picture drawn to fit an area of the given size, on a transparent ground. Drawn again
// only when the size or the screen's pixel ratio changes: rendering the drawing is far
// dearer than copying it.
const QPixmap& CachedPicture(PictureCache& cache, const QString& picture, QSize size, qreal ratio) {
    if (cache.pixmap.isNull() || cache.size != size || cache.ratio != ratio) {
        // The renderer outlives changes of size, so the file is loaded once. The cache does not
        // remember the picture's name: whoever changes the name must replace the whole cache, or
        // the old drawing goes on being shown.
        if (!cache.renderer) cache.renderer = std::make_unique<QSvgRenderer>(PicturePath(picture));
        cache.size = size;
        cache.ratio = ratio;
        // Cleared first, so that an invalid drawing or an empty size leaves a null pixmap, which
        // the callers test for, and not the rendering for the previous size.
        cache.pixmap = QPixmap();
        if (cache.renderer->isValid() && !size.isEmpty()) {
            // The pixmap is counted in device pixels and the drawing in logical ones: 100x40 at
            // ratio 1.5 gives 150x60 pixels, with the painter scaled by 1.5. The ratio is set on
            // the pixmap only after painting, because a painter opened on a pixmap that already
            // had it would scale twice.
            QPixmap pixmap(size * ratio);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(ratio, ratio);
            cache.renderer->render(&p, FitInto(cache.renderer->defaultSize(), QRectF(QPointF(0, 0), QSizeF(size))));
            p.end();
            pixmap.setDevicePixelRatio(ratio);
            cache.pixmap = pixmap;
        }
    }
    return cache.pixmap;
}
}  // namespace

// ---- Panel

Panel::Panel(QWidget* parent) : QFrame(parent) {
    // RunProgram makes this call too, as do the other hand-drawn widgets here, so it has to bear
    // being repeated.
    InstallSuiteAccessibility();
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void Panel::SetCaption(const QString& caption) {
    // Setting the same caption again costs no repaint and does not make a screen reader repeat the
    // name.
    if (caption_ == caption) return;
    caption_ = caption;
    update();
    NotifyNameChanged(this);
}

void Panel::SetTextColor(const QColor& c) {
    text_ = c;
    update();
}

void Panel::SetBackground(const QColor& c) {
    QPalette p = palette();
    // Only the Window role changes in a copy of the palette; that is the role the automatic
    // background fill uses.
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void Panel::SetAlignment(Qt::Alignment a) {
    align_ = a;
    update();
}

void Panel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (caption_.isEmpty()) return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(text_);
    p.drawText(contentsRect().adjusted(2, 0, -2, 0), static_cast<int>(align_) | Qt::TextSingleLine, caption_);
}

// ---- BarGauge

BarGauge::BarGauge(QWidget* parent) : QWidget(parent) { InstallSuiteAccessibility(); }

void BarGauge::SetColors(const QColor& fore, const QColor& back) {
    fore_ = fore;
    back_ = back;
    update();
}

void BarGauge::SetMinMax(int min, int max) {
    min_ = min;
    // A maximum below the minimum is raised to it, so (10, 5) becomes 10 to 10. std::clamp needs
    // its bounds in order, here and in SetProgress.
    max_ = std::max(min, max);
    progress_ = std::clamp(progress_, min_, max_);
    update();
    // Sent even when the progress has not moved, since the spoken text may include the maximum.
    NotifyValue();
}

void BarGauge::SetMaxValue(int max) { SetMinMax(min_, max); }

void BarGauge::SetProgress(int progress) {
    progress = std::clamp(progress, min_, max_);
    // Compared after clamping: with a maximum of 100, setting 120 twice repaints only the first
    // time.
    if (progress == progress_) return;
    progress_ = progress;
    update();
    NotifyValue();
}

void BarGauge::SetValueText(const QString& format) { valueText_ = format; }

// Each arg call fills the lowest-numbered marker still left, so a format holding only "%2" would
// receive the progress there. The default format gives "45 su 100" for 45 of 100.
QString BarGauge::ValueText() const { return valueText_.arg(progress_).arg(max_); }

void BarGauge::NotifyValue() {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, progress_);
    QAccessible::updateAccessibility(&event);
}

void BarGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, back_);
    // An empty range would divide by zero; the bar then shows only its background and border.
    if (max_ > min_) {
        // The product is taken in 64 bits so that a wide range cannot overflow it. A gauge 102
        // pixels wide at 25 of 0 to 100 fills 25 of its 100 inner pixels; rounding down keeps the
        // bar short of full until the maximum is reached.
        const int w = static_cast<int>(int64_t{r.width() - 2} * (progress_ - min_) / (max_ - min_));
        p.fillRect(QRect(1, 1, w, r.height() - 2), fore_);
    }
    p.setPen(QColor(64, 64, 64));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// ---- PictureBox

PictureCache::PictureCache() = default;
// These members are defaulted here because the header only declares QSvgRenderer, and unique_ptr
// needs the complete type to delete it.
PictureCache::~PictureCache() = default;
PictureCache::PictureCache(PictureCache&&) noexcept = default;
PictureCache& PictureCache::operator=(PictureCache&&) noexcept = default;

PictureBox::PictureBox(const QString& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    InstallSuiteAccessibility();
}
PictureBox::~PictureBox() = default;

void PictureBox::SetPicture(const QString& picture) {
    if (picture == picture_) return;
    picture_ = picture;
    // Drops the old renderer together with its pixmap; the next paint loads the new drawing.
    cache_ = PictureCache();
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isEmpty()) return;
    const QPixmap& pixmap = CachedPicture(cache_, picture_, size(), devicePixelRatioF());
    if (pixmap.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap);
}

// ---- PictureButton

PictureButton::PictureButton(const QString& picture, QWidget* parent) : QPushButton(parent), picture_(picture) {
    InstallSuiteAccessibility();
}
PictureButton::~PictureButton() = default;

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Without text and icon the style draws just the button's body, and the picture goes on top of
    // it.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);
    const int inset = std::max(3, std::min(width(), height()) / 20);
    QRect target = rect().adjusted(inset, inset, -inset, -inset);
    // The picture moves with the pressed button but keeps its size, so the cached rendering still
    // serves.
    if (isDown()) target.translate(1, 1);
    const QPixmap& pixmap = CachedPicture(cache_, picture_, target.size(), devicePixelRatioF());
    if (!pixmap.isNull()) p.drawPixmap(target.topLeft(), pixmap);
    if (hasFocus() && (pressedByKey_ || window()->testAttribute(Qt::WA_KeyboardFocusChange))) {
        // The button that Return or Space would press, plain to see once the keys are used.
        const int pen = std::max(2, std::min(width(), height()) / 36);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), pen));
        p.setBrush(Qt::NoBrush);
        // The stroke is centred on its path, so the path moves in by half the pen and one pixel
        // more: a pen of 4 runs 3 pixels in and covers pixels 1 to 5, with nothing cut off at the
        // edge.
        const qreal half = pen / 2.0 + 1;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), pen * 2, pen * 2);
    }
}

void PictureButton::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Set before click(), whose handlers run at once and may ask PressedByKey.
    pressedByKey_ = true;
    if (enter && !(e->modifiers() & ~Qt::KeypadModifier)) {
        e->accept();
        // Repeats from a held key are accepted but do nothing, so holding Return presses the
        // button once.
        if (!e->isAutoRepeat()) click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void PictureButton::mousePressEvent(QMouseEvent* e) {
    // Cleared before the base class handles the press, because that emits signals whose handlers
    // may read the flag.
    pressedByKey_ = false;
    QPushButton::mousePressEvent(e);
}

// ---- GlyphButton

namespace {
// The glyph drawn at the size it is shown, by the renderer the pictures use: an icon made from
// the SVG file would load Qt's icon engine plugin first, at every program's first window.
QIcon GlyphIcon(Glyph glyph, int size, qreal ratio) {
    const QString name = glyph == Glyph::Ok ? QStringLiteral("glyph_ok") : QStringLiteral("glyph_close");
    QSvgRenderer renderer(PicturePath(name));
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Unlike CachedPicture, this works directly in device pixels: size 16 at ratio 2 fills a 32x32
    // pixmap, which is then marked with its ratio to show at 16.
    renderer.render(&p, FitInto(renderer.defaultSize(), QRectF(pixmap.rect())));
    p.end();
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}
}  // namespace

// The glyph is drawn when the button gets its size (before it is first shown), once for each size.
GlyphButton::GlyphButton(const QString& caption, Glyph glyph, QWidget* parent) : QPushButton(caption, parent), glyph_(glyph) {}

void GlyphButton::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    // With a font height of 16, a button 40 high gets a glyph of min(32, 22) = 22, and one 18 high
    // gets the floor of 12.
    const int s = std::max(12, std::min(height() - 8, fontMetrics().height() + 6));
    if (QSize(s, s) == iconSize() && !icon().isNull() && drawnRatio_ == devicePixelRatioF()) return;
    setIconSize(QSize(s, s));
    if (glyph_ == Glyph::Ok || glyph_ == Glyph::Close) {
        drawnRatio_ = devicePixelRatioF();
        setIcon(GlyphIcon(glyph_, s, drawnRatio_));
    }
}

// ---- SpinEdit

SpinEdit::SpinEdit(int min, int max, int maxLength, QWidget* parent) : QSpinBox(parent), maxLength_(maxLength) {
    setRange(min, max);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    lineEdit()->setMaxLength(maxLength);
    // Listeners hear of a typed value once it is complete, not after each digit.
    setKeyboardTracking(false);
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
    if (input.size() > maxLength_) return QValidator::Invalid;
    if (input.isEmpty()) return QValidator::Intermediate;
    for (QChar c : input)
        if (!c.isDigit()) return QValidator::Invalid;
    const int v = input.toInt();
    // A number outside the bounds is left as Intermediate, not refused: in a field from 10 to 99
    // the "1" of "12" must be allowed on the way.
    return (v >= minimum() && v <= maximum()) ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const {
    bool ok = false;
    const int v = input.toInt(&ok);
    // Text that is no number, such as an emptied field, goes back to the last value.
    if (!ok) {
        input = QString::number(value());
        return;
    }
    // In a field from 10 to 99, 5 becomes 10 and 120 becomes 99.
    input = QString::number(std::clamp(v, minimum(), maximum()));
}

void SpinEdit::Commit() {
    QString text = lineEdit()->text();
    int pos = 0;
    if (validate(text, pos) != QValidator::Acceptable) fixup(text);
    setValue(text.toInt());
}

void SpinEdit::focusOutEvent(QFocusEvent* e) {
    // Done before the base class, which emits editingFinished, so that its listeners read the
    // corrected value.
    Commit();
    QSpinBox::focusOutEvent(e);
}

// ---- RadioGroup

RadioGroup::RadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void RadioGroup::SetItems(const QStringList& items) {
    // Read before any button is deleted. If the chosen one goes, the last that remains is chosen:
    // index 4 of five items cut to three becomes 2, and an empty list gives -1.
    const int keep = ItemIndex();
    while (Count() > items.size()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (Count() < items.size()) {
        auto* b = new QRadioButton(this);
        b->setAutoExclusive(true);
        // The clicked signal does not come from setChecked, so SetItemIndex changes the choice
        // without emitting Clicked.
        connect(b, &QRadioButton::clicked, this, [this] { Q_EMIT Clicked(); });
        // A child added to a group already on the screen stays hidden until it is shown
        // explicitly.
        b->show();
        buttons_.push_back(b);
    }
    for (int i = 0; i < items.size(); ++i) buttons_[static_cast<size_t>(i)]->setText(items[i]);
    if (keep >= Count()) SetItemIndex(Count() - 1);
    Arrange();
}

QStringList RadioGroup::Items() const {
    QStringList out;
    for (auto* b : buttons_) out << b->text();
    return out;
}

void RadioGroup::SetItemText(int index, const QString& text) { buttons_.at(static_cast<size_t>(index))->setText(text); }

int RadioGroup::ItemIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (buttons_[static_cast<size_t>(i)]->isChecked()) return i;
    return -1;
}

void RadioGroup::SetItemIndex(int index) {
    index = std::clamp(index, -1, Count() - 1);
    if (index < 0) {
        for (auto* b : buttons_) {
            // Qt does not let the checked button of an exclusive group be unchecked, so the rule
            // is lifted for a moment to reach "none chosen".
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
        return;
    }
    buttons_[static_cast<size_t>(index)]->setChecked(true);
}

void RadioGroup::SetColumns(int columns) {
    // Arrange divides by the number of columns, so it is kept at 1 or more.
    columns_ = std::max(1, columns);
    Arrange();
}

void RadioGroup::resizeEvent(QResizeEvent* e) {
    QGroupBox::resizeEvent(e);
    Arrange();
}

void RadioGroup::changeEvent(QEvent* e) {
    QGroupBox::changeEvent(e);
    if (e->type() == QEvent::FontChange) Arrange();
}

void RadioGroup::Arrange() {
    // As the classic radio group: the items share the client area evenly, column by column.
    if (buttons_.empty()) return;
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    const QRect area = style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, this)
                           .adjusted(6, 2, -4, -2);
    const int n = Count();
    // Rounded up: 7 items in 3 columns give 3 to a column, filled 3, 3 and 1, and item 4 lands in
    // column 1, row 1.
    const int perColumn = (n + columns_ - 1) / columns_;
    const int colWidth = area.width() / columns_;
    const int rowHeight = area.height() / std::max(1, perColumn);
    for (int i = 0; i < n; ++i) {
        const int c = i / perColumn, r = i % perColumn;
        QRadioButton* b = buttons_[static_cast<size_t>(i)];
        // A button is never lower than its text. When rows are tighter it overlaps its neighbours
        // evenly: a row of 14 with a font height of 16 gives a button of 18 that starts 2 pixels
        // above its row.
        const int h = std::max(rowHeight, fontMetrics().height() + 2);
        b->setGeometry(area.left() + c * colWidth, area.top() + r * rowHeight + (rowHeight - h) / 2, colWidth - 2, h);
    }
}
