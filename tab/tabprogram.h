// The times tables program: its shared values and its two windows, the setup window first.
#pragma once

#include "tab1.h"
#include "tab2.h"
#include "tabstate.h"

#include <memory>

struct TabProgram {
    // The quiz is built with the setup window or, for a quicker start, once that window has
    // shown its first frame (and always before OK is handled).
    explicit TabProgram(AppContext& ctx, HiddenWindows when = HiddenWindows::Now)
        : core(ctx), setup(std::make_unique<Ttab2f>(core, state)) {
        if (DeferredWindows* later = BuildHiddenWindows(setup.get(), when, [this] { BuildQuiz(); }))
            later->Guard(setup->BitBtn1);
    }
    ~TabProgram() {
        quiz.reset();
        setup.reset();
    }
    ProgramCore core;
    TabState state;
    std::unique_ptr<Ttab2f> setup;
    std::unique_ptr<Ttab1f> quiz;

private:
    void BuildQuiz() {
        quiz = std::make_unique<Ttab1f>(core, state);
        setup->SetQuiz(quiz.get());
        quiz->SetSetupWindow(setup.get());
    }
};
