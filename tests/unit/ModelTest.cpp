/*
 * Checks how a version reply maps to a model code, how that code sets the entry count and text
 * limits, and that ResetModel restores the shared globals PagerModel, EntryCount and TextLength.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/wire/Model.h"

// Matching is by case-sensitive substring anywhere in the reply, and the earliest table entry
// wins: "RB-L6 V2.1 V1.3" gives 31, not the 2 that "V1.3" alone gives.
TEST(Model, VersionReplyGivesTheFirstTableEntryFound)
{
    struct Case {
        const char* reply;
        int code;
    } cases[] = {
        {"Rufboje RB-K7 V2.3", 21},
        {"RB-K7 V2.0", 20},
        {"RB-L6 V2.0", 30},
        {"RB-L7 V1.1", 30},          // not 31
        {"RB-L7 V1.0", 30},
        {"Rufboje RB-L7 V2.0", 0},   // no entry for RB-L7 2.0, no bare version 1.x
        {"RB-L7 V2.4", 31},
        {"RB-L6 V2.2", 0},           // RB-L6 above 2.1 is unknown
        {"RB-L6 V2.1 V1.3", 31},     // table order, not position in the reply
        {"V1.3 RB-L6 V2.1", 31},
        {"Pager V1.10", 1},          // contains "V1.1"
        {"V1.2", 1},
        {"V1.3", 2},
        {"V1.4", 2},
        {"Pager V1.0", 0},
        {"V1.5", 0},
        {"", 0},
        {"irgendwas", 0},
        {"rb-k7 v2.3", 0},           // case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModelCodeFromReply(c.reply), c.code) << c.reply;
}

// Codes 1 and 2 raise the text length and entry text limit over code 0; codes 20 and above also
// double the entries and raise the group limit.
TEST(Model, LimitsFollowTheCode)
{
    struct Case {
        uint8_t code;
        uint32_t entries;
        uint8_t textLength;
        int entryTyped;
        int groupTyped;
    } cases[] = {
        {0, 32, 18, 14, 14},  {1, 32, 26, 26, 14},  {2, 32, 26, 26, 14},
        {20, 64, 26, 26, 26}, {21, 64, 26, 26, 26}, {30, 64, 26, 26, 26},
        {31, 64, 26, 26, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(EntryCountOfModel(c.code), c.entries);
        EXPECT_EQ(TextLengthOfModel(c.code), c.textLength);
        EXPECT_EQ(EntryTextLimitOfModel(c.code), c.entryTyped);
        EXPECT_EQ(GroupTextLimitOfModel(c.code), c.groupTyped);
    }
}

TEST(Model, ResetRestoresTheStartValues)
{
    // These differ from the start values, so the checks below show that ResetModel wrote each one.
    PagerModel = 21;
    EntryCount = 32;
    TextLength = 26;
    ResetModel();
    EXPECT_EQ(PagerModel, 0);
    EXPECT_EQ(EntryCount, 64u);
    EXPECT_EQ(TextLength, 18);
}
