// Tfraz3f: a fraction typed as a numerator and a denominator. It asks the complementary
// fraction (kind '3', 1 - a/b) and a decimal number as a decimal fraction (kind '5') in two
// steps, and a decimal fraction as a decimal number (kind '6') in the denominator field alone.
#pragma once

#include "frazrules.h"
#include "varfraz.h"
#include "ui/frame.h"

class BarLabel;
class QLabel;
class QLineEdit;

class Tfraz3f : public ExerciseFrame {
    Q_OBJECT
public:
    Tfraz3f(ProgramCore& core, FrazState& state);

    Panel* Panel1;
    BarLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    BarLabel* Label4;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    GlyphButton* ok;

    // The numerator step, on Enter while ok is disabled.
    void Edit1KeyDown();
    // Edit2 got the focus within the window: the countdown goes on, the bar where it was.
    void Edit2Enter();
    // The denominator step (the only one of kind '6') or the timeout.
    void okClick();
    void CheckAnswer() override { okClick(); }
    QString ScoreText() const override { return FrazScoreText(session_); }

    const Complement& ComplementQuestion() const { return complement_; }
    const DecimalQuestion& DecimalQuestionShown() const { return decimal_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormShow();
    void NewQuestion();
    void NewComplementQuestion();
    void NewDecimalToFractionQuestion();
    void NewFractionToDecimalQuestion();
    void OpenNumeratorStep();
    QByteArray ExpectedNumerator() const;
    QByteArray ExpectedDenominator() const;
    QByteArray TimeoutText() const;
    // The current question and the answer judged now, for the record of answers.
    QString AnswerFact() const;
    void TellAnswer(const char* step, const QString& typed, const QByteArray& expected, bool right, bool timedOut);

    FrazState& state_;
    char kind_ = '3';
    Complement complement_;
    DecimalQuestion decimal_;
    bool numeratorRight_ = false;
    bool checking_ = false;  // a check runs: nothing but its own end restarts the countdown
};
