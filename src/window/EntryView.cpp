// Copies between the in-memory configuration and the controls that show it.
#include <cstring>

#include "config/Config.h"
#include "config/Identifier.h"
#include "window/Controls.h"
#include "window/TextConv.h"

namespace {
// A 30-byte table text up to its NUL (never past the 30 bytes).
std::string TableText(const char (&text)[30])
{
    return std::string(text, strnlen(text, sizeof text));
}

// Selects item `number` - 1 of a choice; 0 or a number past the last item
// leaves the choice without a selection.
void SelectNumber(wxChoice* choice, unsigned number)
{
    const int index = static_cast<int>(number) - 1;
    if (index < 0 || static_cast<unsigned>(index) >= choice->GetCount())
        choice->SetSelection(wxNOT_FOUND);
    else
        choice->SetSelection(index);
}

// The global that stores a free text.
std::string& StoredText(FunkwachtFrm::FreeText which)
{
    return which == FunkwachtFrm::FreeText::PagerName ? PagerName : RemoteDeleteText;
}

// The selection as a number from 1, kept to 8 bits: no selection gives 0.
uint8_t SelectedNumber(const wxChoice* choice)
{
    return static_cast<uint8_t>(choice->GetSelection() + 1);
}
} // namespace

// Shows the page, all group-call rows and the two free texts from the tables.
void FunkwachtFrm::ShowEntryPage()
{
    const int base = PageBase();
    for (int r = 0; r < 16; ++r) {
        const CallEntry& e = EntryTable[base + r];
        const GroupCallEntry& g = GroupCallTable[r];
        const std::string id = FormatIdentifier(e.id);
        WxEditT[r]->SetValue(ToWx(TableText(e.text)));
        WxEditID[r]->SetValue(ToWx(id));
        WxEditKM[r]->SetValue(ToWx(TableText(g.text)));
        SelectNumber(WxChoiceKT[r], g.key);
        SelectNumber(WxChoiceKS[r], g.station);
    }
    ShowFreeTexts();
}

// Shows the remote-delete text and the pager name from their globals; the
// grids stay as they are.
void FunkwachtFrm::ShowFreeTexts()
{
    SetFreeTextField(FreeText::RemoteDeleteText, RemoteDeleteText);
    SetFreeTextField(FreeText::PagerName, PagerName);
    for (TextOrigin& o : textOrigin_)
        o.field = o.stored;
}

// Shows the identifier of entry `entry` in its row when its page is shown;
// nothing else changes, so what the user typed stays.
void FunkwachtFrm::ShowEntryId(int entry)
{
    const int row = entry - PageBase();
    if (entry < 0 || entry >= kMaxEntries || row < 0 || row >= 16)
        return;
    WxEditID[row]->SetValue(ToWx(FormatIdentifier(EntryTable[entry].id)));
}

// Stores the page's texts, all group-call rows and the two free texts into
// the tables. The identifier fields are never read. During "Pager -> PC"
// nothing is stored: the run took the fields at its start, and storing them
// again would put them over what the run has read.
void FunkwachtFrm::ReadEntryPage()
{
    if (InPagerPc())
        return;
    const int base = PageBase();
    for (int r = 0; r < 16; ++r)
        StoreText(EntryTable[base + r].text, FromWx(WxEditT[r]->GetValue()));
    for (int r = 0; r < 16; ++r)
        StoreText(GroupCallTable[r].text, FromWx(WxEditKM[r]->GetValue()));
    for (int r = 0; r < 16; ++r)
        GroupCallTable[r].key = SelectedNumber(WxChoiceKT[r]);
    for (int r = 0; r < 16; ++r)
        GroupCallTable[r].station = SelectedNumber(WxChoiceKS[r]);
    PagerName = FromWx(WxEditPagername->GetValue());
    RemoteDeleteText = FromWx(WxEditFernloeschtext->GetValue());
    for (TextOrigin& o : textOrigin_)
        o.stored = o.field;
}

// The program puts a text into a free text's field; that is no change of the
// user's.
LimitedTextCtrl* FunkwachtFrm::FieldOf(FreeText which) const
{
    return which == FreeText::PagerName ? WxEditPagername : WxEditFernloeschtext;
}

void FunkwachtFrm::SetFreeTextField(FreeText which, const std::string& text)
{
    const bool outer = settingFreeTexts_;
    settingFreeTexts_ = true;
    FieldOf(which)->SetValue(ToWx(text));
    settingFreeTexts_ = outer;
}

// A change of a free text's field that the program did not make: typed,
// pasted, or put there by opening a file.
void FunkwachtFrm::OnFreeTextChanged(wxCommandEvent& event)
{
    event.Skip();
    if (settingFreeTexts_)
        return;
    const FreeText which = event.GetEventObject() == FieldOf(FreeText::PagerName)
                               ? FreeText::PagerName
                               : FreeText::RemoteDeleteText;
    OriginOf(which).field = ++userTextChanges_;
}

void FunkwachtFrm::StoredTextReadFromPager(FreeText which) { OriginOf(which).stored = 0; }

void FunkwachtFrm::TextOpenedFromFile(FreeText which)
{
    TextOrigin& o = OriginOf(which);
    o.field = o.stored = ++userTextChanges_;
}

void FunkwachtFrm::TextReadWithSettings(FreeText which, const std::string& text)
{
    if (OriginOf(which).stored == 0)
        StoredText(which) = text;
}

void FunkwachtFrm::ShowFreeTextsKeepingEdits()
{
    for (FreeText which : {FreeText::RemoteDeleteText, FreeText::PagerName}) {
        TextOrigin& o = OriginOf(which);
        if (o.field != 0)
            continue;
        SetFreeTextField(which, StoredText(which));
        o.field = o.stored;
    }
}

void FunkwachtFrm::TakeSentText(FreeText which, const std::string& sent, unsigned long since)
{
    TextOrigin& o = OriginOf(which);
    if (o.field <= since) {
        if (FromWx(FieldOf(which)->GetValue()) != sent)
            SetFreeTextField(which, sent);
        o.field = 0;
    }
    if (o.stored <= since) {
        StoredText(which) = sent;
        o.stored = 0;
    }
}
