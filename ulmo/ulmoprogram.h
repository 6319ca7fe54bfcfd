// The equivalences program: its one window, which is setup and exercise window at once.
#pragma once

#include "ulmo1.h"

#include <memory>

struct UlmoProgram {
    explicit UlmoProgram(AppContext& ctx) : core(ctx), window(std::make_unique<Tulmo1f>(core)) {}
    ProgramCore core;
    std::unique_ptr<Tulmo1f> window;
};
