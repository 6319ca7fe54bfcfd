// Tquattro1f: the setup window of the four operations, the program's main window. The pupil
// chooses the operation and its level; the choice is kept in slot 2 of record 3 of
// "lm1.ini" and OK opens the column sheet.
#pragma once

#include "var1.h"
#include "ui/frame.h"

class TQUATTRO2F;

class Tquattro1f : public SetupFrame {
    Q_OBJECT
public:
    Tquattro1f(ProgramCore& core, QuattroState& state);
    // The sheet that OK shows; created after this window, as the main window comes first.
    void SetSheet(TQUATTRO2F* sheet) { sheet_ = sheet; }

    PictureBox* Image1;
    RadioGroup* RadioGroup1;
    RadioGroup* RadioGroup2;
    QGroupBox* GroupBox3;
    GlyphButton* esc1;
    GlyphButton* ok1;

    void RadioGroup1Click();
    void ok1Click();
    void esc1Click();

private:
    void FormCreate();
    QuattroState& state_;
    TQUATTRO2F* sheet_ = nullptr;
    SettingsRecord settings_;
};
