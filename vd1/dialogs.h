// The dialogs of libvd1: praise, wrong answer, explanation, hint, time out, grade and the
// pupil's name. Each is application-modal, stays above the programs' full-screen windows and
// is sized from the screen it opens on, so that it reads the same at 800 x 600 and 1920 x 1080.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QSvgRenderer;

namespace vd1 {

// A dialog made smaller to fit beside what it must leave in view: its lengths times scale,
// and no wider than width pixels (0: as wide as the screen lets it be).
struct Fit {
    double scale = 1.0;
    int width = 0;
};

// Lengths of the dialogs on one screen: a design length at 800 x 600 times the screen's unit.
class Look {
public:
    explicit Look(QSize screen, const Fit& fit = {});
    int Px(double design) const;
    QFont Font(double designPx, bool bold = false) const;
    // Room for the texts of a dialog.
    int TextWidth() const;
    int TextHeight() const;

private:
    QSize screen_;
    double unit_;
    int width_;
};

// The colours of one kind of dialog.
struct Theme {
    QColor background, border, heading, button;
};

// A picture of the library (":/vd1/<name>.svg"), drawn at a fixed size keeping its
// proportions. It is read when the dialog that shows it is built.
class Picture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ Name CONSTANT)
public:
    Picture(const QString& name, int height, QWidget* parent);
    QString Name() const { return name_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString name_;
    QSvgRenderer* renderer_;
};

// A text as the program gave it: lines centred, long lines wrapped at blanks, and a word
// longer than the room wrapped where it must. text() is the text shown, lines split by "\n".
// A text with a line that starts with "---" is a fraction written over three lines (the
// comparison exercises write "3", "-----  <", "4"): its lines are centred on that bar, which
// is drawn as a solid line, with what follows the dashes hanging to its right.
class TextBlock : public QLabel {
    Q_OBJECT
public:
    TextBlock(const QString& text, QWidget* parent);
    // The size the text needs in at most maxWidth with font.
    QSize Measure(const QFont& font, int maxWidth) const;
    // Takes font and the size that Measure gives.
    void Fit(const QFont& font, int maxWidth);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Lays the lines out in width; draws them when painter is given; returns the height and,
    // in *widest, the widest line.
    qreal LayOut(const QFont& font, qreal width, QPainter* painter, qreal* widest) const;
    // The same for a fraction; false when the text is none or its lines do not fit in width.
    bool LayOutFraction(const QFont& font, qreal width, QPainter* painter, qreal* height, qreal* widest) const;
};

// What every dialog shares: the window's flags and modality, the background, the OK button,
// and the keys it answers: only a key pressed while it is shown. A key held down since before
// (the Return that answered the question) and auto-repeated presses never close it, so a
// child who keeps a key pressed a moment too long still reads the message.
class FeedbackDialog : public QDialog {
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // What the voice says of the dialog, one part a line; a screen reader reads it too.
    QString Spoken() const { return spoken_; }

protected:
    FeedbackDialog(QWidget* parent, const Theme& theme, const Fit& fit = {});
    // The dialog's words also go to the voice, the first time it is shown.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Lets a key pressed in the dialog and held repeat in its text fields (holding Backspace),
    // though never Return, Enter or Escape.
    void AllowHeldKeysInFields() { heldKeysInFields_ = true; }
    QLabel* AddHeading(QBoxLayout* layout, const QString& text, double designPx, const QColor& color);
    QPushButton* MakeButton(const QString& text, const QColor& color);
    // The picture beside the heading, as the first row of the dialog.
    void AddTopRow(const QString& picture, double pictureHeight, const QString& heading, double headingPx);
    // The two texts of a call; empty ones are left out. Side by side when they fit, as the
    // two halves of a comparison do, one above the other otherwise.
    void AddTexts(const QString& text1, const QString& text2);
    void AddOkButton();
    void SetMinimumContentWidth(double design);
    void Finish();
    void paintEvent(QPaintEvent* e) override;

    Look look_;
    Theme theme_;
    QBoxLayout* layout_;
    QString spoken_;  // what the voice says, one part a line

private:
    QSet<int> pressedHere_;  // keys whose press came while the dialog was shown
    QHash<int, quint64> releasedAt_;  // the time of each key's last release
    bool heldKeysInFields_ = false;
    bool said_ = false;
};

// esatto1..esatto3: a praise and its picture, closing by itself after 1.5 s, at a key or a click.
class PraiseDialog : public FeedbackDialog {
    Q_OBJECT
public:
    PraiseDialog(QWidget* parent, int which, const Fit& fit = {});
    static constexpr int kShowMs = 1500;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QTimer timer_;
};

enum class MessageKind { WrongAnswer, Explanation, Hint, TimeOut };

// errore1, errore2, messaggio1, scaduto1: a heading, a picture, the texts, OK.
class MessageDialog : public FeedbackDialog {
    Q_OBJECT
public:
    MessageDialog(QWidget* parent, MessageKind kind, const QString& text1, const QString& text2, const Fit& fit = {});
};

// voto3: the grade, a picture that fits it, a word, and the right answers over the questions.
class GradeDialog : public FeedbackDialog {
    Q_OBJECT
public:
    GradeDialog(QWidget* parent, int displayMode, int grade, int rightCount, int questionCount, const Fit& fit = {});
};

// getname: the pupil's three lines, edited in three fields.
class NameDialog : public FeedbackDialog {
    Q_OBJECT
public:
    NameDialog(QWidget* parent, const std::array<QString, 3>& lines);
    std::array<QString, 3> Lines() const;
    static constexpr int kMaxLine = 255;
    // Whether the first line may hold the character c (one or two UTF-16 halves): its first
    // characters name the results files, which cannot hold "/" nor what Windows-1252 has not.
    static bool NameMayHold(const QString& c);

private:
    std::array<QLineEdit*, 3> fields_{};
};

// A line as a name field takes it: no control characters or line breaks, at most 255 characters.
QString CleanLine(const QString& line);

// The window the dialogs belong to: the program's active window, if any.
QWidget* HostWindow();

// Where the dialogs' words go (voce1); null: nowhere.
void SetVoice(void (*say)(void* user, const char* text), void* user);

// The part of the screen that the dialogs opened from now on leave in view (visibile1);
// an empty rectangle: none, and the dialogs open in the middle of their window. It also ends
// the second part that AlsoKeepInView gave.
void KeepInView(const QRect& area);
QRect KeptInView();
// A second part that they leave in view where there is room for it too (visibile2); an
// empty rectangle: none.
void AlsoKeepInView(const QRect& area);

// A dialog built by make as large as it can be, and placed, when a part of the screen is
// to be left in view, below, beside or above it within the screen: made again smaller
// while it does not fit there, and where it least covers it when it fits nowhere. A place
// off the second part as well comes first, at any of those sizes; without one, the second
// part is not looked at.
std::unique_ptr<FeedbackDialog> MakePlaced(const std::function<std::unique_ptr<FeedbackDialog>(const Fit&)>& make);

}  // namespace vd1
