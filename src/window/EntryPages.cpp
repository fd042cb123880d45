#include <cstring>

#include "config/Config.h"
#include "window/Controls.h"
#include "window/Ids.h"
#include "window/TextConv.h"

// Clears the identifier of the clicked row's entry. The user's edits in both
// grids and in the two texts are taken into the tables first, so that the
// redisplay keeps them.
void FunkwachtFrm::WxButtonLoeschenClick(wxCommandEvent& event)
{
    ReadEntryPage();
    const int base = PageBase();
    const int row = RowOfId(ID_ROW_LOESCHEN, event.GetId());
    if (row == 0)
        return; // not one of the 16 "Löschen" buttons
    std::memset(EntryTable[base + row - 1].id, 0, sizeof EntryTable[0].id);
    ShowEntryPage();
}

namespace {
// Stores the entry texts of the page being left (nothing else: unsaved
// group-call rows and the two texts are replaced by the tables' contents),
// sets the page flags, shows the new page and numbers its rows.
void SwitchPage(FunkwachtFrm* frame, int32_t flag17to32, int32_t flag33to48,
                int32_t flag49to64)
{
    const int oldBase = PageBase();
    for (int r = 0; r < 16; ++r)
        StoreText(EntryTable[oldBase + r].text, FromWx(frame->WxEditT[r]->GetValue()));

    PageFlag17to32 = flag17to32;
    PageFlag33to48 = flag33to48;
    PageFlag49to64 = flag49to64;
    frame->ShowEntryPage();

    const int newBase = PageBase();
    for (int r = 0; r < 16; ++r)
        frame->WxStaticTextRow[r]->SetLabel(wxString::Format(wxT("%d"), newBase + r + 1));
}
} // namespace

// Stores the page being left and shows entries 1..16.
void FunkwachtFrm::WxRadioButton1B16Click(wxCommandEvent& /*event*/) { SwitchPage(this, 0, 0, 0); }

// Stores the page being left and shows entries 17..32.
void FunkwachtFrm::WxRadioButton17B32Click(wxCommandEvent& /*event*/) { SwitchPage(this, 1, 0, 0); }

// Stores the page being left and shows entries 33..48.
void FunkwachtFrm::WxRadioButton33B48Click(wxCommandEvent& /*event*/) { SwitchPage(this, 0, 1, 0); }

// Stores the page being left and shows entries 49..64.
void FunkwachtFrm::WxRadioButton49B64Click(wxCommandEvent& /*event*/) { SwitchPage(this, 0, 0, 1); }
