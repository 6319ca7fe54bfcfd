#include "feedback/vd1binding.h"

#include <QLibrary>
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

// The operations beyond the nine are asked of the library by name and may be missing: the
// voice and the area to keep in view then do nothing, and every dialog still comes.
TEST(Vd1Binding, ALibraryWithTheNineOperationsOnlyStillServesEveryCall) {
    QString error;
    auto lib = Vd1Feedback::Load(QStringLiteral(VD1_NINE_DIR), &error);
    ASSERT_NE(lib, nullptr) << error.toStdString();
    QLibrary same(QStringLiteral(VD1_NINE_DIR "/libvd1.so"));
    ASSERT_TRUE(same.load());
    const auto* calls = reinterpret_cast<const int*>(same.resolve("calls"));
    ASSERT_NE(calls, nullptr);
    const int before = *calls;
    lib->KeepInView(QRect(10, 20, 300, 100));
    lib->SetVoice([](void*, const char*) {}, nullptr);
    lib->errore2("7 + 5 = 12 scrivo 2 e porto 1");
    lib->KeepInView(QRect());
    EXPECT_EQ(*calls, before + 1);
}
