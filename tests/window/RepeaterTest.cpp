// The start-up refresh and the repeater clock, against the simulated pager.
#include "Harness.h"

#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include <wx/datetime.h>

#include "link/Link.h"
#include "protocol/wire/RepeaterWire.h"
#include "window/Controls.h"
#include "window/Ids.h"

using pagersim::Sim;

namespace {
// The PC's time as the time display shows it.
std::string NowDisplay()
{
    const wxDateTime now = wxDateTime::Now();
    return ClockDisplayText(now.GetHour(), now.GetMinute());
}

// The clock command for the PC's time and date.
std::string NowCommand()
{
    const wxDateTime now = wxDateTime::Now();
    return RepeaterClockCommand(now.GetHour(), now.GetMinute(), now.GetSecond(), now.GetDay(),
                                static_cast<unsigned>(now.GetMonth()) + 1u,
                                static_cast<unsigned>(now.GetYear()));
}

// Runs the start-up ticks in the window's place and notes when the first
// one ended (it shows the repeater group and starts the 5 s wait) and when
// the second one began (it shows the data-handling group again).
class StartupTicks {
public:
    using Clock = std::chrono::steady_clock;
    explicit StartupTicks(FunkwachtFrm* frame) : frame_(frame)
    {
        frame_->Bind(wxEVT_TIMER, &StartupTicks::OnTick, this, ID_WXTIMERSTARTUP);
    }
    ~StartupTicks() { frame_->Unbind(wxEVT_TIMER, &StartupTicks::OnTick, this, ID_WXTIMERSTARTUP); }

    long SecondAfterFirstMs() const
    {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(secondBegan_ - firstEnded_)
                        .count());
    }
    int count = 0;

private:
    void OnTick(wxTimerEvent& event)
    {
        if (++count == 2)
            secondBegan_ = Clock::now();
        frame_->WxTimerStartupTimer(event);
        if (count == 1)
            firstEnded_ = Clock::now();
    }
    FunkwachtFrm* frame_;
    Clock::time_point firstEnded_, secondBegan_;
};

int Count(const std::string& command)
{
    int n = 0;
    for (const auto& c : Sim().Commands())
        n += c == command;
    return n;
}
} // namespace

class RepeaterTest : public WindowTest {
protected:
    wxWindow* const* RepeaterGroup() const
    {
        group_[0] = frame->WxPanelRepeater;
        group_[1] = frame->WxStaticTextRepeater;
        group_[2] = frame->WxStaticTextRep;
        group_[3] = frame->WxStaticTextRepL;
        group_[4] = frame->WxStaticTextSys;
        group_[5] = frame->WxStaticTextSysL;
        group_[6] = frame->WxButtonSysRep;
        return group_;
    }
    wxWindow* const* DataGroup() const
    {
        group_[0] = frame->WxPanelDatenhandling;
        group_[1] = frame->WxStaticText4;
        group_[2] = frame->WxButtonOeffnen;
        group_[3] = frame->WxButtonSpeichern;
        group_[4] = frame->WxButtonPagerPc;
        group_[5] = frame->WxButtonPcPager;
        group_[6] = frame->WxGaugeDaten;
        return group_;
    }
    // Which of the two groups the user sees. `exact`: every control of both
    // groups is shown or hidden itself, as after a swap (before the first
    // one the repeater's time display is hidden only with its panel).
    void ExpectRepeaterShown(bool shown, bool exact = false)
    {
        wxWindow* const* rep = RepeaterGroup();
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(rep[i]->IsShownOnScreen(), shown) << rep[i]->GetName();
            if (exact) {
                EXPECT_EQ(rep[i]->IsShown(), shown) << rep[i]->GetName();
            }
        }
        wxWindow* const* data = DataGroup();
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(data[i]->IsShownOnScreen(), !shown) << i;
            if (exact) {
                EXPECT_EQ(data[i]->IsShown(), !shown) << i;
            }
        }
    }
    void ExpectDataEnabled()
    {
        wxWindow* const* data = DataGroup();
        for (int i = 2; i < 7; ++i)
            EXPECT_TRUE(data[i]->IsEnabled()) << data[i]->GetName();
    }
    // Builds the window, lets `setup` prepare the pager and waits for the
    // first start-up tick to finish.
    void StartWith(const std::function<void(pagersim::Memory&)>& setup)
    {
        MakeFrame("Rufboje RB-K7 V2.3");
        setup(Sim().Mem());
        ASSERT_EQ(RefreshPending, 1);
        ASSERT_FALSE(frame->WxButtonPagerPc->IsEnabled()); // until the first tick
        ASSERT_TRUE(PumpUntil([] { return RefreshPending == 0; }, kHangMs));
    }

private:
    mutable wxWindow* group_[7] = {};
};

TEST_F(RepeaterTest, AnsweringRepeaterShownForFiveSeconds)
{
    std::string before;
    std::unique_ptr<StartupTicks> ticks;
    ASSERT_NO_FATAL_FAILURE(StartWith([&](pagersim::Memory& m) {
        ticks = std::make_unique<StartupTicks>(frame);
        m.repeaterPresent = true;
        m.repeaterCurrent = true;
        m.repeaterHour = 7;
        m.repeaterMinute = 45;
        before = NowDisplay();
    }));
    const std::string after = NowDisplay();
    EXPECT_EQ(Count(">Setze Repeatertest:1"), 1);
    EXPECT_EQ(Count(">Lese Repeaterstatus"), 3);
    ExpectRepeaterShown(true, true);
    ExpectDataEnabled();
    EXPECT_EQ(frame->WxStaticTextRep->GetLabel(), wxT("07:45"));
    const std::string sys = frame->WxStaticTextSys->GetLabel().ToStdString();
    EXPECT_TRUE(sys == before || sys == after) << sys;
    EXPECT_TRUE(Dialogs().empty());

    // The clock button sets the repeater's clock to the PC's time and date.
    Sim().ClearLog();
    const std::string earliest = NowCommand();
    Click(frame->WxButtonSysRep);
    const std::string latest = NowCommand();
    ASSERT_EQ(Sim().Commands().size(), 1u);
    const std::string sent = Sim().Commands()[0];
    EXPECT_TRUE(sent == earliest || sent == latest) << sent;
    EXPECT_TRUE(std::regex_match(
        sent, std::regex(">Setze Repeateruhrzeit:\\d\\d\\.\\d\\d;\\d\\d \\d\\d/\\d\\d/\\d\\d")))
        << sent;
    EXPECT_EQ(sent.substr(sent.size() - 8), Sim().Mem().repeaterDate);
    EXPECT_TRUE(Dialogs().empty());

    // The second tick puts the data-handling group back, 5 s after the first
    // one showed the repeater's (the wait starts just before the first tick
    // ends), or later on a busy machine.
    ASSERT_TRUE(PumpUntil([this] { return !frame->WxPanelRepeater->IsShown(); }, kHangMs));
    ASSERT_EQ(ticks->count, 2);
    EXPECT_GE(ticks->SecondAfterFirstMs(), 4900) << "the repeater group is shown for 5 s";
    ExpectRepeaterShown(false, true);
    ExpectDataEnabled();
}

TEST_F(RepeaterTest, TimeOutsideTwoDigitsShowsDashes)
{
    ASSERT_NO_FATAL_FAILURE(StartWith([](pagersim::Memory& m) {
        m.repeaterPresent = true;
        Sim().SetReplyOverride([](const std::string& cmd) -> std::optional<std::string> {
            if (cmd == ">Lese Repeaterstatus")
                return std::string("Repeaterstatus aktuell: 01 -1:-5");
            return std::nullopt;
        });
    }));
    ExpectRepeaterShown(true, true);
    EXPECT_EQ(frame->WxStaticTextRep->GetLabel(), wxT("--:--"));
}

TEST_F(RepeaterTest, ClockButtonIgnoresTheReply)
{
    ASSERT_NO_FATAL_FAILURE(StartWith([](pagersim::Memory& m) { m.repeaterPresent = true; }));
    Sim().SetReplyOverride([](const std::string& cmd) -> std::optional<std::string> {
        if (cmd.rfind(">Setze Repeateruhrzeit", 0) == 0)
            return std::string("Fehler");
        return std::nullopt;
    });
    Click(frame->WxButtonSysRep);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_NE(Device, nullptr);
}

TEST_F(RepeaterTest, RepeaterNotShown)
{
    struct Case {
        const char* what;
        std::function<void(pagersim::Memory&)> setup;
        int polls;
    } cases[] = {
        {"no repeater", [](pagersim::Memory& m) { m.repeaterPresent = false; }, 0},
        {"status not current",
         [](pagersim::Memory& m) {
             m.repeaterPresent = true;
             m.repeaterCurrent = false;
         },
         3},
        {"two of three polls current",
         [](pagersim::Memory& m) {
             m.repeaterPresent = true;
             auto polls = std::make_shared<int>(0);
             Sim().SetReplyOverride([polls](const std::string& cmd) -> std::optional<std::string> {
                 if (cmd == ">Lese Repeaterstatus" && ++*polls == 2)
                     return std::string("Repeaterstatus alt:  1 07:45");
                 return std::nullopt;
             });
         },
         3},
        {"no '1' at colon + 3",
         [](pagersim::Memory& m) {
             m.repeaterPresent = true;
             Sim().SetReplyOverride([](const std::string& cmd) -> std::optional<std::string> {
                 if (cmd == ">Lese Repeaterstatus")
                     return std::string("Repeaterstatus aktuell:  2 07:45");
                 return std::nullopt;
             });
         },
         3},
        {"status without colon",
         [](pagersim::Memory& m) {
             m.repeaterPresent = true;
             Sim().SetReplyOverride([](const std::string& cmd) -> std::optional<std::string> {
                 if (cmd == ">Lese Repeaterstatus")
                     return std::string("Repeaterstatus aktuell");
                 return std::nullopt;
             });
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartWith(c.setup));
        EXPECT_EQ(Count(">Setze Repeatertest:1"), 1);
        EXPECT_EQ(Count(">Lese Repeaterstatus"), c.polls);
        ExpectRepeaterShown(false);
        ExpectDataEnabled();
        EXPECT_NE(Device, nullptr);
        EXPECT_TRUE(Dialogs().empty());
        if (&c == &cases[0]) {
            // The second tick changes nothing visible.
            ASSERT_TRUE(PumpUntil([this] { return !frame->WxTimerStartup->IsRunning(); },
                                  kHangMs));
            ExpectRepeaterShown(false, true);
            ExpectDataEnabled();
        }
        CloseFrame();
    }
}

TEST_F(RepeaterTest, UnansweredRepeaterTestStillEnablesTheData)
{
    ASSERT_NO_FATAL_FAILURE(StartWith([](pagersim::Memory& m) {
        m.repeaterPresent = true;
        // The tick sends the version query, six settings reads and then the
        // repeater test. The pager is gone when that arrives: no reply, and
        // the reconnect cannot find it again.
        Sim().UnplugAtCommand(8);
    }));
    EXPECT_EQ(Sim().Commands().back(), ">Setze Repeatertest:1");
    EXPECT_EQ(Device, nullptr);
    EXPECT_EQ(frame->WxRadioButtonVerbindung->GetLabel(), wxT("nicht verbunden"));
    EXPECT_EQ(Count(">Lese Repeaterstatus"), 0);
    EXPECT_TRUE(Dialogs().empty());
    ExpectRepeaterShown(false);
    ExpectDataEnabled();
}
