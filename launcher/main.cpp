// lumetto: the launcher of the suite.
#include "lm1.h"

#include "ui/program.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, "lumetto", StartLauncher); }
