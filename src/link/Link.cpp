// The link state and the command transaction.
#include "link/Link.h"

#include <cstring>

#include <hidapi/hidapi.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/utils.h>

#include "link/PagerIds.h"
#include "link/Trace.h"
#include "window/Controls.h"

hid_device* Device = nullptr;
hid_device_info* DeviceList = nullptr;
int32_t Connected = 0;
int32_t TransferBusy = 0;
int32_t RefreshPending = 0;
char CommandText[96];
unsigned char OutputReport[kReportLength];
unsigned char InputReport[96];
char ReplyText[96];

void CloseDevice()
{
    if (Device) {
        hid_close(Device);
        Device = nullptr;
    }
}

void ResetLinkState()
{
    CloseDevice();
    if (DeviceList) {
        hid_free_enumeration(DeviceList);
        DeviceList = nullptr;
    }
    Connected = TransferBusy = RefreshPending = 0;
    std::memset(CommandText, 0, sizeof CommandText);
    std::memset(OutputReport, 0, sizeof OutputReport);
    std::memset(InputReport, 0, sizeof InputReport);
    std::memset(ReplyText, 0, sizeof ReplyText);
}

std::string InputReportText(int got)
{
    const size_t limit = got <= 0 ? 0 : got < 64 ? static_cast<size_t>(got) : 64;
    size_t n = 0;
    while (n < limit && InputReport[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(InputReport), n);
}

bool FunkwachtFrm::OpenPager()
{
    if (Closing())
        return false; // the window is going: no new handle
    if (DeviceList) {
        hid_free_enumeration(DeviceList);
        DeviceList = nullptr;
    }
    DeviceList = hid_enumerate(kPagerVendorId, kPagerProductId);
    if (!DeviceList)
        return false;
    CloseDevice(); // never lose an open handle
    Device = hid_open(kPagerVendorId, kPagerProductId, nullptr);
    if (!Device) {
        Connected = 0;
        return false;
    }
    hid_set_nonblocking(Device, 1);
    Connected = 1;
    SetConnectionState(1);
    return true;
}

int FunkwachtFrm::SendCommand(const char* command)
{
    if (!Device) {
        TransferBusy = 0;
        TearDownLink();
        return 0;
    }
    TransferBusy = 1;

    // The command and its NUL go from byte 1 on; a longer command is cut so
    // that both fit. The bytes after the NUL keep what earlier commands left.
    const size_t len = command ? strnlen(command, kMaxCommandLength) : 0;
    OutputReport[0] = 0;
    if (len)
        std::memmove(OutputReport + 1, command, len);
    OutputReport[1 + len] = 0;
    const std::string sent(reinterpret_cast<const char*>(OutputReport + 1), len);

    // Drain stale input: at most five reads and four 1 ms waits. A learn
    // report among them is kept for the learn countdown.
    for (int reads = 1; reads <= 5; ++reads) {
        const int got = hid_read(Device, InputReport, kReportLength);
        if (got == 0)
            break;
        KeepLearnReport(got, false);
        if (reads < 5)
            wxMilliSleep(1);
    }

    AppendTrace(WxRichTextTX, sent);
    AppendTrace(WxRichTextTX, "\n");
    RefreshAfterTrace(this, WxRichTextTX);

    if (hid_write(Device, OutputReport, kReportLength) < 0) {
        TransferBusy = 0;
        TearDownLink();
        return 0;
    }

    // The first report is the reply; during a learn, or when this command
    // switches learn mode on, a press the pager reports ahead of the reply is
    // kept for the learn and the reply is read on.
    bool answered = false;
    for (int reads = 0; reads < 1500; ++reads) {
        const int got = hid_read(Device, InputReport, kReportLength);
        if (got > 0 && !KeepLearnReport(got, true)) {
            answered = true;
            break;
        }
        wxMilliSleep(2);
    }
    if (!answered) {
        TransferBusy = 0;
        TearDownLink();
        return 0;
    }

    size_t n = 0;
    while (n < 64 && InputReport[n] != 0)
        ++n;
    std::memcpy(ReplyText, InputReport, n);
    ReplyText[n] = 0;
    AppendTrace(WxRichTextRX, std::string(ReplyText, n));
    AppendTrace(WxRichTextRX, "\n");
    RefreshAfterTrace(this, WxRichTextRX);

    TransferBusy = 0;
    return 1;
}

void FunkwachtFrm::TearDownLink()
{
    CloseDevice();
    WxCheckBoxBatteriespannung->Enable(false);
    WxCheckBoxFernloeschung->Enable(false);
    WxCheckBoxFLEmpfangen->Show(false);
    WxCheckBoxFLSenden->Show(false);
    WxCheckBoxSummer->Enable(false);
    WxChoiceSummer->Show(false);
    wxWindow* const off[] = {WxEditFernloeschtext, WxCheckBoxVibrationsmotor, WxCheckBoxLEDS,
                             WxCheckBoxLadeEmpfang, WxCheckBoxAnbleiben, WxEditPagername,
                             WxButtonOeffnen, WxButtonSpeichern, WxButtonPagerPc,
                             WxButtonPcPager, WxCheckBoxGruppenmodus};
    for (wxWindow* w : off)
        w->Enable(false);
    WxGaugeDaten->Enable(true);
    SetConnectionState(0);
    StartTimer(WxTimerConnect, 100, false);
    Connected = 0;
}

void FunkwachtFrm::SetConnectionState(int state)
{
    if (state == 1) {
        WxRadioButtonVerbindung->SetLabel(wxT("Verbindung hergestellt"));
        WxRadioButtonVerbindung->SetValue(true);
        WxRadioButtonVerbindung->Enable(true);
    } else if (state == 0) {
        WxRadioButtonVerbindung->SetLabel(wxT("nicht verbunden"));
        // On GTK a radio button cannot be unselected by itself: selecting
        // its hidden partner does it.
        WxRadioButtonVerbindung->SetValue(false);
        if (WxRadioButtonVerbindungOff)
            WxRadioButtonVerbindungOff->SetValue(true);
        WxRadioButtonVerbindung->Enable(false);
    }
}

void FunkwachtFrm::ReportTransferError()
{
    ShowMessage(wxT("Die Datenübertragung ist fehlgeschlagen"), wxT("Fehler"));
}
