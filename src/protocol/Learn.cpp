// Learn mode: the pager reports the identifier of the next call button it
// receives, and the tool stores it into the entry of the clicked row.
#include <cstring>
#include <string>

#include <hidapi/hidapi.h>

#include "config/Config.h"
#include "link/Link.h"
#include "protocol/ProtocolState.h"
#include "protocol/wire/LearnWire.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"
#include "window/Ids.h"

namespace {

// End of every learn: counters back to their start values, label and gauge
// hidden.
void ResetLearn(FunkwachtFrm* frame)
{
    LearnTicks = 10;
    LearnSeconds = 10;
    frame->WxGaugeLernen->Hide();
    frame->WxStaticTextZeit->Hide();
}

// Switches learn mode off; a failed or refused command is reported, and the
// learn ends normally all the same.
void SwitchLearnModeOff(FunkwachtFrm* frame)
{
    if (!frame->SendCommand(kLearnOffCommand) || !LearnOffAccepted(ReplyText))
        frame->ReportTransferError();
}

// Reads one input report without waiting; true and the report's text when
// one has arrived. The report goes into ReplyText but not into the trace.
bool ReadOneReport(std::string& report)
{
    if (!Device)
        return false;
    const int got = hid_read(Device, InputReport, kReportLength);
    if (got <= 0)
        return false;
    // The text ends at its NUL, at 64 characters or at the report's end,
    // whichever comes first.
    const size_t limit = got < 64 ? static_cast<size_t>(got) : 64;
    size_t n = 0;
    while (n < limit && InputReport[n] != 0)
        ++n;
    std::memcpy(ReplyText, InputReport, n);
    ReplyText[n] = 0;
    report.assign(ReplyText, n);
    return true;
}

} // namespace

// Starts learn mode for the clicked row's entry.
void FunkwachtFrm::WxButtonLernenClick(wxCommandEvent& event)
{
    HandlerScope scope(this);
    ReadEntryPage();
    const int row = RowOfId(ID_ROW_LERNEN, event.GetId());
    if (row == 0)
        return;
    LearnTarget = static_cast<uint8_t>(PageBase() + row - 1);

    if (!Device) {
        ShowMessage(wxT("Es ist kein Pager angeschlossen"), wxT("Hinweis"));
        return;
    }
    if (!SendCommand(kLearnOnCommand) || !LearnOnAccepted(ReplyText)) {
        ReportTransferError();
        return;
    }

    // A click while learning restarts the step under way; the steps already
    // counted stay counted.
    LearnTicks = 10;
    WxStaticTextZeit->Show();
    WxGaugeLernen->Show();
    WxGaugeLernen->SetValue(10);
    WxTimerLernen->Start(100, wxTIMER_CONTINUOUS);
}

// Learn countdown, every 100 ms: a step of 11 ticks per gauge value; ten of
// every eleven ticks look for the learn report.
void FunkwachtFrm::WxTimerLernenTimer(wxTimerEvent& /*event*/)
{
    HandlerScope scope(this);
    if (LearnTicks != 0) {
        --LearnTicks;
    } else {
        --LearnSeconds;
        LearnTicks = 10;
    }

    if (LearnSeconds != 0) {
        WxGaugeLernen->SetValue(LearnSeconds);
        if (LearnTicks == 0)
            return;
        std::string report;
        if (!ReadOneReport(report) || !IsLearnReport(report))
            return;

        WxTimerLernen->Stop();
        uint8_t id[5];
        ReadLearnedId(report, id);
        SwitchLearnModeOff(this);

        const int known = FindEntryWithId(EntryTable, EntryCount, id);
        if (known >= 0) {
            ShowMessage(wxString::Format(
                            wxT("Der Teilnehmer ist bereits an der Position %u eingetragen"),
                            static_cast<unsigned>(known + 1)),
                        wxT("Hinweis"));
        } else if (LearnTarget < kMaxEntries) {
            std::memcpy(EntryTable[LearnTarget].id, id, sizeof id);
        }
        ResetLearn(this);
        ShowEntryPage();
        return;
    }

    // The countdown has run out.
    WxTimerLernen->Stop();
    SwitchLearnModeOff(this);
    ShowMessage(wxT("Die Einlernzeit ist abgelaufen. Es wurde kein Teilnehmer eingelernt"),
                wxT("Hinweis"));
    ResetLearn(this);
}
