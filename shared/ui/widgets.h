// The small widgets the design's windows are made of, with absolute design geometry:
// panels with a centred caption, bar gauges, SVG pictures and picture buttons, spin fields
// that bring a value to the nearer bound, and groups of option buttons.
#pragma once

#include <QAccessible>
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QSvgRenderer;

// A picture's drawing, loaded when first needed, and its rendering at the size last shown.
struct PictureCache {
    PictureCache();
    ~PictureCache();
    PictureCache(PictureCache&&) noexcept;
    PictureCache& operator=(PictureCache&&) noexcept;
    std::unique_ptr<QSvgRenderer> renderer;
    QPixmap pixmap;
    QSize size;
    qreal ratio = 0;
};

// A raised panel whose caption is drawn centred. Display-only panels keep their text colour
// (a disabled Qt widget would paint it grey). A screen reader reads the caption as the
// panel's name (unless it is given one) and takes the panel for a line of text, or for a
// group of controls while it has no caption, unless it is told otherwise (a status line).
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetTextColor(const QColor& c);
    void SetBackground(const QColor& c);
    void SetAlignment(Qt::Alignment a);
    void SetAccessibleRole(QAccessible::Role role) { role_ = role; }
    QAccessible::Role AccessibleRole() const { return role_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString caption_;
    QColor text_ = Qt::black;
    Qt::Alignment align_ = Qt::AlignCenter;
    QAccessible::Role role_ = QAccessible::NoRole;
};

// A horizontal bar gauge without text: the part from Min to Progress in the fore colour.
// A screen reader takes it for a progress bar and says its value in the words of
// SetValueText ("%1" the progress, "%2" the maximum).
class BarGauge : public QWidget {
    Q_OBJECT
public:
    explicit BarGauge(QWidget* parent = nullptr);
    void SetColors(const QColor& fore, const QColor& back);
    void SetMinMax(int min, int max);
    void SetMaxValue(int max);
    void SetProgress(int progress);
    int Progress() const { return progress_; }
    int MaxValue() const { return max_; }
    int MinValue() const { return min_; }
    void SetValueText(const QString& format);
    QString ValueText() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void NotifyValue();
    int min_ = 0, max_ = 100, progress_ = 0;
    QColor fore_ = Qt::black, back_ = Qt::white;
    QString valueText_ = QStringLiteral("%1 su %2");
};

// An SVG picture of the suite (a resource name such as "stop"), drawn to fit its frame,
// keeping its proportions. The drawing is loaded on first paint and rendered once for each
// size it is shown at.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(const QString& picture, QWidget* parent = nullptr);
    ~PictureBox() override;
    void SetPicture(const QString& picture);
    QString Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString picture_;
    PictureCache cache_;
};

// A push button that shows an SVG picture filling it, with no caption; its hint is the tooltip.
// The picture is rendered once for each size, like PictureBox's. Having no caption, it needs
// an accessible name where it is made. Return and Enter press it as Space does.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(const QString& picture, QWidget* parent = nullptr);
    ~PictureButton() override;
    QString Picture() const { return picture_; }
    // The last press came from the keyboard (a menu it opens then shows its first item).
    bool PressedByKey() const { return pressedByKey_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QString picture_;
    PictureCache cache_;
    bool pressedByKey_ = false;
};

// A push button with a caption and a small glyph on its left (the usual OK and close pictures).
enum class Glyph { None, Ok, Close };
class GlyphButton : public QPushButton {
    Q_OBJECT
public:
    GlyphButton(const QString& caption, Glyph glyph, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Glyph glyph_;
    qreal drawnRatio_ = 0;
};

// A numeric spin field with bounds and a limit on the characters typed. A value typed
// outside the bounds is brought to the nearer bound when the field is left.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    SpinEdit(int min, int max, int maxLength, QWidget* parent = nullptr);
    // Brings what is typed into the bounds now (what leaving the field does).
    void Commit();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int maxLength_;
};

// A captioned group of option buttons laid out in columns. ItemIndex is -1 for none and is
// brought into range when set. Clicked is emitted when the pupil picks an item.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);
    void SetItems(const QStringList& items);
    QStringList Items() const;
    int Count() const { return static_cast<int>(buttons_.size()); }
    void SetItemText(int index, const QString& text);
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetColumns(int columns);
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

Q_SIGNALS:
    void Clicked();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Arrange();
    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
};

// Resource path of a picture: ":/pictures/<name>.svg".
QString PicturePath(const QString& name);
