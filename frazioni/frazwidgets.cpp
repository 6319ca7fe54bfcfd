/*
 * Draws text whose runs of dashes become solid bars, and builds the plain labels, answer fields
 * and colours that go with it. BarLabel keeps one string that measuring, painting and the
 * accessible name all read, so setText stores it first, then announces the name, refits the width
 * and repaints. The widgets from the Make helpers belong to the parent passed in.
 */
#include "frazwidgets.h"

#include "core/spokenwords.h"
#include "ui/accessibility.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>

namespace {

// A bar label as a reader says it: its text in words without the bars ("uno meno", "uguale"),
// or, a bar alone, the line under a numerator.
class BarLabelAccessible : public QAccessibleWidget {
public:
    explicit BarLabelAccessible(BarLabel* b) : QAccessibleWidget(b) {}
    QAccessible::Role role() const override {
        return Words().isEmpty() ? QAccessible::Separator : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Words();
        return QAccessibleWidget::text(t);
    }

private:
    QString Words() const {
        // Only runs of two or more go, so a lone dash survives as a minus for SpokenWords: "5 - 2
        // ---" becomes "5 - 2".
        static const QRegularExpression bars(QStringLiteral("-{2,}"));
        QString shown = static_cast<const BarLabel*>(widget())->text();
        return SpokenWords(shown.replace(bars, QStringLiteral(" ")).simplified());
    }
};

}  // namespace

BarLabel::BarLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    RegisterAccessible<BarLabel, BarLabelAccessible>();
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void BarLabel::setText(const QString& text) {
    text_ = text;
    NotifyNameChanged(this);
    if (!stretch_) resize(sizeHint());
    update();
}

void BarLabel::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

QSize BarLabel::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(text_), fm.height());
}

void BarLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm(font());
    const QColor ink = palette().color(QPalette::WindowText);
    p.setPen(ink);
    const int baseline = (height() - fm.height()) / 2 + fm.ascent();
    // strikeOutPos is measured upwards from the baseline, hence the subtraction.
    const int barY = baseline - fm.strikeOutPos();
    // An eighth of the font height, rounded to nearest: 20 gives 24 / 8 = 3, and tiny fonts still
    // get 1 pixel.
    const int thickness = std::max(1, (fm.height() + 4) / 8);
    auto bar = [&](int x0, int x1) { p.fillRect(QRect(x0, barY - thickness / 2, std::max(1, x1 - x0), thickness), ink); };

    // The emptiness test matters: blank text has zero dashes and zero length, so the counts would
    // match and paint a bar.
    if (stretch_ && !text_.trimmed().isEmpty() && text_.trimmed().count(QLatin1Char('-')) == text_.trimmed().size()) {
        bar(0, width());
        return;
    }
    int x = 0;
    qsizetype i = 0;
    // Each pass takes one run of dashes or of other characters, so "12--3-" is handled as "12",
    // "--", "3", "-". The run holds at least the character at i, so the loop advances.
    while (i < text_.size()) {
        qsizetype j = i;
        if (text_[i] == QLatin1Char('-')) {
            while (j < text_.size() && text_[j] == QLatin1Char('-')) ++j;
            const QString run = text_.mid(i, j - i);
            const int w = fm.horizontalAdvance(run);
            if (run.size() >= 2) bar(x, x + w);
            else p.drawText(x, baseline, run);
            x += w;
        } else {
            while (j < text_.size() && text_[j] != QLatin1Char('-')) ++j;
            const QString run = text_.mid(i, j - i);
            p.drawText(x, baseline, run);
            x += fm.horizontalAdvance(run);
        }
        i = j;
    }
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int height) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    if (height > 0) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->resize(l->width(), height);
    }
    return l;
}

QLabel* MakeCentredLabel(QWidget* parent, const QString& name, QRect geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(geometry);
    return l;
}

void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    // The hint measures the current text, so it is read after setText.
    label->resize(label->sizeHint().width(), label->height());
}

QLineEdit* MakeAnswerField(QWidget* parent, const QString& name, QRect geometry) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(geometry);
    e->setFrame(false);
    e->setAlignment(Qt::AlignCenter);
    QPalette p = e->palette();
    // Taken from the application, so a parent's recoloured palette cannot tint it.
    const QColor face = QApplication::palette().color(QPalette::Button);
    p.setColor(QPalette::Active, QPalette::Base, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    // Enabling or disabling the field switches its colours by itself; 108 divides the brightness
    // by 1.08.
    p.setColor(QPalette::Disabled, QPalette::Base, face.darker(108));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    e->setPalette(p);
    return e;
}

void SetFrazColours(QWidget* window, std::initializer_list<Panel*> panels) {
    QPalette p = window->palette();
    p.setColor(QPalette::Window, QColor(0, 128, 128));
    window->setPalette(p);
    window->setAutoFillBackground(true);
    // Child widgets can inherit the window's teal, so each panel is given the application's colour
    // explicitly; null entries are skipped.
    for (Panel* panel : panels)
        if (panel) panel->SetBackground(QApplication::palette().color(QPalette::Window));
}
