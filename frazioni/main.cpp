/*
 * Builds the program inside RunProgram's callback, shows its setup window and returns shared
 * ownership of it.
 */
#include "frazioniprogram.h"
#include "ui/program.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, "frazioni", [](AppContext& ctx) {
        auto program = std::make_shared<FrazioniProgram>(ctx, HiddenWindows::AfterFirstFrame);
        program->setup->show();
        return std::shared_ptr<void>(program);
    });
}
