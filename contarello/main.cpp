/*
 * Builds the program inside the callback given to RunProgram, notes the review switch, then shows
 * the setup window.
 */
#include "contarelloprogram.h"
#include "ui/program.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    return RunProgram(argc, argv, "contarello", [](AppContext& ctx) {
        auto program = std::make_shared<ContarelloProgram>(ctx, HiddenWindows::AfterFirstFrame);
        program->state.StartInReview = QCoreApplication::arguments().contains(QStringLiteral("--ripasso"));
        program->setup->show();
        // Though typed void, this pointer still runs ~ContarelloProgram when its last owner lets
        // go.
        return std::shared_ptr<void>(program);
    });
}
