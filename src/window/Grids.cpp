// The call-entry grid ("Tischsender") and the group-call grid ("Sammelrufe"):
// their rows are loops over the per-row id tables.
#include "window/Builder.h"
#include "window/Ids.h"

using namespace build;
using F = FunkwachtFrm;

namespace {
constexpr long kPanelStyle = wxTAB_TRAVERSAL | wxNO_BORDER;

// Row 0 sits at y 40 and each row 32 pixels lower, so row 15 is at 40 + 480 = 520, above the page
// radios at 544 and the group check box at 548.
int RowY(int row) { return 40 + 32 * row; } // row from 0

// "1" .. "32": the row numbers and the choices' items.
struct Numbers {
    // The pointers are taken in a second loop, after every string is built; they point into `text`
    // of the same object.
    Numbers()
    {
        for (int i = 0; i < 32; ++i)
            text[i] = std::to_string(i + 1);
        for (int i = 0; i < 32; ++i)
            item[i] = text[i].c_str();
    }
    std::string text[32];
    const char* item[32];
};
// A function-local static, built on the first call and kept to the end of the program, so the
// `item` pointers that labels and choices receive stay valid.
const Numbers& Num()
{
    static const Numbers numbers;
    return numbers;
}

// One control of a grid row: name prefix + row number, id from the row table.
ControlDesc RowSpec(const std::string& name, int id, const char* label, int x, int row, int w, int h,
             long style, unsigned ops = 0, int arg = 0)
{
    // The desc keeps only `name.c_str()`, so the caller's string must live until the control is
    // made; every caller holds it in a local across its Make call. The trailing nullptr and 0 mean
    // no items.
    return ControlDesc{name.c_str(), id, label, x, RowY(row), w, h, style, ops, arg, nullptr, 0};
}

// ---- Tischsender ------------------------------------------------------------

const Row kTischsenderPanel = {
    Into<&F::WxPanelTischsender>,
    {"panel", ID_WXPANELTISCHSENDER, "", 200, 16, 481, 569, kPanelStyle, kWhite}};

// Made after the sixteen rows. At the start only "1..16" and "17..32" are shown, with "1..16"
// checked; the other two page radios are hidden.
const Row kTischsenderTail[] = {
    {Into<&F::WxStaticText21>, {"WxStaticText21", ID_WXSTATICTEXT21, "Meldetext", 24, 16, -1, -1, 0, 0}},
    {Into<&F::WxStaticText22>,
     {"WxStaticText22", ID_WXSTATICTEXT22, "Rufknopf-ID", 192, 16, -1, -1, 0, 0}},
    {Into<&F::WxGaugeLernen>,
     {"WxGaugeLernen", ID_WXGAUGELERNEN, "", 384, 16, 85, 17, wxGA_HORIZONTAL,
      kHide | kRangeValue, 11}},
    {Into<&F::WxStaticTextZeit>,
     {"WxStaticTextZeit", ID_WXSTATICTEXTZEIT, "verbleibene Zeit:", 296, 16, -1, -1, 0, kHide}},
    {Into<&F::WxRadioButton1B16>,
     {"WxRadioButton1B16", ID_WXRADIOBUTTON1B16, "1..16", 24, 544, 49, 17, 0, kCheck}},
    {Into<&F::WxRadioButton17B32>,
     {"WxRadioButton17B32", ID_WXRADIOBUTTON17B32, "17..32", 80, 544, 57, 17, 0, 0}},
    {Into<&F::WxRadioButton33B48>,
     {"WxRadioButton33B48", ID_WXRADIOBUTTON33B48, "33..48", 138, 544, 53, 17, 0, kHide}},
    {Into<&F::WxRadioButton49B64>,
     {"WxRadioButton49B64", ID_WXRADIOBUTTON49B64, "49..64", 200, 544, 53, 17, 0, kHide}},
};

// Made last, with the frame rather than the panel as parent. Its y of 8 lies above the panel's top
// edge at 16.
const Row kTischsenderTitle = {
    Into<&F::WxStaticText24>,
    {"WxStaticText24", ID_WXSTATICTEXT24, "  Tischsender  ", 208, 8, -1, -1, 0, kWhite}};

// ---- Sammelrufe -------------------------------------------------------------

const Row kSammelrufePanel = {
    Into<&F::WxPanelSammelrufe>,
    {"panel", ID_WXPANELSAMMELRUFE, "", 688, 16, 273, 569, kPanelStyle, kWhite}};

const Row kSammelrufeHeaders[] = {
    {Into<&F::WxStaticText41>, {"WxStaticText41", ID_WXSTATICTEXT41, "Meldetext", 24, 16, -1, -1, 0, 0}},
    {Into<&F::WxStaticText43>, {"WxStaticText43", ID_WXSTATICTEXT43, "Taste", 176, 16, -1, -1, 0, 0}},
};

// Two stacked header lines at x 224, the station choices' column, both above row 0 at y 40.
const Row kStationHeaders[] = {
    {Into<&F::WxStaticText44>,
     {"WxStaticText44", ID_WXSTATICTEXT44, "Station", 224, 8, -1, -1, wxALIGN_CENTRE, 0}},
    {Into<&F::WxStaticText45>,
     {"WxStaticText45", ID_WXSTATICTEXT45, "Adresse", 224, 23, -1, -1, wxALIGN_CENTRE, 0}},
};

const Row kSammelrufeTail[] = {
    {Into<&F::WxCheckBoxGRTS>,
     {"WxCheckBoxGRTS", ID_WXCHECKBOXGRTS, "Sammelrufe = Tischrufe", 9, 548, 142, 17, 0, 0}},
};

const Row kSammelrufeTitle = {
    Into<&F::WxStaticText42>,
    {"WxStaticText42", ID_WXSTATICTEXT42, "  Sammelrufe  ", 696, 8, -1, -1, 0, kWhite}};

// Key (32 items) or station (16 items) choice of group-call row `r`, with no
// selection.
wxChoice* MakeNumberChoice(wxWindow* panel, const char* prefix, int id, int x, int r, int items)
{
    // For r 0 and prefix "WxChoiceKS" this gives "WxChoiceKS1".
    const std::string name = Numbered(prefix, r + 1);
    ControlDesc s = RowSpec(name, id, "", x, r, 41, 21, 0, kSelect, wxNOT_FOUND);
    // The choice lists the first `items` numbers: 32 gives "1".."32" for keys, 16 gives "1".."16"
    // for stations.
    s.items = Num().item;
    s.itemCount = items;
    return Make<wxChoice>(panel, s);
}
} // namespace

// The panel is made first because every row control takes the panel as its parent.
void BuildCallEntryGroup(FunkwachtFrm* f)
{
    kTischsenderPanel.make(f, f, kTischsenderPanel.desc);
    wxPanel* panel = f->WxPanelTischsender;

    // Message texts: rows 1 to 10, then 16 down to 11.
    static const int kTextOrder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 14, 13, 12, 11, 10};
    // The loop order only sets the creation order; position, name and id come from `r`. The 11th
    // pass has r 15, so the field is placed at RowY(15) = 520, named "WxEditT16" and given id
    // 1047.
    for (int r : kTextOrder) {
        const std::string name = Numbered("WxEditT", r + 1);
        f->WxEditT[r] = Make<LimitedTextCtrl>(
            panel, RowSpec(name, ID_ROW_TEXT[r], "", 24, r, 153, 17, 0, kMaxLength, 26));
    }
    for (int r = 0; r < 16; ++r) {
        const std::string name = Numbered("WxStaticText", r + 5);
        // The label "1".."16" sits at x 8, left of the text field at x 24.
        f->WxStaticTextRow[r] = Make<wxStaticText>(
            panel, RowSpec(name, ID_ROW_NUMBER[r], Num().item[r], 8, r, -1, -1, 0));
    }
    // Identifier fields: rows 1, 2, 4, 3, then 5 to 16.
    static const int kIdOrder[16] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // The fields of rows 4 and 3 are made out of order, yet each still lands at the y of its own
    // row.
    for (int r : kIdOrder) {
        const std::string name = Numbered("WxEditID", r + 1);
        f->WxEditID[r] = Make<wxTextCtrl>(
            panel, RowSpec(name, ID_ROW_ID[r], "00", 192, r, 121, 19, wxTE_RIGHT, kDisable));
    }
    for (int r = 0; r < 16; ++r) {
        const std::string name = Numbered("WxButtonL", r + 1);
        f->WxButtonL[r] =
            Make<wxButton>(panel, RowSpec(name, ID_ROW_LERNEN[r], "Lernen", 328, r, 67, 17, 0));
    }
    for (int r = 0; r < 16; ++r) {
        const std::string name = Numbered("WxButtonE", r + 1);
        f->WxButtonE[r] = Make<wxButton>(
            panel, RowSpec(name, ID_ROW_LOESCHEN[r], "Löschen", 400, r, 67, 17, 0));
    }
    // The headers, the learn countdown and the page radios are built after all the rows.
    BuildRows(f, panel, kTischsenderTail);
    kTischsenderTitle.make(f, f, kTischsenderTitle.desc);
}

void BuildGroupCallGroup(FunkwachtFrm* f)
{
    kSammelrufePanel.make(f, f, kSammelrufePanel.desc);
    wxPanel* panel = f->WxPanelSammelrufe;

    for (int r = 0; r < 16; ++r) {
        // The names run from WxStaticText25 to WxStaticText40.
        const std::string name = Numbered("WxStaticText", r + 25);
        f->WxStaticTextGroupRow[r] = Make<wxStaticText>(
            panel, RowSpec(name, ID_GROUP_LABEL[r], Num().item[r], 8, r, -1, -1, 0));
    }
    for (int r = 0; r < 16; ++r) {
        const std::string name = Numbered("WxEditKM", r + 1);
        f->WxEditKM[r] = Make<LimitedTextCtrl>(
            panel, RowSpec(name, ID_GROUP_TEXT[r], "", 24, r, 145, 19, 0, kMaxLength, 26));
    }
    BuildRows(f, panel, kSammelrufeHeaders);
    // The key choices, with 32 items each, are all made before any station choice.
    for (int r = 0; r < 16; ++r)
        f->WxChoiceKT[r] = MakeNumberChoice(panel, "WxChoiceKT", ID_GROUP_KEY[r], 176, r, 32);
    // The station headers are created after the first station choice.
    f->WxChoiceKS[0] = MakeNumberChoice(panel, "WxChoiceKS", ID_GROUP_STATION[0], 224, 0, 16);
    BuildRows(f, panel, kStationHeaders);
    // Starts at 1 because the row-0 station choice was made above, before the headers.
    for (int r = 1; r < 16; ++r)
        f->WxChoiceKS[r] = MakeNumberChoice(panel, "WxChoiceKS", ID_GROUP_STATION[r], 224, r, 16);
    // The "Sammelrufe = Tischrufe" check box is built below the rows, with the title made last as
    // in the call-entry grid.
    BuildRows(f, panel, kSammelrufeTail);
    kSammelrufeTitle.make(f, f, kSammelrufeTitle.desc);
}
