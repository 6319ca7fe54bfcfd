// The fractions program: its shared values and its four windows, created in this order: the
// setup window (the main window), then the three exercise windows, hidden.
#pragma once

#include "fraz0.h"
#include "fraz1.h"
#include "fraz3.h"
#include "fraz4.h"
#include "varfraz.h"

#include <memory>

struct FrazioniProgram {
    // The exercise windows are built with the setup window or, for a quicker start, once that
    // window has shown its first frame (and always before OK is handled).
    explicit FrazioniProgram(AppContext& ctx, HiddenWindows when = HiddenWindows::Now)
        : core(ctx), setup(std::make_unique<Tfraz0f>(core, state)) {
        if (DeferredWindows* later = BuildHiddenWindows(setup.get(), when, [this] { BuildExerciseWindows(); }))
            later->Guard(setup->BitBtn2);
    }
    ~FrazioniProgram() {
        fraz4.reset();
        fraz3.reset();
        fraz1.reset();
        setup.reset();
    }
    ProgramCore core;
    FrazState state;
    std::unique_ptr<Tfraz0f> setup;
    std::unique_ptr<Tfraz1f> fraz1;
    std::unique_ptr<Tfraz3f> fraz3;
    std::unique_ptr<Tfraz4f> fraz4;

private:
    void BuildExerciseWindows() {
        fraz1 = std::make_unique<Tfraz1f>(core, state);
        fraz3 = std::make_unique<Tfraz3f>(core, state);
        fraz4 = std::make_unique<Tfraz4f>(core, state);
        setup->SetExerciseWindows(fraz1.get(), fraz3.get(), fraz4.get());
        for (ExerciseFrame* w : {static_cast<ExerciseFrame*>(fraz1.get()), static_cast<ExerciseFrame*>(fraz3.get()),
                                 static_cast<ExerciseFrame*>(fraz4.get())})
            w->SetSetupWindow(setup.get());
    }
};
