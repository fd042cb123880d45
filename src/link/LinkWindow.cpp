// The link's timers and the boot-loader command.
#include <cstring>

#include <hidapi/hidapi.h>

#include "link/Link.h"
#include "window/Controls.h"

// Link watch: one read every 500 ms while no transaction runs; a report read
// here is dropped (a learn report during the learn countdown is kept for
// it), a read error means the pager is gone.
void FunkwachtFrm::WxTimerPollTimer(wxTimerEvent& /*event*/)
{
    if (!Device || TransferBusy == 1)
        return;
    hid_set_nonblocking(Device, 1);
    const int got = hid_read(Device, InputReport, kReportLength);
    if (got < 0)
        TearDownLink();
    else
        KeepLearnReport(got, false);
}

// Reconnect: looks for the pager every 100 ms while it runs.
void FunkwachtFrm::WxTimerConnectTimer(wxTimerEvent& /*event*/)
{
    // Inside the box of a reconnect or start-up refresh the pager is looked
    // for again only after the box is closed.
    if (InRefresh())
        return;
    // The settings read may show a box, and the window may be closed while
    // it is open.
    HandlerScope scope(this);
    RefreshScope refresh(this);
    if (!OpenPager())
        return;
    wxWindow* const settings[] = {WxCheckBoxBatteriespannung, WxCheckBoxFernloeschung,
                                  WxEditPagername,            WxCheckBoxSummer,
                                  WxEditFernloeschtext,       WxCheckBoxVibrationsmotor,
                                  WxCheckBoxLEDS,             WxCheckBoxLadeEmpfang};
    for (wxWindow* w : settings)
        w->Enable(true);
    WxTimerConnect->Stop();
    wxWindow* const data[] = {WxButtonOeffnen, WxButtonSpeichern, WxButtonPagerPc,
                              WxButtonPcPager, WxGaugeDaten};
    for (wxWindow* w : data)
        w->Enable(true);
    RefreshPending = 1;
    DetectPagerModel();
    ApplyTextLimits();
    ReadPagerSettings();
    StartTimer(WxTimerStartup, 100, true);
}

// Switches the pager to its boot loader and lets it go: the tool does not
// look for it again by itself.
void FunkwachtFrm::WxButtonBootloaderClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this); // the error box runs the event loop
    std::strcpy(CommandText, ">Bootloader");
    if (SendCommand(CommandText) == 0) {
        ReportTransferError();
        return;
    }
    CloseDevice();
    wxWindow* const off[] = {WxCheckBoxBatteriespannung, WxCheckBoxFernloeschung,
                             WxCheckBoxVibrationsmotor,  WxCheckBoxLEDS,
                             WxCheckBoxLadeEmpfang,      WxCheckBoxAnbleiben,
                             WxCheckBoxSummer,           WxEditFernloeschtext,
                             WxEditPagername,            WxButtonOeffnen,
                             WxButtonSpeichern,          WxButtonPagerPc,
                             WxButtonPcPager};
    for (wxWindow* w : off)
        w->Enable(false);
    WxGaugeDaten->Enable(true);
    SetConnectionState(0);
}
