#include "feedback/vd1binding.h"

#include <gtest/gtest.h>

TEST(Vd1Binding, LoadsEveryOperationOfTheSuitesLibrary) {
    QString error;
    EXPECT_NE(Vd1Feedback::Load(QStringLiteral(VD1_DIR), &error), nullptr) << error.toStdString();
}

TEST(Vd1Binding, RefusesALibraryThatLacksAnOperation) {
    QString error;
    EXPECT_EQ(Vd1Feedback::Load(QStringLiteral(VD1_INCOMPLETE_DIR), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("getname"))) << error.toStdString();
}

TEST(Vd1Binding, RefusesAMissingLibrary) {
    QString error;
    EXPECT_EQ(Vd1Feedback::Load(QStringLiteral("/nonexistent"), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("libvd1.so"))) << error.toStdString();
}
