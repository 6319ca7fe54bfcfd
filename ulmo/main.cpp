/*
 * Starts the program with one maximised window whose question row is built after the first frame.
 */
#include "ui/program.h"
#include "ulmoprogram.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, "ulmo", [](AppContext& ctx) {
        auto program = std::make_shared<UlmoProgram>(ctx, HiddenWindows::AfterFirstFrame);
        program->window->ShowMaximised();
        return std::shared_ptr<void>(program);
    });
}
