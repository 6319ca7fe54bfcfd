// The small widgets of the fraction windows: a label whose runs of dashes are drawn as a
// solid fraction bar, so that a number over a bar over a number reads as a fraction, and the
// helpers that place the design's labels.
#pragma once

#include "ui/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// Shows its text; every run of two or more dashes is drawn as a line as long as the dashes
// would be, at their height. A text of dashes alone can instead span the whole width
// (SetStretch), for a bar under a number field of fixed width.
class BarLabel : public QWidget {
    Q_OBJECT
public:
    explicit BarLabel(const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_; }
    // Sets the text and, unless the bar is stretched, fits the width to it.
    void setText(const QString& text);
    void SetStretch(bool stretch);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
    bool stretch_ = false;
};

// A label left at (x, y) in design pixels that takes the width of its text; with a height,
// its text is centred in it (the height of the answer fields beside it).
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int height = 0);
// A label of fixed design geometry with its text centred (numerators and denominators).
QLabel* MakeCentredLabel(QWidget* parent, const QString& name, QRect geometry);
// Sets a label's text and fits its width to it (the label keeps its left, top and height).
void SetLabelText(QLabel* label, const QString& text);

// An answer field without a border. The field that waits for the pupil is white; the others
// are a shade darker than the panel, their text dark enough to read.
QLineEdit* MakeAnswerField(QWidget* parent, const QString& name, QRect geometry);

// The fraction windows' colours: a teal window whose panels keep the usual grey face.
void SetFrazColours(QWidget* window, std::initializer_list<Panel*> panels);
