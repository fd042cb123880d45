// Saving the configuration to a ".pag" file and loading one back. The file
// format lives in config/PagFile; this moves values between it, the tables
// and the controls. Loading sets controls from the program, which raises no
// setting handler, so nothing is sent to the pager.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <gtk/gtk.h>
#include <wx/filedlg.h>

#include "config/Config.h"
#include "config/FileReplace.h"
#include "config/PagFile.h"
#include "link/Trace.h"
#include "protocol/SettingsApply.h"
#include "protocol/wire/Model.h"
#include "protocol/wire/SettingsWire.h"
#include "window/Controls.h"
#include "window/TextConv.h"

namespace {
// The path the user picked in a file dialog, byte for byte as the file
// system names it. The toolkit turns the chooser's file name into text and
// gives an empty path for a name that is not UTF-8 (a Latin-1 name from old
// media); GTK's chooser hands out the name's own bytes.
std::string ChosenPath(wxFileDialog* dialog)
{
    GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
    if (widget && GTK_IS_FILE_CHOOSER(widget)) {
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(widget))) {
            const std::string path(name);
            g_free(name);
            return path;
        }
    }
    return std::string(dialog->GetPath().fn_str());
}

// The setting lines from the tables and the check boxes as they stand,
// hidden or disabled ones included.
PagSettings CollectSettings(FunkwachtFrm* f)
{
    PagSettings s;
    s.pagerName = PagerName;
    s.remoteDeleteText = RemoteDeleteText;
    s.modeDigit = RemoteDeleteDigit(f->WxCheckBoxFernloeschung->GetValue(),
                                    f->WxCheckBoxFLSenden->GetValue(),
                                    f->WxCheckBoxFLEmpfangen->GetValue(), RemoteDeleteFlag4);
    s.summer = PagSummerValue(PagerModel, VibrationFlags, f->WxCheckBoxSummer->GetValue());
    s.battery = f->WxCheckBoxBatteriespannung->GetValue();
    s.charge = PagChargeDigit(f->WxCheckBoxLadeEmpfang->GetValue(),
                              f->WxCheckBoxAnbleiben->GetValue());
    s.groupMode = f->WxCheckBoxGruppenmodus->GetValue();
    return s;
}

// Entry and group-call slots fill from 0 in the order of the accepted lines.
struct SlotCounters {
    uint32_t n = 0; // next entry
    int k = 0;      // next group-call row
};

void ApplyLine(FunkwachtFrm* f, const PagLine& line, SlotCounters& slots)
{
    switch (line.keyword) {
    case PagKeyword::PagerName:
        PagerName = line.value;
        f->WxEditPagername->SetValue(ToWx(PagerName));
        f->TextOpenedFromFile(FunkwachtFrm::FreeText::PagerName);
        break;
    case PagKeyword::RemoteDeleteText:
        RemoteDeleteText = line.value;
        f->WxEditFernloeschtext->SetValue(ToWx(RemoteDeleteText));
        f->TextOpenedFromFile(FunkwachtFrm::FreeText::RemoteDeleteText);
        break;
    case PagKeyword::Mode:
        ApplyRemoteDeleteMode(f, line.mode, true);
        break;
    case PagKeyword::Summer:
        VibrationFlags = line.vibration;
        if (PagerModel == 0)
            f->WxCheckBoxSummer->SetValue(line.check);
        else
            ApplyVibrationFlags(f);
        break;
    case PagKeyword::Battery:
        f->WxCheckBoxBatteriespannung->SetValue(line.check);
        break;
    case PagKeyword::Charge:
        if (line.charge >= 0) {
            f->WxCheckBoxLadeEmpfang->SetValue((line.charge & 1) != 0);
            f->WxCheckBoxAnbleiben->SetValue((line.charge & 2) != 0);
        }
        break;
    case PagKeyword::Config:
        f->WxCheckBoxGruppenmodus->SetValue(line.check);
        break;
    case PagKeyword::Entry:
        if (slots.n >= EntryCount || slots.n >= static_cast<uint32_t>(kMaxEntries) || line.ignored)
            break;
        StoreText(EntryTable[slots.n].text, line.text);
        std::memcpy(EntryTable[slots.n].id, line.numbers, sizeof EntryTable[slots.n].id);
        ++slots.n;
        break;
    case PagKeyword::Group:
        if (slots.k >= kGroupRows || line.ignored)
            break;
        StoreText(GroupCallTable[slots.k].text, line.text);
        GroupCallTable[slots.k].key = line.numbers[0];
        GroupCallTable[slots.k].station = line.numbers[1];
        ++slots.k;
        break;
    case PagKeyword::None:
        // The line itself is the message (shown as text, never as a format).
        f->ShowMessage(ToWx(line.echo), wxT("Fehler"));
        break;
    }
}
} // namespace

// Writes the configuration to a .pag file.
void FunkwachtFrm::WxButtonSpeichernClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    ReadEntryPage();
    if (WxSaveFileDialog->ShowModal() != wxID_OK)
        return;
    const std::string path = ChosenPath(WxSaveFileDialog);
    const std::string bytes = WritePagFile(CollectSettings(this), EntryTable,
                                           std::min<uint32_t>(EntryCount, kMaxEntries),
                                           GroupCallTable);
    // A failed save leaves the old file as it was; it is reported, and so is
    // a file the user may not write or a link another user planted in a
    // shared folder, which are not touched.
    if (!ReplaceFileContents(path, bytes))
        ShowMessage(wxT("Die Datei konnte nicht gespeichert werden."), wxT("Fehler"));
}

// Reads a .pag file into the configuration and the controls.
void FunkwachtFrm::WxButtonOeffnenClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    SlotCounters slots;
    if (WxOpenFileDialog->ShowModal() != wxID_OK)
        return;
    std::FILE* file = OpenPagFile(ChosenPath(WxOpenFileDialog));
    if (!file)
        return;
    std::string raw;
    while (ReadPagPiece(file, raw)) {
        // The model and its limits are read afresh for every line: timers
        // may run while a "Fehler" box is open.
        const PagLine line = ReadPagLine(raw, PagerModel, TextLength);
        AppendTrace(WxRichTextRX, line.echo + PagTraceLine(line) + line.value + "\r");
        ApplyLine(this, line, slots);
    }
    std::fclose(file);
    ShowEntryPage();
    Update();
    Refresh(true);
}
