// Tfraz1f: the fraction of a number (kind '1') and the number from its fraction (kind '2'),
// asked plain (the pupil types the result) or as a guided calculation in four steps (the
// divisor, the quotient, the multiplier, the result), each step judged and explained at once.
#pragma once

#include "frazrules.h"
#include "varfraz.h"
#include "ui/frame.h"

#include <QFrame>

class BarLabel;
class QLabel;
class QLineEdit;

class Tfraz1f : public ExerciseFrame {
    Q_OBJECT
public:
    Tfraz1f(ProgramCore& core, FrazState& state);

    Panel* Panel1;
    QFrame* Bevel1;
    QLabel* num1;
    BarLabel* segno1;
    QLabel* den1;
    QLabel* x1;
    QLabel* numero;
    QLabel* uguale;
    QLabel* numero1;
    QLabel* diviso;
    QLineEdit* Edit1;
    QLabel* uguale1;
    QLineEdit* Edit2;
    QLabel* x2;
    QLineEdit* Edit3;
    QLabel* uguale2;
    QLineEdit* Edit4;
    GlyphButton* OKBtn;

    // Started by the setup window's OK for kinds '1' and '2'.
    void StartFractionOfNumber();
    void NewPlainQuestion();
    void NewGuidedQuestion();
    // The guided steps 1 to 3, on Enter in their field.
    void Edit1KeyDown();
    void Edit2KeyDown();
    void Edit3KeyDown();
    void OKBtnClick();
    void CheckAnswer() override { OKBtnClick(); }
    QString ScoreText() const override { return FrazScoreText(session_); }

    const FractionOfNumber& Question() const { return q_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void GuidedStep(int step);
    void DrawQuestion();
    // The answer or guided step judged now, for the record of answers (before its feedback).
    void TellAnswer(const QString& step, const QString& typed, const QByteArray& expected, bool right, bool timedOut);
    void NewQuestion();
    FrazState& state_;
    FractionOfNumber q_;
};
