/*
 * Hands RunProgram a callback that builds the QuattroProgram, shows its setup and returns shared
 * ownership.
 */
#include "quattroprogram.h"
#include "ui/program.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, "quattro", [](AppContext& ctx) {
        auto program = std::make_shared<QuattroProgram>(ctx, HiddenWindows::AfterFirstFrame);
        program->setup->show();
        return std::shared_ptr<void>(program);
    });
}
