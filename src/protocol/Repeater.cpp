// The start-up refresh after a connection and the repeater clock.
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/datetime.h>
#include <wx/utils.h>

#include "link/Link.h"
#include "protocol/wire/RepeaterWire.h"
#include "window/Controls.h"

namespace {
bool ReplyHas(const char* keyword) { return std::strstr(ReplyText, keyword) != nullptr; }

void ShowDataHandling(FunkwachtFrm* f, bool show)
{
    wxWindow* const group[] = {f->WxPanelDatenhandling, f->WxStaticText4, f->WxButtonOeffnen,
                               f->WxButtonSpeichern,    f->WxButtonPagerPc, f->WxButtonPcPager,
                               f->WxGaugeDaten};
    for (wxWindow* w : group)
        w->Show(show);
}

void ShowRepeater(FunkwachtFrm* f, bool show)
{
    wxWindow* const group[] = {f->WxPanelRepeater,  f->WxStaticTextRepeater, f->WxStaticTextRep,
                               f->WxStaticTextRepL, f->WxStaticTextSys,      f->WxStaticTextSysL,
                               f->WxButtonSysRep};
    for (wxWindow* w : group)
        w->Show(show);
}
} // namespace

// First tick after a connection: detects the model again, reads the settings
// and the repeater clock, then waits 5 s. The next tick puts the data-handling
// group back in place of the repeater group.
void FunkwachtFrm::WxTimerStartupTimer(wxTimerEvent& /*event*/)
{
    if (InRefresh()) {
        // Inside the box of a reconnect or refresh: try again after it.
        StartTimer(WxTimerStartup, 100, true);
        return;
    }
    HandlerScope scope(this);
    RefreshScope refresh(this);
    if (RefreshPending == 1) {
        DetectPagerModel();
        ReadPagerSettings();
        ReadRepeaterClock();
        RefreshPending = 0;
        StartTimer(WxTimerStartup, 5000, true);
        return;
    }
    ShowRepeater(this, false);
    ShowDataHandling(this, true);
}

// Starts a repeater test, polls the status three times and, when the repeater
// is current, shows its time beside the PC's in place of the data-handling
// group. The data controls are enabled whatever happened. Returns 1 when the
// repeater group is shown.
int FunkwachtFrm::ReadRepeaterClock()
{
    int shown = 0;
    if (SendCommand(">Setze Repeatertest:1") == 1) {
        if (!ReplyHas("uebernommen")) {
            wxMilliSleep(500);
        } else {
            bool failed = false;
            for (int poll = 0; poll < 3; ++poll) {
                if (SendCommand(">Lese Repeaterstatus") == 1 && ReplyHas("aktuell"))
                    wxMilliSleep(100);
                else
                    failed = true;
            }
            int32_t hour = 0, minute = 0;
            if (!failed && ParseRepeaterStatus(ReplyText, hour, minute)) {
                const wxDateTime now = wxDateTime::Now();
                ShowRepeater(this, true);
                ShowDataHandling(this, false);
                const std::string rep = ClockDisplayText(hour, minute);
                const std::string sys = ClockDisplayText(now.GetHour(), now.GetMinute());
                WxStaticTextRep->SetLabel(wxString::FromAscii(rep.c_str()));
                WxStaticTextSys->SetLabel(wxString::FromAscii(sys.c_str()));
                shown = 1;
            }
        }
    }
    wxWindow* const data[] = {WxButtonOeffnen, WxButtonSpeichern, WxButtonPagerPc,
                              WxButtonPcPager, WxGaugeDaten};
    for (wxWindow* w : data)
        w->Enable(true);
    return shown;
}

// Sets the repeater clock to the PC's local time and date. The reply is not
// looked at and nothing is shown.
void FunkwachtFrm::WxButtonSysRepClick(wxCommandEvent& /*event*/)
{
    // One reading of the clock, so that date and time belong together.
    const wxDateTime now = wxDateTime::Now();
    const std::string command = RepeaterClockCommand(
        static_cast<unsigned>(now.GetHour()), static_cast<unsigned>(now.GetMinute()),
        static_cast<unsigned>(now.GetSecond()), static_cast<unsigned>(now.GetDay()),
        static_cast<unsigned>(now.GetMonth()) + 1u, static_cast<unsigned>(now.GetYear()));
    std::snprintf(CommandText, sizeof CommandText, "%s", command.c_str());
    SendCommand(CommandText);
}
