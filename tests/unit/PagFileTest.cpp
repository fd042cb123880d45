/*
 * Tests the pag settings file from both ends. WritePagFile must give the fixture's exact bytes.
 * ReadPagPiece must cut a file into pieces the way fgets would, and ReadPagLine must split each
 * piece into keyword, positions and values. Pieces joins the two sides: bytes pass through a
 * temporary file and are handed back piece by piece. The round-trip tests parse the writer's
 * output this way, and their indices depend on the writer's order: seven setting lines, then one
 * line per entry, then the group rows. OpenPagFile is checked against links, FIFOs, devices,
 * directories and sockets.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "config/PagFile.h"

#include "../common/Files.h"

namespace {
// All pieces of a file's bytes, as the reader gets them.
std::vector<std::string> Pieces(const std::string& bytes)
{
    // Collects pieces until ReadPagPiece returns false, so an empty file gives an empty vector.
    std::vector<std::string> out;
    // ReadPagPiece reads from a stream, so the bytes go through a real FILE; tmpfile's file is
    // removed when it is closed.
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    if (!f)
        return out;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // After writing, the position is at the end of the file; without the rewind the first read
    // would find nothing.
    std::rewind(f);
    std::string line;
    while (ReadPagPiece(f, line))
        out.push_back(line);
    std::fclose(f);
    return out;
}

// Gives a failing comparison a readable form. Printable ASCII stays as it is, and any other byte
// becomes a backslash and two hex digits, so a CR shows as \0D.
std::string Hex(const std::string& s)
{
    std::string out;
    // Four bytes hold the longest form: a backslash, two hex digits and the NUL.
    char buf[4];
    for (unsigned char c : s) {
        // c is unsigned char, so bytes from 0x80 up compare as large and are escaped rather than
        // taken as negative.
        std::snprintf(buf, sizeof buf, c >= 0x20 && c < 0x7F ? "%c" : "\\%02X", c);
        out += buf;
    }
    return out;
}
} // namespace

TEST(PagFile, WriterGivesTheFixtureBytes)
{
    // Entries that are not filled stay zeroed, so their texts are empty and their identifiers all
    // zero.
    CallEntry entries[32] = {};
    GroupCallEntry rows[16] = {};
    StoreText(entries[0].text, "Hallo Welt");
    const uint8_t id0[5] = {1, 2, 3, 4, 5};
    std::memcpy(entries[0].id, id0, 5);
    // This text is 26 characters long, the text length the other tests pair with model 21. It also
    // begins with a setting keyword and must still be written as entry text.
    StoreText(entries[5].text, "Summer: 26 Zeichen langxyz");
    entries[5].id[4] = 7;
    StoreText(entries[31].text, "K\xFC" "che 3");
    const uint8_t id31[5] = {255, 0, 16, 200, 9};
    std::memcpy(entries[31].id, id31, 5);
    // Bytes after a text's NUL are not written.
    entries[1].text[5] = 'x';
    for (int k = 0; k < 16; ++k) {
        StoreText(rows[k].text, "Station " + std::to_string(k + 1));
        rows[k].key = static_cast<uint8_t>(k + 1);
        rows[k].station = 1;
    }
    // Row 3 carries two-digit values, key 32 and station 16. Row 15 is emptied to text "" with
    // zeros, so the fixture covers both.
    rows[3].key = 32;
    rows[3].station = 16;
    StoreText(rows[15].text, "");
    rows[15].key = rows[15].station = 0;

    PagSettings s;
    s.pagerName = "Pager:A";
    // The blanks at both ends of this text are part of the value; the reader case "remote delete
    // text" keeps them too.
    s.remoteDeleteText = "  Fernl\xF6schung  ";
    s.modeDigit = 5;
    s.summer = 13;
    s.battery = true;
    s.charge = 2;
    s.groupMode = true;

    const std::string want = ReadAll(SOURCE_DIR "/tests/unit/data/small.pag");
    // Stops the test when the fixture reads as empty, so a failed read is not compared as if it
    // were the writer's output.
    ASSERT_FALSE(want.empty());
    const std::string got = WritePagFile(s, entries, 32, rows);
    // Comparing the Hex forms shows control and high bytes readably when the two differ.
    EXPECT_EQ(Hex(got), Hex(want));
}

TEST(PagFile, SettingValuesFollowTheControls)
{
    // With model 0 the check box alone decides: checked gives 2 and unchecked gives 0, and the
    // summer value 13 is dropped. Models 1 and 21 give the summer value whether the box is checked
    // or not.
    EXPECT_EQ(PagSummerValue(0, 13, true), 2);
    EXPECT_EQ(PagSummerValue(0, 13, false), 0);
    EXPECT_EQ(PagSummerValue(1, 13, false), 13);
    EXPECT_EQ(PagSummerValue(21, 15, true), 15);
    // The charge digit adds 1 for the first flag and 2 for the second, so both set give 3.
    EXPECT_EQ(PagChargeDigit(false, false), 0);
    EXPECT_EQ(PagChargeDigit(true, false), 1);
    EXPECT_EQ(PagChargeDigit(false, true), 2);
    EXPECT_EQ(PagChargeDigit(true, true), 3);
}

TEST(PagFile, LineReaderSaysWhatALineHolds)
{
    using K = PagKeyword;
    // Each case gives the line, the model and text length passed in, and every field expected
    // back. Fields that do not belong to the keyword hold neutral values, and the switch below
    // skips them.
    struct Case {
        const char* name;
        std::string line;
        uint8_t model;
        unsigned textLength;
        K keyword;
        // For a setting line, dp is the index of the first colon and eol the line's length. i is
        // where the value ends: at the newline, or at the end when there is none. For
        // "Batterie:1\n" that is 8, 11 and 10, and the value is the one character between the
        // colon and i.
        unsigned dp, eol, i;
        std::string value;
        int mode;          // Mode
        int vibration;     // Summer
        bool check;        // Summer (model 0), Battery, Config
        int charge;        // Charge
        bool ignored;      // Entry/Group
        std::string text;  // Entry/Group
        std::vector<int> numbers;
    };
    // Built without a newline, so eol and i both equal its length: 8 + 3 + 1 + 19 = 31. The TAB
    // follows the index with no blank between, and the cases expect such a line to be ignored.
    const std::string joined = std::string("Eintrag:003\t001 002 003 004 005");
    // Worked values. With model 1, "Summer:300" gives 12, the low four bits, since 300 = 18 × 16 +
    // 12. The entry window "300" gives 44 instead, 300 - 256. With model 0, "Summer:2" sets the
    // check and "Summer:13" does not, in line with PagSummerValue writing 2 for a checked box.
    // "LEmpfang:3" is charge 3 with model 1 but 0 with model 0. A line missing its TAB still
    // yields its text, with all five numbers 0.
    const Case cases[] = {
        {"battery", "Batterie:1\n", 21, 26, K::Battery, 8, 11, 10, "1", 0, 0, true, -1, false, "", {}},
        {"battery off", "Batterie:0\n", 21, 26, K::Battery, 8, 11, 10, "0", 0, 0, false, -1, false, "", {}},
        {"last line without end", "Konfig:4", 21, 26, K::Config, 6, 8, 8, "4", 0, 0, true, -1, false, "", {}},
        {"config off", "Konfig:3\n", 21, 26, K::Config, 6, 9, 8, "3", 0, 0, false, -1, false, "", {}},
        {"config above 0x7F", "Konfig:\xE4\n", 21, 26, K::Config, 6, 9, 8, "\xE4", 0, 0, false, -1, false, "", {}},
        {"mode 6", "FModus:6\n", 21, 26, K::Mode, 6, 9, 8, "6", 6, 0, false, -1, false, "", {}},
        {"mode 4", "FModus:4\n", 21, 26, K::Mode, 6, 9, 8, "4", 4, 0, false, -1, false, "", {}},
        {"mode not a digit", "FModus:x\n", 21, 26, K::Mode, 6, 9, 8, "x", 0, 0, false, -1, false, "", {}},
        {"mode empty", "FModus:\n", 21, 26, K::Mode, 6, 8, 7, "", 0, 0, false, -1, false, "", {}},
        {"summer 13 code 21", "Summer:13\n", 21, 26, K::Summer, 6, 10, 9, "13", 0, 13, false, -1, false, "", {}},
        {"summer 13 code 0", "Summer:13\n", 0, 18, K::Summer, 6, 10, 9, "13", 0, 13, false, -1, false, "", {}},
        {"summer 2 code 0", "Summer:2\n", 0, 18, K::Summer, 6, 9, 8, "2", 0, 2, true, -1, false, "", {}},
        {"summer low four bits", "Summer:300\n", 1, 26, K::Summer, 6, 11, 10, "300", 0, 12, false, -1, false, "", {}},
        {"charge code 0", "LEmpfang:3\n", 0, 18, K::Charge, 8, 11, 10, "3", 0, 0, false, -1, false, "", {}},
        {"charge code 1", "LEmpfang:3\n", 1, 26, K::Charge, 8, 11, 10, "3", 0, 0, false, 3, false, "", {}},
        {"charge other", "LEmpfang:7\n", 21, 26, K::Charge, 8, 11, 10, "7", 0, 0, false, 0, false, "", {}},
        {"pager name keeps later colons", "Pagername:Pager:A\n", 21, 26, K::PagerName, 9, 18, 17, "Pager:A", 0, 0, false, -1, false, "", {}},
        {"remote delete text", "Fernloeschung:  Fernl\xF6schung  \n", 21, 26, K::RemoteDeleteText, 13, 31, 30, "  Fernl\xF6schung  ", 0, 0, false, -1, false, "", {}},
        {"entry", "Eintrag:000 Hallo\t001 002 003 004 005\n", 21, 26, K::Entry, 7, 38, 37, "000 Hallo\t001 002 003 004 005", 0, 0, false, -1, false, "Hallo", {1, 2, 3, 4, 5}},
        {"window reading 300", "Eintrag:000 A\t300 000 000 000 000\n", 21, 26, K::Entry, 7, 34, 33, "000 A\t300 000 000 000 000", 0, 0, false, -1, false, "A", {44, 0, 0, 0, 0}},
        {"blank digit blank", "Eintrag:000 A\t 7   7   7   7   7 \n", 21, 26, K::Entry, 7, 34, 33, "000 A\t 7   7   7   7   7 ", 0, 0, false, -1, false, "A", {7, 7, 7, 7, 0}},
        {"entry without TAB", "Eintrag:003 Rest des Textes\n", 21, 26, K::Entry, 7, 28, 27, "003 Rest des Textes", 0, 0, false, -1, false, "Rest des Textes", {0, 0, 0, 0, 0}},
        {"index and text joined by the TAB", joined, 21, 26, K::Entry, 7, 31, 31, "003\t001 002 003 004 005", 0, 0, false, -1, true, "", {}},
        {"empty line", "\n", 21, 26, K::None, 1, 1, 2, "", 0, 0, false, -1, false, "", {}},
        {"no keyword", "Hallo\n", 21, 26, K::None, 6, 6, 7, "", 0, 0, false, -1, false, "", {}},
        {"group row", "Sonder:002 Station 3\t005 016 \n", 21, 26, K::Group, 6, 30, 29, "002 Station 3\t005 016 ", 0, 0, false, -1, false, "Station 3", {5, 16}},
        {"group row without blank", "Sonder:002\t005 016 \n", 21, 26, K::Group, 6, 20, 19, "002\t005 016 ", 0, 0, false, -1, true, "", {}},
        // A keyword inside an entry or group-call text does not make the line
        // a setting.
        {"entry text with a keyword", "Eintrag:001 Konfig: Summer:\t001 002 003 004 005\n", 21, 26, K::Entry, 7, 48, 47, "001 Konfig: Summer:\t001 002 003 004 005", 0, 0, false, -1, false, "Konfig: Summer:", {1, 2, 3, 4, 5}},
        {"remote-delete text with a keyword", "Fernloeschung:Pagername:x\n", 21, 26, K::RemoteDeleteText, 13, 26, 25, "Pagername:x", 0, 0, false, -1, false, "", {}},
        {"group text with a keyword", "Sonder:000 Pagername:x\t002 003 \n", 21, 26, K::Group, 6, 32, 31, "000 Pagername:x\t002 003 ", 0, 0, false, -1, false, "Pagername:x", {2, 3}},
        // Only a line that begins with the keyword is sure to be an entry.
        {"entry keyword later in the line", "xEintrag:001 A\t001\n", 21, 26, K::Entry, 8, 19, 18, "001 A\t001", 0, 0, false, -1, false, "A", {1, 0, 0, 0, 0}},
        {"setting keyword before an entry keyword", "Konfig:4 Eintrag:\n", 21, 26, K::Config, 6, 18, 17, "4 Eintrag:", 0, 0, true, -1, false, "", {}},
        // An over-long text keeps its slot: cut, numbers read as usual.
        {"text longer than the text length", "Eintrag:004 12345678901234567890\t009 008 007 006 005\n", 0, 18, K::Entry, 7, 53, 52, "004 12345678901234567890\t009 008 007 006 005", 0, 0, false, -1, false, "123456789012345678", {9, 8, 7, 6, 5}},
    };
    // SCOPED_TRACE puts the case name on every failure inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PagLine got = ReadPagLine(c.line, c.model, c.textLength);
        // echo must hand back the input line unchanged, whatever the keyword.
        EXPECT_EQ(got.echo, c.line);
        EXPECT_EQ(got.keyword, c.keyword);
        EXPECT_EQ(got.dp, c.dp);
        EXPECT_EQ(got.eol, c.eol);
        EXPECT_EQ(got.i, c.i);
        EXPECT_EQ(got.value, c.value);
        // Only the fields this keyword fills are compared. An ignored entry or group line is
        // checked for its flag alone.
        switch (c.keyword) {
        case K::Mode:
            EXPECT_EQ(got.mode, c.mode);
            break;
        case K::Summer:
            EXPECT_EQ(got.vibration, c.vibration);
            EXPECT_EQ(got.check, c.check);
            break;
        case K::Battery:
        case K::Config:
            EXPECT_EQ(got.check, c.check);
            break;
        case K::Charge:
            EXPECT_EQ(got.charge, c.charge);
            break;
        case K::Entry:
        case K::Group:
            EXPECT_EQ(got.ignored, c.ignored);
            if (!c.ignored) {
                EXPECT_EQ(got.text, c.text);
                // Only as many numbers as the case lists are compared: five for an entry, two for
                // a group row.
                for (size_t b = 0; b < c.numbers.size(); ++b)
                    EXPECT_EQ(got.numbers[b], c.numbers[b]) << "number " << b;
            }
            break;
        default:
            break;
        }
    }
}

TEST(PagFile, TraceLine)
{
    // The trace line shows dp, eol and i, and ends with a CR rather than a newline.
    EXPECT_EQ(PagTraceLine(ReadPagLine("Batterie:1\n", 21, 26)), "--- dp:8 eol:11 i:10 ---\r");
}

TEST(PagFile, PiecesAsFgetsDeliversThem)
{
    const std::string longLine(600, 'A');
    // Rules the cases fix. CR LF and LF both end a piece as LF. A CR not followed by LF stays in
    // the text, as does a CR at the end of the file. A piece holds at most 511 characters, so 600
    // 'A's come as 511 and then 89 with the newline, and exactly 511 characters leave the line end
    // to a piece of its own. A NUL ends the piece and drops the rest of that line, with no newline
    // added.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> pieces;
    } cases[] = {
        {"CR LF and LF end lines", "Batterie:1\r\nKonfig:4\nFModus:6", {"Batterie:1\n", "Konfig:4\n", "FModus:6"}},
        {"a lone CR is a character", "Pager\rname\r\r\n", {"Pager\rname\r\n"}},
        {"an empty line", "\r\n\n", {"\n", "\n"}},
        {"600 characters arrive in pieces", longLine + "\r\nKonfig:4", {std::string(511, 'A'), std::string(89, 'A') + "\n", "Konfig:4"}},
        {"511 characters and the line end", std::string(511, 'B') + "\r\n", {std::string(511, 'B'), "\n"}},
        {"a NUL ends the line", std::string("Konfig:4\0xyz\r\nSummer:1", 22), {"Konfig:4", "Summer:1"}},
        {"CR at the end of the file", "Konfig:4\r", {"Konfig:4\r"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pieces(c.bytes), c.pieces);
    }
    // The pieces of a long line are handled as lines of their own.
    const auto pieces = Pieces(longLine + "\n");
    ASSERT_EQ(pieces.size(), 2u);
    // The first piece has neither a newline nor a colon, so it has no keyword and both dp and eol
    // sit at its length, 511.
    const PagLine first = ReadPagLine(pieces[0], 21, 26);
    EXPECT_EQ(first.keyword, PagKeyword::None);
    EXPECT_EQ(first.eol, 511u);
    EXPECT_EQ(first.dp, 511u);
}

TEST(PagFile, WrittenFileReadsBack)
{
    CallEntry entries[64] = {};
    GroupCallEntry rows[16] = {};
    // Entries 0, 3, 6 and every third after them get a text made of setting keywords; the rest get
    // numbered texts. The reader must still take each of these lines as an entry.
    for (int n = 0; n < 64; ++n) {
        StoreText(entries[n].text, n % 3 ? "Eintrag " + std::to_string(n) : "Summer: Konfig:");
        // The bytes n × 5 + b × 51 wrap at 256. Entry 63, byte 4 is 315 + 204 = 519, which is
        // stored as 519 - 512 = 7.
        for (int b = 0; b < 5; ++b)
            entries[n].id[b] = static_cast<uint8_t>(n * 5 + b * 51);
    }
    for (int k = 0; k < 16; ++k) {
        StoreText(rows[k].text, "Gruppe \xC4" + std::to_string(k));
        rows[k].key = static_cast<uint8_t>(32 - k);
        // Keys run down from 32 and stations up from 1, so swapping the two numbers would fail.
        rows[k].station = static_cast<uint8_t>(k + 1);
    }
    PagSettings s;
    // A name with colons must come back whole, since the reader splits only at the first colon.
    s.pagerName = "Name:mit:Doppelpunkt";
    const std::string file = WritePagFile(s, entries, 64, rows);
    const auto lines = Pieces(file);
    // Seven setting lines come before the 64 entry lines and the 16 group rows; this gives the
    // indices 7 + n and 71 + k below.
    ASSERT_EQ(lines.size(), 7u + 64u + 16u);
    EXPECT_EQ(ReadPagLine(lines[0], 21, 26).value, s.pagerName);
    for (int n = 0; n < 64; ++n) {
        const PagLine l = ReadPagLine(lines[7 + n], 21, 26);
        ASSERT_EQ(l.keyword, PagKeyword::Entry);
        ASSERT_FALSE(l.ignored);
        EXPECT_EQ(l.text, entries[n].text);
        EXPECT_EQ(0, std::memcmp(l.numbers, entries[n].id, 5)) << n;
    }
    for (int k = 0; k < 16; ++k) {
        const PagLine l = ReadPagLine(lines[71 + k], 21, 26);
        ASSERT_EQ(l.keyword, PagKeyword::Group);
        EXPECT_EQ(l.text, rows[k].text);
        EXPECT_EQ(l.numbers[0], rows[k].key);
        EXPECT_EQ(l.numbers[1], rows[k].station);
    }
}

TEST(PagFile, TabsAndLineBreaksInTextsAreWrittenAsBlanks)
{
    // Texts as a paste or the pager may bring them: each TAB, CR and LF
    // inside would otherwise end a line or move the numbers after it.
    const char* texts[] = {"Tisch\t7", "Zeile\neins", "A\rB", "\r\n", "x\t\t\ty", "Konfig:4\n"};
    // Each TAB, CR and LF becomes one blank, so "\r\n" turns into two blanks and "x\t\t\ty" keeps
    // its length.
    const char* blanked[] = {"Tisch 7", "Zeile eins", "A B", "  ", "x   y", "Konfig:4 "};
    CallEntry entries[32] = {};
    GroupCallEntry rows[16] = {};
    // The 32 entries cycle through the six texts, and the last identifier byte, n, tells them
    // apart.
    for (int n = 0; n < 32; ++n) {
        StoreText(entries[n].text, texts[n % 6]);
        const uint8_t id[5] = {1, 0, 0, 0, static_cast<uint8_t>(n)};
        std::memcpy(entries[n].id, id, 5);
    }
    for (int k = 0; k < 16; ++k) {
        StoreText(rows[k].text, texts[k % 6]);
        rows[k].key = static_cast<uint8_t>(k + 1);
        rows[k].station = static_cast<uint8_t>(16 - k);
    }
    PagSettings s;
    // Both text settings hold line breaks and a setting keyword. Once blanked, the keyword must
    // stay inside the text and must not start a line of its own.
    s.pagerName = "P\nKonfig:4";
    s.remoteDeleteText = "L\xF6sch\r\n\tSummer:3";
    s.summer = 5;
    const auto lines = Pieces(WritePagFile(s, entries, 32, rows));
    ASSERT_EQ(lines.size(), 7u + 32u + 16u);
    // The LF became a blank, so "Konfig:4" stays within the pager-name line.
    EXPECT_EQ(lines[0], "Pagername:P Konfig:4\n");
    // CR, LF and TAB each become a blank, so three blanks stand between the two parts.
    EXPECT_EQ(lines[1], "Fernloeschung:L\xF6sch   Summer:3\n");
    // The fourth setting line carries the summer value, 5 here, read with model 21.
    EXPECT_EQ(ReadPagLine(lines[3], 21, 26).vibration, 5);
    EXPECT_FALSE(ReadPagLine(lines[6], 21, 26).check); // no "Konfig:4" from a text
    for (int n = 0; n < 32; ++n) {
        const PagLine l = ReadPagLine(lines[7 + n], 21, 26);
        ASSERT_EQ(l.keyword, PagKeyword::Entry) << n;
        EXPECT_EQ(l.text, blanked[n % 6]) << n;
        EXPECT_EQ(0, std::memcmp(l.numbers, entries[n].id, 5)) << n;
    }
    for (int k = 0; k < 16; ++k) {
        const PagLine l = ReadPagLine(lines[39 + k], 21, 26);
        ASSERT_EQ(l.keyword, PagKeyword::Group) << k;
        EXPECT_EQ(l.text, blanked[k % 6]) << k;
        EXPECT_EQ(l.numbers[0], rows[k].key) << k;
        EXPECT_EQ(l.numbers[1], rows[k].station) << k;
    }
}

TEST(PagFile, OnlyARegularFileIsOpenedAndNothingBlocks)
{
    const std::string dir = MakeTempDir();
    // The file is written with CR LF; the read further down expects it back with LF alone.
    WriteAll(dir + "/a.pag", "Batterie:1\r\n");
    // The link's target is relative and names the regular file, so the link must open.
    ASSERT_EQ(symlink("a.pag", (dir + "/link.pag").c_str()), 0);
    // Opening a FIFO for reading with no writer would block, so it must be refused without hanging
    // the test.
    ASSERT_EQ(mkfifo((dir + "/fifo.pag").c_str(), 0644), 0);
    // This link leads to a device rather than a regular file, so it must be refused even though it
    // is a link.
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.pag").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/ordner.pag").c_str(), 0755), 0);
    const std::string sock = dir + "/sock.pag";
    // A bound, listening socket leaves a socket file at sock.pag, which OpenPagFile must refuse.
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(s, 1), 0);

    // Only a.pag and the link to it may open. fehlt.pag is never created, so it covers a path that
    // does not exist.
    struct Case {
        const char* name;
        bool opens;
    } cases[] = {
        {"a.pag", true},     {"link.pag", true},    {"fifo.pag", false}, {"zero.pag", false},
        {"ordner.pag", false}, {"sock.pag", false}, {"fehlt.pag", false},
    };
    for (const Case& c : cases) {
        std::FILE* f = OpenPagFile(dir + "/" + c.name);
        EXPECT_EQ(f != nullptr, c.opens) << c.name;
        if (!f)
            continue;
        std::string line;
        // Any file that opens must give its first piece, with CR LF turned into LF.
        EXPECT_TRUE(ReadPagPiece(f, line)) << c.name;
        EXPECT_EQ(line, "Batterie:1\n") << c.name;
        std::fclose(f);
    }
    close(s);
    // The socket is closed first, then the whole directory is removed.
    RemoveTree(dir);
}
