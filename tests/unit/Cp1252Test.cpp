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

TEST(Cp1252, EncodingComposesFirstAndMarksWhatItCannotHold)
{
    struct Case {
        std::u32string text;
        std::string bytes;
    } cases[] = {
        // One character the code page cannot hold must not empty the whole text.
        {U"Station \u0142\u4E2D 3", "Station ?? 3"},
        {U"\U0001F600", "?"},
        // Decomposed letters arrive as the code page's own; a combining mark
        // with no composed form, or alone, cannot be held.
        {U"Cafe\u0301 A\u0308rger \u212B", "Caf\xE9 \xC4rger \xC5"},
        {U"x\u0301 \u0301", "x? ?"},
        // A NUL in the text stays, and composing goes on after it.
        {std::u32string(U"a\u0308\0o\u0308", 5), std::string("\xE4\0\xF6", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeCp1252(c.text), c.bytes);
}

TEST(Cp1252, UndefinedBytesAreTheControlCharactersOfTheirNumber)
{
    // Each of the five bytes Windows-1252 leaves undefined comes back as
    // itself; other control characters of that range cannot be held.
    struct Case {
        unsigned char byte;
        char32_t character;
    } cases[] = {
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
    };
    for (const Case& c : cases) {
        const std::string bytes = std::string("a") + static_cast<char>(c.byte) + "b";
        const std::u32string wide = {U'a', c.character, U'b'};
        EXPECT_EQ(DecodeCp1252(bytes), wide) << std::hex << int(c.byte);
        EXPECT_EQ(EncodeCp1252(wide), bytes) << std::hex << int(c.byte);
    }
    for (char32_t other : {0x0080, 0x0085, 0x009F})
        EXPECT_EQ(EncodeCp1252(std::u32string(1, other)), "?") << std::hex << int(other);
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u32string wide = DecodeCp1252(all);
    EXPECT_EQ(wide.size(), all.size());
    EXPECT_EQ(wide.find(U'?'), static_cast<size_t>('?' - 1)); // only the real '?'
    EXPECT_EQ(EncodeCp1252(wide), all);
}
