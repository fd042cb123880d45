// The two bulk transfers: every call entry, every group-call row and the
// settings between the tables and the pager, one command transaction each.
// Both yield to the event loop before every command, so the window stays
// live during a run; a yield inside a yield returns at once, so a transfer
// started from within another one's yield runs to its end right there.
#include <cstdio>
#include <cstring>
#include <string>

#include <hidapi/hidapi.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "config/Config.h"
#include "link/Link.h"
#include "link/Trace.h"
#include "protocol/SettingsApply.h"
#include "protocol/wire/Model.h"
#include "protocol/wire/RecordWire.h"
#include "protocol/wire/SettingsWire.h"
#include "window/Controls.h"
#include "window/TextConv.h"

namespace {

void YieldToEvents()
{
    if (wxTheApp)
        wxTheApp->Yield(true);
}

// Puts a command into CommandText and runs the transaction.
int Send(FunkwachtFrm* f, const std::string& command)
{
    const size_t n = command.size() < sizeof CommandText ? command.size() : sizeof CommandText - 1;
    std::memcpy(CommandText, command.data(), n);
    CommandText[n] = '\0';
    return f->SendCommand(CommandText);
}

bool ReplyHas(const char* what) { return std::strstr(ReplyText, what) != nullptr; }

std::string Reply() { return std::string(ReplyText, strnlen(ReplyText, sizeof ReplyText)); }

// One gauge step per record, never beyond EntryCount + 16 (the gauge's range).
struct Progress {
    FunkwachtFrm* f;
    unsigned value = 0;
    void Step()
    {
        if (value < EntryCount + 16) {
            ++value;
            f->WxGaugeDaten->SetValue(static_cast<int>(value));
        }
    }
};

// Empties the first TextLength bytes of a table text.
void ClearText(char (&text)[30])
{
    std::memset(text, 0, TextLength < sizeof text ? TextLength : sizeof text);
}

std::string Formatted(const char* format, int value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Reads entry n into the table; false when the entry failed. A reply that
// fails takes nothing: the entry keeps what it held.
bool ReadEntry(FunkwachtFrm* f, Progress& progress, unsigned n)
{
    if (!Send(f, BuildEntryRead(n)))
        return false;
    progress.Step();
    const RecordReply r = ReadEntryReply(Reply());
    if (r.status != RecordStatus::Ok)
        return false;
    CallEntry& e = EntryTable[n];
    ClearText(e.text);
    StoreText(e.text, r.text);
    std::memcpy(e.id, r.numbers, sizeof e.id);
    return true;
}

// Reads group-call row k into the table; false when the row failed. A reply
// that fails takes nothing; one with "Text:" but no ETX gives an empty text.
bool ReadGroupRow(FunkwachtFrm* f, Progress& progress, unsigned k)
{
    if (!Send(f, BuildGroupRead(k)))
        return false;
    progress.Step();
    const RecordReply r = ReadGroupReply(Reply());
    if (r.status != RecordStatus::Ok && r.status != RecordStatus::NoEtx)
        return false;
    GroupCallEntry& g = GroupCallTable[k];
    ClearText(g.text);
    StoreText(g.text, r.text); // empty without an ETX
    g.station = r.numbers[0];
    g.key = r.numbers[1];
    return true;
}

// The six settings of "Pager -> PC", in their order; false at the first
// failure (no reply, keyword missing, or an option byte that is not valid).
// A reply with its keyword but no ':' changes nothing.
bool ReadSettings(FunkwachtFrm* f)
{
    int digit = 0;
    std::string text;

    YieldToEvents();
    if (!Send(f, ">List Modus_Fernloeschung") || !ReplyHas("Fernloeschung"))
        return false;
    if (ReadDigitAfterColon(Reply(), digit))
        ApplyRemoteDeleteMode(f, digit);

    YieldToEvents();
    if (!Send(f, ">List Konfiguration") || !ReplyHas("Konfiguration"))
        return false;
    if (ReadDigitAfterColon(Reply(), digit))
        ApplyConfigValue(f, digit);

    YieldToEvents();
    if (!Send(f, ">List Text_Fernloeschung") || !ReplyHas("Text_Fernloeschung"))
        return false;
    if (ReadTextAfterColon(Reply(), text)) {
        RemoteDeleteText = text;
        f->StoredTextReadFromPager(FunkwachtFrm::FreeText::RemoteDeleteText);
    }

    YieldToEvents();
    if (!Send(f, ">List Adresstext") || !ReplyHas("Adresstext"))
        return false;
    if (ReadTextAfterColon(Reply(), text)) {
        PagerName = text;
        f->StoredTextReadFromPager(FunkwachtFrm::FreeText::PagerName);
    }

    YieldToEvents();
    if (!Send(f, ">List Debug") || !ReplyHas("Debug"))
        return false;
    if (ReadPrintableDigitAfterColon(Reply(), digit))
        f->WxCheckBoxBatteriespannung->SetValue((digit & 1) != 0);

    // The option byte is the whole number after the ':', as the settings read
    // takes it, so that "012" gives 12; the character at colon + 3 must still
    // be printable and is what the trace shows.
    YieldToEvents();
    if (!Send(f, ">List E_Vibration") || !ReplyHas("E_Vibration"))
        return false;
    uint8_t value = 0;
    char valueChar = 0;
    if (!ReadVibration(Reply(), value, valueChar))
        return false;
    VibrationFlags = value;
    ApplyVibrationFlags(f);
    AppendTrace(f->WxRichTextRX, std::string("v:") + valueChar);
    return true;
}

// VibrationFlags rebuilt from the buzzer, vibration and LED controls.
void RebuildVibrationFlags(FunkwachtFrm* f)
{
    uint8_t v = VibrationFlags;
    if (PagerModel > 19) {
        v &= static_cast<uint8_t>(~(2 | 8));
        const int item = f->WxChoiceSummer->GetSelection();
        if (item == 1)
            v |= 8;
        else if (item != 2)
            v |= 2;
    } else if (f->WxCheckBoxSummer->GetValue()) {
        v |= 2;
    } else {
        v &= static_cast<uint8_t>(~2);
    }
    v = f->WxCheckBoxVibrationsmotor->GetValue() ? (v | 1) : (v & ~1);
    v = f->WxCheckBoxLEDS->GetValue() ? (v | 4) : (v & ~4);
    VibrationFlags = v;
}

// ConfigFlags rebuilt from the three configuration boxes.
void RebuildConfigFlags(FunkwachtFrm* f)
{
    uint8_t c = ConfigFlags;
    c = f->WxCheckBoxLadeEmpfang->GetValue() ? (c | 1) : (c & ~1);
    c = f->WxCheckBoxAnbleiben->GetValue() ? (c | 2) : (c & ~2);
    c = f->WxCheckBoxGruppenmodus->GetValue() ? (c | 4) : (c & ~4);
    ConfigFlags = c;
}

// The six settings of "PC -> Pager", in their order; false at the first
// failure that ends the run. A failed configuration byte shows the error box
// at once, sets `errorShown` and does not end the run. Each
// of the two texts is the one the newest run took at its start, looked up
// when it is sent: neither a reconnect inside one of the run's boxes (which
// may read the pager's old texts into the globals and fields) nor a run started
// inside this one's yield (which sends the user's corrected texts) may make
// this run send older texts. Once the pager has taken a text, the global and
// the field hold it, unless the user has changed them since the newest run
// began.
bool WriteSettings(FunkwachtFrm* f, bool& errorShown)
{
    YieldToEvents();
    if (!Send(f, f->WxCheckBoxBatteriespannung->GetValue() ? ">Setze Debug:001" : ">Setze Debug:000") ||
        !ReplyHas("uebern") || !ReplyHas("Debug"))
        return false;

    YieldToEvents();
    RebuildVibrationFlags(f);
    if (!Send(f, Formatted(">Setze E_Vibration:%03i", VibrationFlags)) || !ReplyHas("uebern") ||
        !ReplyHas("E_Vibration"))
        return false;

    YieldToEvents();
    const int mode = RemoteDeleteDigit(f->WxCheckBoxFernloeschung->GetValue(),
                                       f->WxCheckBoxFLSenden->GetValue(),
                                       f->WxCheckBoxFLEmpfangen->GetValue(), RemoteDeleteFlag4);
    if (!Send(f, Formatted(">Setze Modus_Fernloeschung:%i", mode)) || !ReplyHas("uebern") ||
        !ReplyHas("Modus_Fernloeschung"))
        return false;

    if (PagerModel != 0) {
        YieldToEvents();
        RebuildConfigFlags(f);
        if (!Send(f, Formatted(">Setze Konfiguration:%i", ConfigFlags)) ||
            !ReplyHas("Konfiguration")) {
            f->ReportTransferError(); // reported, and the run goes on
            errorShown = true;
        }
    }

    YieldToEvents();
    const FunkwachtFrm::TextsToSend remoteDelete = f->NewestTextsToSend();
    if (!Send(f, BuildTextSetting(">Setze Text_Fernloeschung:", remoteDelete.remoteDeleteText)))
        return false;
    // Give the pager 50 ms after the text, then drop whatever single report
    // is waiting (untraced) before the reply is judged; a press during a
    // learn is kept for it.
    wxMilliSleep(50);
    if (Device)
        f->KeepLearnReport(hid_read(Device, InputReport, kReportLength), false);
    if (!ReplyHas("uebern") || !ReplyHas("Setze Text_Fernloeschung"))
        return false;
    f->TakeSentText(FunkwachtFrm::FreeText::RemoteDeleteText, remoteDelete.remoteDeleteText,
                    remoteDelete.since);

    YieldToEvents();
    const FunkwachtFrm::TextsToSend name = f->NewestTextsToSend();
    if (!Send(f, BuildTextSetting(">Setze Adresstext:", name.pagerName)) || !ReplyHas("uebern") ||
        !ReplyHas("Setze Adresstext"))
        return false;
    f->TakeSentText(FunkwachtFrm::FreeText::PagerName, name.pagerName, name.since);
    return true;
}

} // namespace

// Reads all entries, group-call rows and settings from the pager. The
// window's edits are taken into the tables first, so that a run that fails
// part-way leaves them in everything it did not read. Until the run has
// shown what it read, no click stores the fields into the tables.
void FunkwachtFrm::WxButtonPagerPcClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    ReadEntryPage();
    PagerPcScope run(this);
    Progress progress{this};

    bool ok = true;
    for (unsigned n = 0; ok && n < EntryCount && n < kMaxEntries; ++n) {
        YieldToEvents();
        ok = ReadEntry(this, progress, n);
    }

    if (ok) {
        // All 16 rows are read even after a failure, which is reported
        // after the last one; the settings are read only when all were good.
        bool rowFailed = false;
        for (unsigned k = 0; k < kGroupRows; ++k) {
            YieldToEvents();
            if (!ReadGroupRow(this, progress, k))
                rowFailed = true;
        }
        ok = !rowFailed && ReadSettings(this);
    }

    if (!ok)
        ReportTransferError();
    ShowEntryPage();
    WxGaugeDaten->SetValue(0);
}

// Writes all entries, group-call rows and settings to the pager. A run shows
// at most one error box, and one that has shown it never reports success.
void FunkwachtFrm::WxButtonPcPagerClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    Progress progress{this};
    ReadEntryPage();
    // This run is the newest: every run under way sends its texts from now on.
    textsToSend_ = {RemoteDeleteText, PagerName, UserTextChanges()};

    bool ok = true;
    for (unsigned n = 0; ok && n < EntryCount && n < kMaxEntries; ++n) {
        YieldToEvents();
        progress.Step();
        const CallEntry& e = EntryTable[n];
        ok = Send(this, BuildEntryWrite(n, TableText(e.text), e.id)) && ReplyHas("uebern") &&
             ReplyHas("Pos");
    }

    bool errorShown = false;
    if (ok) {
        // All 16 rows are sent even after a failure, which is reported after
        // the last one.
        bool rowFailed = false;
        for (unsigned k = 0; k < kGroupRows; ++k) {
            YieldToEvents();
            progress.Step();
            const GroupCallEntry& g = GroupCallTable[k];
            if (!Send(this, BuildGroupWrite(k, TableText(g.text), g.station, g.key)) ||
                !ReplyHas("uebern") || !ReplyHas("Pos"))
                rowFailed = true;
        }
        ok = !rowFailed && WriteSettings(this, errorShown);
    }

    if (!errorShown) {
        if (ok)
            ShowMessage(wxT("Die Daten wurden erfolgreich übertragen."), wxT("Erfolg"));
        else
            ReportTransferError();
    }
    WxGaugeDaten->SetValue(0);
}
