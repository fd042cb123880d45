// Learn mode against the simulated pager: the click, the countdown, the
// learn report, the duplicate test and the failures.
#include "Harness.h"

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <wx/weakref.h>

#include "config/Config.h"
#include "link/Link.h"
#include "protocol/ProtocolState.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"
#include "window/Ids.h"

using pagersim::Sim;

namespace {
using Id = std::array<uint8_t, 5>;

const wxString kHinweis = wxT("Hinweis");
const wxString kTimeout = wxT("Die Einlernzeit ist abgelaufen. Es wurde kein Teilnehmer eingelernt");

Id IdOf(int entry)
{
    Id id;
    std::memcpy(id.data(), EntryTable[entry].id, 5);
    return id;
}

void SetIdOf(int entry, const Id& id) { std::memcpy(EntryTable[entry].id, id.data(), 5); }

// The identifier as the grid shows it.
wxString IdText(const Id& id)
{
    const unsigned low = id[0] + 256u * id[1] + 65536u * id[2] + 16777216u * id[3];
    return wxString::Format(wxT("%8u%1u"), low, static_cast<unsigned>(id[4]));
}

wxString Duplicate(unsigned position)
{
    return wxString::Format(wxT("Der Teilnehmer ist bereits an der Position %u eingetragen"),
                            position);
}

// The learn timer's ticks. Pressing a call button just before a polling
// tick hands the report to that tick.
class Ticks : public TimerTicks {
public:
    explicit Ticks(FunkwachtFrm* frame)
        : TimerTicks(frame, ID_WXTIMERLERNEN, &FunkwachtFrm::WxTimerLernenTimer)
    {
    }
};

bool Learning(FunkwachtFrm* f)
{
    return f->WxTimerLernen->IsRunning() && f->WxGaugeLernen->IsShown() &&
           f->WxStaticTextZeit->IsShown();
}

bool Idle(FunkwachtFrm* f)
{
    return !f->WxTimerLernen->IsRunning() && !f->WxGaugeLernen->IsShown() &&
           !f->WxStaticTextZeit->IsShown() && LearnSeconds == 10 && LearnTicks == 10;
}

std::vector<std::string> LearnCommands()
{
    std::vector<std::string> out;
    for (const std::string& c : Sim().Commands())
        if (c.rfind(">Setze Lernmodus", 0) == 0)
            out.push_back(c);
    return out;
}

// The texts of the boxes shown since the last ClearDialogs().
std::vector<wxString> BoxTexts()
{
    std::vector<wxString> texts;
    for (const CaughtDialog& d : Dialogs())
        texts.push_back(d.text);
    return texts;
}

// The boxes a learned identifier brings: none, or the notice naming the
// entry index `holder` that has it already (-1: none has it).
std::vector<wxString> DuplicateBoxes(int holder)
{
    return holder < 0 ? std::vector<wxString>{}
                      : std::vector<wxString>{Duplicate(static_cast<unsigned>(holder + 1))};
}

const std::string kOn = ">Setze Lernmodus:1";
const std::string kOff = ">Setze Lernmodus:0";
} // namespace

class LearnTest : public WindowTest {
protected:
    // A connected window after its start-up refresh, with a fresh log.
    void Open(const std::string& version = "Rufboje RB-K7 V2.3")
    {
        MakeFrame(version, true);
        ASSERT_NE(Device, nullptr);
        ASSERT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs));
        ClearDialogs();
        Sim().ClearLog();
    }
    // No entry has an identifier except `holder` (none when -1), which has
    // `id`; the page shows it, and no box or command is recorded yet.
    void FreshEntries(int holder, const Id& id)
    {
        std::memset(EntryTable, 0, sizeof EntryTable);
        if (holder >= 0)
            SetIdOf(holder, id);
        frame->ShowEntryPage();
        ClearDialogs();
        Sim().ClearLog();
    }
    // Runs the event loop until the learn has ended (a hang fails).
    bool PumpUntilIdle()
    {
        return PumpUntil([this] { return !frame->WxTimerLernen->IsRunning(); }, kHangMs);
    }
};

TEST_F(LearnTest, LearnsIntoTheClickedRowOfThePageShown)
{
    Open();
    Click(frame->WxRadioButton17B32);
    ASSERT_EQ(PageBase(), 16);
    frame->WxEditT[2]->SetValue(wxT("Tor Süd"));
    const Id pressed{12, 34, 56, 78, 9};

    Ticks ticks(frame);
    ticks.before = [&](int tick) {
        if (tick == 2)
            frame->WxEditT[2]->SetValue(wxT("anders"));
        if (tick == 3)
            Sim().PressButton(pressed.data());
    };
    Click(frame->WxButtonL[2]);

    // The click took the typed text into the table and started learning.
    EXPECT_EQ(LearnTarget, 18);
    EXPECT_STREQ(EntryTable[18].text, "Tor S\xFC" "d");
    EXPECT_TRUE(Learning(frame));
    EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 10);
    EXPECT_EQ(LearnCommands(), std::vector<std::string>{kOn});

    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(ticks.count, 3);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(IdOf(18), pressed);
    EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOff}));
    EXPECT_TRUE(Idle(frame));
    // The row shows the identifier, and the text typed during the countdown
    // stays; the table still holds the text of the click.
    EXPECT_EQ(frame->WxEditID[2]->GetValue(), IdText(pressed));
    EXPECT_EQ(frame->WxEditT[2]->GetValue(), wxT("anders"));
    EXPECT_STREQ(EntryTable[18].text, "Tor S\xFC" "d");
    // Nothing else learned anything.
    for (int i = 0; i < kMaxEntries; ++i) {
        if (i != 18) {
            EXPECT_EQ(IdOf(i), (Id{0, 0, 0, 0, 0})) << "entry index " << i;
        }
    }
}

// The user leaves the page during the countdown: the identifier goes to the
// entry of the click, not into the row shown now, and appears when the
// entry's page is shown again.
TEST_F(LearnTest, LearnedIdAppearsWhenItsPageIsShown)
{
    Open();
    const Id pressed{5, 4, 3, 2, 1};
    Ticks ticks(frame);
    ticks.before = [&](int tick) {
        if (tick == 2)
            Click(frame->WxRadioButton17B32);
        if (tick == 3)
            Sim().PressButton(pressed.data());
    };
    Click(frame->WxButtonL[2]);
    ASSERT_TRUE(PumpUntilIdle());

    EXPECT_EQ(IdOf(2), pressed);
    EXPECT_EQ(IdOf(18), (Id{0, 0, 0, 0, 0}));
    EXPECT_EQ(frame->WxEditID[2]->GetValue(), IdText(Id{0, 0, 0, 0, 0})) << "entry 19's row";
    Click(frame->WxRadioButton1B16);
    EXPECT_EQ(frame->WxEditID[2]->GetValue(), IdText(pressed));
}

TEST_F(LearnTest, TenOfElevenTicksPoll)
{
    Open();
    // The link watch would race the learn poll for a report left waiting.
    frame->WxTimerPoll->Stop();
    const Id pressed{1, 22, 44, 4, 5};

    // The 10th tick is the one on which the step's ticks run out: it does
    // not look for the report, the 11th does.
    Ticks ticks(frame);
    ticks.before = [&](int tick) {
        if (tick == 10)
            Sim().PressButton(pressed.data());
    };
    ticks.after = [&](int tick) {
        if (tick == 10) {
            EXPECT_TRUE(Learning(frame));
            EXPECT_EQ(IdOf(0), (Id{0, 0, 0, 0, 0}));
        }
    };
    Click(frame->WxButtonL[0]);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(ticks.count, 11);
    EXPECT_EQ(IdOf(0), pressed);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(LearnTest, KnownIdentifierIsNamedAndNotStored)
{
    Open();
    const Id known{200, 1, 2, 3, 4};
    struct Case {
        const char* what;
        int holder;   // entry index that already holds the identifier
        int row;      // row clicked on page 1..16
        unsigned position;
    } cases[] = {
        {"another entry", 4, 1, 5},
        {"the target itself", 6, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(EntryTable, 0, sizeof EntryTable);
        SetIdOf(c.holder, known);
        frame->ShowEntryPage();
        ClearDialogs();
        Sim().ClearLog();

        Ticks ticks(frame);
        ticks.before = [&](int tick) {
            if (tick == 2)
                Sim().PressButton(known.data());
        };
        Click(frame->WxButtonL[c.row - 1]);
        ASSERT_TRUE(PumpUntilIdle());

        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].title, kHinweis);
        EXPECT_EQ(Dialogs()[0].text, Duplicate(c.position));
        for (int i = 0; i < kMaxEntries; ++i)
            EXPECT_EQ(IdOf(i), (i == c.holder ? known : Id{0, 0, 0, 0, 0})) << "entry index " << i;
        EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOff}));
        EXPECT_TRUE(Idle(frame));
        EXPECT_EQ(frame->WxEditID[c.holder]->GetValue(), IdText(known));
    }
}

TEST_F(LearnTest, DuplicateTestLooksOnlyAtThePagersEntries)
{
    // A pager of 32 entries: entry 41, beyond its count, holds the pressed
    // identifier already; it is not compared, and row 9 learns it.
    Open("Rufboje V1.3");
    ASSERT_EQ(EntryCount, 32u);
    const Id pressed{9, 8, 7, 6, 5};
    SetIdOf(40, pressed);

    Ticks ticks(frame);
    ticks.before = [&](int tick) {
        if (tick == 1)
            Sim().PressButton(pressed.data());
    };
    Click(frame->WxButtonL[8]);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(LearnTarget, 8);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(IdOf(8), pressed);
    EXPECT_EQ(IdOf(40), pressed);
}

// The window is closed during the countdown: the pager leaves learn mode
// with one command before it is let go, and no box is shown for it.
TEST_F(LearnTest, ClosingDuringTheCountdownTakesThePagerOutOfLearnMode)
{
    Open();
    Click(frame->WxButtonL[0]);
    ASSERT_TRUE(Learning(frame));
    ASSERT_TRUE(Sim().Mem().learnMode);
    const size_t before = Sim().Commands().size();
    const int opens = Sim().OpenCount();
    wxWeakRef<wxWindow> window(frame);

    CloseFrame();
    ASSERT_TRUE(PumpUntil([&] { return !window; }, kHangMs)) << "the window is deleted";
    Pump(300); // a reconnect or learn tick would come within it

    EXPECT_EQ(std::vector<std::string>(Sim().Commands().begin() + static_cast<long>(before),
                                       Sim().Commands().end()),
              std::vector<std::string>{kOff});
    EXPECT_FALSE(Sim().Mem().learnMode);
    EXPECT_FALSE(Sim().DeviceOpen());
    EXPECT_EQ(Sim().OpenCount(), opens);
    EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(LearnTest, CountdownRunsOutAfter110TicksAndDropsOtherReports)
{
    Open();
    SetIdOf(3, Id{1, 2, 3, 4, 5});
    CallEntry before[kMaxEntries];
    std::memcpy(before, EntryTable, sizeof before);

    const std::string other = "Ruf empfangen von 1 2 3 4 5";
    std::vector<int> gaugeAtStart; // the gauge as each tick finds it
    size_t dialogsBeforeLastTick = 99;
    Ticks ticks(frame);
    ticks.before = [&](int tick) {
        gaugeAtStart.push_back(frame->WxGaugeLernen->GetValue());
        if (tick == 5)
            Sim().PushReport(other);
        if (tick == 110)
            dialogsBeforeLastTick = Dialogs().size();
    };
    ticks.after = [&](int tick) {
        if (tick == 5) {
            // The poll read the report and dropped it: learning goes on.
            EXPECT_EQ(std::string(ReplyText), other);
            EXPECT_TRUE(Learning(frame));
        }
    };
    Click(frame->WxButtonL[5]);
    ASSERT_TRUE(PumpUntilIdle());

    EXPECT_EQ(ticks.count, 110);
    ASSERT_EQ(gaugeAtStart.size(), 110u);
    // 10 from the click on, one step less every 11 ticks, down to 1.
    for (int k = 1; k <= 110; ++k)
        EXPECT_EQ(gaugeAtStart[k - 1], 10 - (k - 1) / 11) << "at the start of tick " << k;
    EXPECT_EQ(dialogsBeforeLastTick, 0u);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, kHinweis);
    EXPECT_EQ(Dialogs()[0].text, kTimeout);
    EXPECT_EQ(std::memcmp(before, EntryTable, sizeof before), 0);
    EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOff}));
    EXPECT_TRUE(Idle(frame));
}

TEST_F(LearnTest, WithoutDeviceOnlyTheNotice)
{
    MakeFrame("Rufboje RB-K7 V2.3", false);
    ASSERT_EQ(Device, nullptr);
    ClearDialogs();
    Sim().ClearLog();

    Click(frame->WxButtonL[15]);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, kHinweis);
    EXPECT_EQ(Dialogs()[0].text, wxT("Es ist kein Pager angeschlossen"));
    EXPECT_TRUE(Sim().Commands().empty());
    EXPECT_EQ(LearnTarget, 15); // the target is taken before the device is looked at
    EXPECT_TRUE(Idle(frame));
}

TEST_F(LearnTest, RefusedCommandsReportTheError)
{
    Open();
    const wxString kError = wxT("Die Datenübertragung ist fehlgeschlagen");
    bool refuseOn = true, refuseOff = false;
    Sim().SetReplyOverride([&](const std::string& cmd) -> std::optional<std::string> {
        if ((cmd == kOn && refuseOn) || (cmd == kOff && refuseOff))
            return std::string("Befehl unbekannt");
        return std::nullopt;
    });

    // Refused at the click: learning does not start.
    Click(frame->WxButtonL[0]);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));
    EXPECT_EQ(Dialogs()[0].text, kError);
    EXPECT_TRUE(Idle(frame));

    // Refused at a second click while learning: learning goes on, for the
    // new row.
    refuseOn = false;
    ClearDialogs();
    Click(frame->WxButtonL[0]);
    ASSERT_TRUE(Learning(frame));
    refuseOn = true;
    Click(frame->WxButtonL[1]);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].text, kError);
    EXPECT_TRUE(Learning(frame));
    EXPECT_EQ(LearnTarget, 1);

    // Switching off refused after a report: the error, and the identifier
    // is stored all the same.
    refuseOff = true;
    ClearDialogs();
    const Id pressed{7, 7, 7, 7, 7};
    Ticks ticks(frame);
    ticks.before = [&](int tick) {
        if (tick == 1)
            Sim().PressButton(pressed.data());
    };
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));
    EXPECT_EQ(IdOf(1), pressed);
    EXPECT_EQ(IdOf(0), (Id{0, 0, 0, 0, 0}));
    EXPECT_TRUE(Idle(frame));
}

TEST_F(LearnTest, PagerLostWhileLearningEndsWithErrorThenNotice)
{
    Open();
    Ticks ticks(frame);
    ticks.before = [&](int tick) {
        if (tick == 5)
            Sim().Unplug();
    };
    Click(frame->WxButtonL[0]);
    ASSERT_TRUE(PumpUntilIdle());

    EXPECT_EQ(ticks.count, 110);
    EXPECT_EQ(Device, nullptr);
    ASSERT_EQ(Dialogs().size(), 2u);
    EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));
    EXPECT_EQ(Dialogs()[0].text, wxT("Die Datenübertragung ist fehlgeschlagen"));
    EXPECT_EQ(Dialogs()[1].title, kHinweis);
    EXPECT_EQ(Dialogs()[1].text, kTimeout);
    EXPECT_TRUE(Idle(frame));
}

TEST_F(LearnTest, SecondClickRetargetsAndRestartsTheStep)
{
    Open();
    const Id pressed{3, 1, 4, 1, 5};
    int clickTick = 0, gaugeFiveTick = 0;
    std::vector<int> gaugeAfter;
    Ticks ticks(frame);
    ticks.before = [&](int tick) {
        if (gaugeFiveTick && tick == gaugeFiveTick + 2)
            Sim().PressButton(pressed.data());
    };
    ticks.after = [&](int tick) {
        if (tick == 50) { // 5 s in
            ASSERT_EQ(frame->WxGaugeLernen->GetValue(), 6);
            Click(frame->WxButtonL[3]);
            clickTick = tick;
            EXPECT_EQ(LearnTarget, 3);
            EXPECT_EQ(frame->WxGaugeLernen->GetValue(), 10);
        } else if (clickTick) {
            gaugeAfter.push_back(frame->WxGaugeLernen->GetValue());
            if (!gaugeFiveTick && frame->WxGaugeLernen->GetValue() == 5)
                gaugeFiveTick = tick;
        }
    };
    Click(frame->WxButtonL[1]);
    ASSERT_TRUE(PumpUntilIdle());

    ASSERT_EQ(clickTick, 50);
    // The gauge goes back to the remaining steps at once, and the step under
    // way starts its 11 ticks anew.
    ASSERT_FALSE(gaugeAfter.empty());
    EXPECT_EQ(gaugeAfter[0], 6);
    EXPECT_EQ(gaugeFiveTick, clickTick + 11);
    EXPECT_EQ(IdOf(3), pressed);
    EXPECT_EQ(IdOf(1), (Id{0, 0, 0, 0, 0}));
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOn, kOff}));
    EXPECT_TRUE(Idle(frame));
}

// A report that the link watch or a transaction's drain reads during the
// countdown is handled as the learn poll would have handled it: stored, the
// duplicate named, or dropped when it is no learn report. Should the kept
// report be lost, a second press two ticks later is what gets learned.
TEST_F(LearnTest, ReportReadByAnotherReaderIsHandledAsAPolledOne)
{
    enum class Reader { Watch, Drain };
    const Id first{11, 22, 33, 44, 55};
    const Id second{66, 77, 88, 99, 111};
    const std::string firstReport = "Ruf empfangen, Adresse: 011 022 033 044 055";
    const std::string noAddress = "Ruf empfangen von 011 022 033 044 055";
    struct Case {
        const char* what;
        Reader reader;
        int afterTick;      // the reader takes the report after this learn tick
        std::string report; // what the pager sends
        int holder;         // entry that already holds `first`, -1 none
        Id learned;         // what entry 0 holds at the end
        wxString notice;    // the one box, "" none
    } cases[] = {
        {"link watch, stored", Reader::Watch, 2, firstReport, -1, first, wxString()},
        {"link watch, no address: dropped", Reader::Watch, 2, noAddress, -1, second, wxString()},
        {"drain, duplicate named", Reader::Drain, 3, firstReport, 4, Id{0, 0, 0, 0, 0},
         Duplicate(5)},
        // Taken after tick 109, which does not poll; tick 110 runs out.
        {"drain just before the countdown runs out", Reader::Drain, 109, firstReport, -1, first,
         wxString()},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEntries(c.holder, first);

        int takenAt = 0; // the learn tick after which the report was taken
        bool watchReads = false;
        Ticks ticks(frame);
        TimerTicks watch(frame, ID_WXTIMERPOLL, &FunkwachtFrm::WxTimerPollTimer);
        auto send = [&] {
            if (c.report == firstReport)
                Sim().PressButton(first.data());
            else
                Sim().PushReport(c.report);
        };
        watch.before = [&](int) {
            if (c.reader == Reader::Watch && !takenAt && ticks.count >= c.afterTick &&
                Learning(frame)) {
                send();
                takenAt = ticks.count;
                watchReads = true;
            }
        };
        watch.after = [&](int) {
            if (watchReads) {
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(InputReport)), c.report)
                    << "the watch read the report";
                watchReads = false;
            }
        };
        ticks.after = [&](int tick) {
            if (c.reader == Reader::Drain && tick == c.afterTick) {
                send();
                Click(frame->WxCheckBoxLEDS); // a setting sent: its drain reads the report
                takenAt = tick;
            }
        };
        ticks.before = [&](int tick) {
            if (takenAt && tick == takenAt + 2)
                Sim().PressButton(second.data());
        };
        Click(frame->WxButtonL[0]);
        ASSERT_TRUE(PumpUntilIdle());

        EXPECT_NE(takenAt, 0);
        EXPECT_EQ(IdOf(0), c.learned);
        EXPECT_EQ(BoxTexts(), c.notice.empty() ? std::vector<wxString>{}
                                          : std::vector<wxString>{c.notice});
        EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOff}));
        EXPECT_TRUE(Idle(frame));
    }
}

// Presses at random moments of the countdown, with the link watch running
// as always: every one is learned.
TEST_F(LearnTest, NoPressIsLostAtRandomMoments)
{
    Open();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Over a whole countdown step of 11 ticks, so every phase of the learn
    // timer and the link watch comes up.
    std::uniform_int_distribution<int> delayMs(0, 1100);
    constexpr int kPresses = 30;
    int lost = 0;
    for (int i = 0; i < kPresses; ++i) {
        const int row = i % 16;
        const Id pressed{static_cast<uint8_t>(i + 1), 2, 3, 4, 5};
        ClearDialogs();
        Click(frame->WxButtonL[row]);
        ASSERT_TRUE(Learning(frame));
        Pump(delayMs(random));
        Sim().PressButton(pressed.data());
        ASSERT_TRUE(PumpUntilIdle());
        if (IdOf(row) != pressed || !Dialogs().empty())
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "presses lost out of " << kPresses;
}

// During the countdown the user sends something, and the pager reports a
// press just as a command goes out: ahead of the reply to a setting (ticked
// check box), or right after the reply to the remote-delete text of
// "PC -> Pager", where the run reads once more and drops what it reads. The
// press is kept for the learn and learned at the next polling tick, and the
// command succeeds on its own reply.
TEST_F(LearnTest, PressAroundACommandsReplyIsKeptAndTheCommandSucceeds)
{
    const Id pressed{21, 22, 23, 24, 25};
    struct Case {
        const char* what;
        bool run;            // "PC -> Pager", else the LEDs' check box, clicked after tick 3
        const char* command; // the press comes with this command
        bool afterTheReply;
        wxString box; // the one box, "" none
    } cases[] = {
        {"ahead of a setting's reply", false, ">Setze E_Vibration:", false, wxString()},
        {"after the remote-delete text's reply", true, ">Setze Text_Fernloeschung:", true,
         wxT("Die Daten wurden erfolgreich übertragen.")},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEntries(-1, pressed);
        bool pressedWithIt = false;
        Sim().SetReplyOverride([&](const std::string& cmd) -> std::optional<std::string> {
            if (pressedWithIt || cmd.rfind(c.command, 0) != 0)
                return std::nullopt;
            pressedWithIt = true;
            if (!c.afterTheReply) {
                Sim().PressButton(pressed.data()); // queued ahead of the reply
                return std::nullopt;
            }
            Sim().PushReport(Sim().Answer(cmd)); // the reply, then the press
            Sim().PressButton(pressed.data());
            return std::string();
        });
        Ticks ticks(frame);
        int clickedAt = 0;
        ticks.after = [&](int tick) {
            if (tick == 3) {
                Click(c.run ? static_cast<wxWindow*>(frame->WxButtonPcPager)
                            : frame->WxCheckBoxLEDS);
                clickedAt = ticks.count;
            }
        };
        Click(frame->WxButtonL[6]);
        ASSERT_TRUE(PumpUntilIdle());
        Sim().SetReplyOverride(nullptr);

        EXPECT_TRUE(pressedWithIt);
        EXPECT_EQ(BoxTexts(), c.box.empty() ? std::vector<wxString>{}
                                            : std::vector<wxString>{c.box});
        EXPECT_EQ(IdOf(6), pressed);
        EXPECT_LE(ticks.count, clickedAt + 2) << "learned at the next polling tick";
        EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOff}));
        EXPECT_TRUE(Idle(frame));
    }
    EXPECT_NE(Sim().Mem().optionByte & 4, 0) << "the setting reached the pager";
}

// A press that comes after the last poll but before the pager has taken the
// learn-off: read by the learn-off's drain, or queued ahead of its reply. It
// is learned (or its duplicate named), and no timeout notice follows.
TEST_F(LearnTest, PressBeforeThePagerTakesTheLearnOffIsLearned)
{
    enum class Moment { AtTheLastTick, AheadOfTheLearnOffReply };
    const Id pressed{31, 32, 33, 34, 35};
    struct Case {
        const char* what;
        Moment moment;
        int holder; // entry that already holds `pressed`, -1 none
    } cases[] = {
        {"drained by the learn-off", Moment::AtTheLastTick, -1},
        {"ahead of the learn-off's reply", Moment::AheadOfTheLearnOffReply, -1},
        {"ahead of the reply, a known identifier", Moment::AheadOfTheLearnOffReply, 4},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEntries(c.holder, pressed);
        Sim().SetReplyOverride([&](const std::string& cmd) -> std::optional<std::string> {
            if (c.moment == Moment::AheadOfTheLearnOffReply && cmd == kOff)
                Sim().PressButton(pressed.data());
            return std::nullopt;
        });
        Ticks ticks(frame);
        ticks.before = [&](int tick) {
            if (c.moment == Moment::AtTheLastTick && tick == 11)
                Sim().PressButton(pressed.data());
        };
        Click(frame->WxButtonL[2]);
        // The last step of the countdown: its 11th tick runs out.
        LearnSeconds = 1;
        ASSERT_TRUE(PumpUntilIdle());
        Sim().SetReplyOverride(nullptr);

        EXPECT_EQ(ticks.count, 11);
        EXPECT_EQ(IdOf(2), (c.holder < 0 ? pressed : Id{0, 0, 0, 0, 0}));
        EXPECT_EQ(BoxTexts(), DuplicateBoxes(c.holder));
        EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOff}));
        EXPECT_FALSE(Sim().Mem().learnMode);
        EXPECT_TRUE(Idle(frame));
        if (c.holder < 0) {
            EXPECT_EQ(frame->WxEditID[2]->GetValue(), IdText(pressed));
        }
    }
}

// Row 1 is learning and the call button is pressed; before a learn tick has
// looked for it, the user clicks "Lernen" in row 4. The press, however it was
// read (by the link watch before the click, by the click's own drain, ahead
// of the click's reply), goes to row 1 or names its duplicate; row 4's learn
// then runs and takes the next press.
TEST_F(LearnTest, PressMadeBeforeTheNextRowsClickStaysWithItsRow)
{
    enum class Reader { Watch, ClickDrain, ClickReply };
    const Id first{41, 42, 43, 44, 45};
    const Id second{51, 52, 53, 54, 55};
    struct Case {
        const char* what;
        Reader reader;
        int holder; // entry that already holds `first`, -1 none
    } cases[] = {
        {"read by the link watch", Reader::Watch, -1},
        {"read by the click's drain", Reader::ClickDrain, -1},
        {"ahead of the click's reply", Reader::ClickReply, -1},
        {"ahead of the click's reply, a known identifier", Reader::ClickReply, 9},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEntries(c.holder, first);

        bool clicked = false;
        bool learningRow4 = false;
        auto clickRow4 = [&] {
            clicked = true;
            Click(frame->WxButtonL[3]);
            learningRow4 = Learning(frame) && LearnTarget == 3 && Sim().Mem().learnMode;
        };
        int onCommands = 0;
        Sim().SetReplyOverride([&](const std::string& cmd) -> std::optional<std::string> {
            if (cmd == kOn && ++onCommands == 2 && c.reader == Reader::ClickReply)
                Sim().PressButton(first.data());
            return std::nullopt;
        });
        Ticks ticks(frame);
        TimerTicks watch(frame, ID_WXTIMERPOLL, &FunkwachtFrm::WxTimerPollTimer);
        watch.before = [&](int) {
            if (c.reader == Reader::Watch && !clicked && ticks.count >= 2)
                Sim().PressButton(first.data());
        };
        watch.after = [&](int) {
            if (c.reader == Reader::Watch && !clicked && ticks.count >= 2)
                clickRow4(); // within the same 100 ms, before any learn tick
        };
        ticks.after = [&](int tick) {
            if (c.reader != Reader::Watch && tick == 2) {
                if (c.reader == Reader::ClickDrain)
                    Sim().PressButton(first.data());
                clickRow4();
            }
        };
        int clickTick = 0;
        ticks.before = [&](int tick) {
            if (clicked && !clickTick)
                clickTick = tick;
            if (clickTick && tick == clickTick + 3)
                Sim().PressButton(second.data());
        };
        Click(frame->WxButtonL[0]);
        ASSERT_TRUE(PumpUntilIdle());
        Sim().SetReplyOverride(nullptr);

        ASSERT_TRUE(clicked);
        EXPECT_TRUE(learningRow4) << "row 4's learn runs after the click";
        EXPECT_EQ(IdOf(0), (c.holder < 0 ? first : Id{0, 0, 0, 0, 0}));
        EXPECT_EQ(IdOf(3), second);
        EXPECT_EQ(BoxTexts(), DuplicateBoxes(c.holder));
        EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOn, kOff}));
        EXPECT_TRUE(Idle(frame));
        EXPECT_EQ(frame->WxEditID[0]->GetValue(), IdText(IdOf(0)));
    }
}

// No learn is under way when "Lernen" is clicked. The pager takes the
// learn-on and reports a press before its reply to it: the press is learned
// into the clicked row (or its duplicate named) and learn mode is left. A
// learn-on that the pager refuses, with a press ahead of the refusal, is
// reported, and the next learn does not take that press for its own.
TEST_F(LearnTest, PressAheadOfTheLearnOnsReplyIsLearned)
{
    const Id pressed{61, 62, 63, 64, 65};
    const Id later{71, 72, 73, 74, 75};
    const std::string pressedReport = "Ruf empfangen, Adresse: 061 062 063 064 065";
    const wxString kError = wxT("Die Datenübertragung ist fehlgeschlagen");
    struct Case {
        const char* what;
        bool refused;
        int holder; // entry that already holds `pressed`, -1 none
    } cases[] = {
        {"taken", false, -1},
        {"taken, a known identifier", false, 9},
        {"refused", true, -1},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEntries(c.holder, pressed);
        bool pressedWithIt = false;
        Sim().SetReplyOverride([&](const std::string& cmd) -> std::optional<std::string> {
            if (pressedWithIt || cmd != kOn)
                return std::nullopt;
            pressedWithIt = true;
            Sim().PushReport(pressedReport); // ahead of the reply
            if (c.refused)
                return std::string("Befehl unbekannt");
            return std::nullopt;
        });
        Click(frame->WxButtonL[2]);
        ASSERT_TRUE(PumpUntilIdle());
        Sim().SetReplyOverride(nullptr);

        EXPECT_TRUE(pressedWithIt);
        EXPECT_TRUE(Idle(frame));
        if (c.refused) {
            ASSERT_EQ(Dialogs().size(), 1u);
            EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));
            EXPECT_EQ(Dialogs()[0].text, kError);
            EXPECT_EQ(IdOf(2), (Id{0, 0, 0, 0, 0}));
            EXPECT_EQ(LearnCommands(), std::vector<std::string>{kOn});

            // The next learn takes the next press, not the one of the
            // refused click.
            ClearDialogs();
            Sim().ClearLog();
            Ticks ticks(frame);
            ticks.before = [&](int tick) {
                if (tick == 2)
                    Sim().PressButton(later.data());
            };
            Click(frame->WxButtonL[2]);
            ASSERT_TRUE(PumpUntilIdle());
            EXPECT_EQ(IdOf(2), later);
            EXPECT_TRUE(Dialogs().empty());
        } else {
            EXPECT_EQ(IdOf(2), (c.holder < 0 ? pressed : Id{0, 0, 0, 0, 0}));
            EXPECT_EQ(BoxTexts(), DuplicateBoxes(c.holder));
            EXPECT_EQ(frame->WxEditID[2]->GetValue(), IdText(IdOf(2)));
        }
        EXPECT_EQ(LearnCommands(), (std::vector<std::string>{kOn, kOff}));
        EXPECT_FALSE(Sim().Mem().learnMode) << "learn mode is left";
        EXPECT_TRUE(Idle(frame));
    }
}
