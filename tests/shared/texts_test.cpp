/*
 * Checks the conversion between QString and code page 1252, and the short texts kept as a length
 * byte followed by a fixed field.
 */
#include "core/texts.h"

#include <gtest/gtest.h>

TEST(Cp1252, RoundTripsTheCharactersThatDifferFromLatin1) {
    const QByteArray bytes("\x80\x8a\x9c\x9f\xe0\xf2\xe8", 7);
    const QString text = FromCp1252(bytes);
    EXPECT_EQ(text, QString::fromUtf8("€ŠœŸàòè"));
    EXPECT_EQ(ToCp1252(text), bytes);
}

// The emoji takes two UTF-16 units in a QString but must give one question mark.
TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a中b😀c")), QByteArray("a?b?c"));
}

TEST(ShortText, CutsToCapacityAndZeroesTheRest) {
    unsigned char field[9];
    // Filled with non-zero bytes, so the zeroes found later were written by the call.
    std::memset(field, 0xAA, sizeof field);
    WriteShortText(field, 8, "15/12/2005");
    EXPECT_EQ(field[0], 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(field + 1), 8), QByteArray("15/12/20"));
    WriteShortText(field, 8, "ab");
    const unsigned char expected[9] = {2, 'a', 'b', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(field, expected, 9));
}

TEST(ShortText, LengthByteLargerThanItsFieldIsTakenAsTheField) {
    const unsigned char field[4] = {200, 'a', 'b', 'c'};
    EXPECT_EQ(ReadShortText(field, 3), QByteArray("abc"));
}
