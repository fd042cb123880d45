#include <cstring>

#include "config/Config.h"
#include "window/Controls.h"
#include "window/Ids.h"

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

// Takes every edit into the tables (the entry texts of the page being left,
// all group-call rows and both free texts), sets the page flags, shows the
// new page and numbers its rows. Its radio is selected, for the page that
// model detection chooses in place of one the pager lacks.
void FunkwachtFrm::SwitchEntryPage(int32_t flag17to32, int32_t flag33to48, int32_t flag49to64)
{
    ReadEntryPage();
    PageFlag17to32 = flag17to32;
    PageFlag33to48 = flag33to48;
    PageFlag49to64 = flag49to64;
    ShowEntryPage();

    const int base = PageBase();
    wxRadioButton* const radios[] = {WxRadioButton1B16, WxRadioButton17B32, WxRadioButton33B48,
                                     WxRadioButton49B64};
    radios[base / 16]->SetValue(true);
    for (int r = 0; r < 16; ++r)
        WxStaticTextRow[r]->SetLabel(wxString::Format(wxT("%d"), base + r + 1));
}

// Takes the edits into the tables and shows entries 1..16.
void FunkwachtFrm::WxRadioButton1B16Click(wxCommandEvent& /*event*/) { SwitchEntryPage(0, 0, 0); }

// Takes the edits into the tables and shows entries 17..32.
void FunkwachtFrm::WxRadioButton17B32Click(wxCommandEvent& /*event*/) { SwitchEntryPage(1, 0, 0); }

// Takes the edits into the tables and shows entries 33..48.
void FunkwachtFrm::WxRadioButton33B48Click(wxCommandEvent& /*event*/) { SwitchEntryPage(0, 1, 0); }

// Takes the edits into the tables and shows entries 49..64.
void FunkwachtFrm::WxRadioButton49B64Click(wxCommandEvent& /*event*/) { SwitchEntryPage(0, 0, 1); }
