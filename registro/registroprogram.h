// The start of the class register: with a folder on the command line it opens that class,
// otherwise the last class opened; "--esporta FILE CARTELLA" writes the spreadsheet of a
// class without a window, for a school's scripts. Unlike the exercise programs it needs
// neither libvd1 nor the voice.
#pragma once

int RunRegistro(int argc, char** argv);
