// The equivalences program: its one window, which is setup and exercise window at once.
#pragma once

#include "ulmo1.h"

#include <memory>

struct UlmoProgram {
    explicit UlmoProgram(AppContext& ctx, HiddenWindows questionRow = HiddenWindows::Now)
        : core(ctx), window(std::make_unique<Tulmo1f>(core, questionRow)) {}
    ProgramCore core;
    std::unique_ptr<Tulmo1f> window;
};
