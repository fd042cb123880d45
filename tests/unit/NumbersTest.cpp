/*
 * Checks ParseDecimal, which reads a number from a text bounded by a length, and ReadNumberWindow
 * and WindowIsFull, which read three-character windows, against fixed cases.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "protocol/wire/Numbers.h"

TEST(Numbers, DecimalReadsLikeAtoiWithinBounds)
{
    struct Case { const char* s; size_t len; int32_t want; } cases[] = {
        {"12", 2, 12}, {"  -7x", 5, -7}, {"+5", 2, 5}, {"", 0, 0}, {"abc", 3, 0},
        {"123", 2, 12}, // never past len
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimal(c.s, c.len), c.want) << c.s;
}

TEST(Numbers, WindowsKeepPrintableCharacters)
{
    // In "1 2" the blank is dropped and the digits join to 12. "300" gives 44, which is 300 - 256.
    // A start past the text, such as 5 in "12", gives 0.
    struct Case { const char* s; size_t pos; uint8_t want; } cases[] = {
        {" 12", 0, 12}, {"012", 0, 12}, {"1 2", 0, 12}, {"300", 0, 44}, {"   ", 0, 0},
        {"x 7 ", 1, 7}, {"12", 1, 2}, {"12", 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumberWindow(c.s, std::strlen(c.s), c.pos), c.want) << c.s;
    // "009" counts as full with three digits. " 7 " has blanks and "00" has only two characters,
    // so neither is full.
    EXPECT_TRUE(WindowIsFull("009", 3, 0));
    EXPECT_FALSE(WindowIsFull(" 7 ", 3, 0));
    EXPECT_FALSE(WindowIsFull("00", 2, 0));
}
