// The start of every program of the suite: the application, the fonts, libvd1 bound by name
// from the program's own folder (a program cannot start without it), the seams read from the
// system, then the program's windows and the event loop.
#pragma once

#include "context.h"

#include <QObject>
#include <functional>
#include <memory>

// build creates the program's windows (the main window first) and returns what owns them.
using ProgramBuilder = std::function<std::shared_ptr<void>(AppContext&)>;

int RunProgram(int argc, char** argv, const char* programName, const ProgramBuilder& build);

// Application-wide look shared by the programs and the tests: font and palette.
void ApplySuiteLook();

class QTranslator;
// Qt's own dialogs (the print dialog, the file dialog) in Italian, like the rest of the suite;
// the translator must live as long as the application.
void InstallItalianQtTexts(QTranslator& translator);
