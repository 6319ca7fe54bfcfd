// Ttab1f: the times tables quiz. One fact of one table at a time, asked as a multiplication
// or a division, judged as soon as enough digits are typed, beside the optional schema of
// products.
#pragma once

#include "core/review.h"
#include "tabstate.h"
#include "ui/frame.h"

#include <QByteArray>

class QLineEdit;
class QTableWidget;

class Ttab1f : public ExerciseFrame {
    Q_OBJECT
public:
    Ttab1f(ProgramCore& core, TabState& state);

    Panel* Panel1;
    QLineEdit* Edit1;
    QTableWidget* StringGrid1;

    // The current question.
    int TableNumber = 0;
    int Multiplier = 0;
    int Product = 0;
    QByteArray MultiplierText, ProductText;
    // The kind of the current question: the session's, or in a review the listed fact's.
    bool AskingMultiplication = true;

    void NewQuestion();
    void CheckAnswer() override;
    void Edit1KeyUp();
    QString ScoreText() const override;

    // The equation of the current fact: "7 x 3 = 21" or "21 : 7 = 3".
    QByteArray Equation() const;
    // The current fact as the record of answers names it: "7x3" or "21:7".
    QString FactText() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormShow();
    // The answer judged now, for the record of answers (before its feedback).
    void TellAnswer(const QByteArray& expected, bool right);
    void SetCell(int col, int row, const QByteArray& text);
    TabState& state_;
    ReviewQueue review_;
};
