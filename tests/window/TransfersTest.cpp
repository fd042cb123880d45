// "Pager -> PC" and "PC -> Pager" against the simulated pager.
#include "Harness.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include <wx/app.h>
#include <wx/gauge.h>

#include <gtk/gtk.h>

#include "../common/Files.h"
#include "config/Config.h"
#include "config/Identifier.h"
#include "link/Link.h"
#include "protocol/ProtocolState.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"
#include "window/TextConv.h"

namespace {

// Each string is the version the simulated pager announces and is passed to Ready. PagerModel and
// EntryCount follow from it, as the asserts on 21, 0 and the entry count in the tests check.
const char* const kK7 = "Rufboje RB-K7 V2.3";   // code 21, 64 entries
const char* const kV13 = "Rufboje V1.3";        // code 2, 32 entries
const char* const kV10 = "Rufboje V1.0";        // code 0, 32 entries

// These are the six settings reads that close every full Pager -> PC run, in the order they are
// sent. PagerPcCommands appends them after the group-call reads, and the tests count them by the
// ">List " prefix.
const std::vector<std::string> kListCommands = {
    ">List Modus_Fernloeschung", ">List Konfiguration", ">List Text_Fernloeschung",
    ">List Adresstext",          ">List Debug",         ">List E_Vibration",
};

// Takes a fixed 30-byte text field up to its first NUL, or all 30 bytes when there is none, so a
// full-length text without a terminator still compares correctly.
std::string Text(const char (&t)[30]) { return std::string(t, strnlen(t, sizeof t)); }

// Builds the exact write command for entry n: the text framed by STX and ETX, then the five
// identifier bytes as three-digit zero-padded decimals and " Ende". A 26-letter text at a
// two-digit index gives the longest command, 63 characters, well inside the 128-byte buffer.
std::string EntryWrite(unsigned n, const CallEntry& e)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, ">Setze:%u \x02%s\x03 %03u %03u %03u %03u %03u Ende", n,
                  Text(e.text).c_str(), e.id[0], e.id[1], e.id[2], e.id[3], e.id[4]);
    return buf;
}

// Uses the same framing for a group-call row, with the station before the key, each as three
// digits. k runs from 0 to 15.
std::string GroupWrite(unsigned k, const GroupCallEntry& g)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, ">Se-Kueche:%u \x02%s\x03 %03u %03u Ende", k,
                  Text(g.text).c_str(), g.station, g.key);
    return buf;
}

// A shorter s compares unequal rather than throwing, because position 0 is never beyond its end.
bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Counts the caught message boxes with exactly this title, so a test can require one "Fehler" box
// whatever else was shown.
int CountTitle(const wxString& title)
{
    return static_cast<int>(std::count_if(Dialogs().begin(), Dialogs().end(),
                                          [&](const CaughtDialog& d) { return d.title == title; }));
}

// A child window whose end tells the test that the frame has been deleted.
class DeathWatch : public wxWindow {
public:
    DeathWatch(wxWindow* parent, bool* gone) : wxWindow(parent, wxID_ANY), gone_(gone) {}
    // Runs when the toolkit deletes the parent frame together with its children, not when Close is
    // only requested. The flag must outlive the frame, so tests keep it in their own scope.
    ~DeathWatch() override { *gone_ = true; }
private:
    // Not owned; it points at the test's flag.
    bool* gone_;
};

// The pixel columns of a gauge in which its bar is drawn in the fill colour
// (clearly blue), as the screen shows it now.
int DrawnFill(wxWindow* gauge)
{
    // Reads back the gauge as it is currently drawn on screen, not its stored value, so the result
    // shows whether a repaint has already happened.
    GtkWidget* w = static_cast<GtkWidget*>(gauge->GetHandle());
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    // Captures the rectangle the widget occupies inside its GDK window. A failed capture returns
    // -1, below any real column count.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(w), a.x, a.y, a.width,
                                                 a.height);
    if (!shot)
        return -1;
    // Rows may be padded and pixels may carry alpha, so each pixel is addressed through the
    // rowstride and the channel count.
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    int filled = 0;
    // Each column counts at most once: the inner loop stops at the first pixel whose blue exceeds
    // its red by more than 60. The result is therefore the bar's width in columns, not its area.
    for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
        for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y) {
            const guchar* p = px + y * stride + x * channels;
            if (p[2] - p[0] > 60) {
                ++filled;
                break;
            }
        }
    }
    // Releases the pixbuf, which the capture call returned as a new reference.
    g_object_unref(shot);
    return filled;
}

} // namespace

// Fixture for the transfer tests. Ready brings up the frame for a given pager version, and a reply
// override on the simulator lets each test watch or replace single replies.
class Transfers : public WindowTest {
protected:
    // The simulator is one shared instance whose override, log and memory persist between tests,
    // which is why TearDown removes the override.
    pagersim::Pager& Sim() { return pagersim::Sim(); }

    // The window with the pager found and its start-up refresh done; log,
    // boxes and gauge samples cleared; every reply passes OnReply first.
    void Ready(const std::string& version)
    {
        MakeFrame(version);
        // Waits up to kHangMs for the Pager -> PC button to be enabled, which marks the end of
        // start-up.
        ASSERT_TRUE(PumpUntil([&] { return frame->WxButtonPagerPc->IsEnabled(); }, kHangMs));
        // Pumps events once more so that whatever start-up left queued is handled before the log
        // and the boxes are cleared below.
        Pump(50);
        // Installed only after start-up, so start-up commands neither raise gaugeMax nor reach
        // onReply. For each command the override first samples the gauge, keeping the highest
        // value seen. It then lets onReply replace the reply, or leaves the simulator's own reply
        // when onReply returns nullopt.
        Sim().SetReplyOverride([this](const std::string& cmd) -> std::optional<std::string> {
            gaugeMax = std::max(gaugeMax, frame->WxGaugeDaten->GetValue());
            return onReply ? onReply(cmd) : std::nullopt;
        });
        // Cleared last, so Commands() and Dialogs() hold only what the test's own clicks cause.
        Sim().ClearLog();
        ClearDialogs();
        gaugeMax = 0;
    }

    void TearDown() override
    {
        // Removed before the base tear-down because the lambda captures this and would otherwise
        // outlive the fixture in the shared simulator.
        Sim().SetReplyOverride(nullptr);
        WindowTest::TearDown();
    }

    // Distinct contents for the simulated pager.
    void FillPager()
    {
        // Every entry gets a text and an identifier that differ by index, so a record read into
        // the wrong slot shows up. Every third entry carries a non-ASCII letter to exercise the
        // text conversion. All 64 slots are filled even for a 32-entry model.
        auto& m = Sim().Mem();
        for (int n = 0; n < 64; ++n) {
            auto& e = m.entries[n];
            e.text = "Ruf " + std::to_string(n) + (n % 3 == 0 ? " K\xFC" "che" : "");
            // The bytes wrap modulo 256. Byte 3 is 7 for every entry and byte 4 is n mod 10. For n
            // = 2 the identifier is {2, 6, 253, 7, 2}.
            const uint8_t id[5] = {uint8_t(n), uint8_t(n * 3), uint8_t(255 - n), 7, uint8_t(n % 10)};
            std::memcpy(e.id, id, 5);
        }
        m.entries[1].text = "abcdefghijklmnopqrstuvwxyz"; // 26 characters
        // Keys fall in 1..32 and stations in 1..16, the ranges the choice controls show from index
        // 0. For k = 7 the key is 22 and the station 4.
        for (int k = 0; k < 16; ++k) {
            m.groups[k].text = "Gruppe " + std::to_string(k + 1);
            m.groups[k].key = uint8_t((k * 3) % 32 + 1);
            m.groups[k].station = uint8_t((k * 5) % 16 + 1);
        }
        m.remoteDeleteMode = 6; // flag 4 and "empfangen"
        m.remoteDeleteText = "Alarm weg";
        m.pagerName = "Theke 3";
        // Read back, this value is expected to tick the battery-voltage box.
        m.battery = 1;
        m.optionByte = 12; // LEDs and quiet buzzer
        m.configByte = 5;  // reception while charging and group mode
    }

    // Builds the exact sequence a full Pager -> PC run must send: one read per entry, the 16
    // group-call reads, then the six settings reads. For 64 entries that is 86 commands.
    std::vector<std::string> PagerPcCommands(unsigned entries) const
    {
        std::vector<std::string> want;
        for (unsigned n = 0; n < entries; ++n)
            want.push_back(">Lese:" + std::to_string(n));
        for (unsigned k = 0; k < 16; ++k)
            want.push_back(">Le-Kueche:" + std::to_string(k));
        want.insert(want.end(), kListCommands.begin(), kListCommands.end());
        return want;
    }

    // The commands "PC -> Pager" sends for the current tables and controls.
    std::vector<std::string> PcPagerRecords() const
    {
        // Contains only the entry and group-call records, built from the tables as they stand when
        // called. Call it after the click has moved the edits into the tables. The tests append
        // the settings commands themselves.
        std::vector<std::string> want;
        for (unsigned n = 0; n < EntryCount; ++n)
            want.push_back(EntryWrite(n, EntryTable[n]));
        for (unsigned k = 0; k < 16; ++k)
            want.push_back(GroupWrite(k, GroupCallTable[k]));
        return want;
    }

    size_t CountPrefix(const std::string& prefix)
    {
        // Counts logged commands that start with prefix. It is used where only presence or number
        // matters, not order.
        const auto& c = Sim().Commands();
        return static_cast<size_t>(std::count_if(
            c.begin(), c.end(), [&](const std::string& s) { return StartsWith(s, prefix); }));
    }

    // Called for each command through the override. A returned string replaces the simulator's
    // reply, and nullopt keeps it. Tests reset it to nullptr after their click because their
    // lambdas capture locals by reference.
    std::function<std::optional<std::string>(const std::string&)> onReply;
    // Highest gauge value seen as commands arrive; Ready resets it to 0.
    int gaugeMax = 0;
};

// Runs each complete-run test once per model listed below: V1.3 with 32 entries and K7 with 64.
class TransfersCompleteRun : public Transfers, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Models, TransfersCompleteRun, ::testing::Values(kV13, kK7));

TEST_P(TransfersCompleteRun, PagerToPcReadsEverything)
{
    Ready(GetParam());
    const unsigned count = EntryCount;
    // EntryCount comes from the model detected at start-up. It is 64 only when PagerModel is above
    // 19, as for the K7's code 21.
    ASSERT_EQ(count, PagerModel > 19 ? 64u : 32u);
    FillPager();
    // A copy, taken before the run, of what the pager holds.
    const pagersim::Memory m = Sim().Mem();
    // For a 32-entry model this keeps the first slot past the pager's range, to show the run
    // leaves it untouched. With 64 entries the copy is never compared.
    const CallEntry beyond = EntryTable[count < 64 ? count : 63];

    Click(frame->WxButtonPagerPc);

    // The exact order and number of commands, with nothing extra.
    EXPECT_EQ(Sim().Commands(), PagerPcCommands(count));
    EXPECT_TRUE(Dialogs().empty());
    // The gauge reached its full range of one step per record, 48 for 32 entries or 80 for 64, and
    // is back at 0 once the run ends.
    EXPECT_EQ(gaugeMax, frame->WxGaugeDaten->GetRange());
    EXPECT_EQ(gaugeMax, static_cast<int>(count + 16));
    EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);

    for (unsigned n = 0; n < count; ++n) {
        EXPECT_EQ(Text(EntryTable[n].text), m.entries[n].text) << n;
        EXPECT_EQ(0, std::memcmp(EntryTable[n].id, m.entries[n].id, 5)) << n;
    }
    if (count < 64) { // entries the pager does not hold stay as they were
        EXPECT_EQ(0, std::memcmp(&EntryTable[count], &beyond, sizeof beyond));
    }
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(Text(GroupCallTable[k].text), m.groups[k].text) << k;
        EXPECT_EQ(GroupCallTable[k].key, m.groups[k].key) << k;
        EXPECT_EQ(GroupCallTable[k].station, m.groups[k].station) << k;
    }
    EXPECT_EQ(PagerName, m.pagerName);
    EXPECT_EQ(RemoteDeleteText, m.remoteDeleteText);
    // Option byte 12 and remote-delete mode 6 are expected back as VibrationFlags 12 and flag 4
    // set.
    EXPECT_EQ(VibrationFlags, 12);
    EXPECT_EQ(RemoteDeleteFlag4, 1);

    // The page shown again from the tables.
    for (int r = 0; r < 16; ++r) {
        // Page 1 shows rows 1 to 16 from the tables just read.
        EXPECT_EQ(FromWx(frame->WxEditT[r]->GetValue()), m.entries[r].text) << r;
        const auto* id = m.entries[r].id;
        char idText[32];
        // The test expects bytes 0 to 3 as one little-endian number padded to 8 digits, then byte
        // 4 as one digit. Entry 1's {1, 3, 254, 7, 1} gives 1 + 768 + 16646144 + 117440512 =
        // 134087425, shown as "1340874251".
        std::snprintf(idText, sizeof idText, "%8u%1u",
                      unsigned(id[0]) | unsigned(id[1]) << 8 | unsigned(id[2]) << 16 |
                          unsigned(id[3]) << 24,
                      unsigned(id[4]));
        EXPECT_EQ(FromWx(frame->WxEditID[r]->GetValue()), idText) << r;
        EXPECT_EQ(FromWx(frame->WxEditKM[r]->GetValue()), m.groups[r].text) << r;
        // Selections are zero-based, while keys and stations start at 1.
        EXPECT_EQ(frame->WxChoiceKT[r]->GetSelection(), m.groups[r].key - 1) << r;
        EXPECT_EQ(frame->WxChoiceKS[r]->GetSelection(), m.groups[r].station - 1) << r;
    }
    EXPECT_EQ(FromWx(frame->WxEditPagername->GetValue()), "Theke 3");
    EXPECT_EQ(FromWx(frame->WxEditFernloeschtext->GetValue()), "Alarm weg");
    EXPECT_TRUE(frame->WxCheckBoxBatteriespannung->GetValue());
    // Mode 6 ticks remote delete and "empfangen" but not "senden".
    EXPECT_TRUE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());
    // Configuration byte 5 ticks reception while charging and group mode and leaves "Anbleiben"
    // off.
    EXPECT_TRUE(frame->WxCheckBoxLadeEmpfang->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxAnbleiben->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxGruppenmodus->GetValue());
    // Option byte 12 turns the LEDs on and the vibration motor off.
    EXPECT_TRUE(frame->WxCheckBoxLEDS->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxVibrationsmotor->GetValue());
    // The 64-entry model shows the buzzer as a choice and the smaller model as a box. The
    // quiet-buzzer bit 8 does not tick that box.
    if (PagerModel > 19)
        EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 1); // "Summer leise"
    else
        EXPECT_FALSE(frame->WxCheckBoxSummer->GetValue());
}

TEST_P(TransfersCompleteRun, PcToPagerWritesEverything)
{
    Ready(GetParam());
    const unsigned count = EntryCount;

    // New contents in the tables, shown, then edited in the controls.
    for (unsigned n = 0; n < 64; ++n) {
        // Every fourth entry, starting with entry 1, ends in a non-ASCII letter. All 64 slots are
        // written whatever the model holds.
        StoreText(EntryTable[n].text, "Tisch " + std::to_string(n + 1) + (n % 4 ? "" : " \xE4"));
        const uint8_t id[5] = {uint8_t(200 - n), 1, uint8_t(n), 0, 9};
        std::memcpy(EntryTable[n].id, id, 5);
    }
    // The last entry the pager holds gets 26 letters, which produces the 63-character command
    // checked below.
    StoreText(EntryTable[count - 1].text, std::string(26, 'Z')); // the longest command
    for (int k = 0; k < 16; ++k) {
        StoreText(GroupCallTable[k].text, "Bereich " + std::to_string(k));
        GroupCallTable[k].key = uint8_t(32 - k);
        GroupCallTable[k].station = uint8_t(16 - k);
    }
    // Shows page 1 from the tables. The changes below use ChangeValue, which raises no text event,
    // so the run itself must take them from the controls.
    frame->ShowEntryPage();
    frame->WxEditT[2]->ChangeValue(wxT("geändert"));
    frame->WxEditKM[4]->ChangeValue(wxT("Küche"));
    // Selection 1 means station 2.
    frame->WxChoiceKS[5]->SetSelection(1);
    frame->WxEditPagername->ChangeValue(wxT("Bar"));
    frame->WxEditFernloeschtext->ChangeValue(wxT("weg damit"));
    frame->WxCheckBoxBatteriespannung->SetValue(true);
    frame->WxCheckBoxVibrationsmotor->SetValue(true);
    frame->WxCheckBoxLEDS->SetValue(false);
    if (PagerModel > 19)
        frame->WxChoiceSummer->SetSelection(1); // quiet: 8
    else
        frame->WxCheckBoxSummer->SetValue(true); // loud: 2
    frame->WxCheckBoxFernloeschung->SetValue(true);
    frame->WxCheckBoxFLSenden->SetValue(true);
    frame->WxCheckBoxFLEmpfangen->SetValue(false);
    frame->WxCheckBoxLadeEmpfang->SetValue(false);
    frame->WxCheckBoxAnbleiben->SetValue(true);
    frame->WxCheckBoxGruppenmodus->SetValue(false);
    // With flag 4 cleared, the mode depends only on the three boxes: remote delete and "senden"
    // on, "empfangen" off. The test expects mode 1 for that.
    RemoteDeleteFlag4 = 0;

    Click(frame->WxButtonPcPager);

    // The edits reached the tables.
    EXPECT_EQ(Text(EntryTable[2].text), "ge\xE4ndert");
    EXPECT_EQ(Text(GroupCallTable[4].text), "K\xFC" "che");
    EXPECT_EQ(GroupCallTable[5].station, 2);
    EXPECT_EQ(PagerName, "Bar");
    EXPECT_EQ(RemoteDeleteText, "weg damit");
    // The vibration motor is bit 1. The buzzer adds 8 for quiet on the 64-entry model or 2 for
    // loud otherwise, and the LEDs are off, so the byte is 9 or 3.
    const uint8_t vib = PagerModel > 19 ? 9 : 3;
    EXPECT_EQ(VibrationFlags, vib);
    // Only "Anbleiben" is ticked, which the test expects as configuration byte 2.
    EXPECT_EQ(ConfigFlags, 2);

    std::vector<std::string> want = PcPagerRecords();
    // 63 is made of 10 for ">Setze:31 " or ">Setze:63 ", 28 for the framed 26 letters, 20 for the
    // five three-digit fields and 5 for " Ende".
    EXPECT_EQ(want[count - 1].size(), 63u);
    char v[32];
    std::snprintf(v, sizeof v, ">Setze E_Vibration:%03u", vib);
    // The six settings follow the records in this fixed order, with the option byte as three
    // digits.
    want.insert(want.end(), {">Setze Debug:001", v, ">Setze Modus_Fernloeschung:1",
                             ">Setze Konfiguration:2", ">Setze Text_Fernloeschung:weg damit",
                             ">Setze Adresstext:Bar"});
    EXPECT_EQ(Sim().Commands(), want);

    // Exactly one box appears, the success message, and no error.
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Erfolg"));
    EXPECT_EQ(Dialogs()[0].text, wxT("Die Daten wurden erfolgreich übertragen."));
    // Same gauge rule as for reading: one step per record, then back to 0.
    EXPECT_EQ(gaugeMax, static_cast<int>(count + 16));
    EXPECT_EQ(gaugeMax, frame->WxGaugeDaten->GetRange());
    EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);

    // The pager now holds the tables.
    const pagersim::Memory& m = Sim().Mem();
    for (unsigned n = 0; n < count; ++n) {
        EXPECT_EQ(m.entries[n].text, Text(EntryTable[n].text)) << n;
        EXPECT_EQ(0, std::memcmp(m.entries[n].id, EntryTable[n].id, 5)) << n;
    }
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(m.groups[k].text, Text(GroupCallTable[k].text)) << k;
        EXPECT_EQ(m.groups[k].key, GroupCallTable[k].key) << k;
        EXPECT_EQ(m.groups[k].station, GroupCallTable[k].station) << k;
    }
    EXPECT_EQ(m.pagerName, "Bar");
    EXPECT_EQ(m.remoteDeleteText, "weg damit");
    // The ticked battery box sets the pager's battery flag to 1.
    EXPECT_EQ(m.battery, 1);
    EXPECT_EQ(m.optionByte, vib);
    EXPECT_EQ(m.configByte, 2);
    EXPECT_EQ(m.remoteDeleteMode, 1);
}

// "Pager -> PC" with one record answered badly while every other reply is
// good. The user has typed into that record first (text events, choice
// events). A reply that fails is reported once, after the last group-call
// row, and the settings are read only when every record was good; the broken
// record keeps what it showed. A group-call reply with "Text:" and no ETX is
// still a good one, with an empty text.
TEST_F(Transfers, BrokenRecordReplyIsReportedAndTakesNothing)
{
    const struct Case {
        const char* what;
        bool entry;        // the record is a call entry, else a group-call row
        int index;         // 0-based
        const char* reply;
        bool good;
    } cases[] = {
        {"entry 6 without Text:", true, 5, "Pos:5 Ende", false},
        {"entry 9 with Text: but no ETX", true, 8, "Pos:8 Ende Text:Kasse", false},
        {"row 4 without Text:", false, 3, "Pos:3 Ende ohne Text", false},
        {"row 1 refused", false, 0, "Fehler: Format ungueltig", false},
        {"row 15 garbled", false, 14, "\x9D\xFF\x02P\xF6s:\x03\x81" "Ende Te\x7Ft:", false},
        {"row 8 with Text: but no ETX", false, 7, "Pos:7 Ende Text:Kasse", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case closes the previous frame and builds a new one, and FillPager then sets the
        // pager's contents again.
        CloseFrame();
        Ready(kK7);
        FillPager();
        const pagersim::Memory& m = Sim().Mem();
        // Taken before the run. A failing record means the settings are never read, so the name
        // must stay as it was.
        const std::string nameBefore = PagerName;
        // Puts a known identifier in the broken record's slot; the failed read must leave it
        // there.
        const uint8_t idBefore[5] = {1, 2, 3, 4, 5};
        std::memcpy(EntryTable[c.index].id, idBefore, 5);
        frame->ShowEntryPage();
        if (c.entry) {
            // SetValue, unlike ChangeValue, raises the text event, so this acts as typing that
            // reaches the table.
            frame->WxEditT[c.index]->SetValue(wxT("Kasse getippt"));
        } else {
            frame->WxEditKM[c.index]->SetValue(wxT("Küche getippt"));
            Choose(frame->WxChoiceKT[c.index], 9);  // key 10
            Choose(frame->WxChoiceKS[c.index], 3);  // station 4
        }
        // This is the one command whose reply is replaced. Every other command gets the
        // simulator's own reply.
        const std::string failing = (c.entry ? ">Lese:" : ">Le-Kueche:") + std::to_string(c.index);
        const std::string reply = c.reply;
        // Captures this iteration's locals by reference, so it is reset right after the click.
        onReply = [&](const std::string& cmd) -> std::optional<std::string> {
            if (cmd == failing)
                return reply;
            return std::nullopt;
        };
        Click(frame->WxButtonPagerPc);
        onReply = nullptr;

        // A bad reply gives exactly one error box and no other box. The row-8 case without ETX
        // counts as good and gives none.
        EXPECT_EQ(CountTitle(wxT("Fehler")), c.good ? 0 : 1);
        EXPECT_EQ(Dialogs().size(), c.good ? 0u : 1u);
        // A broken entry ends the run before any group-call read. A broken row still lets all 16
        // rows be read.
        EXPECT_EQ(CountPrefix(">Le-Kueche:"), c.entry ? 0u : 16u);
        // The six settings reads happen only when every record was good.
        EXPECT_EQ(CountPrefix(">List "), c.good ? 6u : 0u);
        EXPECT_EQ(PagerName, c.good ? m.pagerName : nameBefore);
        EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);

        // The records around the broken one are read.
        for (int n : {c.index - 1, c.index + 1}) {
            // Skips neighbours outside 0..15, and for entries the one after the broken entry,
            // which the test does not expect to be read.
            if (n < 0 || n >= 16 || (c.entry && n > c.index))
                continue;
            if (c.entry) {
                EXPECT_EQ(Text(EntryTable[n].text), m.entries[n].text) << n;
            } else {
                EXPECT_EQ(Text(GroupCallTable[n].text), m.groups[n].text) << n;
                EXPECT_EQ(GroupCallTable[n].key, m.groups[n].key) << n;
            }
        }
        const int r = c.index;
        if (c.entry) {
            // The typed text and the old identifier remain: the failed read puts nothing into the
            // table or the row.
            EXPECT_EQ(Text(EntryTable[r].text), "Kasse getippt");
            EXPECT_EQ(std::memcmp(EntryTable[r].id, idBefore, 5), 0);
            EXPECT_EQ(frame->WxEditT[r]->GetValue(), wxT("Kasse getippt"));
            EXPECT_EQ(frame->WxEditID[r]->GetValue(), ToWx(FormatIdentifier(idBefore)));
        } else if (!c.good) {
            EXPECT_EQ(Text(GroupCallTable[r].text), "K\xFC" "che getippt");
            EXPECT_EQ(GroupCallTable[r].key, 10);
            EXPECT_EQ(GroupCallTable[r].station, 4);
            EXPECT_EQ(frame->WxEditKM[r]->GetValue(), wxT("Küche getippt"));
            EXPECT_EQ(frame->WxChoiceKT[r]->GetSelection(), 9);
            EXPECT_EQ(frame->WxChoiceKS[r]->GetSelection(), 3);
        } else {
            // No ETX: the windows at positions 0 ("Pos") and 4 ("7 E").
            EXPECT_EQ(Text(GroupCallTable[r].text), "");
            EXPECT_EQ(GroupCallTable[r].station, 0);
            EXPECT_EQ(GroupCallTable[r].key, 7);
            EXPECT_EQ(frame->WxEditKM[r]->GetValue(), wxT(""));
        }
    }
    CloseFrame();
}

TEST_F(Transfers, RefusedGroupRowStillSendsTheRestThenReports)
{
    Ready(kK7);
    onReply = [](const std::string& cmd) -> std::optional<std::string> {
        // Only row 3 (index 2) gets an unexpected reply. The run still sends every later row, then
        // stops before any settings command.
        if (StartsWith(cmd, ">Se-Kueche:2 "))
            return std::string("uebernommen, aber nicht gespeichert");
        return std::nullopt;
    };
    Click(frame->WxButtonPcPager);

    // want holds only records, so equality also proves no settings command was sent.
    const std::vector<std::string> want = PcPagerRecords();
    EXPECT_EQ(Sim().Commands(), want); // rows 3 to 15 sent, no setting
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));
    EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);
}

TEST_F(Transfers, OptionByteReadAsWholeNumber)
{
    struct Case {
        const char* reply;
        bool ok;
        uint8_t flags;
        int choice;
    } cases[] = {
        {"E_Vibration:012", true, 12, 1},      // quiet buzzer and LEDs, not 2
        {"E_Vibration:003", true, 3, 0},
        {"E_Vibration:01 5", false, 0x55, 2},  // blank at colon + 3
        {"E_Vibration:01", false, 0x55, 2},    // too short
    };
    Ready(kK7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::string reply = c.reply;
        onReply = [reply](const std::string& cmd) -> std::optional<std::string> {
            if (cmd == ">List E_Vibration")
                return reply;
            return std::nullopt;
        };
        // These are the values a failed parse must leave in place: flags 0x55 and buzzer choice 2.
        VibrationFlags = 0x55;
        frame->WxChoiceSummer->SetSelection(2);
        ClearDialogs();
        // Only the text this click adds to the receive view is checked.
        const size_t rxBefore = FromWx(frame->WxRichTextRX->GetValue()).size();
        Click(frame->WxButtonPagerPc);

        const std::string rx = FromWx(frame->WxRichTextRX->GetValue()).substr(rxBefore);
        EXPECT_EQ(VibrationFlags, c.flags);
        EXPECT_EQ(Dialogs().size(), c.ok ? 0u : 1u);
        EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), c.choice);
        if (c.ok) {
            // On success the reply is traced, followed by a line "v:" and the character at colon +
            // 3, the byte's last digit. For "E_Vibration:012" the tail is "E_Vibration:012\nv:2".
            const std::string tail = reply + "\nv:" + reply[std::strlen("E_Vibration:") + 2];
            ASSERT_GE(rx.size(), tail.size());
            EXPECT_EQ(rx.substr(rx.size() - tail.size()), tail);
            // The LEDs follow bit 4 and the motor bit 1 of the byte that was read.
            EXPECT_EQ(frame->WxCheckBoxLEDS->GetValue(), (c.flags & 4) != 0);
            EXPECT_EQ(frame->WxCheckBoxVibrationsmotor->GetValue(), (c.flags & 1) != 0);
        } else {
            // A rejected byte never reaches the "v:" trace.
            EXPECT_EQ(rx.find("v:"), std::string::npos);
        }
    }
}

TEST_F(Transfers, UnplugInEveryLoopGivesOneBox)
{
    struct Case { bool toPc; int nth; } cases[] = {
        {true, 10},       // ">Lese:9"
        {true, 64 + 5},   // ">Le-Kueche:4"
        {false, 20},      // ">Setze:19"
        {false, 64 + 12}, // ">Se-Kueche:11"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nth);
        Ready(kK7);
        // Counting starts at 1 after Ready cleared the log, so the unplugging command is itself
        // logged and nothing follows it, as the size check shows.
        Sim().UnplugAtCommand(c.nth);
        Click(c.toPc ? frame->WxButtonPagerPc : frame->WxButtonPcPager);

        EXPECT_EQ(Sim().Commands().size(), static_cast<size_t>(c.nth));
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));
        // The lost link also drops the device handle.
        EXPECT_EQ(Device, nullptr);
        EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);
        CloseFrame();
    }
}

// "PC -> Pager" whose configuration byte fails: the box is shown there and
// the run goes on with the two texts, but it shows no second box and does
// not end with "Erfolg".
TEST_F(Transfers, FailedConfigurationByteIsReportedOnceAndNeverAsSuccess)
{
    const struct Case {
        const char* what;
        bool lost; // the pager is pulled out at the command, else it refuses it
    } cases[] = {{"refused", false}, {"link lost", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseFrame();
        Ready(kK7);
        frame->WxEditPagername->SetValue(wxT("Bar"));
        if (c.lost) {
            // Command 84 is the configuration byte: after 64 entries and 16 rows come Debug,
            // E_Vibration and Modus_Fernloeschung, then Konfiguration.
            Sim().UnplugAtCommand(64 + 16 + 4);
        } else {
            onReply = [](const std::string& cmd) -> std::optional<std::string> {
                if (StartsWith(cmd, ">Setze Konfiguration:"))
                    return std::string("nicht erkannt");
                return std::nullopt;
            };
        }
        Click(frame->WxButtonPcPager);
        onReply = nullptr;

        // Sent exactly once in both cases, with no retry.
        EXPECT_EQ(CountPrefix(">Setze Konfiguration:"), 1u);
        // Refused, the texts still go out and are taken; with the link lost
        // they fail at once and are never sent.
        EXPECT_EQ(CountPrefix(">Setze Text_Fernloeschung:"), c.lost ? 0u : 1u);
        EXPECT_EQ(CountPrefix(">Setze Adresstext:"), c.lost ? 0u : 1u);
        // Only a refusal lets the name reach the pager.
        EXPECT_EQ(Sim().Mem().pagerName == "Bar", !c.lost);
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));
        EXPECT_EQ(Dialogs()[0].text, wxT("Die Datenübertragung ist fehlgeschlagen"));
        EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);
    }
    CloseFrame();
}

TEST_F(Transfers, ModelZeroSendsNoConfigurationByte)
{
    // V1.0 is model 0. The run leaves out the configuration byte, still sends the texts and ends
    // with success.
    Ready(kV10);
    ASSERT_EQ(PagerModel, 0);
    Click(frame->WxButtonPcPager);
    EXPECT_EQ(CountPrefix(">Setze Konfiguration"), 0u);
    EXPECT_EQ(CountPrefix(">Setze Text_Fernloeschung:"), 1u);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Erfolg"));
}

TEST_F(Transfers, NoBuzzerSelectionSendsLoudBuzzer)
{
    Ready(kK7);
    ASSERT_EQ(PagerModel, 21);
    // No buzzer entry is selected.
    frame->WxChoiceSummer->SetSelection(wxNOT_FOUND);
    frame->WxCheckBoxVibrationsmotor->SetValue(false);
    frame->WxCheckBoxLEDS->SetValue(false);
    VibrationFlags = 8 | 16; // quiet goes, the unknown bit stays
    Click(frame->WxButtonPcPager);
    // 18 is the kept 16 plus 2 for the loud buzzer. The motor and the LEDs being off adds nothing.
    EXPECT_EQ(CountPrefix(">Setze E_Vibration:018"), 1u);
    EXPECT_EQ(VibrationFlags, 18);
}

TEST_F(Transfers, RemoteDeleteModeSent)
{
    struct Case { bool f, s, e; int flag4; char mode; } cases[] = {
        {true, false, true, 1, '6'}, // "empfangen" only, with flag 4
        {true, true, true, 0, '3'},
        {true, false, false, 1, '4'},
        {false, true, true, 0, '0'},
    };
    Ready(kV13);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        frame->WxCheckBoxFernloeschung->SetValue(c.f);
        frame->WxCheckBoxFLSenden->SetValue(c.s);
        frame->WxCheckBoxFLEmpfangen->SetValue(c.e);
        RemoteDeleteFlag4 = c.flag4;
        // Clears the log per case so each case sees only its own mode command.
        Sim().ClearLog();
        Click(frame->WxButtonPcPager);
        // The mode digit is sent once and stored in the pager as its number.
        EXPECT_EQ(CountPrefix(std::string(">Setze Modus_Fernloeschung:") + c.mode), 1u);
        // No second mode command of any value is sent.
        EXPECT_EQ(CountPrefix(">Setze Modus_Fernloeschung:"), 1u);
        EXPECT_EQ(Sim().Mem().remoteDeleteMode, c.mode - '0');
    }
}

// Every change a run makes reaches the screen before its next command: when
// each record command of "PC -> Pager" arrives, the gauge is drawn at the
// value set just before it, not one step behind.
TEST_F(Transfers, GaugeDrawnBeforeEachCommand)
{
    Ready(kK7);
    wxGauge* gauge = frame->WxGaugeDaten;
    const int range = gauge->GetRange();
    // One step per record for the 64-entry model.
    ASSERT_EQ(range, 64 + 16);
    // How the gauge looks at each value, as the event loop draws it; every
    // step shows.
    std::vector<int> look = {DrawnFill(gauge)};
    // Records the drawn width at every value, requiring each to be wider than the last; otherwise
    // the later comparison could not tell neighbouring values apart.
    for (int v = 1; v <= range; ++v) {
        gauge->SetValue(v);
        ASSERT_TRUE(PumpUntil([&] { return DrawnFill(gauge) > look.back(); }, kHangMs))
            << "value " << v << " not drawn";
        look.push_back(DrawnFill(gauge));
    }
    // Reset so the run starts from an empty bar.
    gauge->SetValue(0);

    std::vector<int> drawn;
    // Screenshots are taken in the reply hook while a record command is being answered, so they
    // show what had been drawn before that command went out.
    onReply = [&](const std::string& cmd) -> std::optional<std::string> {
        if (StartsWith(cmd, ">Setze:") || StartsWith(cmd, ">Se-Kueche:"))
            drawn.push_back(DrawnFill(gauge));
        return std::nullopt;
    };
    Click(frame->WxButtonPcPager);
    ASSERT_EQ(drawn.size(), size_t(range));
    // Record command i must see the bar drawn at value i + 1, because look[0] is the empty bar.
    for (int i = 0; i < range; ++i)
        EXPECT_EQ(drawn[i], look[i + 1]) << "record command " << i;
    EXPECT_EQ(CountTitle(wxT("Erfolg")), 1);
}

TEST_F(Transfers, CloseDuringTransferDeletesWindowAfterHandler)
{
    for (bool toPc : {true, false}) {
        SCOPED_TRACE(toPc);
        Ready(kK7);
        bool gone = false;
        // Owned by the frame and deleted with it.
        new DeathWatch(frame, &gone);
        FunkwachtFrm* f = frame;
        const std::string at = toPc ? ">Lese:10" : ">Se-Kueche:3 ";
        // The close is queued from the hook and runs the next time the transfer lets the event
        // loop process events, in the middle of the run.
        onReply = [&, f, at](const std::string& cmd) -> std::optional<std::string> {
            if (StartsWith(cmd, at))
                wxTheApp->CallAfter([f] { f->Close(true); });
            return std::nullopt;
        };
        Click(toPc ? f->WxButtonPagerPc : f->WxButtonPcPager);
        // The handler has returned; the window goes only now.
        EXPECT_FALSE(gone);
        // A window closed mid-run ends the run as failed, never with "Erfolg".
        EXPECT_EQ(CountTitle(wxT("Erfolg")), 0);
        EXPECT_GE(CountTitle(wxT("Fehler")), 1);
        onReply = nullptr;
        // The fixture no longer owns the frame; its deletion is awaited here instead.
        frame = nullptr;
        EXPECT_TRUE(PumpUntil([&] { return gone; }, kHangMs));
    }
}

TEST_F(Transfers, SecondTransferInsideYieldRunsToItsEnd)
{
    Ready(kK7);
    FunkwachtFrm* f = frame;
    bool started = false;
    onReply = [&, f](const std::string& cmd) -> std::optional<std::string> {
        // Queues the second click only once, at the sixth entry read.
        if (cmd == ">Lese:5" && !started) {
            started = true;
            wxTheApp->CallAfter([f] { Click(f->WxButtonPcPager); });
        }
        return std::nullopt;
    };
    Click(frame->WxButtonPagerPc);

    // The 86 commands of a complete 64-entry read.
    const std::vector<std::string> outer = PagerPcCommands(64);
    const auto& got = Sim().Commands();
    ASSERT_GT(got.size(), 6u);
    // The outer run's first six reads, the whole inner run, the outer rest.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 6),
              std::vector<std::string>(outer.begin(), outer.begin() + 6));
    // The inner PC -> Pager run sends 64 records, 16 rows and 6 settings, 86 in all, between the
    // outer run's sixth and seventh reads.
    const size_t innerCount = 64 + 16 + 6;
    ASSERT_EQ(got.size(), outer.size() + innerCount);
    EXPECT_TRUE(StartsWith(got[6], ">Setze:0 "));
    EXPECT_EQ(got[6 + innerCount - 1].rfind(">Setze Adresstext:", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(got.begin() + 6 + innerCount, got.end()),
              std::vector<std::string>(outer.begin() + 6, outer.end()));
    // Only one box appears, the inner run's success; the outer read shows none.
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Erfolg"));
    EXPECT_EQ(frame->WxGaugeDaten->GetValue(), 0);
}

// The user acts while "Pager -> PC" reads entry 22 of 64 that all differ
// from what the window shows: types into row 3, then clicks. No field goes
// over what the run has read: afterwards the tables and every page hold the
// pager's entries, group-call rows and texts, and the click still did its
// own part.
TEST_F(Transfers, ClickDuringPagerToPcKeepsWhatTheRunReads)
{
    enum class Act { PageSwitch, Loeschen, Lernen, Speichern };
    const struct Case {
        const char* what;
        Act act;
    } cases[] = {
        {"17..32 chosen", Act::PageSwitch},
        {"Löschen in row 5", Act::Loeschen},
        {"Lernen in row 2", Act::Lernen},
        {"Speichern unter", Act::Speichern},
    };
    // A temporary directory for the file the save click writes.
    const std::string dir = MakeTempDir();
    const std::string saved = dir + "/waehrend.pag";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseFrame();
        Ready(kK7);
        FillPager();
        // The tables must end up holding the pager's contents, with entry 5's identifier zeroed
        // when the click clears row 5.
        pagersim::Memory want = Sim().Mem();
        if (c.act == Act::Loeschen)
            std::memset(want.entries[4].id, 0, 5);

        bool acted = false;
        onReply = [&](const std::string& cmd) -> std::optional<std::string> {
            // Acts once, when the pager is asked for entry 22 (index 21).
            if (acted || cmd != ">Lese:21")
                return std::nullopt;
            acted = true;
            // Queued, so it runs while the read is pumping events between commands.
            wxTheApp->CallAfter([&] {
                // Types into row 3 and the name field; the run's results must overwrite both.
                frame->WxEditT[2]->SetValue(wxT("getippt"));
                frame->WxEditPagername->SetValue(wxT("Pager:getippt"));
                switch (c.act) {
                case Act::PageSwitch: Click(frame->WxRadioButton17B32); break;
                case Act::Loeschen: Click(frame->WxButtonE[4]); break;
                case Act::Lernen: Click(frame->WxButtonL[1]); break;
                case Act::Speichern:
                    // Provides the path the save dialog will return.
                    QueueFileAnswer(saved);
                    Click(frame->WxButtonSpeichern);
                    break;
                }
            });
            return std::nullopt;
        };
        Click(frame->WxButtonPagerPc);
        onReply = nullptr;
        ASSERT_TRUE(acted);
        EXPECT_EQ(CountTitle(wxT("Fehler")), 0);

        for (int n = 0; n < 64; ++n) {
            EXPECT_EQ(Text(EntryTable[n].text), want.entries[n].text) << "entry " << n + 1;
            EXPECT_EQ(std::memcmp(EntryTable[n].id, want.entries[n].id, 5), 0) << "entry " << n + 1;
        }
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(Text(GroupCallTable[k].text), want.groups[k].text) << "row " << k + 1;
            EXPECT_EQ(GroupCallTable[k].key, want.groups[k].key) << "row " << k + 1;
            EXPECT_EQ(GroupCallTable[k].station, want.groups[k].station) << "row " << k + 1;
        }
        EXPECT_EQ(PagerName, want.pagerName);
        EXPECT_EQ(frame->WxEditPagername->GetValue(), ToWx(want.pagerName));
        EXPECT_EQ(RemoteDeleteText, want.remoteDeleteText);

        // What the click did besides.
        switch (c.act) {
        case Act::PageSwitch:
            // A page base of 16 means the page showing entries 17 to 32.
            EXPECT_EQ(PageBase(), 16);
            EXPECT_EQ(frame->WxStaticTextRow[0]->GetLabel(), wxT("17"));
            break;
        case Act::Loeschen: break; // entry 5's identifier is cleared (above)
        case Act::Lernen:
            EXPECT_TRUE(frame->WxTimerLernen->IsRunning());
            EXPECT_EQ(LearnTarget, 1);
            EXPECT_TRUE(Sim().Mem().learnMode);
            break;
        case Act::Speichern: {
            // The tables as they stood: read up to entry 22, the rest empty.
            const std::string file = ReadAll(saved);
            // The test expects index 21, whose read triggered the click, in the file, and index 22
            // and the typed text not in it.
            EXPECT_NE(file.find("Ruf 21"), std::string::npos);
            EXPECT_EQ(file.find("Ruf 22"), std::string::npos);
            EXPECT_EQ(file.find("getippt"), std::string::npos);
            break;
        }
        }

        // Every page shows the pager's entries.
        wxRadioButton* const pages[] = {frame->WxRadioButton1B16, frame->WxRadioButton17B32,
                                        frame->WxRadioButton33B48, frame->WxRadioButton49B64};
        // Switching pages redraws from the tables, so every page must show the pager's entries
        // rather than typed text.
        for (int p = 0; p < 4; ++p) {
            Click(pages[p]);
            for (int r = 0; r < 16; ++r) {
                const pagersim::Entry& e = want.entries[p * 16 + r];
                EXPECT_EQ(frame->WxEditT[r]->GetValue(), ToWx(e.text)) << "entry " << p * 16 + r + 1;
                EXPECT_EQ(frame->WxEditID[r]->GetValue(), ToWx(FormatIdentifier(e.id)))
                    << "entry " << p * 16 + r + 1;
            }
        }
    }
    // Closes the last frame before deleting the directory that holds the saved file.
    CloseFrame();
    RemoveTree(dir);
}
