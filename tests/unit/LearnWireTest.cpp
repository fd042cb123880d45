#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "protocol/wire/LearnWire.h"

namespace {
using Id = std::array<uint8_t, 5>;

Id Read(const std::string& report, bool* found = nullptr)
{
    Id id;
    id.fill(0xEE);
    const bool ok = ReadLearnedId(report, id.data());
    if (found)
        *found = ok;
    return id;
}
} // namespace

TEST(LearnWire, ReadsTheFiveIdentifierBytes)
{
    struct Case { std::string report; Id want; } cases[] = {
        {"empfangen Adresse: 012 034 056 078 009", {12, 34, 56, 78, 9}},
        // Any width, low 8 bits of each number.
        {"empfangen Adresse: 1 22 300 4 5", {1, 22, 44, 4, 5}},
        // Only the first ':' counts; the text before it does not matter.
        {"X: 7 8 9 10 11 Adresse: 1 2 3 4 5", {7, 8, 9, 10, 11}},
        // A blank at a start position: that number is 0 and the next starts
        // one character further on.
        {"Adresse:  5 6 7 8", {0, 5, 6, 7, 8}},
        {"Adresse: 1  2 3 4", {1, 0, 2, 3, 4}},
        // Three characters taken: the fourth is skipped as the separator,
        // whatever it is.
        {"Adresse: 1234567890123456789", {123, 567 & 0xFF, 901 & 0xFF, 345 & 0xFF, 789 & 0xFF}},
        // A sign belongs to the number; a non-digit ends the digits.
        {"Adresse: -1 +2 3x 4 5", {255, 2, 3, 4, 5}},
        // Bytes 0x80..0xFF end a number like a blank does.
        {std::string("Adresse: 1\xB0" "2 3 4 5"), {1, 2, 3, 4, 5}},
        {std::string("Adresse: \xFF" "9 3 4 5 6"), {0, 9, 3, 4, 5}},
        // Control characters end a number, too.
        {"Adresse: 12\r34\t5 6 7", {12, 34, 5, 6, 7}},
        // Windows past the ':' but nothing to read.
        {"Adresse:", {0, 0, 0, 0, 0}},
        {"Adresse: ", {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        bool found = false;
        EXPECT_EQ(Read(c.report, &found), c.want) << c.report;
        EXPECT_TRUE(found) << c.report;
    }
}

TEST(LearnWire, ReportEndingEarlyGivesZeroForTheMissingNumbers)
{
    // The report is cut out of a longer buffer that holds more digits after
    // its end: nothing past the end may be read.
    const std::string buffer = "empfangen Adresse: 1 22 3 444 555";
    struct Case { size_t len; Id want; } cases[] = {
        {buffer.find(':') + 1, {0, 0, 0, 0, 0}},
        {buffer.find(':') + 3, {1, 0, 0, 0, 0}},
        {buffer.find(':') + 5, {1, 2, 0, 0, 0}},   // "22" cut after one digit
        {buffer.find(':') + 8, {1, 22, 3, 0, 0}},
        {buffer.find(':') + 11, {1, 22, 3, 44, 0}},
        {buffer.size() - 1, {1, 22, 3, 444 & 0xFF, 55}},
    };
    for (const auto& c : cases) {
        // A heap copy of exactly len bytes, so that a sanitizer build catches
        // a read past the end.
        const std::string report = buffer.substr(0, c.len);
        EXPECT_EQ(Read(report), c.want) << report;
    }
}

TEST(LearnWire, WithoutColonNothingIsRead)
{
    bool found = true;
    EXPECT_EQ(Read("empfangen Adresse 1 2 3 4 5", &found), (Id{0, 0, 0, 0, 0}));
    EXPECT_FALSE(found);
    EXPECT_EQ(Read("", &found), (Id{0, 0, 0, 0, 0}));
    EXPECT_FALSE(found);
}

TEST(LearnWire, ReportAndReplyTests)
{
    struct Case { const char* text; bool report, on, off; } cases[] = {
        {"Ruf empfangen, Adresse: 1 2 3 4 5", true, false, false},
        {"Adresse: 1 2 3 4 5", false, false, false},
        {"empfangen 1 2 3 4 5", false, false, false},
        {"empfangen Adresse : 1 2 3 4 5", false, false, false}, // blank before ':'
        {"Empfangen Adresse: 1 2 3 4 5", false, false, false},  // case counts
        {"Lernmodus : 1 uebernommen", false, true, false},
        {"Lernmodus : 0 uebernommen", false, true, true},
        {"Lernmodus:0 uebernommen", false, true, false},        // blanks around ':' needed
        {"Lernmodus : 0", false, false, false},
        {"uebernommen", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLearnReport(c.text), c.report) << c.text;
        EXPECT_EQ(LearnOnAccepted(c.text), c.on) << c.text;
        EXPECT_EQ(LearnOffAccepted(c.text), c.off) << c.text;
    }
    EXPECT_STREQ(kLearnOnCommand, ">Setze Lernmodus:1");
    EXPECT_STREQ(kLearnOffCommand, ">Setze Lernmodus:0");
}

TEST(LearnWire, DuplicateTestFindsTheFirstMatchingEntry)
{
    CallEntry entries[kMaxEntries] = {};
    for (int i = 0; i < kMaxEntries; ++i)
        for (int b = 0; b < 5; ++b)
            entries[i].id[b] = static_cast<uint8_t>(i + 1);
    const uint8_t fifth[5] = {5, 5, 5, 5, 5};
    EXPECT_EQ(FindEntryWithId(entries, 64, fifth), 4);
    const uint8_t partial[5] = {5, 5, 5, 5, 6};
    EXPECT_EQ(FindEntryWithId(entries, 64, partial), -1);

    // Only the first `count` entries are looked at.
    const uint8_t fortieth[5] = {40, 40, 40, 40, 40};
    EXPECT_EQ(FindEntryWithId(entries, 32, fortieth), -1);
    EXPECT_EQ(FindEntryWithId(entries, 64, fortieth), 39);
    EXPECT_EQ(FindEntryWithId(entries, 1000, fortieth), 39); // capped at the table

    // Five zeros match the first entry without an identifier.
    std::memset(entries[7].id, 0, 5);
    std::memset(entries[9].id, 0, 5);
    const uint8_t none[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(FindEntryWithId(entries, 64, none), 7);
}
