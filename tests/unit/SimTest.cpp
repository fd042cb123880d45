// The simulated pager: every command answered in the form the tool reads,
// its knobs, and the hidapi semantics of the functions over it.
#include <gtest/gtest.h>

#include <hidapi/hidapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "PagerSim.h"
#include "link/PagerIds.h"
#include "protocol/wire/Model.h"
#include "protocol/wire/Numbers.h"
#include "protocol/wire/SettingsWire.h"

using pagersim::Pager;
using pagersim::Sim;

namespace {

const char STX = '\x02';
const char ETX = '\x03';

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A reply must fit the 64-byte report with its NUL.
void ExpectFits(const std::string& reply, const std::string& command)
{
    EXPECT_LE(reply.size(), 63u) << command;
    // An embedded NUL would end the reply early for a reader that takes the report as a C string,
    // as Transact does.
    EXPECT_EQ(reply.find('\0'), std::string::npos) << command;
}

std::string Answer(const std::string& command)
{
    const std::string r = Sim().Answer(command);
    ExpectFits(r, command);
    return r;
}

// Gives npos when there is no ETX; tests assert against that before they use the position.
size_t Etx(const std::string& r) { return r.find(ETX); }

// Reads through the same ReadNumberWindow the tool uses, bounded by the reply's size.
uint8_t Window(const std::string& r, size_t pos) { return ReadNumberWindow(r.data(), r.size(), pos); }

// The learn report's five numbers as the tool reads them: from colon + 2,
// up to three characters above the blank each, one separator after each.
std::vector<int> LearnBytes(const std::string& r)
{
    std::vector<int> out;
    size_t pos = r.find(':') + 2;
    // For " 012 034 056 078 009", colon + 2 is the '0' of 012. Three characters are taken and
    // parsed to 12, and pos moves on by 4 to the '0' of 034.
    for (int i = 0; i < 5; ++i) {
        size_t n = 0;
        while (n < 3 && pos + n < r.size() && static_cast<unsigned char>(r[pos + n]) > 0x20
               && static_cast<unsigned char>(r[pos + n]) < 0x80)
            ++n;
        // & 0xFF keeps a value within a byte, so 300 becomes 44.
        out.push_back(ParseDecimal(r.data() + pos, n) & 0xFF);
        pos += n + 1;
    }
    return out;
}

std::string EntryCommand(unsigned n, const std::string& text, const uint8_t id[5])
{
    char buf[96];
    // Unlike BuildEntryWrite, nothing shortens the text here; snprintf stops only at the 96-byte
    // buffer, which holds the 63-character frames used in these tests.
    std::snprintf(buf, sizeof buf, ">Setze:%u %c%s%c %03u %03u %03u %03u %03u Ende", n, STX,
                  text.c_str(), ETX, id[0], id[1], id[2], id[3], id[4]);
    return buf;
}

std::string GroupCommand(unsigned k, const std::string& text, unsigned station, unsigned key)
{
    char buf[96];
    // Station is written before key, the order the simulator stores and reads back.
    std::snprintf(buf, sizeof buf, ">Se-Kueche:%u %c%s%c %03u %03u Ende", k, STX, text.c_str(), ETX,
                  station, key);
    return buf;
}

// The simulator is shared, so it is reset before and after each test. Every handle the test opened
// is closed in TearDown, so no state or handle carries over to the next test.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override { Sim().Reset(); }
    void TearDown() override
    {
        // Close takes a handle out of open_ once it is closed, so no handle is closed twice.
        for (hid_device* d : open_)
            hid_close(d);
        Sim().Reset();
    }
    hid_device* Open()
    {
        hid_device* d = hid_open(kPagerVendorId, kPagerProductId, nullptr);
        // Only a successful open is tracked, so TearDown never passes null to hid_close.
        if (d)
            open_.push_back(d);
        return d;
    }
    void Close(hid_device* d)
    {
        hid_close(d);
        open_.erase(std::remove(open_.begin(), open_.end(), d), open_.end());
    }
    static int Write(hid_device* d, const std::string& command)
    {
        // Byte 0 is the report id, 0 because the pager has no numbered reports. Up to 63 command
        // bytes follow, and the zeroed rest ends the command with a NUL.
        unsigned char report[65] = {};
        std::memcpy(report + 1, command.data(), std::min<size_t>(command.size(), 63));
        return hid_write(d, report, sizeof report);
    }
    // The tool's transaction: drain up to five, write, poll up to 1500 reads
    // 2 ms apart. Returns the reply text, or "<none>".
    static std::string Transact(hid_device* d, const std::string& command)
    {
        unsigned char in[96] = {};
        // Drains up to five waiting reports so an old one is not taken as this command's answer,
        // stopping at the first read that returns 0.
        for (int i = 0; i < 5 && hid_read(d, in, 65) != 0; ++i) {
        }
        if (Write(d, command) < 0)
            return "<write failed>";
        // 1500 reads 2 ms apart give the reply about 3 s to arrive.
        for (int i = 0; i < 1500; ++i) {
            // in is larger than any read and zeroed each time, so the string always ends: even 64
            // bytes without a NUL stop at in[64].
            std::memset(in, 0, sizeof in);
            if (hid_read(d, in, 65) > 0)
                return std::string(reinterpret_cast<char*>(in));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return "<none>";
    }
    // Reads until a report arrives or ~2 s pass; returns the byte count.
    static int ReadSoon(hid_device* d, unsigned char* buf)
    {
        for (int i = 0; i < 1000; ++i) {
            const int n = hid_read(d, buf, 65);
            // A negative count is returned as well, so a dead handle ends the wait at once.
            if (n != 0)
                return n;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return 0;
    }
    std::vector<hid_device*> open_;
};

// ---- replies, command by command ----

TEST_F(SimTest, VersionReplyNamesTheModel)
{
    // The version text sets the model. The two longer version texts give codes 21 and 30 with 64
    // entries. The "Pager" versions give 2 and 0 with 32, and an unknown text falls to code 0 with
    // 32.
    struct Case { const char* version; uint8_t code; int entries; } cases[] = {
        {"Rufboje RB-K7 V2.3", 21, 64}, {"Rufboje RB-L7 V1.1", 30, 64}, {"Pager V1.3", 2, 32},
        {"Pager V1.0", 0, 32}, {"Funkpager 7", 0, 32},
    };
    for (const auto& c : cases) {
        Sim().Reset(c.version);
        const std::string r = Answer(">@");
        EXPECT_EQ(r, c.version);
        EXPECT_EQ(ModelCodeFromReply(r), c.code) << c.version;
        EXPECT_EQ(Sim().Mem().entryCount, c.entries) << c.version;
    }
}

TEST_F(SimTest, ListRepliesCarryValuesWhereTheToolReadsThem)
{
    auto& m = Sim().Mem();
    m.remoteDeleteMode = 5;
    m.battery = 1;
    // optionByte is what E_Vibration reports, as "012" for 12.
    m.optionByte = 12;
    m.configByte = 6;
    m.remoteDeleteText = "  Fernl\xF6schung  ";
    // The name holds a colon; the text reader must keep it, since it splits only at the first
    // colon.
    m.pagerName = "K\xFC" "che:2";

    std::string r = Answer(">List Modus_Fernloeschung");
    EXPECT_TRUE(Has(r, "Fernloeschung")) << r;
    int d = -1;
    ASSERT_TRUE(ReadDigitAfterColon(r, d));
    EXPECT_EQ(d, 5);

    r = Answer(">List Text_Fernloeschung");
    EXPECT_TRUE(Has(r, "Text_Fernloeschung")) << r;
    std::string t;
    ASSERT_TRUE(ReadTextAfterColon(r, t));
    EXPECT_EQ(t, "  Fernl\xF6schung  ");
    // The remote-delete text reply ends with a CR, which the text reader stops at.
    EXPECT_EQ(r.back(), '\r');

    r = Answer(">List Adresstext");
    EXPECT_TRUE(Has(r, "Adresstext")) << r;
    ASSERT_TRUE(ReadTextAfterColon(r, t));
    EXPECT_EQ(t, "K\xFC" "che:2");

    r = Answer(">List Debug");
    EXPECT_TRUE(Has(r, "Debug")) << r;
    ASSERT_TRUE(ReadPrintableDigitAfterColon(r, d));
    // Only bit 0 of the Debug digit is checked; it follows battery, and with battery 0 the digit
    // is 0.
    EXPECT_EQ(d & 1, 1);

    r = Answer(">List E_Vibration");
    EXPECT_EQ(r, "E_Vibration:012"); // three digits, as the tool writes the byte
    uint8_t v = 0;
    char c = 0;
    ASSERT_TRUE(ReadVibration(r, v, c));
    EXPECT_EQ(v, 12);
    // c is the third digit of "012".
    EXPECT_EQ(c, '2');

    r = Answer(">List Konfiguration");
    EXPECT_TRUE(Has(r, "Konfiguration")) << r;
    ASSERT_TRUE(ReadDigitAfterColon(r, d));
    EXPECT_EQ(d, 6);

    m.battery = 0;
    ASSERT_TRUE(ReadPrintableDigitAfterColon(Answer(">List Debug"), d));
    EXPECT_EQ(d, 0);
}

TEST_F(SimTest, SetzeCommandsAreStoredAndAcknowledged)
{
    // Repeatertest is refused while no repeater is present, so one is set here.
    Sim().Mem().repeaterPresent = true;
    struct Case {
        const char* command;
        std::vector<const char*> mustContain;
    } cases[] = {
        {">Setze Debug:001", {"uebernommen", "Debug"}},
        {">Setze E_Vibration:009", {"uebernommen", "E_Vibration"}},
        {">Setze Konfiguration:2", {"Konfiguration"}},
        {">Setze Modus_Fernloeschung:6", {"uebernommen", "Modus_Fernloeschung"}},
        {">Setze Text_Fernloeschung:Alles weg", {"uebern", "Setze Text_Fernloeschung"}},
        {">Setze Adresstext:K\xFC" "che", {"uebern", "Setze Adresstext"}},
        {">Setze GRTS:001", {"uebernommen"}},
        {">Setze Lernmodus:1", {"uebernommen", "Lernmodus"}},
        {">Setze Repeatertest:1", {"uebernommen"}},
        {">Setze Repeateruhrzeit:14.05;09 12/13/26", {}},
    };
    for (const auto& c : cases) {
        const std::string r = Answer(c.command);
        EXPECT_FALSE(r.empty()) << c.command;
        for (const char* part : c.mustContain)
            EXPECT_TRUE(Has(r, part)) << c.command << " -> " << r;
    }
    // Values land in fields of other names. Debug:001 sets battery, E_Vibration:009 sets
    // optionByte, and the clock command fills hour 14, minute 5, second 9 and the date.
    const auto& m = Sim().Mem();
    EXPECT_EQ(m.battery, 1);
    EXPECT_EQ(m.optionByte, 9);
    EXPECT_EQ(m.configByte, 2);
    EXPECT_EQ(m.remoteDeleteMode, 6);
    EXPECT_EQ(m.remoteDeleteText, "Alles weg");
    EXPECT_EQ(m.pagerName, "K\xFC" "che");
    EXPECT_EQ(m.grts, 1);
    EXPECT_TRUE(m.learnMode);
    EXPECT_EQ(m.repeaterHour, 14);
    EXPECT_EQ(m.repeaterMinute, 5);
    EXPECT_EQ(m.repeaterSecond, 9);
    EXPECT_EQ(m.repeaterDate, "12/13/26");

    const std::string off = Answer(">Setze Lernmodus:0");
    // Switching learn mode off is acknowledged as "Lernmodus : 0", with blanks around the colon.
    EXPECT_TRUE(Has(off, "uebernommen") && Has(off, "Lernmodus : 0")) << off;
    EXPECT_FALSE(Sim().Mem().learnMode);
    Answer(">Setze Debug:000");
    Answer(">Setze GRTS:000");
    EXPECT_EQ(Sim().Mem().battery, 0);
    EXPECT_EQ(Sim().Mem().grts, 0);

    // What the pager writes it reads back in the tool's reading.
    Answer(">Setze E_Vibration:006");
    uint8_t v = 0;
    char c = 0;
    ASSERT_TRUE(ReadVibration(Answer(">List E_Vibration"), v, c));
    EXPECT_EQ(v, 6);
    std::string t;
    ASSERT_TRUE(ReadTextAfterColon(Answer(">List Text_Fernloeschung"), t));
    EXPECT_EQ(t, "Alles weg");
}

TEST_F(SimTest, RefusedValuesAndUnknownCommandsGetAnErrorWithoutTheKeywords)
{
    // The mode above 7 and Debug 2 are outside what the tests accept. 256 is past a byte, entry 64
    // and row 16 are past their tables, "List Debug" lacks the '>', and "" is empty.
    const char* bad[] = {
        ">Setze Modus_Fernloeschung:8", ">Setze Debug:2", ">Setze E_Vibration:256",
        ">Setze Konfiguration:x", ">Setze Lernmodus:", ">Setze Repeateruhrzeit:25.00;00 01/01/27",
        ">Lese:64", ">Le-Kueche:16", ">Lese:x", ">Setze:3 kein Text", ">Frage", "List Debug",
        ">List Unbekannt", "",
    };
    const auto before = Sim().Dump();
    for (const char* cmd : bad) {
        const std::string r = Answer(cmd);
        EXPECT_FALSE(r.empty()) << cmd;
        // An error reply must hold none of the words a reader looks for, so it cannot pass as a
        // value.
        for (const char* part : {"uebern", "Pos:", "Debug", "Konfiguration", "Lernmodus", "Text:",
                                 "Fernloeschung", "E_Vibration", "aktuell"})
            EXPECT_FALSE(Has(r, part)) << cmd << " -> " << r;
    }
    // A refused command changes nothing: the dump matches the one taken before.
    EXPECT_EQ(Sim().Dump(), before);
}

TEST_F(SimTest, EntryRecordsTravelBothWays)
{
    const uint8_t id[5] = {12, 34, 56, 78, 9};
    std::string r = Answer(EntryCommand(5, "Kasse 2", id));
    EXPECT_TRUE(Has(r, "uebern") && Has(r, "Pos")) << r;
    EXPECT_EQ(Sim().Mem().entries[5].text, "Kasse 2");

    r = Answer(">Lese:5");
    for (const char* part : {"Pos:", "Ende", "Text:"})
        EXPECT_TRUE(Has(r, part)) << r;
    const size_t etx = Etx(r);
    ASSERT_NE(etx, std::string::npos);
    const size_t text = r.find("Text:") + 5;
    EXPECT_EQ(r.substr(text, etx - text), "Kasse 2");
    // The windows sit 2, 6, 10, 14 and 18 after the ETX: one blank, then three digits and a blank
    // for each number.
    const size_t offsets[] = {2, 6, 10, 14, 18};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Window(r, etx + offsets[i]), id[i]) << i;
    EXPECT_EQ(r.substr(etx + 1, 20), " 012 034 056 078 009");

    // The longest record the tool writes: a 26-character text at entry 63,
    // and 27 characters at entry 9; both come back whole.
    const std::string t26(26, 'A'), t27 = "\xC4" + std::string(26, 'b');
    Answer(EntryCommand(63, t26, id));
    Answer(EntryCommand(9, t27, id));
    for (auto [n, t] : {std::pair<int, std::string>{63, t26}, {9, t27}}) {
        r = Answer(">Lese:" + std::to_string(n));
        const size_t e = Etx(r), s = r.find("Text:") + 5;
        EXPECT_EQ(r.substr(s, e - s), t) << n;
        // The fifth window, ETX + 18, holds id[4], which is 9.
        EXPECT_EQ(Window(r, e + 18), 9) << n;
        EXPECT_TRUE(Has(r, "Ende")) << n;
    }

    // A 32-entry pager has no entry 32.
    Sim().Reset("Pager V1.3");
    // Entries run 0 to 31 on this model, so 32 is refused for reading and for writing.
    EXPECT_FALSE(Has(Answer(">Lese:32"), "Pos:"));
    EXPECT_FALSE(Has(Answer(EntryCommand(32, "x", id)), "uebern"));
    EXPECT_TRUE(Has(Answer(">Lese:31"), "Pos:"));
}

TEST_F(SimTest, GroupRowsTravelStationBeforeKey)
{
    std::string r = Answer(GroupCommand(3, "Station 1", 2, 17));
    EXPECT_TRUE(Has(r, "uebern") && Has(r, "Pos")) << r;
    const auto& g = Sim().Mem().groups[3];
    EXPECT_EQ(g.station, 2);
    EXPECT_EQ(g.key, 17);
    EXPECT_EQ(g.text, "Station 1");

    r = Answer(">Le-Kueche:3");
    for (const char* part : {"Pos:", "Ende", "Text:"})
        EXPECT_TRUE(Has(r, part)) << r;
    const size_t etx = Etx(r);
    ASSERT_NE(etx, std::string::npos);
    EXPECT_EQ(Window(r, etx + 2), 2);  // station
    EXPECT_EQ(Window(r, etx + 6), 17); // key
    // "Station 1" is 9 characters, so the text begins right after "Text:".
    EXPECT_EQ(r.substr(r.find("Text:") + 5, 9), "Station 1");
}

TEST_F(SimTest, LearnReportOnlyWhileLearning)
{
    const uint8_t id[5] = {12, 34, 56, 78, 9};
    hid_device* d = Open();
    ASSERT_NE(d, nullptr);
    unsigned char buf[65];
    Sim().PressButton(id);
    EXPECT_EQ(hid_read(d, buf, 65), 0) << "no report outside learn mode";

    Transact(d, ">Setze Lernmodus:1");
    Sim().PressButton(id);
    // The report arrives after a delay, so ReadSoon polls for it; all 64 data bytes come in.
    ASSERT_EQ(ReadSoon(d, buf), 64);
    const std::string r(reinterpret_cast<char*>(buf));
    EXPECT_TRUE(Has(r, "empfangen") && Has(r, "Adresse:")) << r;
    const size_t colon = r.find(':');
    // A blank follows the colon, which is why LearnBytes starts at colon + 2.
    EXPECT_EQ(r[colon + 1], ' ');
    EXPECT_EQ(r.substr(colon + 1), " 012 034 056 078 009");
    EXPECT_EQ(LearnBytes(r), (std::vector<int>{12, 34, 56, 78, 9}));

    Transact(d, ">Setze Lernmodus:0");
    Sim().PressButton(id);
    EXPECT_EQ(hid_read(d, buf, 65), 0);
}

TEST_F(SimTest, RepeaterStatusAndClock)
{
    auto& m = Sim().Mem();
    // Absent: the test is refused, the status says nothing current.
    EXPECT_FALSE(Has(Answer(">Setze Repeatertest:1"), "uebernommen"));
    EXPECT_FALSE(Has(Answer(">Lese Repeaterstatus"), "aktuell"));

    m.repeaterPresent = true;
    m.repeaterHour = 7;
    m.repeaterMinute = 45;
    EXPECT_TRUE(Has(Answer(">Setze Repeatertest:1"), "uebernommen"));
    std::string r = Answer(">Lese Repeaterstatus");
    EXPECT_TRUE(Has(r, "aktuell")) << r;
    // In ":  1 07:45" the '1' is at colon + 3, the hour at colon + 5 and the minute at colon + 8.
    // Asserting colon + 9 inside the reply makes sure the minute's second digit exists.
    size_t c = r.find(':');
    ASSERT_LT(c + 9, r.size());
    EXPECT_EQ(r[c + 3], '1');
    EXPECT_EQ(ParseDecimal(r.data() + c + 5, 2), 7);
    EXPECT_EQ(ParseDecimal(r.data() + c + 8, 2), 45);

    // The clock command sets hour 9 and minute 3, which the status then shows as "09" and "03".
    Answer(">Setze Repeateruhrzeit:09.03;07 02/01/27");
    r = Answer(">Lese Repeaterstatus");
    c = r.find(':');
    EXPECT_EQ(r.substr(c + 5, 2), "09");
    EXPECT_EQ(r.substr(c + 8, 2), "03");

    m.repeaterCurrent = false; // stale: no '1' at colon + 3
    r = Answer(">Lese Repeaterstatus");
    EXPECT_NE(r[r.find(':') + 3], '1') << r;
}

TEST_F(SimTest, BootloaderAnswersOnceThenNothing)
{
    hid_device* d = Open();
    ASSERT_NE(d, nullptr);
    const std::string r = Transact(d, ">Bootloader");
    EXPECT_NE(r, "<none>");
    EXPECT_TRUE(Sim().Mem().inBootloader);
    // In the boot loader Answer gives nothing, though a write is still accepted, as the next step
    // shows.
    EXPECT_EQ(Sim().Answer(">@"), "");
    EXPECT_EQ(Write(d, ">@"), 65);
    unsigned char buf[65];
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(hid_read(d, buf, 65), 0);
    // Its boot loader is not the pager: not found under the pager's ids.
    EXPECT_EQ(hid_enumerate(kPagerVendorId, kPagerProductId), nullptr);
    EXPECT_EQ(hid_open(kPagerVendorId, kPagerProductId, nullptr), nullptr);
    Close(d);
    // A restart (Control "restart") brings the pager back with its memory.
    EXPECT_TRUE(Sim().Control("restart"));
    EXPECT_EQ(Sim().Answer(">@"), "Rufboje RB-K7 V2.3");
}

// ---- hidapi semantics ----

TEST_F(SimTest, EnumerateFollowsThePlug)
{
    hid_device_info* list = hid_enumerate(kPagerVendorId, kPagerProductId);
    ASSERT_NE(list, nullptr);
    // Exactly one device matches, so next is null; another product id finds nothing.
    EXPECT_EQ(list->vendor_id, kPagerVendorId);
    EXPECT_EQ(list->product_id, kPagerProductId);
    EXPECT_EQ(list->next, nullptr);
    hid_free_enumeration(list);
    EXPECT_EQ(hid_enumerate(kPagerVendorId, kPagerProductId + 1), nullptr);

    Sim().Unplug();
    EXPECT_FALSE(Sim().Plugged());
    EXPECT_EQ(hid_enumerate(kPagerVendorId, kPagerProductId), nullptr);
    EXPECT_EQ(Open(), nullptr);
    Sim().Plug();
    // Ids of 0 match any device, so the plugged pager is found.
    list = hid_enumerate(0, 0);
    EXPECT_NE(list, nullptr);
    hid_free_enumeration(list);
    // Freeing a null list is allowed.
    hid_free_enumeration(nullptr);
}

TEST_F(SimTest, ReportsAre65BytesOutAnd64In)
{
    hid_device* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Sim().DeviceOpen());
    EXPECT_EQ(Sim().OpenCount(), 1);
    EXPECT_EQ(hid_set_nonblocking(d, 1), 0);
    unsigned char buf[96];
    EXPECT_EQ(hid_read(d, buf, 65), 0) << "non-blocking read with nothing waiting";

    // The command ">@" ends at the NUL; the 'x' after it must not reach the command log.
    unsigned char report[65] = {0, '>', '@', 0, 'x'};
    EXPECT_EQ(hid_write(d, report, 65), 65);
    // The whole 65-byte report is kept, the 'x' included.
    EXPECT_EQ(std::memcmp(Sim().LastOutputReport(), report, 65), 0);
    EXPECT_EQ(Sim().Commands(), std::vector<std::string>{">@"});
    // The 0xEE fill shows whether the read wrote past its 64 data bytes.
    std::memset(buf, 0xEE, sizeof buf);
    ASSERT_EQ(ReadSoon(d, buf), 64);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "Rufboje RB-K7 V2.3"); // no report id in front
    EXPECT_EQ(buf[64], 0xEE) << "nothing beyond the 64 data bytes";

    report[0] = 1;
    EXPECT_EQ(hid_write(d, report, 65), -1) << "the pager has no numbered reports";
    unsigned char big[66] = {};
    EXPECT_EQ(hid_write(d, big, 66), -1) << "longer than the report";
    // Refused writes are not logged as commands.
    EXPECT_EQ(Sim().Commands().size(), 1u);
    // After a refused write, hid_error gives a message that is not empty.
    EXPECT_STRNE(hid_error(d), L"");

    Close(d);
    EXPECT_FALSE(Sim().DeviceOpen());
    EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
    EXPECT_EQ(hid_read(d, buf, 65), -1) << "a closed handle";
    // Using a closed handle is counted as an invalid-handle call.
    EXPECT_EQ(Sim().InvalidHandleCalls(), 1);
}

TEST_F(SimTest, UnplugKillsTheHandleForGood)
{
    hid_device* d = Open();
    ASSERT_NE(d, nullptr);
    hid_set_nonblocking(d, 1);
    unsigned char buf[65];
    Sim().Unplug();
    // After the unplug both reads and writes on the old handle fail.
    EXPECT_EQ(hid_read(d, buf, 65), -1);
    EXPECT_EQ(Write(d, ">@"), -1);
    Sim().Plug();
    EXPECT_EQ(hid_read(d, buf, 65), -1) << "a handle from before the unplug stays dead";
    hid_device* fresh = Open();
    ASSERT_NE(fresh, nullptr);
    hid_set_nonblocking(fresh, 1);
    EXPECT_EQ(Transact(fresh, ">List Debug"), "Debug:0");
    // OpenCount counts both opens of this test.
    EXPECT_EQ(Sim().OpenCount(), 2);
}

TEST_F(SimTest, ClosedHandleStaysInvalidAndNewHandleStartsEmpty)
{
    // Many open and close rounds: no new handle may take a closed one's
    // identity, or a stale handle would pass as the new one.
    std::vector<hid_device*> closed;
    unsigned char buf[65];
    for (int round = 0; round < 20; ++round) {
        hid_device* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(std::count(closed.begin(), closed.end(), d), 0) << "round " << round;
        hid_set_nonblocking(d, 1);
        ASSERT_EQ(Write(d, ">@"), 65); // the reply waits for this handle
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        Close(d);
        closed.push_back(d);
    }
    hid_device* fresh = Open();
    ASSERT_NE(fresh, nullptr);
    hid_set_nonblocking(fresh, 1);
    EXPECT_EQ(hid_read(fresh, buf, 65), 0) << "the old handle's reply is gone";
    EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
    for (hid_device* old : closed)
        EXPECT_EQ(hid_read(old, buf, 65), -1);
    // Each of the 20 closed handles was read once, giving 20 invalid calls.
    EXPECT_EQ(Sim().InvalidHandleCalls(), 20);
    EXPECT_EQ(Transact(fresh, ">List Debug"), "Debug:0");
}

TEST_F(SimTest, LatencyAndReadCounts)
{
    hid_device* d = Open();
    hid_set_nonblocking(d, 1);
    unsigned char buf[65];

    Sim().SetLatencyMs(80);
    const auto start = std::chrono::steady_clock::now();
    Write(d, ">@");
    // Nothing to read before the latency has passed (a busy machine may
    // have let it pass already), the reply after it.
    const int early = hid_read(d, buf, 65);
    if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(80)) {
        EXPECT_EQ(early, 0);
    }
    if (early == 0)
        ASSERT_EQ(ReadSoon(d, buf), 64);
    else
        EXPECT_EQ(early, 64);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));

    // A read with a timeout waits for it (the bound only catches a hang).
    Write(d, ">@");
    // The 60 s bound only catches a hang; the reply comes after the 80 ms latency.
    EXPECT_EQ(hid_read_timeout(d, buf, 65, 60000), 64);
    Sim().SetLatencyMs(0);
    EXPECT_EQ(hid_read_timeout(d, buf, 65, 20), 0) << "nothing to wait for";

    // A blocking read waits for a reply on its way.
    hid_set_nonblocking(d, 0);
    Sim().SetLatencyMs(30);
    Write(d, ">@");
    EXPECT_EQ(hid_read(d, buf, 65), 64);
    hid_set_nonblocking(d, 1);

    // The reply waits for the third read: the first two return 0, and the third gives it.
    Sim().SetReplyAfterReads(3);
    Write(d, ">@");
    EXPECT_EQ(hid_read(d, buf, 65), 0);
    EXPECT_EQ(hid_read_timeout(d, buf, 65, 30), 0) << "a waiting read counts once";
    EXPECT_EQ(hid_read(d, buf, 65), 64);
}

TEST_F(SimTest, StopAndUnplugAtChosenCommands)
{
    hid_device* d = Open();
    hid_set_nonblocking(d, 1);
    Sim().StopAnswering(2);
    // The first command is still answered; the second goes unanswered.
    EXPECT_EQ(Transact(d, ">List Debug"), "Debug:0");
    Sim().Mem().optionByte = 0;
    unsigned char buf[65];
    Write(d, ">Setze E_Vibration:007");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(hid_read(d, buf, 65), 0);
    EXPECT_EQ(Sim().Mem().optionByte, 0) << "a deaf pager takes nothing in";
    EXPECT_EQ(Sim().Commands().size(), 2u) << "but the command was sent";
    Sim().ResumeAnswering();
    EXPECT_EQ(Transact(d, ">List Debug"), "Debug:0");

    // Counting from here, the first command is answered and the second gets out before the unplug,
    // though three commands were already sent.
    Sim().UnplugAtCommand(2);
    EXPECT_NE(Transact(d, ">@"), "<none>");
    EXPECT_EQ(Write(d, ">@"), 65) << "the command gets out";
    EXPECT_EQ(hid_read(d, buf, 65), -1) << "then the pager is gone";
    EXPECT_FALSE(Sim().Plugged());
    EXPECT_EQ(hid_enumerate(kPagerVendorId, kPagerProductId), nullptr);
}

TEST_F(SimTest, OddReportsStaleGarbledPushedOverridden)
{
    hid_device* d = Open();
    hid_set_nonblocking(d, 1);
    unsigned char buf[65];

    // Six stale reports: the drain takes five, the sixth becomes the reply.
    Sim().QueueStale(6);
    // The drain takes reports 1 to 5, so the sixth stale report is what Transact returns.
    EXPECT_EQ(Transact(d, ">@"), "Alte Meldung 6");
    EXPECT_EQ(ReadSoon(d, buf), 64) << "the real reply follows";
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "Rufboje RB-K7 V2.3");

    const std::string garble(64, 'Z');
    // The garbled reply is 64 'Z' bytes without a NUL, so it is compared as exactly 64 bytes.
    Sim().GarbleNext(garble);
    Write(d, ">List Debug");
    ASSERT_EQ(ReadSoon(d, buf), 64);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 64), garble);
    EXPECT_EQ(Transact(d, ">List Debug"), "Debug:0") << "only the next reply";

    // A pushed report waits without any command being sent.
    Sim().PushReport("Hallo");
    EXPECT_EQ(hid_read(d, buf, 65), 64);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "Hallo");

    // A returned string replaces the reply, an empty string sends none, and nullopt falls back to
    // the normal answer, as the Konfiguration reply shows.
    Sim().SetReplyOverride([](const std::string& c) -> std::optional<std::string> {
        if (c == ">List Debug")
            return std::string("Debug");
        if (c == ">@")
            return std::string();
        return std::nullopt;
    });
    EXPECT_EQ(Transact(d, ">List Debug"), "Debug");
    Write(d, ">@");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(hid_read(d, buf, 65), 0) << "an empty override sends nothing";
    EXPECT_EQ(Transact(d, ">List Konfiguration"), "Konfiguration:0");

    Sim().ClearLog();
    EXPECT_TRUE(Sim().Commands().empty());
}

// ---- dump, state text and control lines ----

TEST_F(SimTest, StateTextRoundTrips)
{
    auto& m = Sim().Mem();
    // The quote, the backslash and the bytes outside printable ASCII are written as \x and two hex
    // digits, as the expected line below shows.
    m.entries[7].text = "Tisch \"7\" \\ \xE4\x03";
    m.entries[7].id[4] = 200;
    m.groups[15] = {"Bar", 32, 16};
    m.remoteDeleteMode = 7;
    m.pagerName = "";
    m.repeaterPresent = true;
    m.repeaterHour = 23;
    m.inBootloader = true;
    // Being unplugged is part of the state, and it is checked after the load.
    Sim().Unplug();
    const std::string text = Sim().StateText();
    EXPECT_NE(text.find("entry 7 id 000 000 000 000 200 text \"Tisch \\x227\\x22 \\x5C \\xE4\\x03\""),
              std::string::npos)
        << text;

    Pager other;
    // other starts from a different version, so matching StateText shows that Load restored all of
    // it.
    other.Reset("x");
    ASSERT_TRUE(other.Load(text));
    EXPECT_EQ(other.StateText(), text);
    EXPECT_FALSE(other.Plugged());
    // Entry 70 lies outside the table, so the load fails.
    EXPECT_FALSE(other.Load("entry 70 id 1 2 3 4 5 text \"x\""));
    // Comment lines and unknown keys are accepted.
    EXPECT_TRUE(other.Load("# comment\nsomethingNew 5\n"));
}

TEST_F(SimTest, ControlLines)
{
    hid_device* d = Open();
    hid_set_nonblocking(d, 1);
    unsigned char buf[65];
    EXPECT_TRUE(Sim().Control("learn on"));
    // Five numbers, each 0 to 255; fewer than five, or 256, are refused further down.
    EXPECT_TRUE(Sim().Control("press 1 22 255 4 5"));
    ASSERT_EQ(hid_read(d, buf, 65), 64);
    EXPECT_EQ(LearnBytes(reinterpret_cast<char*>(buf)), (std::vector<int>{1, 22, 255, 4, 5}));

    EXPECT_TRUE(Sim().Control("repeater stale"));
    EXPECT_TRUE(Sim().Mem().repeaterPresent);
    EXPECT_FALSE(Sim().Mem().repeaterCurrent);
    EXPECT_TRUE(Sim().Control("repeater on"));
    EXPECT_TRUE(Sim().Mem().repeaterCurrent);
    // The \x03 in the control line becomes byte 3 in the report.
    EXPECT_TRUE(Sim().Control("push Ruf\\x03!"));
    ASSERT_EQ(hid_read(d, buf, 65), 64);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "Ruf\x03!");
    EXPECT_TRUE(Sim().Control("stop"));
    Write(d, ">@");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(hid_read(d, buf, 65), 0);
    // A trailing CR on a control line is accepted.
    EXPECT_TRUE(Sim().Control("resume\r"));
    EXPECT_TRUE(Sim().Control("unplug"));
    EXPECT_FALSE(Sim().Plugged());
    EXPECT_TRUE(Sim().Control("plug"));
    EXPECT_TRUE(Sim().Plugged());
    EXPECT_TRUE(Sim().Control("reset Pager V1.3"));
    // The reset takes a version text, here one that gives 32 entries.
    EXPECT_EQ(Sim().Mem().entryCount, 32);
    for (const char* bad : {"press 1 2 3", "press 1 2 3 4 256", "repeater maybe", "fly", "latency x"})
        EXPECT_FALSE(Sim().Control(bad)) << bad;
}

// ---- a whole session through the hidapi functions ----

TEST_F(SimTest, FullExchangeOfEveryCommand)
{
    ASSERT_EQ(hid_init(), 0);
    Sim().Mem().repeaterPresent = true;
    hid_device_info* list = hid_enumerate(kPagerVendorId, kPagerProductId);
    ASSERT_NE(list, nullptr);
    hid_free_enumeration(list);
    hid_device* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(hid_set_nonblocking(d, 1), 0);

    // Each step goes through Transact on the open handle and must get a reply that fits a report
    // and holds every listed part.
    auto expect = [&](const std::string& command, std::vector<const char*> parts) {
        const std::string r = Transact(d, command);
        EXPECT_NE(r, "<none>") << command;
        ExpectFits(r, command);
        for (const char* p : parts)
            EXPECT_TRUE(Has(r, p)) << command << " -> " << r;
        return r;
    };

    expect(">@", {"RB-K7 V2.3"});
    // Settings written, as the single settings and "PC -> Pager" send them.
    expect(">Setze Debug:001", {"uebern", "Debug"});
    expect(">Setze E_Vibration:013", {"uebern", "E_Vibration"});
    // All modes 0 to 7 are accepted; the last, 7, is the one read back.
    for (int mode = 0; mode <= 7; ++mode)
        expect(">Setze Modus_Fernloeschung:" + std::to_string(mode), {"uebern", "Modus_Fernloeschung"});
    expect(">Setze Konfiguration:5", {"Konfiguration"});
    expect(">Setze Text_Fernloeschung:Fernl\xF6schen", {"uebern", "Setze Text_Fernloeschung"});
    expect(">Setze Adresstext:Pager 9", {"uebern", "Setze Adresstext"});
    expect(">Setze GRTS:001", {"uebernommen"});
    expect(">Setze GRTS:000", {"uebernommen"});

    // Records written, then read back.
    for (unsigned n = 0; n < 64; ++n) {
        const uint8_t id[5] = {uint8_t(n), 1, 2, 3, uint8_t(255 - n)};
        expect(EntryCommand(n, "Ruf " + std::to_string(n), id), {"uebern", "Pos"});
    }
    for (unsigned k = 0; k < 16; ++k)
        expect(GroupCommand(k, "Gruppe " + std::to_string(k), k + 1, 32 - k), {"uebern", "Pos"});
    for (unsigned n = 0; n < 64; ++n) {
        const std::string r = expect(">Lese:" + std::to_string(n), {"Pos:", "Ende", "Text:"});
        const size_t e = Etx(r), s = r.find("Text:") + 5;
        ASSERT_NE(e, std::string::npos);
        EXPECT_EQ(r.substr(s, e - s), "Ruf " + std::to_string(n));
        // The first window holds n and the fifth 255 - n, as written above.
        EXPECT_EQ(Window(r, e + 2), n);
        EXPECT_EQ(Window(r, e + 18), 255 - n);
    }
    for (unsigned k = 0; k < 16; ++k) {
        const std::string r = expect(">Le-Kueche:" + std::to_string(k), {"Pos:", "Ende", "Text:"});
        EXPECT_EQ(Window(r, Etx(r) + 2), k + 1);
        EXPECT_EQ(Window(r, Etx(r) + 6), 32 - k);
    }

    // Settings read, in the order "Pager -> PC" uses.
    int digit = -1;
    ReadDigitAfterColon(expect(">List Modus_Fernloeschung", {"Fernloeschung"}), digit);
    EXPECT_EQ(digit, 7);
    ReadDigitAfterColon(expect(">List Konfiguration", {"Konfiguration"}), digit);
    EXPECT_EQ(digit, 5);
    std::string t;
    ReadTextAfterColon(expect(">List Text_Fernloeschung", {"Text_Fernloeschung"}), t);
    EXPECT_EQ(t, "Fernl\xF6schen");
    ReadTextAfterColon(expect(">List Adresstext", {"Adresstext"}), t);
    EXPECT_EQ(t, "Pager 9");
    ReadPrintableDigitAfterColon(expect(">List Debug", {"Debug"}), digit);
    EXPECT_EQ(digit, 1);
    const std::string vib = expect(">List E_Vibration", {"E_Vibration"});
    // "013" was written, so the third character after the colon is '3'.
    EXPECT_EQ(vib[vib.find(':') + 3], '3');

    // Learn mode with a button press in between.
    expect(">Setze Lernmodus:1", {"uebernommen", "Lernmodus"});
    const uint8_t button[5] = {1, 22, 44, 4, 5};
    Sim().PressButton(button);
    unsigned char buf[65];
    ASSERT_EQ(ReadSoon(d, buf), 64);
    EXPECT_EQ(LearnBytes(reinterpret_cast<char*>(buf)), (std::vector<int>{1, 22, 44, 4, 5}));
    expect(">Setze Lernmodus:0", {"uebernommen", "Lernmodus : 0"});

    // Repeater: test, three polls, clock.
    expect(">Setze Repeatertest:1", {"uebernommen"});
    for (int i = 0; i < 3; ++i) {
        const std::string r = expect(">Lese Repeaterstatus", {"aktuell"});
        EXPECT_EQ(r[r.find(':') + 3], '1');
    }
    expect(">Setze Repeateruhrzeit:14.05;09 12/13/26", {});
    EXPECT_EQ(Sim().Mem().repeaterDate, "12/13/26");

    expect(">Bootloader", {});
    Close(d);
    EXPECT_EQ(hid_exit(), 0);
    EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
    // The count: 1 version, 2 settings, 8 modes, 5 more settings, 64 entry writes, 16 row writes,
    // 64 entry reads, 16 row reads, 6 lists, 2 learn switches, 1 repeater test, 3 polls, 1 clock
    // and 1 boot-loader command. Drain reads send no command.
    EXPECT_EQ(Sim().Commands().size(), 1u + 2 + 8 + 5 + 64 + 16 + 64 + 16 + 6 + 2 + 1 + 3 + 1 + 1);
}

} // namespace
