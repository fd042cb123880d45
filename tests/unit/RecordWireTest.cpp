/*
 * Tests record replies and record commands. ReadEntryReply and ReadGroupReply take the text that
 * follows "Text:" up to the first ETX, read three-character number windows after the ETX, and
 * report a status. Both readers are checked on the same replies. The Build functions frame a text
 * between STX and ETX, write numbers with three digits, and shorten a text so the command stays
 * within 63 characters. TableText reads a fixed 30-byte text field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/wire/RecordWire.h"

namespace {
// STX and ETX are single control bytes, held as strings so they can be joined into replies and
// commands.
const std::string STX(1, '\x02');
const std::string ETX(1, '\x03');
} // namespace

TEST(RecordWire, EntryReplyGivesTextAndIdentifier)
{
    const RecordReply r =
        ReadEntryReply("Pos:3 Text:Kasse 2" + ETX + " 012 034 056 078 009 Ende");
    EXPECT_EQ(r.status, RecordStatus::Ok);
    EXPECT_EQ(r.text, "Kasse 2");
    const uint8_t want[5] = {12, 34, 56, 78, 9};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.numbers[i], want[i]) << i;
}

TEST(RecordWire, GroupReplyGivesStationThenKey)
{
    // Here "Ende" comes before the text; in the entry reply above it comes last. Both orders are
    // accepted.
    const RecordReply r = ReadGroupReply("Pos:4 Ende Text:Kueche" + ETX + " 002 017");
    EXPECT_EQ(r.status, RecordStatus::Ok);
    EXPECT_EQ(r.text, "Kueche");
    EXPECT_EQ(r.numbers[0], 2);  // station
    EXPECT_EQ(r.numbers[1], 17); // key
}

TEST(RecordWire, ReplyStatusesAndTexts)
{
    const std::string long30(30, 'x');
    // Status rules: without "Ende", or with "Pos" lacking its colon, the reply is NotRecord.
    // Without "Text:" it is NoText, and without an ETX it is NoEtx. A 30-character text comes back
    // with 29 characters.
    struct Case {
        std::string reply;
        RecordStatus entry; // ReadEntryReply
        std::string text;
    } cases[] = {
        {"Pos:1 Text:A" + ETX + " 001 002 003 004 005", RecordStatus::NotRecord, ""}, // no "Ende"
        {"Pos 1 Ende Text:A" + ETX, RecordStatus::NotRecord, ""},                   // "Pos" without ':'
        {"Pos:1 Ende" + ETX + " 001", RecordStatus::NoText, ""},
        {"Pos:1 Ende Text:abc", RecordStatus::NoEtx, ""},
        {"Pos:1" + ETX + " Ende Text:abc", RecordStatus::Ok, ""}, // ETX before "Text:"
        {"Pos:1 Ende Text:" + ETX, RecordStatus::Ok, ""},
        {"Pos:1 Ende Text:" + long30 + ETX, RecordStatus::Ok, long30.substr(0, 29)},
        {"Pos:1 Ende Text:a" + ETX + "b" + ETX, RecordStatus::Ok, "a"}, // first ETX ends it
    };
    // Each reply goes through both readers, which must agree on status and text.
    for (const auto& c : cases) {
        const RecordReply e = ReadEntryReply(c.reply);
        EXPECT_EQ(e.status, c.entry) << c.reply;
        EXPECT_EQ(e.text, c.text) << c.reply;
        const RecordReply g = ReadGroupReply(c.reply);
        EXPECT_EQ(g.status, c.entry) << c.reply;
        EXPECT_EQ(g.text, c.text) << c.reply;
    }
}

TEST(RecordWire, NumbersAfterEtxNeverPastTheEnd)
{
    // The reply ends inside the third window: the rest read as missing.
    const RecordReply r = ReadEntryReply("Pos:1 Ende Text:A" + ETX + " 001 002 0");
    // The third window at ETX + 10 holds a single "0" before the end. The fourth and fifth lie
    // past the end and read 0.
    EXPECT_EQ(r.status, RecordStatus::Ok);
    const uint8_t want[5] = {1, 2, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.numbers[i], want[i]) << i;
    // ETX as the last character.
    const RecordReply g = ReadGroupReply("Pos:1 Ende Text:A" + ETX);
    EXPECT_EQ(g.status, RecordStatus::Ok);
    EXPECT_EQ(g.numbers[0], 0);
    EXPECT_EQ(g.numbers[1], 0);
}

TEST(RecordWire, GroupReplyWithoutEtxReadsFromTheStart)
{
    // The windows start at 0 and 4 of the reply.
    const RecordReply r = ReadGroupReply("005 011 Pos:2 Ende Text:abc");
    // NoEtx still fills the numbers; only the text stays empty.
    EXPECT_EQ(r.status, RecordStatus::NoEtx);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.numbers[0], 5);
    EXPECT_EQ(r.numbers[1], 11);
}

TEST(RecordWire, NumberWindows)
{
    struct Case { const char* window; uint8_t want; } cases[] = {
        {" 12", 12}, {"012", 12}, {"1 2", 12}, {"300", 44}, {"   ", 0},
    };
    for (const auto& c : cases) {
        // The reply ends right after the window, so each window's three characters are the last of
        // the reply.
        const RecordReply r = ReadEntryReply("Pos:0 Ende Text:" + ETX + " " + c.window);
        EXPECT_EQ(r.numbers[0], c.want) << '"' << c.window << '"';
    }
}

TEST(RecordWire, ReadCommands)
{
    // The index is plain decimal with no padding, unlike the three-digit numbers in a write.
    EXPECT_EQ(BuildEntryRead(0), ">Lese:0");
    EXPECT_EQ(BuildEntryRead(63), ">Lese:63");
    EXPECT_EQ(BuildGroupRead(15), ">Le-Kueche:15");
}

TEST(RecordWire, WriteCommands)
{
    // Numbers in a write take three digits, so 0 becomes 000 and 12 becomes 012.
    const uint8_t id[5] = {12, 34, 56, 255, 0};
    EXPECT_EQ(BuildEntryWrite(7, "Kasse 2", id),
              ">Setze:7 " + STX + "Kasse 2" + ETX + " 012 034 056 255 000 Ende");
    EXPECT_EQ(BuildGroupWrite(0, "Station 1", 1, 1),
              ">Se-Kueche:0 " + STX + "Station 1" + ETX + " 001 001 Ende");
    // Station goes before key.
    EXPECT_EQ(BuildGroupWrite(3, "K", 2, 5), ">Se-Kueche:3 " + STX + "K" + ETX + " 002 005 Ende");
    // A text with format characters is sent as it is.
    EXPECT_EQ(BuildEntryWrite(1, "%s%n%%", id),
              ">Setze:1 " + STX + "%s%n%%" + ETX + " 012 034 056 255 000 Ende");
    EXPECT_EQ(BuildTextSetting(">Setze Adresstext:", "Pager:%s"), ">Setze Adresstext:Pager:%s");
}

TEST(RecordWire, LongestCommandsAreExactly63)
{
    const uint8_t id[5] = {255, 255, 255, 255, 255};
    // Two-digit entry number, 26 characters: exactly 63, nothing cut.
    const std::string t26(26, 'a');
    // The frame adds up to 63: ">Setze:63 " is 10 characters, STX 1, the text 26, ETX 1, the five
    // numbers with their blanks 20, and " Ende" 5.
    const std::string full = BuildEntryWrite(63, t26, id);
    EXPECT_EQ(full.size(), 63u);
    EXPECT_NE(full.find(t26 + ETX), std::string::npos);

    // Longer texts are shortened to what fits, the frame stays whole.
    const std::string t29(29, 'b');
    // A one-digit index frees one character, so entries 0 and 9 keep 27 of the 29 characters,
    // while 10 and 63 keep 26.
    struct Case { unsigned n; size_t keep; } cases[] = {{10, 26}, {63, 26}, {9, 27}, {0, 27}};
    for (const auto& c : cases) {
        const std::string cmd = BuildEntryWrite(c.n, t29, id);
        EXPECT_EQ(cmd.size(), 63u) << c.n;
        EXPECT_NE(cmd.find(STX + std::string(c.keep, 'b') + ETX + " 255 255 255 255 255 Ende"),
                  std::string::npos)
            << c.n;
    }
    // Group rows always fit a 29-character text.
    EXPECT_EQ(BuildGroupWrite(15, t29, 16, 32).size(), 14u + 29 + 2 + 13);

    // The two text settings: 37 and 45 characters fit exactly.
    const std::string t60(60, 'c');
    // The prefix is 26 characters, and 26 + 37 = 63. Below, the prefix is 18 characters, and 18 +
    // 45 = 63.
    const std::string fl = BuildTextSetting(">Setze Text_Fernloeschung:", t60);
    EXPECT_EQ(fl, ">Setze Text_Fernloeschung:" + std::string(37, 'c'));
    const std::string pn = BuildTextSetting(">Setze Adresstext:", t60);
    EXPECT_EQ(pn, ">Setze Adresstext:" + std::string(45, 'c'));
    EXPECT_EQ(BuildTextSetting(">Setze Adresstext:", std::string(45, 'd')).size(), 63u);
}

TEST(RecordWire, TableTextStopsAtNulOrThirtyBytes)
{
    char a[30];
    std::memset(a, 'z', sizeof a);
    // Four bytes are copied, "abc" and its NUL, so the text stops before the 'z' bytes.
    std::memcpy(a, "abc", 4);
    EXPECT_EQ(TableText(a), "abc");
    std::memset(a, 'z', sizeof a);
    // With no NUL anywhere, all 30 bytes are taken, and the read stops at the end of the field.
    EXPECT_EQ(TableText(a), std::string(30, 'z'));
}
