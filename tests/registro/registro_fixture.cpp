// The register tests' class folder, made for the tests that drive the register from outside:
//   registro_fixture FOLDER
// makes FOLDER with the fixture pupils of classfixture.h, their sessions dated from today.
#include "classfixture.h"

#include <QCoreApplication>
#include <QDate>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    MakeFixtureClass(QString::fromLocal8Bit(argv[1]), QDate::currentDate());
    return ::testing::Test::HasFailure() ? 1 : 0;
}
