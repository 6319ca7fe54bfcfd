// The four operations program: its shared values and its two windows, the setup window first.
#pragma once

#include "quattro1.h"
#include "quattro2.h"
#include "var1.h"

#include <memory>

struct QuattroProgram {
    explicit QuattroProgram(AppContext& ctx)
        : core(ctx),
          setup(std::make_unique<Tquattro1f>(core, state)),
          sheet(std::make_unique<TQUATTRO2F>(core, state)) {
        setup->SetSheet(sheet.get());
        sheet->SetSetupWindow(setup.get());
    }
    ~QuattroProgram() {
        sheet.reset();
        setup.reset();
    }
    ProgramCore core;
    QuattroState state;
    std::unique_ptr<Tquattro1f> setup;
    std::unique_ptr<TQUATTRO2F> sheet;
};
