// TPRIMI2F: the first calculations setup window, the program's main window. It restores the
// choices of the last run from record 11 of "lm1.ini", stores them again at OK and starts
// the quiz.
#pragma once

#include "contarellostate.h"
#include "core/review.h"
#include "ui/frame.h"

class Tprimi1f;

class TPRIMI2F : public SetupFrame {
    Q_OBJECT
public:
    TPRIMI2F(ProgramCore& core, ContarelloState& state);
    // The quiz that OK shows; created after this window, as the main window comes first.
    void SetQuiz(Tprimi1f* quiz) { quiz_ = quiz; }

    RadioGroup* RadioGroup1;  // additions or subtractions
    RadioGroup* range;        // within 10, 20 or 30
    RadioGroup* GdGroup;      // difficulty
    TimeGroup* GroupBox1;
    GlyphButton* BitBtn1;
    GlyphButton* BitBtn2;

    void BitBtn1Click();
    void BitBtn2Click();

    // Reads the current pupil's review schedule: the review kind is enabled only when a
    // calculation is due (done once the window is on the screen).
    void UpdateReview();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    ReviewSchedule schedule_;
    bool reviewRead_ = false;
    ContarelloState& state_;
    Tprimi1f* quiz_ = nullptr;
};
