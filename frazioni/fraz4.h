// Tfraz4f: comparing two fractions. A/B and C/D are shown and the pupil presses "<", ">" or
// "=" to say how A/B compares with C/D; the level decides which terms the two share.
#pragma once

#include "frazrules.h"
#include "varfraz.h"
#include "ui/frame.h"

#include <QFrame>

class BarLabel;
class QLabel;

class Tfraz4f : public ExerciseFrame {
    Q_OBJECT
public:
    Tfraz4f(ProgramCore& core, FrazState& state);

    Panel* Panel1;
    QFrame* Bevel1;
    QLabel* num1;
    BarLabel* segno1;
    QLabel* den1;
    QFrame* Bevel2;
    QLabel* num2;
    BarLabel* segno2;
    QLabel* den2;
    QPushButton* Button2;  // "<", tag 1
    QPushButton* Button1;  // ">", tag 2
    QPushButton* Button3;  // "=", tag 3
    QPushButton* Button4;  // tells how to answer; no click action

    // The three sign buttons' handler: the pressed button's tag is the answer.
    void Button1Click(QPushButton* sender);
    void Button4MouseDown();
    void Button4MouseUp();
    // The question (this window's NewQuestion).
    void facciodomanda();
    // The countdown ran out: counted wrong, the solution shown, the next question.
    void CheckAnswer() override;
    QString ScoreText() const override { return FrazScoreText(session_); }

    const Comparison& Question() const { return q_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormShow();
    // The sign chosen now (empty for a timeout), for the record of answers.
    void TellAnswer(const QString& typed, bool right, bool timedOut);
    FrazState& state_;
    Comparison q_;
};
