// Tulmo1f: ulmo's only window, setup and exercise at once. The choices lie on Panel1, which
// covers the exercise area until OK; then the questions of the operations by 10, 100, 1000 or
// of the unit conversions are asked in the same window, and stop ends the program.
#pragma once

#include "equivalences.h"
#include "ui/frame.h"

#include <QByteArray>

class QLabel;
class QLineEdit;

class Tulmo1f : public ExerciseFrame {
    Q_OBJECT
public:
    // The question row (Panel4), hidden under Panel1 until OK, is built with the window or,
    // for a quicker start, once the window has shown its first frame (and always before OK).
    explicit Tulmo1f(ProgramCore& core, HiddenWindows questionRow = HiddenWindows::Now);

    Panel* Panel5;  // the unit scale
    Panel* Panel6;  // holds Image1
    Panel* Panel4 = nullptr;  // the question row
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr;
    GlyphButton* BitBtn1 = nullptr;
    Panel* Panel2;  // the countdown panel (the frame's timepanel)
    Panel* Panel1;  // the setup choices
    RadioGroup* RadioGroup1;
    TimeGroup* GroupBox3;
    GlyphButton* BitBtn3;
    GlyphButton* BitBtn2;
    RadioGroup* RadioGroup2;

    int LevelNumber = 1;
    int MeasureKind = 0;  // 1 length, 2 capacity, 3 weight; 0 for the operations

    // The current question.
    QByteArray OperandText, OperatorText, CommaAnswer, PointAnswer;
    QByteArray SourceUnit, TargetUnit;  // three characters

    void RadioGroup1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn1Click();
    void CheckAnswer() override;
    QString ScoreText() const override;

    // What feedback shows after a wrong answer or a timeout: "345x 10= 3450", "25 m = 2500 cm".
    QByteArray SolutionText() const;

protected:
    void EndProgram() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void BuildQuestionRow();
    void StartPowersSession();
    void StartConversionSession();
    void NewPowersQuestion();
    void NewConversionQuestion();
    void AskQuestion(const QByteArray& question);
    void FitQuestionText();
    // The answer judged now, for the record of answers (before its feedback).
    void TellAnswer(const QString& typed, bool right, bool timedOut);

    SettingsRecord settings_;
    QString fact_;  // the current question's, for the record of answers
    DefaultButton* default_ = nullptr;
    int questionFontSize_ = 16;
};
