// Tprimi1f: the first calculations quiz. One addition or subtraction at a time, helped in
// mode 1 by red counters drawn one by one and by a number line whose numbers can be clicked;
// the answer is typed or clicked and judged at once.
#pragma once

#include "contarellostate.h"
#include "core/review.h"
#include "ui/frame.h"

#include <QByteArray>
#include <QColor>
#include <QLabel>
#include <array>

class QLineEdit;

// A counter: a round token with a fill and a thin dark outline. An emptied counter takes the
// window's background as its fill, so only its outline stays.
class CounterShape : public QWidget {
    Q_OBJECT
public:
    explicit CounterShape(QWidget* parent = nullptr);
    void SetFill(const QColor& fill);
    QColor Fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor fill_ = Qt::red;
};

// A number of a number line: a label to press, with the mouse or, once Tab has reached the
// line, with Return or Space; the arrows go to the next and the previous number. A screen
// reader takes it for a button named by the number in words.
class NumberTile : public QLabel {
    Q_OBJECT
public:
    NumberTile(int value, QWidget* parent);
    int Value() const { return value_; }

Q_SIGNALS:
    void Picked(NumberTile* tile);
    // An arrow key: +1 for the next number, -1 for the previous one.
    void Step(NumberTile* tile, int direction);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void ShowFocus(bool on);
    int value_;
};

class Tprimi1f : public ExerciseFrame {
    Q_OBJECT
public:
    Tprimi1f(ProgramCore& core, ContarelloState& state);

    QLabel* Label1;  // first operand
    QLabel* Label2;  // sign
    QLabel* Label3;  // second operand
    QLabel* Label4;  // "="
    QLineEdit* Edit1;
    std::array<CounterShape*, 30> Shape{};  // Shape[0] is Shape1
    Panel* linea3;                          // 0 to 10
    Panel* linea2;                          // 0 to 20
    Panel* linea;                           // 21 to 30, upright
    std::array<QLabel*, 42> NumberLabels{}; // Label5 .. Label46
    QTimer* Timer2;

    // The current question.
    int FirstOperand = 0;
    int SecondOperand = 0;
    int ExpectedResult = 0;
    int AnimationStep = 0;
    // The kind of the current question: the session's, or in a review the listed fact's.
    bool AskingSubtraction = false;

    void NewQuestion();
    void Timer2Timer();
    void Edit1KeyUp();
    void Label5Click(QLabel* sender);
    // The number of the lines that Tab reaches (the last one the arrows went to).
    NumberTile* LineStop() const { return lineStop_; }
    void CheckAnswer() override;
    QString ScoreText() const override;

    // "7 + 5 = 12", "8 - 5 = 3".
    QByteArray Equation() const;
    // The current calculation as the record of answers names it: "7+5" or "12-3".
    QString FactText() const;
    // Counter n, 1..30.
    CounterShape* Counter(int n) const { return Shape.at(static_cast<size_t>(n - 1)); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void StopOtherTimers() override;
    void RecordSession() override;
    void EndProgram() override;

private:
    void FormShow();
    // One tick of the drawing; true when the drawing is complete.
    bool DrawStep();
    void ShowAnswerField();
    // The answer judged now, for the record of answers (before its feedback).
    void TellAnswer(bool right, bool timedOut);
    void MoveOnLine(NumberTile* from, int direction);
    void SetLineStop(NumberTile* tile);
    ContarelloState& state_;
    ReviewQueue review_;
    NumberTile* lineStop_ = nullptr;
};
