// One QApplication for every test case of a binary, on the offscreen platform, with the
// suite's look, so that widget tests measure what the programs show.
#include "ui/program.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // No real locale, as in CI: dates use "dd/MM/yy" whatever the developer's machine says.
    setenv("LC_ALL", "C", 1);
    QApplication app(argc, argv);
    ApplySuiteLook();
    return RUN_ALL_TESTS();
}
