// Handlers that only mean to show something (the end of a learn, the
// settings read after the pager is found) leave what the user typed into
// the grids and the free texts as it is; "Pager -> PC" still replaces what
// it reads, and only that.
#include "Harness.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include <wx/app.h>

#include "config/Config.h"
#include "config/Identifier.h"
#include "link/Link.h"
#include "window/Controls.h"
#include "window/Ids.h"
#include "window/TextConv.h"

using pagersim::Sim;

namespace {

// What the tests look at: two entry texts of page 1..16, one group-call row
// and the pager name.
constexpr int kEntryA = 0; // row 1, the row that learns
constexpr int kEntryB = 4;
constexpr int kGroup = 2;

struct Edits {
    wxString entryA, entryB, group;
    int key = 0, station = 0; // 1..32, 1..16
    wxString pagerName;
};

const Edits kTyped{wxT("Tisch 1 neu"), wxT("Theke ä"), wxT("Küche"), 7, 5, wxT("Pager:Neu")};
const Edits kPagers{wxT("Vom Pager 1"), wxT("Vom Pager 5"), wxT("Gruppe Pager"), 9, 3,
                    wxT("Pager:P")};
const uint8_t kPressed[5] = {12, 34, 56, 78, 9};

// Puts `e` into the pager's memory.
void PagerHolds(const Edits& e)
{
    pagersim::Memory& m = Sim().Mem();
    m.entries[kEntryA].text = FromWx(e.entryA);
    m.entries[kEntryB].text = FromWx(e.entryB);
    m.groups[kGroup].text = FromWx(e.group);
    m.groups[kGroup].key = static_cast<uint8_t>(e.key);
    m.groups[kGroup].station = static_cast<uint8_t>(e.station);
    m.pagerName = FromWx(e.pagerName);
}

wxString IdText(const uint8_t (&id)[5]) { return ToWx(FormatIdentifier(id)); }

enum class Moment {
    LearnPress,      // a press learned while the user typed
    LearnDuplicate,  // a known identifier named while the user typed
    DisconnectedStart,
    Replug,
    LearnInPagerPc,  // a learn that ends during "Pager -> PC"
};

} // namespace

class EditsStay : public WindowTest {
protected:
    void TearDown() override
    {
        Sim().SetReplyOverride(nullptr);
        WindowTest::TearDown();
    }

    // Types into the grids with text events and picks with choice events;
    // the pager name too when `name` is true.
    void Type(const Edits& e, bool name)
    {
        frame->WxEditT[kEntryA]->SetValue(e.entryA);
        frame->WxEditT[kEntryB]->SetValue(e.entryB);
        frame->WxEditKM[kGroup]->SetValue(e.group);
        Choose(frame->WxChoiceKT[kGroup], e.key - 1);
        Choose(frame->WxChoiceKS[kGroup], e.station - 1);
        if (name)
            frame->WxEditPagername->SetValue(e.pagerName);
    }

    void ExpectShown(const Edits& e)
    {
        EXPECT_EQ(frame->WxEditT[kEntryA]->GetValue(), e.entryA);
        EXPECT_EQ(frame->WxEditT[kEntryB]->GetValue(), e.entryB);
        EXPECT_EQ(frame->WxEditKM[kGroup]->GetValue(), e.group);
        EXPECT_EQ(frame->WxChoiceKT[kGroup]->GetSelection(), e.key - 1);
        EXPECT_EQ(frame->WxChoiceKS[kGroup]->GetSelection(), e.station - 1);
        EXPECT_EQ(frame->WxEditPagername->GetValue(), e.pagerName);
    }

    // "PC -> Pager" into a pager that holds other texts: it must end with `e`.
    void ExpectSent(const Edits& e)
    {
        PagerHolds({wxT("anders"), wxT("anders"), wxT("anders"), 1, 1, wxT("anders")});
        ClearDialogs();
        Click(frame->WxButtonPcPager);
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].title, wxT("Erfolg"));
        const pagersim::Memory& m = Sim().Mem();
        EXPECT_EQ(m.entries[kEntryA].text, FromWx(e.entryA));
        EXPECT_EQ(m.entries[kEntryB].text, FromWx(e.entryB));
        EXPECT_EQ(m.groups[kGroup].text, FromWx(e.group));
        EXPECT_EQ(m.groups[kGroup].key, e.key);
        EXPECT_EQ(m.groups[kGroup].station, e.station);
        EXPECT_EQ(m.pagerName, FromWx(e.pagerName));
    }

    bool Refreshed() { return Device != nullptr && RefreshPending == 0; }

    // Plugs the pager back in and waits for the reconnect, which must have
    // read the settings.
    void PlugInAndExpectTheSettingsRead()
    {
        const size_t beforePlug = Sim().Commands().size();
        Sim().Plug();
        ASSERT_TRUE(PumpUntil([this] { return Refreshed(); }, kHangMs));
        const std::vector<std::string> read(
            Sim().Commands().begin() + static_cast<long>(beforePlug), Sim().Commands().end());
        EXPECT_NE(std::find(read.begin(), read.end(), ">List Adresstext"), read.end())
            << "the reconnect read the settings";
    }
};

TEST_F(EditsStay, WhenALearnEndsOrThePagerIsFound)
{
    struct Case {
        const char* what;
        Moment moment;
        Edits expected;
    } cases[] = {
        {"a press learned while the user typed", Moment::LearnPress, kTyped},
        {"a known identifier named while the user typed", Moment::LearnDuplicate, kTyped},
        // The pager name, which the user could not type without a pager, is
        // the one the settings read read.
        {"the pager plugged in after the user typed", Moment::DisconnectedStart,
         {kTyped.entryA, kTyped.entryB, kTyped.group, kTyped.key, kTyped.station,
          kPagers.pagerName}},
        {"the pager unplugged and plugged in again after the user typed", Moment::Replug, kTyped},
        {"a learn that ends during Pager -> PC", Moment::LearnInPagerPc, kPagers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseFrame();
        const bool disconnected = c.moment == Moment::DisconnectedStart;
        MakeFrame("Rufboje RB-K7 V2.3", !disconnected);
        PagerHolds(kPagers);
        if (!disconnected) {
            ASSERT_TRUE(PumpUntil([this] { return Refreshed(); }, kHangMs));
        }
        ClearDialogs();
        const uint8_t none[5] = {0, 0, 0, 0, 0};
        const bool learns = c.moment == Moment::LearnPress || c.moment == Moment::LearnInPagerPc;
        const uint8_t(&learned)[5] = learns ? kPressed : none;
        constexpr int kHolder = 9; // holds the pressed identifier in the duplicate case

        switch (c.moment) {
        case Moment::LearnPress:
        case Moment::LearnDuplicate: {
            if (c.moment == Moment::LearnDuplicate) {
                std::memcpy(EntryTable[kHolder].id, kPressed, 5);
                frame->ShowEntryPage();
            }
            TimerTicks ticks(frame, ID_WXTIMERLERNEN, &FunkwachtFrm::WxTimerLernenTimer);
            ticks.before = [&](int tick) {
                if (tick == 2)
                    Type(kTyped, true);
                if (tick == 3)
                    Sim().PressButton(kPressed);
            };
            Click(frame->WxButtonL[kEntryA]);
            ASSERT_TRUE(PumpUntil([&] { return !frame->WxTimerLernen->IsRunning(); }, kHangMs));
            EXPECT_GE(ticks.count, 3);
            if (c.moment == Moment::LearnDuplicate) {
                ASSERT_EQ(Dialogs().size(), 1u);
                EXPECT_EQ(Dialogs()[0].text,
                          wxString::Format(wxT("Der Teilnehmer ist bereits an der Position %d "
                                               "eingetragen"),
                                           kHolder + 1));
            } else {
                EXPECT_TRUE(Dialogs().empty());
            }
            break;
        }
        case Moment::DisconnectedStart:
            // The two free texts are disabled without a pager.
            Type(kTyped, false);
            Sim().Plug();
            ASSERT_TRUE(PumpUntil([this] { return Refreshed(); }, kHangMs));
            EXPECT_TRUE(Dialogs().empty());
            break;
        case Moment::Replug:
            Type(kTyped, true);
            Sim().Unplug();
            ASSERT_TRUE(PumpUntil([] { return Device == nullptr; }, kHangMs));
            Sim().Plug();
            ASSERT_TRUE(PumpUntil([this] { return Refreshed(); }, kHangMs));
            EXPECT_TRUE(Dialogs().empty());
            break;
        case Moment::LearnInPagerPc: {
            // The learn ends in the run's yield after its first settings
            // command, when every entry and group-call row has been read: the
            // press comes ahead of that command's reply, and a learn tick
            // follows at once.
            bool endedInTheRun = false;
            Sim().SetReplyOverride([&](const std::string& cmd) -> std::optional<std::string> {
                if (cmd != ">List Modus_Fernloeschung" || !frame->WxTimerLernen->IsRunning())
                    return std::nullopt;
                Sim().PressButton(kPressed);
                wxTheApp->CallAfter([&] {
                    // A step's last tick does not poll: at most two ticks.
                    for (int i = 0; i < 2 && frame->WxTimerLernen->IsRunning(); ++i)
                        frame->WxTimerLernen->Notify();
                    endedInTheRun = !frame->WxTimerLernen->IsRunning();
                });
                return std::nullopt;
            });
            Click(frame->WxButtonL[kEntryA]);
            Type(kTyped, true);
            Click(frame->WxButtonPagerPc);
            Sim().SetReplyOverride(nullptr);
            EXPECT_TRUE(endedInTheRun);
            EXPECT_TRUE(Dialogs().empty());
            break;
        }
        }

        EXPECT_FALSE(frame->WxTimerLernen->IsRunning());
        EXPECT_FALSE(Sim().Mem().learnMode);
        EXPECT_EQ(frame->WxEditID[kEntryA]->GetValue(), IdText(learned));
        ExpectShown(c.expected);
        ExpectSent(c.expected);
    }
}

// The pager is lost at record 5 of a "PC -> Pager" and found again: the
// settings read keeps the two texts the user typed, which no pager has taken
// yet, and the next "PC -> Pager" sends them. Once a pager has taken them,
// a swapped pager's texts are shown.
TEST_F(EditsStay, TypedFreeTextsOutlastAFailedSendAndTheReconnect)
{
    MakeFrame("Rufboje RB-K7 V2.3", true);
    ASSERT_TRUE(PumpUntil([this] { return Refreshed(); }, kHangMs));
    Sim().Mem().pagerName = "Pager:Alt";
    Sim().Mem().remoteDeleteText = "alter Text";
    frame->WxEditPagername->SetValue(wxT("Pager:Neu"));
    frame->WxEditFernloeschtext->SetValue(wxT("Tisch räumen"));
    frame->WxEditKM[kGroup]->SetValue(wxT("Küche"));
    bool lost = false;
    Sim().SetReplyOverride([&](const std::string& cmd) -> std::optional<std::string> {
        if (lost || cmd.rfind(">Setze:4 ", 0) != 0)
            return std::nullopt;
        lost = true;
        Sim().Unplug(); // the command goes out, no reply comes back
        return std::string();
    });
    ClearDialogs();
    Click(frame->WxButtonPcPager);
    Sim().SetReplyOverride(nullptr);
    ASSERT_TRUE(lost);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));

    ASSERT_NO_FATAL_FAILURE(PlugInAndExpectTheSettingsRead());
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:Neu"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("Tisch räumen"));

    ClearDialogs();
    Click(frame->WxButtonPcPager);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Erfolg"));
    EXPECT_EQ(Sim().Mem().pagerName, "Pager:Neu");
    EXPECT_EQ(Sim().Mem().remoteDeleteText, "Tisch r\xE4umen");
    EXPECT_EQ(Sim().Mem().groups[kGroup].text, "K\xFC" "che");

    // Taken by the pager: another pager's texts replace them.
    Sim().Unplug();
    ASSERT_TRUE(PumpUntil([] { return Device == nullptr; }, kHangMs));
    Sim().Mem().pagerName = "Pager:Z";
    Sim().Mem().remoteDeleteText = "anderer Text";
    Sim().Plug();
    ASSERT_TRUE(PumpUntil([this] { return Refreshed(); }, kHangMs));
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:Z"));
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("anderer Text"));
    EXPECT_EQ(PagerName, "Pager:Z");
    EXPECT_EQ(RemoteDeleteText, "anderer Text");
}

// The user types into entry 11, group-call row 6 and both free texts, then
// "Pager -> PC" loses the pager as it asks for entry 3. Entries 1 and 2 show
// what the pager sent; everything the run never read keeps what the user
// typed, also once the pager is found again, and the next "PC -> Pager"
// sends it.
TEST_F(EditsStay, AFailedPagerToPcKeepsWhatItNeverRead)
{
    MakeFrame("Rufboje RB-K7 V2.3", true);
    ASSERT_TRUE(PumpUntil([this] { return Refreshed(); }, kHangMs));
    pagersim::Memory& m = Sim().Mem();
    for (int n = 0; n < 16; ++n)
        m.entries[n].text = "Vom Pager " + std::to_string(n + 1);
    m.groups[5].text = "Gruppe Pager";
    m.pagerName = "Pager:Alt";
    m.remoteDeleteText = "alter Text";
    frame->WxEditT[10]->SetValue(wxT("Tisch 11 neu"));
    frame->WxEditKM[5]->SetValue(wxT("Küche"));
    Choose(frame->WxChoiceKT[5], 6); // key 7
    Choose(frame->WxChoiceKS[5], 4); // station 5
    frame->WxEditPagername->SetValue(wxT("Pager:Neu"));
    frame->WxEditFernloeschtext->SetValue(wxT("Tisch räumen"));
    Sim().ClearLog();
    Sim().UnplugAtCommand(3); // ">Lese:2" goes out, no reply comes back
    ClearDialogs();
    Click(frame->WxButtonPagerPc);
    ASSERT_EQ(Sim().Commands().back(), ">Lese:2");
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));

    auto expectTyped = [&] {
        EXPECT_EQ(frame->WxEditT[0]->GetValue(), wxT("Vom Pager 1"));
        EXPECT_EQ(frame->WxEditT[1]->GetValue(), wxT("Vom Pager 2"));
        EXPECT_EQ(frame->WxEditT[2]->GetValue(), wxT(""));
        EXPECT_EQ(frame->WxEditT[10]->GetValue(), wxT("Tisch 11 neu"));
        EXPECT_EQ(frame->WxEditKM[5]->GetValue(), wxT("Küche"));
        EXPECT_EQ(frame->WxChoiceKT[5]->GetSelection(), 6);
        EXPECT_EQ(frame->WxChoiceKS[5]->GetSelection(), 4);
        EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:Neu"));
        EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxT("Tisch räumen"));
    };
    expectTyped();

    ASSERT_NO_FATAL_FAILURE(PlugInAndExpectTheSettingsRead());
    expectTyped();

    ClearDialogs();
    Click(frame->WxButtonPcPager);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Erfolg"));
    EXPECT_EQ(m.entries[0].text, "Vom Pager 1");
    EXPECT_EQ(m.entries[1].text, "Vom Pager 2");
    EXPECT_EQ(m.entries[10].text, "Tisch 11 neu");
    EXPECT_EQ(m.groups[5].text, "K\xFC" "che");
    EXPECT_EQ(m.groups[5].key, 7);
    EXPECT_EQ(m.groups[5].station, 5);
    EXPECT_EQ(m.pagerName, "Pager:Neu");
    EXPECT_EQ(m.remoteDeleteText, "Tisch r\xE4umen");
}
