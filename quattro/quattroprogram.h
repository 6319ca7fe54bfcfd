// The four operations program: its shared values and its two windows, the setup window first.
#pragma once

#include "quattro1.h"
#include "quattro2.h"
#include "var1.h"

#include <memory>

struct QuattroProgram {
    // The sheet is built with the setup window or, for a quicker start, once that window has
    // shown its first frame (and always before OK is handled).
    explicit QuattroProgram(AppContext& ctx, HiddenWindows when = HiddenWindows::Now)
        : core(ctx), setup(std::make_unique<Tquattro1f>(core, state)) {
        if (DeferredWindows* later = BuildHiddenWindows(setup.get(), when, [this] { BuildSheet(); }))
            later->Guard(setup->ok1);
    }
    ~QuattroProgram() {
        sheet.reset();
        setup.reset();
    }
    ProgramCore core;
    QuattroState state;
    std::unique_ptr<Tquattro1f> setup;
    std::unique_ptr<TQUATTRO2F> sheet;

private:
    void BuildSheet() {
        sheet = std::make_unique<TQUATTRO2F>(core, state);
        setup->SetSheet(sheet.get());
        sheet->SetSetupWindow(setup.get());
    }
};
