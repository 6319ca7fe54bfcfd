// Tfraz0f: the setup window of the fractions program, its main window. The pupil picks one
// of six kinds of exercise, its level and the time per answer; OK stores the choice in
// record 6 of "lm1.ini", fixes the level's numbers and opens the exercise window of the kind.
#pragma once

#include "varfraz.h"
#include "ui/frame.h"

class Tfraz1f;
class Tfraz3f;
class Tfraz4f;

class Tfraz0f : public SetupFrame {
    Q_OBJECT
public:
    Tfraz0f(ProgramCore& core, FrazState& state);
    // The exercise windows, created after this one.
    void SetExerciseWindows(Tfraz1f* fraz1, Tfraz3f* fraz3, Tfraz4f* fraz4);

    RadioGroup* RadioGroup1;
    RadioGroup* RadioGroup2;
    TimeGroup* GroupBox2;
    Panel* Panel1;
    GlyphButton* BitBtn2;
    GlyphButton* BitBtn1;

    void RadioGroup1Click();
    void BitBtn2Click();
    void BitBtn1Click();

private:
    void FormCreate();
    FrazState& state_;
    SettingsRecord settings_;
    Tfraz1f* fraz1_ = nullptr;
    Tfraz3f* fraz3_ = nullptr;
    Tfraz4f* fraz4_ = nullptr;
};
