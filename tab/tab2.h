// Ttab2f: the times tables setup window, the program's main window. It restores the choices
// of the last run from record 4 of "lm1.ini", stores them again at OK and starts the quiz.
#pragma once

#include "core/review.h"
#include "tabstate.h"
#include "ui/frame.h"

class Ttab1f;
class QLabel;

class Ttab2f : public SetupFrame {
    Q_OBJECT
public:
    Ttab2f(ProgramCore& core, TabState& state);
    // The quiz that OK shows; created after this window, as the main window comes first.
    void SetQuiz(Ttab1f* quiz) { quiz_ = quiz; }

    Panel* Panel1;
    QLabel* Label1;
    SpinEdit* SpinEdit1;
    QLabel* Label2;
    SpinEdit* SpinEdit2;
    RadioGroup* RadioGroup1;
    TimeGroup* GroupBox1;
    QGroupBox* GroupBox3;
    QPushButton* schemabutton;
    GlyphButton* BitBtn1;
    GlyphButton* BitBtn2;

    void schemabuttonClick();
    void BitBtn1Click();
    void BitBtn2Click();

    // Reads the current pupil's review schedule: the review kind is enabled only when a fact
    // of the tables is due (done once the window is on the screen).
    void UpdateReview();
    const ReviewSchedule& Schedule() const { return schedule_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    ReviewSchedule schedule_;
    bool reviewRead_ = false;
    TabState& state_;
    Ttab1f* quiz_ = nullptr;
    SettingsRecord settings_;
};
