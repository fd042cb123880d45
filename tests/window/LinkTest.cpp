// The pager link against the simulated pager: the command transaction, the
// teardown, the link watch, the reconnect, the boot-loader release and the
// first open attempt at start.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <hidapi/hidapi.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>

#include "Harness.h"
#include "link/Link.h"
#include "window/Ids.h"
#include "window/LimitedTextCtrl.h"

using pagersim::Sim;

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// Answers every command with "ok" (the pager's own replies do not matter here).
void AnswerOk()
{
    Sim().SetReplyOverride([](const std::string&) { return std::optional<std::string>("ok"); });
}

// Runs the reconnect tick in the window's place and notes what the tick that
// finds the pager leaves, before anything else (the start-up refresh) can run.
class ReconnectWatch {
public:
    explicit ReconnectWatch(FunkwachtFrm* frame) : frame_(frame)
    {
        frame_->Bind(wxEVT_TIMER, &ReconnectWatch::OnTick, this, ID_WXTIMERCONNECT);
    }
    ~ReconnectWatch() { frame_->Unbind(wxEVT_TIMER, &ReconnectWatch::OnTick, this, ID_WXTIMERCONNECT); }

    bool found = false;
    bool refreshDue = false;     // RefreshPending set
    bool startupRunning = false; // the start-up timer started
    std::vector<std::string> sent;

private:
    void OnTick(wxTimerEvent& event)
    {
        frame_->WxTimerConnectTimer(event);
        if (found || !Device)
            return;
        found = true;
        refreshDue = RefreshPending == 1;
        startupRunning = frame_->WxTimerStartup->IsRunning();
        sent = Sim().Commands();
    }
    FunkwachtFrm* frame_;
};

class LinkTest : public WindowTest {
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        // The rule of the link: no hidapi call ever got a closed handle.
        EXPECT_EQ(Sim().InvalidHandleCalls(), 0);
        EXPECT_FALSE(Sim().DeviceOpen()) << "the device was left open";
    }

    bool LampOn() const
    {
        return frame->WxRadioButtonVerbindung->GetLabel() == wxT("Verbindung hergestellt")
               && frame->WxRadioButtonVerbindung->GetValue()
               && frame->WxRadioButtonVerbindung->IsEnabled();
    }
    bool LampOff() const
    {
        return frame->WxRadioButtonVerbindung->GetLabel() == wxT("nicht verbunden")
               && !frame->WxRadioButtonVerbindung->GetValue()
               && !frame->WxRadioButtonVerbindung->IsEnabled();
    }

    // The setting and data controls as the teardown leaves them.
    void ExpectTornDown()
    {
        EXPECT_EQ(Device, nullptr);
        EXPECT_EQ(Connected, 0);
        EXPECT_EQ(TransferBusy, 0);
        EXPECT_TRUE(LampOff());
        for (wxWindow* w : std::initializer_list<wxWindow*>{
                 frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxFernloeschung,
                 frame->WxCheckBoxSummer, frame->WxEditFernloeschtext,
                 frame->WxCheckBoxVibrationsmotor, frame->WxCheckBoxLEDS,
                 frame->WxCheckBoxLadeEmpfang, frame->WxCheckBoxAnbleiben, frame->WxEditPagername,
                 frame->WxButtonOeffnen, frame->WxButtonSpeichern, frame->WxButtonPagerPc,
                 frame->WxButtonPcPager, frame->WxCheckBoxGruppenmodus})
            EXPECT_FALSE(w->IsEnabled()) << w->GetName();
        for (wxWindow* w : std::initializer_list<wxWindow*>{
                 frame->WxCheckBoxFLEmpfangen, frame->WxCheckBoxFLSenden, frame->WxChoiceSummer})
            EXPECT_FALSE(w->IsShown()) << w->GetName();
        EXPECT_TRUE(frame->WxGaugeDaten->IsEnabled());
        EXPECT_TRUE(frame->WxTimerConnect->IsRunning());
        EXPECT_EQ(frame->WxTimerConnect->GetInterval(), 100);
        EXPECT_FALSE(frame->WxTimerConnect->IsOneShot());
    }

    // Lets the start-up refresh that follows a connection run (it clears
    // RefreshPending), so that its commands do not mix with a test's.
    void StartUpDone() { ASSERT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs)); }

    wxString Tx() const { return frame->WxRichTextTX->GetValue(); }
    wxString Rx() const { return frame->WxRichTextRX->GetValue(); }
};

} // namespace

TEST_F(LinkTest, CommandWithoutDeviceTearsDownAndRestartsReconnect)
{
    MakeFrame("Rufboje RB-K7 V2.3", false);
    ASSERT_EQ(Device, nullptr);
    frame->WxTimerConnect->Stop();
    // A running link's controls, to see the teardown act.
    frame->WxCheckBoxFLSenden->Show(true);
    frame->WxButtonPagerPc->Enable(true);
    const wxString tx = Tx();

    EXPECT_EQ(frame->SendCommand(">@"), 0);

    EXPECT_EQ(Tx(), tx) << "nothing traced";
    EXPECT_TRUE(Sim().Commands().empty()) << "nothing written";
    ExpectTornDown();
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(LinkTest, ReplyOnThe1500thReadIsAccepted)
{
    MakeFrame();
    ASSERT_NE(Device, nullptr);
    Sim().ClearLog();
    Sim().SetReplyAfterReads(1500);

    EXPECT_EQ(frame->SendCommand(">@"), 1);

    EXPECT_STREQ(ReplyText, "Rufboje RB-K7 V2.3");
    EXPECT_TRUE(Tx().EndsWith(wxT(">@\n")));
    EXPECT_TRUE(Rx().EndsWith(wxT("Rufboje RB-K7 V2.3\n")));
    EXPECT_NE(Device, nullptr);
    EXPECT_EQ(TransferBusy, 0);
}

TEST_F(LinkTest, NoReplyWithin1500ReadsFailsAfterThreeSeconds)
{
    MakeFrame();
    ASSERT_NE(Device, nullptr);
    Sim().SetReplyAfterReads(1501);
    const wxString rx = Rx();

    const auto start = Clock::now();
    EXPECT_EQ(frame->SendCommand(">@"), 0);
    EXPECT_GE(MsSince(start), 3000);

    EXPECT_TRUE(Tx().EndsWith(wxT(">@\n"))) << "the command is traced before it is sent";
    EXPECT_EQ(Rx(), rx) << "no reply traced";
    ExpectTornDown();
    EXPECT_TRUE(Dialogs().empty()) << "SendCommand shows nothing itself";
}

TEST_F(LinkTest, StaleReportsAreDrainedUpToFive)
{
    struct Case {
        int stale;
        const char* reply;
    };
    const Case cases[] = {
        {1, "Rufboje RB-K7 V2.3"},
        {5, "Rufboje RB-K7 V2.3"},
        {6, "Alte Meldung 6"}, // five dropped, the sixth taken as the reply
    };
    MakeFrame();
    ASSERT_NE(Device, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stale);
        // Whatever the last case left waiting is read away first.
        wxMilliSleep(5);
        unsigned char scrap[65];
        while (hid_read(Device, scrap, sizeof scrap) > 0) {
        }
        Sim().QueueStale(c.stale);
        EXPECT_EQ(frame->SendCommand(">@"), 1);
        EXPECT_STREQ(ReplyText, c.reply);
    }
}

TEST_F(LinkTest, OutputReportLayout)
{
    MakeFrame();
    ASSERT_NE(Device, nullptr);
    AnswerOk();
    const std::string long63 = ">" + std::string(62, 'L');
    ASSERT_EQ(long63.size(), 63u);

    // A command of 63 characters: its NUL is byte 64, the report's last.
    ASSERT_EQ(frame->SendCommand(long63.c_str()), 1);
    const unsigned char* report = Sim().LastOutputReport();
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(report + 1), 63), long63);
    EXPECT_EQ(report[64], 0);

    // A shorter command after it: the bytes after its NUL still hold the
    // end of the longer one.
    ASSERT_EQ(frame->SendCommand(">@"), 1);
    report = Sim().LastOutputReport();
    EXPECT_EQ(report[1], '>');
    EXPECT_EQ(report[2], '@');
    EXPECT_EQ(report[3], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(report + 4), 60), long63.substr(3));
    EXPECT_EQ(report[64], 0);

    // A longer command is cut so that it and its NUL fit; nothing goes
    // beyond the report.
    const std::string tooLong = ">" + std::string(80, 'X');
    ASSERT_EQ(frame->SendCommand(tooLong.c_str()), 1);
    report = Sim().LastOutputReport();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(report + 1), 63), tooLong.substr(0, 63));
    EXPECT_EQ(report[64], 0);
    EXPECT_EQ(Sim().Commands().back(), tooLong.substr(0, 63));
    EXPECT_TRUE(Tx().EndsWith(wxString::FromUTF8((tooLong.substr(0, 63) + "\n").c_str())));

    // A reply of 64 characters without a NUL is taken whole, no further.
    Sim().SetReplyOverride(nullptr);
    Sim().GarbleNext(std::string(64, 'R'));
    ASSERT_EQ(frame->SendCommand(">@"), 1);
    EXPECT_EQ(std::string(ReplyText), std::string(64, 'R'));
}

TEST_F(LinkTest, LinkWatchDropsUnaskedReports)
{
    MakeFrame();
    ASSERT_NE(Device, nullptr);
    EXPECT_EQ(frame->WxTimerPoll->GetInterval(), 500);
    StartUpDone();
    Sim().PushReport("Unverlangt");
    Pump(1200);
    EXPECT_NE(Device, nullptr);
    EXPECT_TRUE(LampOn());
    ASSERT_EQ(frame->SendCommand(">@"), 1);
    EXPECT_STREQ(ReplyText, "Rufboje RB-K7 V2.3");
}

TEST_F(LinkTest, UnplugWhileIdleAndPlugBack)
{
    MakeFrame();
    ASSERT_NE(Device, nullptr);
    StartUpDone();
    ClearDialogs();

    Sim().Unplug();
    // The watch's next read (every 500 ms) notices.
    EXPECT_TRUE(PumpUntil([&] { return Device == nullptr; }, kHangMs));
    ExpectTornDown();
    EXPECT_TRUE(Dialogs().empty()) << "a lost pager shows no box";

    const int opens = Sim().OpenCount();
    Sim().ClearLog();
    ReconnectWatch watch(frame);
    Sim().Plug();
    // The reconnect looks every 100 ms.
    EXPECT_TRUE(PumpUntil([&] { return watch.found; }, kHangMs));
    EXPECT_EQ(Sim().OpenCount(), opens + 1);
    EXPECT_TRUE(LampOn());
    EXPECT_FALSE(frame->WxTimerConnect->IsRunning());
    // The model and the settings are read at once, the start-up refresh is due.
    const std::vector<std::string>& sent = watch.sent;
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), ">@");
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(),
                            [](const std::string& c) { return c.rfind(">List", 0) == 0; }))
        << "the settings are read (ReadPagerSettings)";
    EXPECT_TRUE(watch.refreshDue);
    EXPECT_TRUE(watch.startupRunning);
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxFernloeschung,
             frame->WxEditPagername, frame->WxCheckBoxSummer, frame->WxEditFernloeschtext,
             frame->WxCheckBoxVibrationsmotor, frame->WxCheckBoxLEDS,
             frame->WxCheckBoxLadeEmpfang, frame->WxButtonOeffnen, frame->WxButtonSpeichern,
             frame->WxButtonPagerPc, frame->WxButtonPcPager, frame->WxGaugeDaten})
        EXPECT_TRUE(w->IsEnabled()) << w->GetName();
    // The start-up refresh follows 100 ms later.
    EXPECT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs))
        << "the start-up refresh (WxTimerStartupTimer) clears RefreshPending";
    EXPECT_TRUE(LampOn());
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(LinkTest, UnplugDuringTransactionShowsTheCallersBox)
{
    struct Case {
        const char* name;
        bool before; // unplugged before the command, or when it arrives
    };
    for (const Case c : {Case{"write fails", true}, Case{"no reply", false}}) {
        SCOPED_TRACE(c.name);
        MakeFrame();
        ASSERT_NE(Device, nullptr);
        if (c.before)
            Sim().Unplug();
        else
            Sim().UnplugAtCommand(1);

        Click(frame->WxButtonBootloader);

        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].title, wxT("Fehler"));
        EXPECT_EQ(Dialogs()[0].text, wxT("Die Datenübertragung ist fehlgeschlagen"));
        ExpectTornDown();
        CloseFrame();
    }
}

TEST_F(LinkTest, BootloaderAnsweredReleasesThePager)
{
    MakeFrame();
    StartUpDone();
    ASSERT_NE(Device, nullptr);
    // As model detection may leave them: shown and enabled.
    frame->WxCheckBoxFLEmpfangen->Show(true);
    frame->WxCheckBoxFLSenden->Show(true);
    frame->WxChoiceSummer->Show(true);
    frame->WxChoiceSummer->Enable(true);
    frame->WxCheckBoxGruppenmodus->Enable(true);
    const int opens = Sim().OpenCount();

    Click(frame->WxButtonBootloader);

    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Sim().Commands().back(), ">Bootloader");
    EXPECT_TRUE(Sim().Mem().inBootloader);
    EXPECT_EQ(Device, nullptr);
    EXPECT_FALSE(Sim().DeviceOpen());
    EXPECT_TRUE(LampOff());
    EXPECT_EQ(Connected, 1);
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxFernloeschung,
             frame->WxCheckBoxVibrationsmotor, frame->WxCheckBoxLEDS,
             frame->WxCheckBoxLadeEmpfang, frame->WxCheckBoxAnbleiben, frame->WxCheckBoxSummer,
             frame->WxEditFernloeschtext, frame->WxEditPagername, frame->WxButtonOeffnen,
             frame->WxButtonSpeichern, frame->WxButtonPagerPc, frame->WxButtonPcPager})
        EXPECT_FALSE(w->IsEnabled()) << w->GetName();
    EXPECT_TRUE(frame->WxGaugeDaten->IsEnabled());
    // Left as they were.
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->IsShown());
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->IsShown());
    EXPECT_TRUE(frame->WxChoiceSummer->IsShown());
    EXPECT_TRUE(frame->WxChoiceSummer->IsEnabled());
    EXPECT_TRUE(frame->WxCheckBoxGruppenmodus->IsEnabled());
    EXPECT_FALSE(frame->WxTimerConnect->IsRunning());

    // The tool does not look for the pager by itself, even once it is back.
    Sim().Mem().inBootloader = false;
    Pump(600);
    EXPECT_EQ(Sim().OpenCount(), opens);
    EXPECT_EQ(Device, nullptr);

    // The next command fails at once and starts the reconnect, which finds
    // it. At once: it reads nothing (a wait for a reply would read the closed
    // handle, which TearDown counts).
    const size_t sent = Sim().Commands().size();
    EXPECT_EQ(frame->SendCommand(">@"), 0);
    EXPECT_EQ(Sim().Commands().size(), sent);
    ExpectTornDown();
    EXPECT_TRUE(PumpUntil([&] { return Device != nullptr; }, kHangMs));
    EXPECT_TRUE(LampOn());
}

TEST_F(LinkTest, StartWithoutPager)
{
    MakeFrame("Rufboje RB-K7 V2.3", false);

    EXPECT_EQ(Device, nullptr);
    EXPECT_EQ(Connected, 0);
    EXPECT_EQ(RefreshPending, 0);
    EXPECT_TRUE(LampOff());
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxFernloeschung,
             frame->WxCheckBoxVibrationsmotor, frame->WxCheckBoxLEDS,
             frame->WxCheckBoxLadeEmpfang, frame->WxCheckBoxSummer,
             frame->WxCheckBoxGruppenmodus, frame->WxEditFernloeschtext, frame->WxEditPagername})
        EXPECT_FALSE(w->IsEnabled()) << w->GetName();
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             frame->WxCheckBoxFLEmpfangen, frame->WxCheckBoxFLSenden, frame->WxChoiceSummer,
             frame->WxRadioButton33B48, frame->WxRadioButton49B64})
        EXPECT_FALSE(w->IsShown()) << w->GetName();
    EXPECT_TRUE(frame->WxTimerConnect->IsRunning());
    EXPECT_EQ(frame->WxTimerConnect->GetInterval(), 100);
    EXPECT_FALSE(frame->WxTimerStartup->IsRunning());
    EXPECT_TRUE(Sim().Commands().empty());

    // Plugged in later, the reconnect finds it.
    Sim().Plug();
    EXPECT_TRUE(PumpUntil([&] { return Device != nullptr; }, kHangMs));
    EXPECT_TRUE(LampOn());
    EXPECT_EQ(Connected, 1);
}

TEST_F(LinkTest, StartWithAnsweringPager)
{
    MakeFrame();

    EXPECT_NE(Device, nullptr);
    EXPECT_TRUE(Sim().DeviceOpen());
    EXPECT_EQ(Connected, 1);
    EXPECT_TRUE(LampOn());
    EXPECT_EQ(RefreshPending, 1);
    EXPECT_TRUE(frame->WxTimerStartup->IsRunning());
    EXPECT_FALSE(frame->WxTimerConnect->IsRunning());
    ASSERT_FALSE(Sim().Commands().empty());
    EXPECT_EQ(Sim().Commands().front(), ">@") << "the first exchange is the version query";
    // Its trace is cleared at the end of the construction.
    EXPECT_TRUE(Tx().empty());
    EXPECT_TRUE(Rx().empty());
    // The data controls wait for the start-up refresh.
    EXPECT_FALSE(frame->WxButtonPagerPc->IsEnabled());
    EXPECT_FALSE(frame->WxGaugeDaten->IsEnabled());
}

TEST_F(LinkTest, StartWithAPagerThatDoesNotAnswer)
{
    ResetEverything("Rufboje RB-K7 V2.3", true);
    Sim().StopAnswering();
    const auto start = Clock::now();
    frame = new FunkwachtFrm(nullptr);
    const long ms = MsSince(start);
    frame->Show(true);

    EXPECT_GE(ms, 3000) << "the version query waits out its 1500 reads";
    EXPECT_LT(ms, 3000 + kHangMs);
    EXPECT_EQ(Sim().Commands().size(), 1u);
    ExpectTornDown();
    EXPECT_EQ(RefreshPending, 1);
    EXPECT_TRUE(frame->WxTimerStartup->IsRunning());
    EXPECT_TRUE(frame->WxTimerStartup->IsOneShot());
    EXPECT_TRUE(Tx().empty());
    EXPECT_TRUE(Rx().empty());
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(LinkTest, ConnectionStateIgnoresOtherValues)
{
    MakeFrame();
    ASSERT_TRUE(LampOn());
    for (int state : {2, -1}) {
        frame->SetConnectionState(state);
        EXPECT_TRUE(LampOn()) << state;
    }
    frame->SetConnectionState(0);
    EXPECT_TRUE(LampOff());
    for (int state : {2, -1}) {
        frame->SetConnectionState(state);
        EXPECT_TRUE(LampOff()) << state;
    }
}

TEST_F(LinkTest, ClosingTheWindowClosesThePager)
{
    MakeFrame();
    ASSERT_TRUE(Sim().DeviceOpen());
    CloseFrame();
    EXPECT_EQ(Device, nullptr);
    EXPECT_FALSE(Sim().DeviceOpen());
}
