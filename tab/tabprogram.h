// The times tables program: its shared values and its two windows, the setup window first.
#pragma once

#include "tab1.h"
#include "tab2.h"
#include "tabstate.h"

#include <memory>

struct TabProgram {
    explicit TabProgram(AppContext& ctx)
        : core(ctx), setup(std::make_unique<Ttab2f>(core, state)), quiz(std::make_unique<Ttab1f>(core, state)) {
        setup->SetQuiz(quiz.get());
        quiz->SetSetupWindow(setup.get());
    }
    ~TabProgram() {
        quiz.reset();
        setup.reset();
    }
    ProgramCore core;
    TabState state;
    std::unique_ptr<Ttab2f> setup;
    std::unique_ptr<Ttab1f> quiz;
};
