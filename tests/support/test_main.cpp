// One QApplication for every test case of a binary, on the offscreen platform, with the
// suite's look, so that widget tests measure what the programs show.
#include "ui/program.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ApplySuiteLook();
    return RUN_ALL_TESTS();
}
