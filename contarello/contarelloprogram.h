// The first calculations program: its shared values and its two windows, the setup window
// first.
#pragma once

#include "contarellostate.h"
#include "primi1.h"
#include "primi2.h"

#include <memory>

struct ContarelloProgram {
    explicit ContarelloProgram(AppContext& ctx)
        : core(ctx), setup(std::make_unique<TPRIMI2F>(core, state)), quiz(std::make_unique<Tprimi1f>(core, state)) {
        setup->SetQuiz(quiz.get());
        quiz->SetSetupWindow(setup.get());
    }
    ~ContarelloProgram() {
        quiz.reset();
        setup.reset();
    }
    ProgramCore core;
    ContarelloState state;
    std::unique_ptr<TPRIMI2F> setup;
    std::unique_ptr<Tprimi1f> quiz;
};
