#include <gtest/gtest.h>

#include <string>

#include "config/Cp1252.h"

TEST(Cp1252, UmlautsAndEuroConvertBothWays)
{
    const std::string bytes = "Fernl\xF6schung \xC4\xD6\xDC\xE4\xFC\xDF \x80";
    const std::u32string wide = U"Fernlöschung ÄÖÜäüß €";
    EXPECT_EQ(DecodeCp1252(bytes), wide);
    EXPECT_EQ(EncodeCp1252(wide), bytes);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // One character the code page cannot hold must not empty the whole text.
    EXPECT_EQ(EncodeCp1252(U"Station \u0142\u4E2D 3"), "Station ?? 3");
    EXPECT_EQ(EncodeCp1252(U"\U0001F600"), "?");
}

TEST(Cp1252, UndefinedBytesDecodeToQuestionMarks)
{
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const std::string bytes = std::string("a") + static_cast<char>(b) + "b";
        EXPECT_EQ(DecodeCp1252(bytes), U"a?b") << std::hex << int(b);
    }
}

TEST(Cp1252, EveryDefinedByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        all.push_back(static_cast<char>(b));
    }
    const std::u32string wide = DecodeCp1252(all);
    EXPECT_EQ(wide.size(), all.size());
    EXPECT_EQ(wide.find(U'?'), static_cast<size_t>('?' - 1)); // only the real '?'
    EXPECT_EQ(EncodeCp1252(wide), all);
}
