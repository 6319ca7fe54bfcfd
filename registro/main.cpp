// registro: the class register, for the teacher.
#include "registroprogram.h"

int main(int argc, char** argv) { return RunRegistro(argc, argv); }
