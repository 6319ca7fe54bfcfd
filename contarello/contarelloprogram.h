// The first calculations program: its shared values and its two windows, the setup window
// first.
#pragma once

#include "contarellostate.h"
#include "primi1.h"
#include "primi2.h"

#include <memory>

struct ContarelloProgram {
    // The quiz is built with the setup window or, for a quicker start, once that window has
    // shown its first frame (and always before OK is handled).
    explicit ContarelloProgram(AppContext& ctx, HiddenWindows when = HiddenWindows::Now)
        : core(ctx), setup(std::make_unique<TPRIMI2F>(core, state)) {
        if (DeferredWindows* later = BuildHiddenWindows(setup.get(), when, [this] { BuildQuiz(); }))
            later->Guard(setup->BitBtn1);
    }
    ~ContarelloProgram() {
        quiz.reset();
        setup.reset();
    }
    ProgramCore core;
    ContarelloState state;
    std::unique_ptr<TPRIMI2F> setup;
    std::unique_ptr<Tprimi1f> quiz;

private:
    void BuildQuiz() {
        quiz = std::make_unique<Tprimi1f>(core, state);
        setup->SetQuiz(quiz.get());
        quiz->SetSetupWindow(setup.get());
    }
};
