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

// From the start of the countdown up to the reply to its learn-off the
// pager may report a press.
bool FunkwachtFrm::LearnUnderWay() const
{
    return switchingLearnOff_ || (WxTimerLernen && WxTimerLernen->IsRunning());
}

bool FunkwachtFrm::KeepLearnReport(int got, bool readingReply)
{
    if (got <= 0)
        return false;
    // The reply read of a learn-on is part of the learn it starts; what a
    // drain reads before that command went out is not.
    if (!LearnUnderWay() && !(readingReply && switchingLearnOn_))
        return false;
    std::string report = InputReportText(got);
    if (!IsLearnReport(report))
        return false;
    // The first press wins; the learn ends with it anyway.
    if (keptLearnReport_.empty()) {
        keptLearnReport_ = std::move(report);
        keptLearnTarget_ = LearnTarget;
    }
    return true;
}

// The learn report that another reader kept and the entry it was reported
// for, handed over as a poll would have read it; false when there is none.
bool FunkwachtFrm::TakeKeptLearnReport(std::string& report, uint8_t& target)
{
    if (keptLearnReport_.empty())
        return false;
    report.swap(keptLearnReport_);
    keptLearnReport_.clear();
    target = keptLearnTarget_;
    ToReplyText(report);
    return true;
}

// Switches learn mode off; a failed or refused command is reported, and the
// learn ends normally all the same. A press that the pager reports before it
// has taken the command is kept, not taken as the reply.
void FunkwachtFrm::SwitchLearnModeOff()
{
    switchingLearnOff_ = true;
    const bool accepted = SendCommand(kLearnOffCommand) && LearnOffAccepted(ReplyText);
    switchingLearnOff_ = false;
    if (!accepted)
        ReportTransferError();
}

// The window closes during a learn with the pager open: the pager leaves
// learn mode, so that it does not keep a call button's report for nobody.
// One command; the window is going, so its outcome is not reported.
void FunkwachtFrm::EndLearnAtClose()
{
    if (!LearnUnderWay() || !Device)
        return;
    WxTimerLernen->Stop();
    switchingLearnOff_ = true;
    SendCommand(kLearnOffCommand);
    switchingLearnOff_ = false;
}

// Stores the report's identifier into entry `target` and shows it in its
// row when that row's page is shown, unless an entry holds it already, which
// is then named. Nothing else of the window changes: what the user typed
// during the countdown stays, to be taken at the next ReadEntryPage.
void FunkwachtFrm::StoreLearnedId(const std::string& report, uint8_t target)
{
    uint8_t id[5];
    ReadLearnedId(report, id);
    const int known = FindEntryWithId(EntryTable, EntryCount, id);
    if (known >= 0) {
        ShowMessage(wxString::Format(
                        wxT("Der Teilnehmer ist bereits an der Position %u eingetragen"),
                        static_cast<unsigned>(known + 1)),
                    wxT("Hinweis"));
        return;
    }
    if (target >= kMaxEntries)
        return;
    std::memcpy(EntryTable[target].id, id, sizeof id);
    ShowEntryId(target);
}

// A learn report has arrived: learn mode off, then the identifier stored
// into the entry of the learn it was reported for.
void FunkwachtFrm::LearnFromReport(const std::string& report, uint8_t target)
{
    WxTimerLernen->Stop();
    SwitchLearnModeOff();
    StoreLearnedId(report, target);
    ResetLearn();
}

// Starts learn mode for the clicked row's entry.
void FunkwachtFrm::WxButtonLernenClick(wxCommandEvent& event)
{
    HandlerScope scope(this);
    ReadEntryPage();
    const int row = RowOfId(ID_ROW_LERNEN, event.GetId());
    if (row == 0)
        return;
    const auto target = static_cast<uint8_t>(PageBase() + row - 1);

    if (!Device) {
        LearnTarget = target;
        ShowMessage(wxT("Es ist kein Pager angeschlossen"), wxT("Hinweis"));
        return;
    }
    // While a learn is under way, a press the pager reports before it has
    // taken the command belongs to that learn, whose target LearnTarget still
    // names. Otherwise a press read with the command's reply is this learn's.
    const bool fresh = !LearnUnderWay();
    if (fresh)
        LearnTarget = target;
    switchingLearnOn_ = true;
    const bool accepted = SendCommand(kLearnOnCommand) && LearnOnAccepted(ReplyText);
    switchingLearnOn_ = false;
    LearnTarget = target;
    if (!accepted) {
        // No learn has started: a press kept with the reply must not turn up
        // in a later one.
        if (fresh)
            keptLearnReport_.clear();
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

    std::string report;
    uint8_t pressTarget = 0;
    if (!TakeKeptLearnReport(report, pressTarget))
        return;
    // A press reported with the reply to this learn's learn-on ends it at
    // once.
    if (fresh) {
        LearnFromReport(report, pressTarget);
        return;
    }
    // A press of the learn before this click, not yet learned, goes into the
    // entry it was made for; the pager is in learn mode again for this row.
    StoreLearnedId(report, pressTarget);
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
    uint8_t target = 0;
    if (LearnSeconds != 0) {
        WxGaugeLernen->SetValue(LearnSeconds);
        if (LearnTicks == 0)
            return; // no poll; a kept report waits for the next tick
        if (TakeKeptLearnReport(report, target))
            LearnFromReport(report, target);
        else if (ReadOneReport(report) && IsLearnReport(report))
            LearnFromReport(report, LearnTarget);
        return;
    }

    // The countdown has run out. A press kept since the last poll, or one
    // the pager reports before it has taken the learn-off, is a press the
    // tool has received: it is learned, not reported as missing.
    WxTimerLernen->Stop();
    SwitchLearnModeOff();
    if (TakeKeptLearnReport(report, target)) {
        StoreLearnedId(report, target);
        ResetLearn();
        return;
    }
    ShowMessage(wxT("Die Einlernzeit ist abgelaufen. Es wurde kein Teilnehmer eingelernt"),
                wxT("Hinweis"));
    ResetLearn();
}
