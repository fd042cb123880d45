// The settings read after a connection and the single-setting handlers,
// against the simulated pager.
#include "Harness.h"

#include <algorithm>
#include <functional>
#include <string>

#include "config/Config.h"
#include "link/Link.h"
#include "protocol/ProtocolState.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"

using pagersim::Sim;

namespace {
// Every error box caught in this file must carry exactly this text; ExpectErrorBoxes compares each
// caught dialog's text against it.
const wxString kErrorText = wxT("Die Datenübertragung ist fehlgeschlagen");

// Counts exact, whole-string matches in the simulated pager's command log. Only commands sent
// since the last ClearLog count, and Connect clears the log before each test body runs.
int CountCommand(const std::string& command)
{
    const auto& log = Sim().Commands();
    return static_cast<int>(std::count(log.begin(), log.end(), command));
}

// Returns an empty string when the log is empty instead of calling back() on an empty container,
// so a comparison with an expected command simply fails.
std::string LastCommand()
{
    const auto& log = Sim().Commands();
    return log.empty() ? std::string() : log.back();
}

// When s is shorter than prefix, compare takes the whole of s and finds it unequal, so the result
// is false. For example, ">Setze GRTS:001" with ">Setze" gives true.
bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// These are the six reads in the order ReadPagerSettings must send them; FullReadPerModel matches
// Commands()[i] against entry i.
const char* const kListCommands[] = {
    ">List Modus_Fernloeschung", ">List Text_Fernloeschung", ">List Adresstext",
    ">List Debug",               ">List E_Vibration",        ">List Konfiguration",
};
} // namespace

// Every test here first reaches a connected window, either through Connect or by calling MakeFrame
// and pumping, and then drives single handlers or ReadPagerSettings directly.
class SettingsTest : public WindowTest {
protected:
    // Builds the window against a pager with `version`, lets `setup` fill the
    // pager's memory before the start-up refresh reads it, and waits until
    // that refresh has run. Clears the command log and the caught dialogs.
    void Connect(const std::string& version,
                 const std::function<void(pagersim::Memory&)>& setup = nullptr)
    {
        // setup must run after MakeFrame but before the pump below, so that the start-up refresh
        // reads the memory the test prepared.
        MakeFrame(version);
        if (setup)
            setup(Sim().Mem());
        // Waits at most kHangMs. A timeout aborts this helper, and the caller's
        // ASSERT_NO_FATAL_FAILURE then stops the test.
        ASSERT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs))
            << "the start-up refresh did not run";
        ASSERT_TRUE(Device != nullptr);
        // Clearing the log and the caught dialogs here means later assertions see only what the
        // test itself triggers, not the start-up traffic.
        Sim().ClearLog();
        ClearDialogs();
    }

    // Each caught box is the transfer error box.
    void ExpectErrorBoxes(size_t n, const std::string& what)
    {
        // A failing ASSERT here returns only from this helper. No caller wraps it in
        // ASSERT_NO_FATAL_FAILURE, so the test goes on after a wrong box count.
        ASSERT_EQ(Dialogs().size(), n) << what;
        for (const auto& d : Dialogs()) {
            EXPECT_EQ(d.title, wxT("Fehler")) << what;
            EXPECT_EQ(d.text, kErrorText) << what;
        }
    }
};

TEST_F(SettingsTest, FullReadPerModel)
{
    // version is the string the simulator reports, and code is the PagerModel expected for it. The
    // next four values are loaded into pager memory, and the rest are the expected control states.
    struct Case {
        const char* version;
        uint8_t code;
        int remoteDelete, battery, option, config;
        // expected controls
        bool deleteOn, send, receive;
        int32_t flag4;
        int choice;      // -1: the "Summer" box decides
        bool summerBox, vibration, leds;
    } cases[] = {
        {"Rufboje V1.0", 0, 5, 1, 13, 6, true, true, false, 1, -1, false, true, true},
        {"Rufboje RB-K7 V2.3", 21, 3, 0, 10, 1, true, true, true, 0, 0, false, false, false},
        {"Rufboje RB-L7 V1.1", 30, 6, 1, 9, 2, true, false, true, 1, 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The lambda captures c by reference. This works because Connect calls it before
        // returning, within the same loop iteration.
        ASSERT_NO_FATAL_FAILURE(Connect(c.version, [&](pagersim::Memory& m) {
            m.remoteDeleteMode = c.remoteDelete;
            // Memory holds a single raw byte after "L". RemoteDeleteText keeps that byte
            // unchanged, while the edit box shows it decoded as "ö".
            m.remoteDeleteText = "L\xF6sch";
            m.pagerName = "Pager:B";
            m.battery = c.battery;
            m.optionByte = c.option;
            m.configByte = c.config;
        }));
        EXPECT_EQ(PagerModel, c.code);

        // The read again, alone, to see exactly what it sends.
        frame->WxRichTextRX->Clear();
        frame->ReadPagerSettings();
        ASSERT_EQ(Sim().Commands().size(), 6u);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(Sim().Commands()[i], kListCommands[i]);
        // The read writes a heading to the receive box. An empty box here would mean the read
        // wrote nothing to it.
        EXPECT_TRUE(frame->WxRichTextRX->GetValue().StartsWith(wxT("Pager Parameter")))
            << frame->WxRichTextRX->GetValue();
        EXPECT_TRUE(Dialogs().empty());

        EXPECT_EQ(RemoteDeleteFlag4, c.flag4);
        EXPECT_EQ(frame->WxCheckBoxFernloeschung->GetValue(), c.deleteOn);
        EXPECT_TRUE(frame->WxCheckBoxFLSenden->IsShown());
        EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->IsShown());
        EXPECT_EQ(frame->WxCheckBoxFLSenden->GetValue(), c.send);
        EXPECT_EQ(frame->WxCheckBoxFLEmpfangen->GetValue(), c.receive);

        EXPECT_EQ(RemoteDeleteText, "L\xF6sch");
        EXPECT_EQ(PagerName, "Pager:B");
        EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("Lösch"));
        EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:B"));

        // The battery box is checked only for the value 1.
        EXPECT_EQ(frame->WxCheckBoxBatteriespannung->GetValue(), c.battery == 1);
        EXPECT_EQ(VibrationFlags, c.option);
        if (c.choice >= 0) {
            EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), c.choice);
        } else {
            EXPECT_EQ(frame->WxCheckBoxSummer->GetValue(), c.summerBox);
        }
        EXPECT_EQ(frame->WxCheckBoxVibrationsmotor->GetValue(), c.vibration);
        EXPECT_EQ(frame->WxCheckBoxLEDS->GetValue(), c.leds);

        // The configuration byte maps bit 1 to "LadeEmpfang", bit 2 to "Anbleiben" and bit 4 to
        // "Gruppenmodus".
        EXPECT_EQ(frame->WxCheckBoxLadeEmpfang->GetValue(), (c.config & 1) != 0);
        EXPECT_EQ(frame->WxCheckBoxAnbleiben->GetValue(), (c.config & 2) != 0);
        EXPECT_EQ(frame->WxCheckBoxGruppenmodus->GetValue(), (c.config & 4) != 0);
        // The frame is closed before the next case, so the next Connect builds a fresh window
        // against that case's version.
        CloseFrame();
    }
}

// Odd replies to one ">List" command: what is stored and how many boxes.
TEST_F(SettingsTest, OddReplies)
{
    // command is the one read whose reply is replaced, boxes is the number of error boxes
    // expected, and check inspects what was stored afterwards against the preset memory in the
    // loop.
    struct Case {
        const char* command;
        std::string reply; // "" = no reply at all
        size_t boxes;
        std::function<void(FunkwachtFrm*)> check;
    } cases[] = {
        {">List Modus_Fernloeschung", "Modus_Fernloeschung:x", 0,
         [](FunkwachtFrm* f) {
             EXPECT_EQ(RemoteDeleteFlag4, 0);
             EXPECT_FALSE(f->WxCheckBoxFernloeschung->GetValue());
             EXPECT_FALSE(f->WxCheckBoxFLSenden->IsShown());
             EXPECT_FALSE(f->WxCheckBoxFLEmpfangen->IsShown());
         }},
        {">List Modus_Fernloeschung", "Modus_Fernloeschung:8", 0,
         [](FunkwachtFrm* f) { // no box changes, the flag is cleared
             EXPECT_EQ(RemoteDeleteFlag4, 0);
             EXPECT_TRUE(f->WxCheckBoxFernloeschung->GetValue());
             EXPECT_TRUE(f->WxCheckBoxFLSenden->IsShown());
         }},
        {">List Modus_Fernloeschung", "Modus_Fernloeschung 3", 1,
         [](FunkwachtFrm* f) { // keyword without colon: nothing stored
             EXPECT_EQ(RemoteDeleteFlag4, 1);
             EXPECT_TRUE(f->WxCheckBoxFernloeschung->GetValue());
         }},
        {">List Debug", "Debug: 1", 0,
         [](FunkwachtFrm* f) { EXPECT_FALSE(f->WxCheckBoxBatteriespannung->GetValue()); }},
        {">List Debug", "Fehler", 1,
         [](FunkwachtFrm* f) { EXPECT_TRUE(f->WxCheckBoxBatteriespannung->GetValue()); }},
        {">List E_Vibration", "E_Vibration:01", 1,
         [](FunkwachtFrm* f) {
             EXPECT_EQ(VibrationFlags, 5);
             EXPECT_TRUE(f->WxCheckBoxVibrationsmotor->GetValue());
             EXPECT_TRUE(f->WxCheckBoxLEDS->GetValue());
         }},
        {">List Adresstext", "Adresstext: Pager:Z", 0,
         [](FunkwachtFrm* f) {
             EXPECT_EQ(PagerName, "Pager:Z"); // no CR: up to the reply's end
             EXPECT_EQ(f->WxEditPagername->GetValue(), wxT("Pager:Z"));
         }},
        {">List Text_Fernloeschung", "Text_Fernloeschung", 1,
         [](FunkwachtFrm*) { EXPECT_EQ(RemoteDeleteText, "Alt"); }},
        {">List Konfiguration", "Fehler", 1,
         [](FunkwachtFrm* f) { EXPECT_TRUE(f->WxCheckBoxAnbleiben->GetValue()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " -> " + c.reply);
        // The version string yields model code 2. The preset memory gives each check a known
        // earlier state, so it can tell a stored value from one left unchanged.
        ASSERT_NO_FATAL_FAILURE(Connect("Rufboje V1.3", [](pagersim::Memory& m) {
            m.remoteDeleteMode = 5;
            m.remoteDeleteText = "Alt";
            m.battery = 1;
            m.optionByte = 5;
            m.configByte = 2;
        }));
        ASSERT_EQ(PagerModel, 2);
        const std::string command = c.command;
        const std::string reply = c.reply;
        // The override captures copies of command and reply rather than c. Every other command
        // returns nullopt and gets the simulator's normal answer.
        Sim().SetReplyOverride(
            [command, reply](const std::string& cmd) -> std::optional<std::string> {
                if (cmd == command)
                    return reply;
                return std::nullopt;
            });
        frame->ReadPagerSettings();
        // Every command is still sent after an earlier one failed.
        EXPECT_EQ(Sim().Commands().size(), 6u);
        ExpectErrorBoxes(c.boxes, c.reply);
        c.check(frame);
        CloseFrame();
    }
}

// An empty reply to the second read drops the link. The log then holds only the first two
// commands, and a single box appears rather than one per failed read.
TEST_F(SettingsTest, LostLinkGivesOneBox)
{
    ASSERT_NO_FATAL_FAILURE(Connect("Rufboje RB-K7 V2.3"));
    Sim().SetReplyOverride([](const std::string& cmd) -> std::optional<std::string> {
        if (cmd == ">List Text_Fernloeschung")
            return std::string(); // no reply: the link goes down
        return std::nullopt;
    });
    frame->ReadPagerSettings();
    // The later commands fail at once for want of a device.
    EXPECT_EQ(Sim().Commands().size(), 2u);
    EXPECT_EQ(Device, nullptr);
    ExpectErrorBoxes(1, "lost link");
}

TEST_F(SettingsTest, AutoUpdateOffReadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Connect("Rufboje RB-K7 V2.3"));
    // The box is set checked first, so the click below turns AutoUpdate to 0. Toggling the box
    // sends nothing to the pager.
    frame->WxCheckBoxAutoUpdate->SetValue(true);
    Click(frame->WxCheckBoxAutoUpdate);
    EXPECT_EQ(AutoUpdate, 0);
    EXPECT_TRUE(Sim().Commands().empty());
    frame->WxRichTextRX->Clear();
    // With AutoUpdate at 0 the read sends no command and writes nothing to the receive box.
    frame->ReadPagerSettings();
    EXPECT_TRUE(Sim().Commands().empty());
    EXPECT_TRUE(frame->WxRichTextRX->GetValue().empty());

    // A reconnect reads no settings either.
    Sim().Unplug();
    ASSERT_TRUE(PumpUntil([] { return Device == nullptr; }, kHangMs));
    Sim().Plug();
    ASSERT_TRUE(PumpUntil([] { return Device != nullptr && RefreshPending == 0; }, kHangMs));
    EXPECT_EQ(CountCommand(">List Debug"), 0);
    // The reconnect still sends ">@" at least twice, even though it skips the settings read.
    EXPECT_GE(CountCommand(">@"), 2);
    EXPECT_EQ(frame->WxRichTextRX->GetValue().Find(wxT("Pager Parameter")), wxNOT_FOUND);

    // The second click turns the box back on and restores AutoUpdate to 1.
    Click(frame->WxCheckBoxAutoUpdate);
    EXPECT_EQ(AutoUpdate, 1);
}

// Start-up reads the settings once. A reconnect reads them twice, so ">List Debug" appears twice
// in a log cleared just before plugging in. ">@" appears twice in both cases.
TEST_F(SettingsTest, ReadOnceAfterStartTwiceAfterReconnect)
{
    MakeFrame("Rufboje RB-K7 V2.3");
    ASSERT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs));
    EXPECT_EQ(CountCommand(">List Debug"), 1);
    EXPECT_EQ(CountCommand(">@"), 2);

    Sim().Unplug();
    ASSERT_TRUE(PumpUntil([] { return Device == nullptr; }, kHangMs));
    Sim().ClearLog();
    Sim().Plug();
    ASSERT_TRUE(PumpUntil([] { return Device != nullptr && RefreshPending == 0; }, kHangMs));
    EXPECT_EQ(CountCommand(">List Debug"), 2);
    EXPECT_EQ(CountCommand(">@"), 2);
    EXPECT_TRUE(Dialogs().empty());
}

// Each handler sends its command at once and the pager stores it.
TEST_F(SettingsTest, HandlersSendTheirCommands)
{
    ASSERT_NO_FATAL_FAILURE(Connect("Rufboje V1.3")); // code 2: every option box offered
    ASSERT_EQ(PagerModel, 2);
    FunkwachtFrm* f = frame;
    // Each step's expected value builds on the previous steps, so their order matters. Summer sets
    // option 2, LEDS adds 4 for 6, vibration adds 1 for 7, and Summer again removes 2 for 5.
    // Configuration goes 2, then 3, then 7 the same way.
    struct Step {
        wxWindow* control;
        const char* command;
        std::function<int()> stored;
        int value;
    } steps[] = {
        {f->WxCheckBoxBatteriespannung, ">Setze Debug:001", [] { return Sim().Mem().battery; }, 1},
        {f->WxCheckBoxBatteriespannung, ">Setze Debug:000", [] { return Sim().Mem().battery; }, 0},
        {f->WxCheckBoxSummer, ">Setze E_Vibration:002", [] { return Sim().Mem().optionByte; }, 2},
        {f->WxCheckBoxLEDS, ">Setze E_Vibration:006", [] { return Sim().Mem().optionByte; }, 6},
        {f->WxCheckBoxVibrationsmotor, ">Setze E_Vibration:007",
         [] { return Sim().Mem().optionByte; }, 7},
        {f->WxCheckBoxSummer, ">Setze E_Vibration:005", [] { return Sim().Mem().optionByte; }, 5},
        {f->WxCheckBoxAnbleiben, ">Setze Konfiguration:2",
         [] { return Sim().Mem().configByte; }, 2},
        {f->WxCheckBoxLadeEmpfang, ">Setze Konfiguration:3",
         [] { return Sim().Mem().configByte; }, 3},
        {f->WxCheckBoxGruppenmodus, ">Setze Konfiguration:7",
         [] { return Sim().Mem().configByte; }, 7},
        {f->WxCheckBoxFernloeschung, ">Setze Modus_Fernloeschung:3",
         [] { return Sim().Mem().remoteDeleteMode; }, 3},
        {f->WxCheckBoxFLEmpfangen, ">Setze Modus_Fernloeschung:1",
         [] { return Sim().Mem().remoteDeleteMode; }, 1},
        {f->WxCheckBoxFLEmpfangen, ">Setze Modus_Fernloeschung:3",
         [] { return Sim().Mem().remoteDeleteMode; }, 3},
        {f->WxCheckBoxFernloeschung, ">Setze Modus_Fernloeschung:0",
         [] { return Sim().Mem().remoteDeleteMode; }, 0},
        {f->WxCheckBoxGRTS, ">Setze GRTS:001", [] { return Sim().Mem().grts; }, 1},
        {f->WxCheckBoxGRTS, ">Setze GRTS:000", [] { return Sim().Mem().grts; }, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        // The log is cleared before each step, so the single command checked below belongs to that
        // click. Debug, E_Vibration and GRTS use three digits, while Konfiguration and
        // Modus_Fernloeschung use one.
        Sim().ClearLog();
        Click(s.control);
        ASSERT_EQ(Sim().Commands().size(), 1u);
        EXPECT_EQ(LastCommand(), s.command);
        EXPECT_EQ(s.stored(), s.value);
        EXPECT_TRUE(Dialogs().empty());
    }
    // Remote delete switched off hides the sub-boxes and keeps their states.
    EXPECT_FALSE(f->WxCheckBoxFLSenden->IsShown());
    EXPECT_FALSE(f->WxCheckBoxFLEmpfangen->IsShown());
    EXPECT_TRUE(f->WxCheckBoxFLSenden->GetValue());
    EXPECT_TRUE(f->WxCheckBoxFLEmpfangen->GetValue());
}

// A refused reply shows the error box, keeps the link and the control's state.
TEST_F(SettingsTest, RefusedRepliesShowTheBox)
{
    ASSERT_NO_FATAL_FAILURE(Connect("Rufboje V1.3"));
    // Every ">Setze" command is answered with "Fehler", while reads still get normal answers.
    Sim().SetReplyOverride([](const std::string& cmd) -> std::optional<std::string> {
        if (StartsWith(cmd, ">Setze"))
            return std::string("Fehler");
        return std::nullopt;
    });
    struct Step {
        wxCheckBox* box;
        const char* prefix;
    } steps[] = {
        {frame->WxCheckBoxBatteriespannung, ">Setze Debug:"},
        {frame->WxCheckBoxSummer, ">Setze E_Vibration:"},
        {frame->WxCheckBoxVibrationsmotor, ">Setze E_Vibration:"},
        {frame->WxCheckBoxLEDS, ">Setze E_Vibration:"},
        {frame->WxCheckBoxLadeEmpfang, ">Setze Konfiguration:"},
        {frame->WxCheckBoxAnbleiben, ">Setze Konfiguration:"},
        {frame->WxCheckBoxGruppenmodus, ">Setze Konfiguration:"},
        {frame->WxCheckBoxFernloeschung, ">Setze Modus_Fernloeschung:"},
        {frame->WxCheckBoxFLSenden, ">Setze Modus_Fernloeschung:"},
        {frame->WxCheckBoxFLEmpfangen, ">Setze Modus_Fernloeschung:"},
        {frame->WxCheckBoxGRTS, ">Setze GRTS:"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.prefix);
        ClearDialogs();
        Sim().ClearLog();
        const bool before = s.box->GetValue();
        Click(s.box);
        ASSERT_EQ(Sim().Commands().size(), 1u);
        EXPECT_TRUE(StartsWith(LastCommand(), s.prefix)) << LastCommand();
        ExpectErrorBoxes(1, s.prefix);
        // The clicked box keeps its new, toggled state even though the pager refused the setting.
        EXPECT_NE(s.box->GetValue(), before);
        EXPECT_NE(Device, nullptr);
    }
}

TEST_F(SettingsTest, RefusedChoiceAndUnansweredSetting)
{
    ASSERT_NO_FATAL_FAILURE(Connect("Rufboje RB-K7 V2.3"));
    Sim().SetReplyOverride([](const std::string& cmd) -> std::optional<std::string> {
        if (StartsWith(cmd, ">Setze E_Vibration"))
            return std::string("E_Vibration:Fehler");
        if (StartsWith(cmd, ">Setze GRTS"))
            return std::string(); // no reply
        return std::nullopt;
    });
    // Choice 0 on model 21 with option byte 0 sends 2. The refusal raises a box but does not undo
    // the bit in VibrationFlags.
    Choose(frame->WxChoiceSummer, 0);
    EXPECT_EQ(LastCommand(), ">Setze E_Vibration:002");
    ExpectErrorBoxes(1, "choice");
    EXPECT_EQ(VibrationFlags, 2); // the changed bit stays

    ClearDialogs();
    // An empty reply to GRTS drops the link. After that Device is null and the battery box is
    // disabled.
    Click(frame->WxCheckBoxGRTS);
    EXPECT_EQ(LastCommand(), ">Setze GRTS:001");
    ExpectErrorBoxes(1, "no reply");
    EXPECT_EQ(Device, nullptr);
    EXPECT_FALSE(frame->WxCheckBoxBatteriespannung->IsEnabled());

    // Without a device the box stays usable and fails at once.
    ClearDialogs();
    Sim().ClearLog();
    // The GRTS box is still enabled, yet its click sends nothing and raises one box.
    Click(frame->WxCheckBoxGRTS);
    EXPECT_TRUE(Sim().Commands().empty());
    ExpectErrorBoxes(1, "no device");
}

TEST_F(SettingsTest, BuzzerChoiceKeepsTheOtherBits)
{
    // Option byte 1 is shown as "Summer aus" with the vibration box checked.
    ASSERT_NO_FATAL_FAILURE(
        Connect("Rufboje RB-K7 V2.3", [](pagersim::Memory& m) { m.optionByte = 1; }));
    ASSERT_EQ(PagerModel, 21);
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 2); // "Summer aus"
    EXPECT_TRUE(frame->WxCheckBoxVibrationsmotor->GetValue());
    // Bit 1 (vibration) survives every choice: "leise" gives 1+8=9, "laut" gives 1+2=3, and "aus"
    // gives back 1.
    Choose(frame->WxChoiceSummer, 1); // "Summer leise"
    EXPECT_EQ(LastCommand(), ">Setze E_Vibration:009");
    EXPECT_EQ(Sim().Mem().optionByte, 9);
    Choose(frame->WxChoiceSummer, 0); // "Summer laut"
    EXPECT_EQ(LastCommand(), ">Setze E_Vibration:003");
    Choose(frame->WxChoiceSummer, 2); // "Summer aus"
    EXPECT_EQ(LastCommand(), ">Setze E_Vibration:001");
    EXPECT_EQ(Sim().Mem().optionByte, 1);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(SettingsTest, RemoteDeleteFlag4Sequences)
{
    // Digit 5: on, sending only; unchecking "aussenden" switches it off.
    ASSERT_NO_FATAL_FAILURE(
        Connect("Rufboje RB-K7 V2.3", [](pagersim::Memory& m) { m.remoteDeleteMode = 5; }));
    EXPECT_EQ(RemoteDeleteFlag4, 1);
    EXPECT_TRUE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLEmpfangen->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->IsShown());
    Click(frame->WxCheckBoxFLSenden);
    EXPECT_EQ(LastCommand(), ">Setze Modus_Fernloeschung:4");
    EXPECT_EQ(Sim().Mem().remoteDeleteMode, 4);
    EXPECT_FALSE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_FALSE(frame->WxCheckBoxFLEmpfangen->IsShown());
    CloseFrame();

    // Digit 4: off; switching it on means sending and receiving.
    ASSERT_NO_FATAL_FAILURE(
        Connect("Rufboje RB-K7 V2.3", [](pagersim::Memory& m) { m.remoteDeleteMode = 4; }));
    EXPECT_EQ(RemoteDeleteFlag4, 1);
    EXPECT_FALSE(frame->WxCheckBoxFernloeschung->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxFLSenden->IsShown());
    Click(frame->WxCheckBoxFernloeschung);
    EXPECT_EQ(LastCommand(), ">Setze Modus_Fernloeschung:7");
    EXPECT_EQ(Sim().Mem().remoteDeleteMode, 7);
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->IsShown());
    Click(frame->WxCheckBoxFLEmpfangen);
    EXPECT_EQ(LastCommand(), ">Setze Modus_Fernloeschung:5");
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(SettingsTest, ConfigurationDigit6ThenCharging)
{
    // Configuration 6 means charging reception off, with "Anbleiben" and "Gruppenmodus" on. The
    // click adds bit 1 for 7 and keeps the other two bits.
    ASSERT_NO_FATAL_FAILURE(
        Connect("Rufboje RB-K7 V2.3", [](pagersim::Memory& m) { m.configByte = 6; }));
    EXPECT_FALSE(frame->WxCheckBoxLadeEmpfang->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxAnbleiben->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxGruppenmodus->GetValue());
    Click(frame->WxCheckBoxLadeEmpfang);
    EXPECT_EQ(LastCommand(), ">Setze Konfiguration:7");
    EXPECT_EQ(ConfigFlags, 7);
    EXPECT_EQ(Sim().Mem().configByte, 7);
}
