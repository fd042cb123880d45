// Saving and opening ".pag" files through the window.
#include "Harness.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtk/gtk.h>

#include "config/Config.h"
#include "link/Link.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"
#include "window/TextConv.h"

#include "../common/Files.h"

namespace {
// Everything the file reader may change, to compare before and after.
struct State {
    // A byte copy of EntryTable, compared with memcmp later, so every byte of each entry counts,
    // including those after a text's NUL.
    CallEntry entries[kMaxEntries];
    GroupCallEntry groups[kGroupRows];
    std::string pagerName, remoteDeleteText;
    // The copies of VibrationFlags and RemoteDeleteFlag4, the two option values that live outside
    // the controls.
    int vibration = 0, flag4 = 0;
    // The check states of the option boxes, plus whether the two remote-delete sub-boxes are
    // shown, since loading a file can show or hide them.
    bool fern = false, send = false, receive = false, sendShown = false, receiveShown = false;
    bool summer = false, vib = false, leds = false, battery = false, charge = false, stayOn = false,
         group = false;
    // The buzzer choice's selection index; -1 is wxNOT_FOUND, the value when nothing is selected.
    int choice = -1;
    // rx is the receive trace; the round-trip test overwrites it in the loaded snapshot before
    // comparing, because a load adds its own trace line.
    wxString pagerField, remoteField, rx;
    // The texts of the 16 shown rows, one entry per WxEditT and WxEditKM control, in row order.
    std::vector<wxString> entryFields, groupFields;
};

// Snapshots everything a load may change: the two global tables copied whole with memcpy, the
// scalar globals, and the values of the controls that mirror them.
State Take(FunkwachtFrm* f)
{
    State s;
    std::memcpy(s.entries, EntryTable, sizeof EntryTable);
    std::memcpy(s.groups, GroupCallTable, sizeof GroupCallTable);
    s.pagerName = PagerName;
    s.remoteDeleteText = RemoteDeleteText;
    s.vibration = VibrationFlags;
    s.flag4 = RemoteDeleteFlag4;
    s.fern = f->WxCheckBoxFernloeschung->GetValue();
    s.send = f->WxCheckBoxFLSenden->GetValue();
    s.receive = f->WxCheckBoxFLEmpfangen->GetValue();
    s.sendShown = f->WxCheckBoxFLSenden->IsShown();
    s.receiveShown = f->WxCheckBoxFLEmpfangen->IsShown();
    s.summer = f->WxCheckBoxSummer->GetValue();
    s.vib = f->WxCheckBoxVibrationsmotor->GetValue();
    s.leds = f->WxCheckBoxLEDS->GetValue();
    s.battery = f->WxCheckBoxBatteriespannung->GetValue();
    s.charge = f->WxCheckBoxLadeEmpfang->GetValue();
    s.stayOn = f->WxCheckBoxAnbleiben->GetValue();
    s.group = f->WxCheckBoxGruppenmodus->GetValue();
    s.choice = f->WxChoiceSummer->GetSelection();
    s.pagerField = f->WxEditPagername->GetValue();
    s.remoteField = f->WxEditFernloeschtext->GetValue();
    s.rx = f->WxRichTextRX->GetValue();
    // Only the 16 rows the page shows are read, not the whole table; the tables themselves are
    // covered by the memcpy above.
    for (int r = 0; r < 16; ++r) {
        s.entryFields.push_back(f->WxEditT[r]->GetValue());
        s.groupFields.push_back(f->WxEditKM[r]->GetValue());
    }
    return s;
}

// Compares member by member rather than with one check, so a failure names the field that differs;
// the tables are compared byte for byte.
void ExpectSame(const State& a, const State& b)
{
    EXPECT_EQ(0, std::memcmp(a.entries, b.entries, sizeof a.entries));
    EXPECT_EQ(0, std::memcmp(a.groups, b.groups, sizeof a.groups));
    EXPECT_EQ(a.pagerName, b.pagerName);
    EXPECT_EQ(a.remoteDeleteText, b.remoteDeleteText);
    EXPECT_EQ(a.vibration, b.vibration);
    EXPECT_EQ(a.flag4, b.flag4);
    EXPECT_EQ(a.fern, b.fern);
    EXPECT_EQ(a.send, b.send);
    EXPECT_EQ(a.receive, b.receive);
    EXPECT_EQ(a.sendShown, b.sendShown);
    EXPECT_EQ(a.receiveShown, b.receiveShown);
    EXPECT_EQ(a.summer, b.summer);
    EXPECT_EQ(a.vib, b.vib);
    EXPECT_EQ(a.leds, b.leds);
    EXPECT_EQ(a.battery, b.battery);
    EXPECT_EQ(a.charge, b.charge);
    EXPECT_EQ(a.stayOn, b.stayOn);
    EXPECT_EQ(a.group, b.group);
    EXPECT_EQ(a.choice, b.choice);
    EXPECT_EQ(a.pagerField, b.pagerField);
    EXPECT_EQ(a.remoteField, b.remoteField);
    EXPECT_EQ(a.rx, b.rx);
    EXPECT_EQ(a.entryFields, b.entryFields);
    EXPECT_EQ(a.groupFields, b.groupFields);
}

// Each test gets a fresh folder from mkdtemp and loses it in TearDown, so files from one test
// never meet another.
class PagFileTest : public WindowTest {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array,
        // not a string literal; it returns null on failure.
        char tmpl[] = "/tmp/pagfile-window-XXXXXX";
        const char* d = mkdtemp(tmpl);
        ASSERT_NE(d, nullptr);
        dir = d;
    }
    void TearDown() override
    {
        // The window's own teardown runs first; only then is the folder removed, with a failure to
        // remove it reported as a non-fatal failure.
        WindowTest::TearDown();
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << dir;
    }

    // A window connected to a pager of the given version, settled.
    void Open(const std::string& version, uint8_t code)
    {
        // Builds the window with an answering pager, then waits until the start-up refresh has
        // cleared RefreshPending, so its commands and control changes are done before the test
        // touches anything.
        MakeFrame(version, true);
        ASSERT_NE(frame->WxButtonOeffnen, nullptr) << "the window has no controls";
        ASSERT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs))
            << "the start-up refresh did not run";
        // The model code the detection derived from the version text; the tests pair "Rufboje
        // V1.0" with 0, "Rufboje V1.1" with 1 and "Rufboje RB-K7 V2.3" with 21.
        ASSERT_EQ(PagerModel, code) << "model detection of " << version;
        // Boxes left from the start are dropped, so Boxes() afterwards counts only what the test
        // caused.
        ClearDialogs();
    }

    void Save(const std::string& path)
    {
        // The queued path is what the file dialog will answer when the click opens it; the cancel
        // test queues an empty string for a cancelled dialog.
        QueueFileAnswer(path);
        Click(frame->WxButtonSpeichern);
    }
    void Load(const std::string& path)
    {
        QueueFileAnswer(path);
        Click(frame->WxButtonOeffnen);
    }
    size_t Boxes() const
    {
        // Dialogs() records file dialogs as well as message boxes; only the message boxes are
        // counted.
        size_t n = 0;
        for (const auto& d : Dialogs())
            n += d.fileDialog ? 0 : 1;
        return n;
    }

    std::string dir;
};

// Fills the tables and the controls with values that differ per `seed`.
void Fill(FunkwachtFrm* f, int seed)
{
    // Every text is cut to TextLength, so the stored texts stay within what the model's table
    // holds.
    const unsigned len = TextLength;
    for (uint32_t n = 0; n < EntryCount; ++n) {
        // Each text carries a byte above 127, so the round trip covers bytes outside plain ASCII.
        std::string text = "E" + std::to_string(seed) + "-" + std::to_string(n) + " \xFC";
        // The two rules can meet: for n = 31, 31 % 7 == 3 empties the text, then 31 % 5 == 1 makes
        // it full length, because the second rule comes last.
        if (n % 7 == 3)
            text = "";
        if (n % 5 == 1) // full length
            text = std::string(len, static_cast<char>('a' + (n + seed) % 26));
        text.resize(std::min<size_t>(text.size(), len));
        StoreText(EntryTable[n].text, text);
        // The sum wraps in the uint8_t cast; for n = 0, b = 4, seed = 1 it is 0 + 212 + 11 = 223.
        for (int b = 0; b < 5; ++b)
            EntryTable[n].id[b] = static_cast<uint8_t>(n * 7 + b * 53 + seed * 11);
    }
    for (int k = 0; k < kGroupRows; ++k) {
        std::string text = "Gruppe " + std::to_string(seed * 100 + k);
        text.resize(std::min<size_t>(text.size(), len));
        StoreText(GroupCallTable[k].text, text);
        // key runs from 1 to 32 and station from 1 to 16; for k = 0 and seed = 1 both are 2.
        GroupCallTable[k].key = static_cast<uint8_t>((k + seed) % 32 + 1);
        GroupCallTable[k].station = static_cast<uint8_t>((k * 3 + seed) % 16 + 1);
    }
    // The seeded name holds a colon after its first word, so a reader that split a line at every
    // colon would lose part of it.
    PagerName = seed ? "Name:" + std::to_string(seed) : "Pager:A";
    RemoteDeleteText = seed ? "L\xF6sch " + std::to_string(seed) : "  Fernl\xF6schung  ";
    // Puts the table values into the shown fields, so Take sees controls and tables that agree.
    f->ShowEntryPage();
}

void SetBoxes(FunkwachtFrm* f, bool on)
{
    // All ten option boxes, including the two remote-delete sub-boxes, get the same value.
    for (wxCheckBox* b : {f->WxCheckBoxFernloeschung, f->WxCheckBoxFLSenden, f->WxCheckBoxFLEmpfangen,
                          f->WxCheckBoxSummer, f->WxCheckBoxVibrationsmotor, f->WxCheckBoxLEDS,
                          f->WxCheckBoxBatteriespannung, f->WxCheckBoxLadeEmpfang,
                          f->WxCheckBoxAnbleiben, f->WxCheckBoxGruppenmodus})
        b->SetValue(on);
}
// A paste as the user makes it: the text on GTK's clipboard, then the
// field's own paste action (as Ctrl+V runs it). The clipboard answers through
// the event loop; true once the field has changed.
bool PasteInto(LimitedTextCtrl* field, const char* utf8)
{
    // A length of -1 makes GTK take the text up to its NUL.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), utf8, -1);
    const wxString before = field->GetValue();
    field->SetInsertionPointEnd();
    // Emitting the widget's "paste-clipboard" signal runs the same handler a Ctrl+V key binding
    // does, including the field's own filtering of what is pasted.
    g_signal_emit_by_name(field->GetHandle(), "paste-clipboard");
    // The clipboard delivers its text asynchronously, so the loop is pumped until the value
    // changes; false means nothing arrived within kHangMs.
    return PumpUntil([&] { return field->GetValue() != before; }, kHangMs);
}
} // namespace

TEST_F(PagFileTest, SaveAndOpenGiveBackTheConfiguration)
{
    struct Model {
        std::string version;
        uint8_t code;
    };
    // Three models, because which lines a file holds and what they mean depend on the model code.
    for (const Model& m : {Model{"Rufboje V1.0", 0}, Model{"Rufboje V1.1", 1},
                           Model{"Rufboje RB-K7 V2.3", 21}}) {
        SCOPED_TRACE(m.version);
        ASSERT_NO_FATAL_FAILURE(Open(m.version, m.code));
        // The file name carries the model code, so the three saves do not share one file.
        const std::string path = dir + "/round" + std::to_string(m.code) + ".pag";

        // Remote delete on with receiving only and the bit value 4; the
        // option boxes in a mixed state.
        Fill(frame, 1);
        SetBoxes(frame, false);
        frame->WxCheckBoxFernloeschung->SetValue(true);
        // For model 0 the box is set on and never flipped, so the load must leave it on; for the
        // other models it is set off and flipped on, so the load must turn it back.
        frame->WxCheckBoxLadeEmpfang->SetValue(m.code == 0); // not held by a model-0 file
        frame->WxCheckBoxFLEmpfangen->SetValue(true);
        frame->WxCheckBoxFLEmpfangen->Show(true);
        frame->WxCheckBoxFLSenden->Show(true);
        RemoteDeleteFlag4 = 1;
        frame->WxCheckBoxSummer->SetValue(true);
        frame->WxCheckBoxBatteriespannung->SetValue(true);
        frame->WxCheckBoxAnbleiben->SetValue(true);
        frame->WxCheckBoxGruppenmodus->SetValue(true);
        VibrationFlags = 13; // vibration, LEDs, quiet buzzer
        // Models other than 0 hold vibration and LEDs in boxes; the buzzer is the choice above
        // code 19 (selection 1) and the Summer box at or below it, which is then cleared.
        if (m.code != 0) {
            frame->WxCheckBoxVibrationsmotor->SetValue(true);
            frame->WxCheckBoxLEDS->SetValue(true);
            frame->WxChoiceSummer->SetSelection(m.code > 19 ? 1 : wxNOT_FOUND);
            if (m.code <= 19)
                frame->WxCheckBoxSummer->SetValue(false);
        }
        Save(path);
        EXPECT_EQ(Boxes(), 0u);
        const std::string bytes = ReadAll(path);
        // Counts CRLF pairs, the line ends the saver writes.
        size_t lines = 0;
        for (size_t p = 0; (p = bytes.find("\r\n", p)) != std::string::npos; p += 2)
            ++lines;
        // Seven setting lines, one per entry and 16 group rows; for model 1 with its 32 entries
        // that is 55 lines.
        EXPECT_EQ(lines, 7 + EntryCount + 16);
        const State saved = Take(frame);

        // Every value the file holds turned the other way, then the file back.
        Fill(frame, 2);
        const bool code0 = m.code == 0;
        // Only values the model's file holds are inverted, so a correct load must set each of them
        // back; values a file does not hold stay as they are on both sides of the compare.
        auto flip = [](wxCheckBox* b, bool held) {
            if (held)
                b->SetValue(!b->GetValue());
        };
        flip(frame->WxCheckBoxFernloeschung, true);
        flip(frame->WxCheckBoxFLSenden, true);
        flip(frame->WxCheckBoxFLEmpfangen, true);
        flip(frame->WxCheckBoxBatteriespannung, true);
        flip(frame->WxCheckBoxGruppenmodus, true);
        // Above code 19 the buzzer lives in the choice, which is moved to selection 0 below
        // instead.
        flip(frame->WxCheckBoxSummer, m.code <= 19);
        flip(frame->WxCheckBoxVibrationsmotor, !code0);
        flip(frame->WxCheckBoxLEDS, !code0);
        flip(frame->WxCheckBoxLadeEmpfang, !code0);
        flip(frame->WxCheckBoxAnbleiben, !code0);
        // The sub-boxes are hidden, flag4 cleared and the flags changed, so the load has to show,
        // set and restore each of them.
        frame->WxCheckBoxFLSenden->Show(false);
        frame->WxCheckBoxFLEmpfangen->Show(false);
        RemoteDeleteFlag4 = 0;
        VibrationFlags = 2;
        if (m.code > 19)
            frame->WxChoiceSummer->SetSelection(0);
        Load(path);
        EXPECT_EQ(Boxes(), 0u);
        State loaded = Take(frame);
        // A model-0 load keeps the flags value of 2 set after the save.
        if (m.code == 0) { // the buzzer box is all a model-0 file holds of the option byte
            EXPECT_EQ(VibrationFlags, 2);
        }
        // These two fields are taken out of the compare: the flags were checked above for model 0,
        // and the trace gains the load's summary line checked next.
        loaded.vibration = saved.vibration;
        loaded.rx = saved.rx;
        ExpectSame(saved, loaded);
        // The load writes a summary line with its parse numbers into the receive trace.
        EXPECT_TRUE(frame->WxRichTextRX->GetValue().Contains(wxT("--- dp:6 eol:9 i:8 ---")));
        CloseFrame();
    }
}

TEST_F(PagFileTest, PastedLineBreaksAndTabsDoNotBreakTheFile)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    struct Case {
        LimitedTextCtrl* field;
        const char* pasted;
        const char* shown;
    } cases[] = {
        {frame->WxEditT[0], "Tisch\t7", "Tisch\t7"}, // a TAB stays in the field
        {frame->WxEditT[1], "Zeile\neins", "Zeile"},
        {frame->WxEditKM[0], "Gruppe\r\nzwei", "Gruppe"},
        {frame->WxEditPagername, "P\nKonfig:4", "P"},
        {frame->WxEditFernloeschtext, "Alarm\rSummer:3", "Alarm"},
    };
    // ChangeValue empties the field without sending a change event, so the only change the paste
    // loop can see is the paste itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->GetName());
        c.field->ChangeValue(wxT(""));
        ASSERT_TRUE(PasteInto(c.field, c.pasted));
        EXPECT_EQ(c.field->GetValue(), wxString::FromUTF8(c.shown));
    }
    // Known id bytes for the first two entries, so the test can check that a pasted line break did
    // not shift the ids into or out of the line.
    const uint8_t id0[5] = {1, 0, 0, 0, 2}, id1[5] = {3, 0, 0, 0, 4};
    std::memcpy(EntryTable[0].id, id0, 5);
    std::memcpy(EntryTable[1].id, id1, 5);
    frame->WxCheckBoxGruppenmodus->SetValue(false);
    VibrationFlags = 0;

    const std::string path = dir + "/paste.pag";
    Save(path);
    EXPECT_EQ(Boxes(), 0u);
    Fill(frame, 2);
    Load(path);
    EXPECT_EQ(Boxes(), 0u);
    // The saver writes a TAB between text and ids (as the entry lines written below show), so the
    // TAB kept in the field comes back as a space and the ids still parse.
    EXPECT_STREQ(EntryTable[0].text, "Tisch 7");
    EXPECT_EQ(0, std::memcmp(EntryTable[0].id, id0, 5));
    EXPECT_STREQ(EntryTable[1].text, "Zeile");
    EXPECT_EQ(0, std::memcmp(EntryTable[1].id, id1, 5));
    EXPECT_STREQ(GroupCallTable[0].text, "Gruppe");
    // The pasted "Konfig:4" after the line break never reached the file as its own line.
    EXPECT_EQ(PagerName, "P");
    EXPECT_EQ(RemoteDeleteText, "Alarm");
    // A "Konfig:4" line turns group mode on, as a setting case below shows, and a Summer line sets
    // the flags; both staying at their old values proves the cut-off halves were dropped.
    EXPECT_FALSE(frame->WxCheckBoxGruppenmodus->GetValue());
    EXPECT_EQ(VibrationFlags, 0);
}

TEST_F(PagFileTest, RemoteDeleteWithoutSubOptionReadsBackOff)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    const std::string path = dir + "/fl.pag";
    frame->WxCheckBoxFernloeschung->SetValue(true);
    frame->WxCheckBoxFLSenden->SetValue(false);
    frame->WxCheckBoxFLEmpfangen->SetValue(false);
    RemoteDeleteFlag4 = 0;
    Save(path);
    // With neither sub-option ticked the saver writes mode 0.
    EXPECT_NE(ReadAll(path).find("\r\nFModus:0\r\n"), std::string::npos);
    Load(path);
    // Reading mode 0 turns remote delete off and hides both sub-boxes, so the on state does not
    // survive the round trip.
    EXPECT_FALSE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_FALSE(frame->WxCheckBoxFLEmpfangen->IsShown());
}

TEST_F(PagFileTest, EntryLinesFillOnlyEntryCountSlots)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje V1.1", 1)); // 32 entries
    auto entryLines = [](int count, const char* prefix) {
        std::string s;
        char buf[80];
        for (int n = 0; n < count; ++n) {
            // One entry line: "Eintrag:", a three-digit slot, a space, the text, a TAB, then five
            // three-digit id bytes; for n = 2 and "Lang" it is "Eintrag:002 Lang2\t002 000 000 000
            // 001".
            std::snprintf(buf, sizeof buf, "Eintrag:%03d %s%d\t%03d 000 000 000 001\r\n", n, prefix,
                          n, n);
            s += buf;
        }
        return s;
    };
    const std::string p64 = dir + "/64.pag", p32 = dir + "/32.pag";
    WriteAll(p64, entryLines(64, "Lang"));
    WriteAll(p32, entryLines(32, "Kurz"));
    // Every slot starts as "alt", so any slot the load leaves alone shows it.
    for (int n = 0; n < kMaxEntries; ++n)
        StoreText(EntryTable[n].text, "alt");

    // With EntryCount 32 only slots 0 to 31 take lines from the 64-line file; later slots keep
    // "alt", and their first id byte is expected to be 0.
    Load(p64);
    EXPECT_EQ(Boxes(), 0u);
    for (int n = 0; n < kMaxEntries; ++n) {
        const std::string want = n < 32 ? "Lang" + std::to_string(n) : "alt";
        EXPECT_EQ(std::string(EntryTable[n].text), want) << n;
        EXPECT_EQ(EntryTable[n].id[0], n < 32 ? n : 0) << n;
    }
    EXPECT_EQ(frame->WxEditT[2]->GetValue(), wxT("Lang2"));

    // Raising EntryCount to 64 and marking id[4] of the tail with 9 checks the other direction: a
    // file of 32 lines fills 32 slots and leaves the rest as they were, without clearing them.
    EntryCount = 64;
    for (int n = 32; n < kMaxEntries; ++n) {
        StoreText(EntryTable[n].text, "alt");
        EntryTable[n].id[4] = 9;
    }
    Load(p32);
    EXPECT_EQ(Boxes(), 0u);
    for (int n = 0; n < kMaxEntries; ++n) {
        EXPECT_EQ(std::string(EntryTable[n].text), n < 32 ? "Kurz" + std::to_string(n) : "alt") << n;
        EXPECT_EQ(EntryTable[n].id[4], n < 32 ? 1 : 9) << n;
    }
}

TEST_F(PagFileTest, SettingLinesFollowTheModel)
{
    struct Case {
        const char* name;
        std::string version;
        uint8_t code;
        std::string file;
        std::function<void(FunkwachtFrm*)> check;
    };
    const Case cases[] = {
        {"battery", "Rufboje RB-K7 V2.3", 21, "Batterie:1\n",
         [](FunkwachtFrm* f) {
             // A line ended by a bare LF is still read as a setting.
             EXPECT_TRUE(f->WxCheckBoxBatteriespannung->GetValue());
             EXPECT_TRUE(f->WxRichTextRX->GetValue().Contains(wxT("Batterie:1")));
             EXPECT_TRUE(f->WxRichTextRX->GetValue().Contains(wxT("--- dp:8 eol:11 i:10 ---")));
         }},
        {"last line without line end", "Rufboje RB-K7 V2.3", 21, "Batterie:1\r\nKonfig:4",
         [](FunkwachtFrm* f) {
             // A last line with no line end at all is still taken.
             EXPECT_TRUE(f->WxCheckBoxGruppenmodus->GetValue());
             EXPECT_TRUE(f->WxRichTextRX->GetValue().Contains(wxT("--- dp:6 eol:8 i:8 ---")));
         }},
        {"summer 13 code 21", "Rufboje RB-K7 V2.3", 21, "Summer:13\r\n",
         [](FunkwachtFrm* f) {
             // On model 21 the flags value 13 shows as the quiet buzzer in the choice and ticks
             // both the vibration and LED boxes.
             EXPECT_EQ(VibrationFlags, 13);
             EXPECT_EQ(f->WxChoiceSummer->GetStringSelection(), wxT("Summer leise"));
             EXPECT_TRUE(f->WxCheckBoxVibrationsmotor->GetValue());
             EXPECT_TRUE(f->WxCheckBoxLEDS->GetValue());
         }},
        {"summer 13 code 0", "Rufboje V1.0", 0, "Summer:13\r\n",
         [](FunkwachtFrm* f) {
             // On model 0 the value 13 leaves the Summer box off.
             EXPECT_EQ(VibrationFlags, 13);
             EXPECT_FALSE(f->WxCheckBoxSummer->GetValue());
         }},
        {"summer 6 code 1", "Rufboje V1.1", 1, "Summer:6\r\n",
         [](FunkwachtFrm* f) {
             // On model 1 the value 6 ticks Summer and LEDs but not vibration.
             EXPECT_EQ(VibrationFlags, 6);
             EXPECT_TRUE(f->WxCheckBoxSummer->GetValue());
             EXPECT_FALSE(f->WxCheckBoxVibrationsmotor->GetValue());
             EXPECT_TRUE(f->WxCheckBoxLEDS->GetValue());
         }},
        {"charge code 0 changes nothing", "Rufboje V1.0", 0, "LEmpfang:3\r\n",
         [](FunkwachtFrm* f) {
             // A model-0 window ignores the charge line: both boxes it could set stay off.
             EXPECT_FALSE(f->WxCheckBoxLadeEmpfang->GetValue());
             EXPECT_FALSE(f->WxCheckBoxAnbleiben->GetValue());
         }},
        {"charge code 1", "Rufboje V1.1", 1, "LEmpfang:2\r\n",
         [](FunkwachtFrm* f) {
             // On model 1 the value 2 leaves charge reception off and ticks stay-on.
             EXPECT_FALSE(f->WxCheckBoxLadeEmpfang->GetValue());
             EXPECT_TRUE(f->WxCheckBoxAnbleiben->GetValue());
         }},
        {"mode 6", "Rufboje RB-K7 V2.3", 21, "FModus:6\r\n",
         [](FunkwachtFrm* f) {
             // Mode 6 sets flag4, turns remote delete on with only receiving ticked, and shows
             // both sub-boxes.
             EXPECT_EQ(RemoteDeleteFlag4, 1);
             EXPECT_TRUE(f->WxCheckBoxFernloeschung->GetValue());
             EXPECT_FALSE(f->WxCheckBoxFLSenden->GetValue());
             EXPECT_TRUE(f->WxCheckBoxFLEmpfangen->GetValue());
             EXPECT_TRUE(f->WxCheckBoxFLSenden->IsShown());
             EXPECT_TRUE(f->WxCheckBoxFLEmpfangen->IsShown());
         }},
        {"mode 3 then 4", "Rufboje RB-K7 V2.3", 21, "FModus:3\r\nFModus:4\r\n",
         [](FunkwachtFrm* f) {
             // The later "FModus:4" line decides: flag4 set, remote delete off and the sub-boxes
             // hidden, while the checks that "FModus:3" set stay ticked.
             EXPECT_EQ(RemoteDeleteFlag4, 1);
             EXPECT_FALSE(f->WxCheckBoxFernloeschung->GetValue());
             EXPECT_FALSE(f->WxCheckBoxFLSenden->IsShown());
             EXPECT_FALSE(f->WxCheckBoxFLEmpfangen->IsShown());
             EXPECT_TRUE(f->WxCheckBoxFLSenden->GetValue()); // check states kept
             EXPECT_TRUE(f->WxCheckBoxFLEmpfangen->GetValue());
         }},
        {"texts whole", "Rufboje RB-K7 V2.3", 21,
         "Pagername:Ein sehr langer Pagername:x\r\nFernloeschung:Fernl\xF6schung jetzt sofort\r\n",
         [](FunkwachtFrm* f) {
             // A value is everything after the first colon, so further colons and a length beyond
             // the field stay part of the text.
             EXPECT_EQ(PagerName, "Ein sehr langer Pagername:x");
             EXPECT_EQ(f->WxEditPagername->GetValue(), wxT("Ein sehr langer Pagername:x"));
             EXPECT_EQ(f->WxEditFernloeschtext->GetValue(),
                       wxString::FromUTF8("Fernlöschung jetzt sofort"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own window, all boxes off and flags 0, so only that case's file moves
        // them.
        ASSERT_NO_FATAL_FAILURE(Open(c.version, c.code));
        SetBoxes(frame, false);
        VibrationFlags = 0;
        const std::string path = dir + "/s.pag";
        WriteAll(path, c.file);
        Load(path);
        EXPECT_EQ(Boxes(), 0u);
        c.check(frame);
        CloseFrame();
    }
}

TEST_F(PagFileTest, OddLinesAreReportedOrKeptInTheirSlots)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje V1.0", 0)); // texts of 18
    const std::string path = dir + "/odd.pag";
    // An empty line and "Unsinn" have no keyword; an entry text that holds keywords; one text
    // longer than model 0's 18 characters; and a "Sonder" line carrying only two numbers.
    WriteAll(path,
             "Eintrag:000 Erster\t001 002 003 004 005\r\n"
             "\r\n"
             "Eintrag:001 Konfig:4 Summer:2\t011 012 013 014 015\r\n"
             "Eintrag:002 zwanzig Zeichen lang\t021 022 023 024 025\r\n"
             "Unsinn\r\n"
             "Eintrag:003 Vierter\t031 032 033 034 035\r\n"
             "Sonder:000 Pagername:Z\t005 006 \r\n");
    // Group mode off and flags 0, so a keyword inside an entry text that was wrongly applied would
    // show.
    VibrationFlags = 0;
    frame->WxCheckBoxGruppenmodus->SetValue(false);
    Load(path);
    // Two lines without keyword, two boxes, each with the line itself.
    ASSERT_EQ(Boxes(), 2u);
    std::vector<wxString> texts;
    for (const auto& d : Dialogs())
        if (!d.fileDialog) {
            EXPECT_EQ(d.title, wxT("Fehler"));
            texts.push_back(d.text);
        }
    // Each box holds the offending line with its CR removed and a LF appended; the empty line
    // gives just "\n".
    EXPECT_EQ(texts[0], wxT("\n"));
    EXPECT_EQ(texts[1], wxT("Unsinn\n"));
    // Keywords inside texts set nothing; over-long texts are cut and keep their slot.
    EXPECT_FALSE(frame->WxCheckBoxGruppenmodus->GetValue());
    EXPECT_EQ(VibrationFlags, 0);
    EXPECT_EQ(PagerName, "Pager:A");
    // "zwanzig Zeichen lang" has 20 characters and is cut to its first 18, "zwanzig Zeichen la";
    // the cut does not move the line out of slot 2.
    const char* texts4[] = {"Erster", "Konfig:4 Summer:2", "zwanzig Zeichen la", "Vierter"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(std::string(EntryTable[n].text), texts4[n]) << n;
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(EntryTable[n].id[b], n * 10 + b + 1) << n << " " << b;
    }
    // The "Sonder" line fills group row 0: its text is stored as is, without setting the pager
    // name, and its two numbers become key 5 and station 6.
    EXPECT_EQ(std::string(GroupCallTable[0].text), "Pagername:Z");
    EXPECT_EQ(GroupCallTable[0].key, 5);
    EXPECT_EQ(GroupCallTable[0].station, 6);
    // The shown field follows the table, with the cut text.
    EXPECT_EQ(frame->WxEditT[2]->GetValue(), wxT("zwanzig Zeichen la"));
}

TEST_F(PagFileTest, CancelOrUnopenableFileChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    // The field's text is changed without storing it, so the cancelled save below can show that
    // saving stores the shown page first.
    Fill(frame, 3);
    frame->WxEditT[0]->ChangeValue(wxT("getippt"));
    const State before = Take(frame);

    // An empty answer is the cancelled dialog; the click must change nothing.
    QueueFileAnswer("");
    Click(frame->WxButtonOeffnen);
    // A name that does not exist must fail to open without a box.
    Load(dir + "/gibt-es-nicht.pag");
    // A name in the folder that leads nowhere: the dialog offers it, opening fails.
    ASSERT_EQ(symlink((dir + "/nirgends").c_str(), (dir + "/verweis.pag").c_str()), 0);
    Load(dir + "/verweis.pag");
    // Names that are no file: a FIFO nobody writes would block for good, a
    // device never ends. Both end the open at once, as a file that cannot be
    // opened does.
    ASSERT_EQ(mkfifo((dir + "/x.pag").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "/z.pag").c_str()), 0);
    Load(dir + "/x.pag");
    Load(dir + "/z.pag");
    EXPECT_EQ(Boxes(), 0u);
    // Nothing moved after five failed or cancelled opens, the receive trace included.
    ExpectSame(before, Take(frame));
    EXPECT_STREQ(EntryTable[0].text, before.entries[0].text); // the typed text not yet stored

    // A cancelled save still stores the shown page first, and writes nothing.
    QueueFileAnswer("");
    // Cancelling after the page was stored must still leave no new file in the folder.
    Click(frame->WxButtonSpeichern);
    EXPECT_STREQ(EntryTable[0].text, "getippt");
    EXPECT_EQ(Boxes(), 0u);
    // Only the three names the test made itself.
    EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"verweis.pag", "x.pag", "z.pag"}));
}

TEST_F(PagFileTest, NamesThatAreNotUtf8AreOpenedAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    // Latin-1 names, as old media carry them: a file and a folder.
    const std::string file = dir + "/B\xe4r.pag";
    // The file's contents hold the same byte above 127 as its name.
    WriteAll(file, "Pagername:B\xe4r\r\nBatterie:1\r\n");
    const std::string folder = dir + "/Gr\xfc\xdf" "e";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The working folder's names before the dialogs run, to show afterwards that nothing was
    // created there.
    const std::vector<std::string> cwdBefore = DirNames(".");

    // Through the real dialogs, with the toolkit's handling of the answer.
    QueueShownFileAnswer(file);
    Click(frame->WxButtonOeffnen);
    // The stored name keeps the file's single byte, while the field shows it converted to "Bär".
    EXPECT_EQ(PagerName, "B\xe4r");
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxString::FromUTF8("Bär"));
    EXPECT_TRUE(frame->WxCheckBoxBatteriespannung->GetValue());

    QueueShownFileAnswer(folder + "/neu.pag");
    Click(frame->WxButtonSpeichern);
    // 15 bytes: "Pagername:" is 10, the three-byte name 3 and the CRLF 2.
    EXPECT_EQ(ReadAll(folder + "/neu.pag").substr(0, 15), "Pagername:B\xe4r\r\n");

    // Saving over a file in that folder.
    frame->WxEditPagername->ChangeValue(wxString::FromUTF8("Bär 2"));
    Save(folder + "/neu.pag");
    // 17 bytes: 10 for the keyword, 5 for the name with " 2" and 2 for the CRLF.
    EXPECT_EQ(ReadAll(folder + "/neu.pag").substr(0, 17), "Pagername:B\xe4r 2\r\n");

    EXPECT_EQ(Boxes(), 0u);
    // Both names come back byte for byte; nothing new was created next to them.
    EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"B\xe4r.pag", "Gr\xfc\xdf" "e"}));
    EXPECT_EQ(DirNames(folder), std::vector<std::string>{"neu.pag"});
    EXPECT_EQ(DirNames("."), cwdBefore); // nothing made where the program runs
}

TEST_F(PagFileTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    const std::string path = dir + "/alt.pag";
    const std::string old = "Pagername:Alt\r\n";
    WriteAll(path, old);

    // A write error part way: the file size limit stops the write.
    {
        // A 200-byte file size limit cuts the write short, since a whole save runs well past that
        // many bytes.
        FileSizeLimit limit(200);
        ASSERT_TRUE(limit.Active());
        Save(path);
    }

    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(Dialogs().back().title, wxT("Fehler"));
    EXPECT_EQ(Dialogs().back().text, wxT("Die Datei konnte nicht gespeichert werden."));
    // The old content stays whole, and no temporary file is left beside it.
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(DirNames(dir), std::vector<std::string>{"alt.pag"});

    // The same for a file with a second name, which is written in place.
    const std::string second = dir + "/zweit.pag";
    // A hard link gives the file a second name, so a save that replaced the name would split the
    // two; both names must still hold the old content.
    ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
    ClearDialogs();
    {
        FileSizeLimit limit(200);
        Save(path);
    }
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(Dialogs().back().text, wxT("Die Datei konnte nicht gespeichert werden."));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(ReadAll(second), old);
    ASSERT_EQ(unlink(second.c_str()), 0);

    // A target that is a folder.
    mkdir((dir + "/ordner").c_str(), 0755);
    ClearDialogs();
    // Saving onto a folder's name must fail with the box and leave the folder empty.
    Save(dir + "/ordner");
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(Dialogs().back().text, wxT("Die Datei konnte nicht gespeichert werden."));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"alt.pag", "ordner"}));
    EXPECT_TRUE(DirNames(dir + "/ordner").empty());

    // The same save succeeds without the limit and replaces the old file whole.
    ClearDialogs();
    // The same path saves fine once the limit is gone; no extra name appears beside it.
    Save(path);
    EXPECT_EQ(Boxes(), 0u);
    // 18 bytes: "Pagername:" 10, "Pager:A" 7 and the CR 1.
    EXPECT_EQ(ReadAll(path).substr(0, 18), "Pagername:Pager:A\r");
    EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"alt.pag", "ordner"}));

    // A write-protected file is kept, also when the tool runs as root.
    const std::string prot = dir + "/schutz.pag";
    WriteAll(prot, old);
    // Mode 0444 would not stop root's own write, so the test checks that the file is still kept
    // with a box.
    ASSERT_EQ(chmod(prot.c_str(), 0444), 0);
    ClearDialogs();
    Save(prot);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(Dialogs().back().title, wxT("Fehler"));
    EXPECT_EQ(Dialogs().back().text, wxT("Die Datei konnte nicht gespeichert werden."));
    EXPECT_EQ(ReadAll(prot), old);
    EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"alt.pag", "ordner", "schutz.pag"}));
}

TEST_F(PagFileTest, ALinkPlantedInASharedFolderIsRefusedWithTheErrorBox)
{
    // lchown to another user's uid needs root, so without it the planted links cannot be made.
    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs root";
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    // A folder like /tmp, where A, a third user, has planted links to the
    // saver's file and to where a new one would appear.
    const std::string home = dir + "/home", shared = dir + "/shared";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    // 01777 is a world-writable folder with the sticky bit, like /tmp.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string old = "Pagername:Alt\r\n";
    WriteAll(home + "/alt.pag", old);
    // One link to an existing file and one to a name that does not exist yet; both must be refused
    // with the box.
    for (const char* name : {"alt.pag", "neu.pag"}) {
        const std::string link = shared + "/" + name;
        ASSERT_EQ(symlink((home + "/" + name).c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), kUserA.uid, kUserA.gid), 0);
        ClearDialogs();
        Save(link);
        ASSERT_EQ(Boxes(), 1u) << name;
        EXPECT_EQ(Dialogs().back().title, wxT("Fehler"));
        EXPECT_EQ(Dialogs().back().text, wxT("Die Datei konnte nicht gespeichert werden."));
        // The link itself stays in place rather than being replaced by a file.
        EXPECT_TRUE(IsLink(link));
    }
    EXPECT_EQ(ReadAll(home + "/alt.pag"), old);
    EXPECT_EQ(DirNames(home), std::vector<std::string>{"alt.pag"});
    EXPECT_EQ(DirNames(shared), (std::vector<std::string>{"alt.pag", "neu.pag"}));

    // The user's own link there is followed, and stays a link.
    ASSERT_EQ(symlink((home + "/eigen.pag").c_str(), (shared + "/eigen.pag").c_str()), 0);
    ClearDialogs();
    Save(shared + "/eigen.pag");
    EXPECT_EQ(Boxes(), 0u);
    // The save writes through the link without replacing it.
    EXPECT_TRUE(IsLink(shared + "/eigen.pag"));
    EXPECT_EQ(ReadAll(home + "/eigen.pag").substr(0, 18), "Pagername:Pager:A\r");
}

namespace {
// Start of a save from the window as Open leaves it.
constexpr const char* kSavedStart = "Pagername:Pager:A\r\n";

// rfind from position 0 only matches at the start, so this is a prefix test.
bool HoldsASave(const std::string& bytes) { return bytes.rfind(kSavedStart, 0) == 0; }
} // namespace

TEST_F(PagFileTest, InASharedStickyFolderOnlyTheOwnersFilesAreSaved)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    // mkdtemp makes 0700 folders; 0755 lets the other users the test acts as reach the folder
    // inside.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    // Root and a user save into folders like /tmp: one that everyone may
    // write, and one that its group may write (the user is in that group).
    // The folder belongs to a third user (root where the test is not root,
    // and then the user is this process's own).
    const bool root = geteuid() == 0;
    // As root, the folder belongs to Nobody() and the saver is kUserB; otherwise all three roles
    // are this process's own user.
    const User folderOwner = root ? Nobody() : User{geteuid(), getegid()};
    const User user = root ? kUserB : User{geteuid(), getegid()};
    struct Saver {
        const char* who;
        User as;
    };
    std::vector<Saver> savers{{"a user", user}};
    if (root)
        savers.insert(savers.begin(), Saver{"root", User{0, 0}});
    const std::string old = "Pagername:Alt\r\n";
    for (const Saver& saver : savers) {
        // The folder is made writable by everyone, then by its group only; as root the group is
        // the user's, so the user can write in both modes.
        for (const mode_t mode : {mode_t{01777}, mode_t{01770}}) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(mode));
            const std::string folder = dir + "/geteilt";
            // Made 0700 first, so the files are written before the folder gets its final owner and
            // mode.
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
            // Another user's file that anyone may write, the saver's own and
            // the folder owner's.
            struct Row {
                const char* name;
                User owner;
                bool saved;
            };
            // The saver's own file and the folder owner's file must be saved; as root a
            // world-writable file of kUserA is added, which must be refused.
            std::vector<Row> rows{{"eigen.pag", saver.as, true},
                                  {"ordner.pag", folderOwner, true}};
            if (root)
                rows.insert(rows.begin(), Row{"fremd.pag", kUserA, false});
            for (const Row& row : rows) {
                WriteAll(folder + "/" + row.name, old);
                if (root) {
                    ASSERT_EQ(chown((folder + "/" + row.name).c_str(), row.owner.uid, row.owner.gid), 0);
                }
                // All files are writable by anyone, so only their owner decides whether a save may
                // go ahead.
                ASSERT_EQ(chmod((folder + "/" + row.name).c_str(), 0666), 0);
            }
            if (root) {
                ASSERT_EQ(chown(folder.c_str(), folderOwner.uid, user.gid), 0);
            }
            ASSERT_EQ(chmod(folder.c_str(), mode), 0);
            for (const Row& row : rows) {
                SCOPED_TRACE(std::string(row.name) + " in a folder of mode " + octal +
                             ", saved by " + saver.who);
                const std::string path = folder + "/" + row.name;
                ClearDialogs();
                {
                    // The save runs under the saver's identity only inside this scope.
                    ActingAs acting(saver.as);
                    Save(path);
                }
                if (row.saved) {
                    EXPECT_EQ(Boxes(), 0u);
                    EXPECT_TRUE(HoldsASave(ReadAll(path)));
                } else {
                    EXPECT_EQ(Boxes(), 1u);
                    // The box's title and text are read only when exactly one box appeared, so
                    // back() is never called on an empty list.
                    if (Boxes() == 1u) {
                        EXPECT_EQ(Dialogs().back().title, wxT("Fehler"));
                        EXPECT_EQ(Dialogs().back().text,
                                  wxT("Die Datei konnte nicht gespeichert werden."));
                    }
                    EXPECT_EQ(ReadAll(path), old);
                }
                // A saved file keeps its owner and its 0666 mode, which a save by writing a new
                // file under another identity would not.
                EXPECT_EQ(StatOf(path).st_uid, row.owner.uid);
                EXPECT_EQ(ModeOf(path), 0666u);
            }
            std::vector<std::string> names;
            for (const Row& row : rows)
                names.push_back(row.name);
            std::sort(names.begin(), names.end());
            // Nothing beyond the rows' own files is left in the folder.
            EXPECT_EQ(DirNames(folder), names);
            // The folder goes, so the next mode's mkdir can succeed.
            RemoveTree(folder);
        }
    }
}

TEST_F(PagFileTest, AFileMountedOverItsNameIsSavedIntoTheFileBehindTheMount)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    // A configuration put into place as containers do: a file bind-mounted
    // over a name, which no rename can replace.
    const std::string behind = dir + "/behind.pag", place = dir + "/platz.pag";
    WriteAll(behind, "Pagername:Alt\r\n");
    WriteAll(place, "darunter");
    // MS_BIND lays the file "behind" over the name "platz", so the name now opens behind.pag.
    if (mount(behind.c_str(), place.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a file cannot be mounted here";
    struct Unmount {
        std::string at;
        // Its detach result is ignored; the explicit unmount below normally happens first.
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); } // where the test stops early
    } unmount{place};
    Save(place);
    EXPECT_EQ(Boxes(), 0u);
    // The save landed in the mounted file.
    EXPECT_TRUE(HoldsASave(ReadAll(behind)));
    EXPECT_EQ(umount2(place.c_str(), MNT_DETACH), 0);
    // After unmounting, the file under the mount still holds its own content.
    EXPECT_EQ(ReadAll(place), "darunter");
    EXPECT_EQ(DirNames(dir), (std::vector<std::string>{"behind.pag", "platz.pag"}));
}

TEST_F(PagFileTest, LinksOfProcAreFollowedWhereTheKernelFollowsThem)
{
    ASSERT_NO_FATAL_FAILURE(Open("Rufboje RB-K7 V2.3", 21));
    // A file that is open but has lost its name: the open file is written
    // and no file "a.pag (deleted)" appears.
    const std::string path = dir + "/a.pag";
    WriteAll(path, "Pagername:Alt\r\n");
    // The descriptor keeps the file alive after its name is removed.
    const int removed = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(removed, 0);
    ASSERT_EQ(unlink(path.c_str()), 0);
    // The /proc/self/fd link names the open file, which has no name in the folder any more.
    Save("/proc/self/fd/" + std::to_string(removed));
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_TRUE(HoldsASave(ReadFd(removed)));
    // The save created no file in the folder, whether under the old name or under the link's text.
    EXPECT_TRUE(DirNames(dir).empty());
    close(removed);

    // A file inside the root of a process in a mount namespace of its own,
    // where a memory file system lies over the folder: the file of that
    // process's namespace is written, and this namespace's file of the same
    // name stays as it was.
    if (geteuid() != 0)
        return; // another process's root needs root
    const std::string over = dir + "/ueber", file = over + "/a.pag";
    ASSERT_EQ(mkdir(over.c_str(), 0755), 0);
    WriteAll(file, "Pagername:Hier\r\n");
    const std::string inChild = over + "/a.pag";
    // ready carries the child's 'y' or 'n' to the parent; hold keeps the child, and with it its
    // mount namespace, alive until the parent closes the write end.
    int ready[2], hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Only system calls here: the parent has threads.
        close(ready[0]);
        close(hold[1]);
        char ok = 'n';
        // A new mount namespace; making "/" private recursively keeps the tmpfs mount from
        // spreading back, so only the child sees it over the folder.
        if (unshare(CLONE_NEWNS) == 0 &&
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            mount("tmpfs", over.c_str(), "tmpfs", 0, "size=1m") == 0) {
            // The file is created inside the child's tmpfs and holds its own content.
            const int fd = open(inChild.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0 && write(fd, "Pagername:Dort\r\n", 16) == 16)
                ok = 'y';
            if (fd >= 0)
                close(fd);
        }
        if (write(ready[1], &ok, 1) == 1) {
            char c;
            // Blocks until the parent closes hold[1], when read returns 0.
            while (read(hold[0], &c, 1) > 0) {
            }
        }
        // _exit skips the parent's exit handlers, which the forked copy must not run.
        _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    char ok = 'n';
    // told is false if the child exited before writing its answer.
    const bool told = read(ready[0], &ok, 1) == 1;
    close(ready[0]);
    // /proc/<pid>/root reaches the file as the child's namespace sees it.
    const std::string there = "/proc/" + std::to_string(pid) + "/root" + file;
    if (told && ok == 'y') {
        ClearDialogs();
        Save(there);
        EXPECT_EQ(Boxes(), 0u);
        EXPECT_TRUE(HoldsASave(ReadAll(there)));
        // This namespace's file of the same name is untouched.
        EXPECT_EQ(ReadAll(file), "Pagername:Hier\r\n");
        EXPECT_EQ(DirNames(over), std::vector<std::string>{"a.pag"});
    }
    // Closing hold lets the child end; waitpid collects it before any skip.
    close(hold[1]);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    // The skip comes after the child is reaped, so no process is left behind.
    if (!told || ok != 'y')
        GTEST_SKIP() << "no mount namespace of its own can be made here";
}
