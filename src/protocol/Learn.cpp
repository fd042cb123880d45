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

// Switches learn mode off; a failed or refused command is reported, and the
// learn ends normally all the same.
void SwitchLearnModeOff(FunkwachtFrm* frame)
{
    if (!frame->SendCommand(kLearnOffCommand) || !LearnOffAccepted(ReplyText))
        frame->ReportTransferError();
}

// Puts a report into ReplyText, as the learn poll leaves it.
void ToReplyText(const std::string& report)
{
    std::memcpy(ReplyText, report.data(), report.size());
    ReplyText[report.size()] = 0;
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
    report = InputReportText(got);
    ToReplyText(report);
    return true;
}

} // namespace

// End of every learn: counters back to their start values, label and gauge
// hidden, no report kept.
void FunkwachtFrm::ResetLearn()
{
    LearnTicks = 10;
    LearnSeconds = 10;
    keptLearnReport_.clear();
    WxGaugeLernen->Hide();
    WxStaticTextZeit->Hide();
}

void FunkwachtFrm::KeepLearnReport(int got)
{
    if (got <= 0 || !WxTimerLernen || !WxTimerLernen->IsRunning() || !keptLearnReport_.empty())
        return;
    std::string report = InputReportText(got);
    if (IsLearnReport(report))
        keptLearnReport_ = std::move(report);
}

// The learn report that another reader kept, handed over as a poll would
// have read it; false when there is none.
bool FunkwachtFrm::TakeKeptLearnReport(std::string& report)
{
    if (keptLearnReport_.empty())
        return false;
    report.swap(keptLearnReport_);
    keptLearnReport_.clear();
    ToReplyText(report);
    return true;
}

// A learn report has arrived: learn mode off, then the identifier stored
// into the target entry unless another entry holds it already.
void FunkwachtFrm::LearnFromReport(const std::string& report)
{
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
    ResetLearn();
    ShowEntryPage();
}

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
// every eleven ticks look for the learn report, first for one that another
// reader kept, then on the device.
void FunkwachtFrm::WxTimerLernenTimer(wxTimerEvent& /*event*/)
{
    HandlerScope scope(this);
    if (LearnTicks != 0) {
        --LearnTicks;
    } else {
        --LearnSeconds;
        LearnTicks = 10;
    }

    std::string report;
    if (LearnSeconds != 0) {
        WxGaugeLernen->SetValue(LearnSeconds);
        if (LearnTicks == 0)
            return; // no poll; a kept report waits for the next tick
        if (TakeKeptLearnReport(report) || (ReadOneReport(report) && IsLearnReport(report)))
            LearnFromReport(report);
        return;
    }

    // The countdown has run out. A report kept since the last poll is a
    // press the tool has received: it is learned, not reported as missing.
    if (TakeKeptLearnReport(report)) {
        LearnFromReport(report);
        return;
    }
    WxTimerLernen->Stop();
    SwitchLearnModeOff(this);
    ShowMessage(wxT("Die Einlernzeit ist abgelaufen. Es wurde kein Teilnehmer eingelernt"),
                wxT("Hinweis"));
    ResetLearn();
}
