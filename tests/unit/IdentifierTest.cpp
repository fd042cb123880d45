#include <gtest/gtest.h>

#include "config/Identifier.h"

TEST(Identifier, LittleEndianNumberThenFifthByte)
{
    struct Case {
        uint8_t id[5];
        const char* want;
    } cases[] = {
        {{0, 0, 0, 0, 0}, "       00"},          // cleared: seven blanks, "00"
        {{1, 0, 0, 0, 2}, "       12"},          // seven blanks then "12"
        {{0, 1, 0, 0, 9}, "     2569"},          // five blanks, "256", "9"
        {{255, 255, 255, 255, 255}, "4294967295255"}, // 13 characters, no blank
        {{0x78, 0x56, 0x34, 0x12, 10}, "30541989610"},   // 0x12345678, then "10"
        {{0, 0, 0, 1, 0}, "167772160"},          // b3 is the most significant
        {{0x80, 0x96, 0x98, 0, 7}, "100000007"},  // 10000000: eight digits, no blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatIdentifier(c.id), c.want);
}
