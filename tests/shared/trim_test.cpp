/*
 * Checks that a typed answer is cut in place to the part from its first digit to its last, and
 * becomes "0" when it has no digit.
 */
#include "core/trim.h"

#include <gtest/gtest.h>

struct TrimCase {
    const char* typed;
    const char* cleaned;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << "\"" << c.typed << "\""; }

class TrimToDigitsTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimToDigitsTest, Cleans) {
    QByteArray answer = GetParam().typed;
    TrimToDigits(answer);
    EXPECT_EQ(answer, QByteArray(GetParam().cleaned));
}

// Signs between digits stay, signs outside them go: "-0,5 m" loses its minus and its unit but
// keeps the comma.
INSTANTIATE_TEST_SUITE_P(Answers, TrimToDigitsTest,
                         ::testing::Values(TrimCase{"3/4", "3/4"}, TrimCase{" 12 ", "12"}, TrimCase{"a5", "5"},
                                           TrimCase{"5a", "5"}, TrimCase{"abc", "0"}, TrimCase{"x", "0"},
                                           TrimCase{"4.", "4"}, TrimCase{"7", "7"}, TrimCase{"-0,5 m", "0,5"}));

// 300 + 2 + 10 = 312 characters, more than one length byte can count.
TEST(TrimToDigits, AnswersLongerThan255CharactersAreCleanedWhole) {
    QByteArray answer = QByteArray(300, ' ') + "42" + QByteArray(10, 'x');
    TrimToDigits(answer);
    EXPECT_EQ(answer, QByteArray("42"));
    QByteArray noDigit(256, 'z');
    TrimToDigits(noDigit);
    EXPECT_EQ(noDigit, QByteArray("0"));
}
