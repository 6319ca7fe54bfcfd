// The times tables program's shared values: the choices of the setup window, held for the
// whole run and read by the quiz.
#pragma once

struct TabState {
    int FromTable = 2;
    int ToTable = 9;
    bool IsMultiplication = true;
    bool SchemaOn = false;
};
