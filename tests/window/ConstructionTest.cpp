// The window as construction leaves it, without a pager: every child window
// against a fixture transcribed from the window's description, the tail's
// state, tab order, timers, dialogs, icon, and closing.
#include "Harness.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <hidapi/hidapi.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/settings.h>
#include <wx/weakref.h>

#include "app/Bootloader.h"
#include "config/Config.h"
#include "link/Link.h"
#include "link/PagerIds.h"
#include "window/Controls.h"

namespace {

// Sentinel parent for entries that sit directly on the frame; the test maps it to the frame
// itself, and it also keys the frame's own children in the per-parent creation-order map, which
// works because no panel id in the fixture is 0.
constexpr int kFrame = 0; // parent: the window itself
// Only the width is compared against this marker, so an entry that skips its size sets both width
// and height to it and neither is checked.
constexpr int kSkip = -1; // size: a static text of default size

// One row of the fixture: where a child window must be found and what it must look like right
// after construction. Each field is compared by EveryChildWindowAsDescribedWithoutPager, and the
// order of the rows is also the expected creation order within each parent.
struct Expect {
    std::string name;
    std::string cls;
    int id;
    int parent; // id of the parent panel, or kFrame
    // Position is relative to the parent window and compared exactly with GetPosition.
    int x, y, w, h;
    // Checked as a mask: every listed bit must be set, other bits are ignored, and 0 skips the
    // check.
    long style;       // flags that must be set
    const char* text; // label, value, selection ("" none) or gauge "value/range"; nullptr: skip
    // Compared with IsShown, the window's own flag, so a child can be expected shown inside a
    // hidden panel.
    bool shown;
    // Compared with IsThisEnabled, the window's own state, not the state inherited from a disabled
    // parent.
    bool enabled;
};

// Builds numbered names, e.g. N("WxEditT", 3) gives "WxEditT3"; the row labels use
// N("WxStaticText", r + 5), so rows 1..16 are WxStaticText5..WxStaticText20.
std::string N(const char* prefix, int n) { return prefix + std::to_string(n); }

// Row ids, transcribed from the tables of the two grids (row 1 first).
const int kRowNumberIds[16] = {1053, 1054, 1055, 1057, 1064, 1065, 1066, 1067,
                               1074, 1075, 1076, 1077, 1084, 1085, 1086, 1087};
// Indexed by row, but the ids do not rise with the rows: rows 11..16 run downward from 1052 to
// 1047.
const int kRowTextIds[16] = {1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029,
                             1030, 1031, 1052, 1051, 1050, 1049, 1048, 1047};
// Rows 3 and 4 hold 1092 and 1091; the WxEditID loop below creates row 4 before row 3, so the
// creation order still lists 1091 before 1092.
const int kRowIdIds[16] = {1088, 1089, 1092, 1091, 1099, 1100, 1101, 1102,
                           1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138};
// Row 3 jumps from 1140 to 1142, the same gap pattern the other column tables show.
const int kRowLernenIds[16] = {1139, 1140, 1142, 1143, 1150, 1151, 1152, 1153,
                               1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189};
const int kRowLoeschenIds[16] = {1190, 1191, 1193, 1194, 1201, 1202, 1203, 1204,
                                 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240};
const int kGroupLabelIds[16] = {1385, 1386, 1388, 1389, 1396, 1397, 1398, 1399,
                                1428, 1429, 1430, 1431, 1432, 1433, 1434, 1435};
// Rows 3 and 4 hold 1440 and 1439; unlike the WxEditID fields, these texts are expected in plain
// row order, so their ids fall here.
const int kGroupTextIds[16] = {1436, 1437, 1440, 1439, 1447, 1448, 1449, 1450,
                               1479, 1480, 1481, 1482, 1483, 1484, 1485, 1486};
const int kGroupKeyIds[16] = {1491, 1492, 1494, 1495, 1502, 1503, 1504, 1505,
                              1534, 1535, 1536, 1537, 1538, 1539, 1540, 1541};
// Row 1 is 1542 and row 2 is 1545; the two centred headers take 1543 and 1544 between them, which
// matches the creation order built below.
const int kGroupStationIds[16] = {1542, 1545, 1547, 1548, 1555, 1556, 1557, 1558,
                                  1587, 1588, 1589, 1590, 1591, 1592, 1593, 1594};

// The style bits every panel entry must carry; panels have no text to compare, so their text is
// nullptr.
const long kPanel = wxTAB_TRAVERSAL | wxNO_BORDER;

// The 199 child windows after construction without a pager, in creation
// order (the Tischsender texts in their tab order after the tail's moves).
std::vector<Expect> Fixture()
{
    // The first three groups in creation order; each group's caption is a child of the frame and
    // follows its panel's controls, so the frame's children alternate panel, caption, panel,
    // caption.
    std::vector<Expect> v = {
        // Direkteinstellungen
        {"panel", "wxPanel", 1005, kFrame, 8, 68, 185, 326, kPanel, nullptr, true, true},
        {"WxEditPagername", "wxTextCtrl", 1006, 1005, 6, 42, 147, 19, 0, "Pager:A", true, false},
        {"WxStaticText1", "wxStaticText", 1007, 1005, 6, 24, kSkip, kSkip, 0, "Pager-Name:", true, true},
        {"WxCheckBoxBatteriespannung", "wxCheckBox", 1008, 1005, 10, 65, 145, 17, 0, "Batteriespannung", true, false},
        {"WxCheckBoxSummer", "wxCheckBox", 1009, 1005, 10, 87, 137, 16, 0, "Summer", true, false},
        {"WxCheckBoxFernloeschung", "wxCheckBox", 1010, 1005, 10, 195, 97, 16, 0, "Fernlöschung", true, false},
        {"WxEditFernloeschtext", "wxTextCtrl", 1011, 1005, 10, 290, 145, 19, 0, "  Fernlöschung  ", true, false},
        {"WxStaticText2", "wxStaticText", 1012, 1005, 10, 273, kSkip, kSkip, 0, "Fernlöschtext", true, true},
        {"WxCheckBoxVibrationsmotor", "wxCheckBox", 1613, 1005, 10, 108, 97, 18, 0, "Vibrationsmotor", true, false},
        {"WxCheckBoxLEDS", "wxCheckBox", 1614, 1005, 10, 130, 97, 17, 0, "LED's", true, false},
        {"WxCheckBoxLadeEmpfang", "wxCheckBox", 1615, 1005, 10, 152, 169, 16, 0, "Empfang während des Ladens", true, false},
        {"WxCheckBoxAnbleiben", "wxCheckBox", 1616, 1005, 10, 173, 161, 17, 0, "nach dem Laden an bleiben", false, false},
        {"WxCheckBoxFLSenden", "wxCheckBox", 1617, 1005, 34, 217, 97, 17, 0, "aussenden", false, true},
        {"WxCheckBoxFLEmpfangen", "wxCheckBox", 1618, 1005, 34, 237, 97, 17, 0, "empfangen", false, true},
        {"WxCheckBoxGruppenmodus", "wxCheckBox", 1629, 1005, 8, 254, 97, 16, 0, "Gruppenmodus", false, false},
        {"WxChoiceSummer", "wxChoice", 1632, 1005, 9, 84, 145, 21, 0, "Summer aus", false, true},
        {"WxCheckBoxAutoUpdate", "wxCheckBox", 1633, 1005, 6, 8, 97, 17, 0, "auto Update", false, true},
        {"WxStaticText3", "wxStaticText", 1013, kFrame, 16, 61, kSkip, kSkip, 0, "   Direkteinstellungen  ", true, true},
        // Datenhandling
        {"panel", "wxPanel", 1014, kFrame, 8, 416, 185, 121, kPanel, nullptr, true, true},
        {"WxGaugeDaten", "wxGauge", 1015, 1014, 8, 24, 166, 17, wxGA_HORIZONTAL | wxGA_SMOOTH, "0/48", true, false},
        {"WxButtonPagerPc", "wxButton", 1016, 1014, 8, 48, 83, 25, 0, "Pager -> PC", true, false},
        {"WxButtonPcPager", "wxButton", 1017, 1014, 96, 48, 83, 25, 0, "PC -> Pager", true, false},
        {"WxButtonOeffnen", "wxButton", 1018, 1014, 8, 80, 83, 25, 0, "Datei öffnen", true, false},
        {"WxButtonSpeichern", "wxButton", 1019, 1014, 96, 80, 83, 25, 0, "Speichern unter", true, false},
        {"WxStaticText4", "wxStaticText", 1020, kFrame, 16, 408, kSkip, kSkip, 0, "  Datenhandling  ", true, true},
        // Tischsender
        {"panel", "wxPanel", 1021, kFrame, 200, 16, 481, 569, kPanel, nullptr, true, true},
    };
    // Rows sit 32 px apart from y = 40, so row 1 is at 40 and row 16 at 40 + 32 * 15 = 520.
    for (int r = 0; r < 16; ++r)
        v.push_back({N("WxEditT", r + 1), "wxTextCtrl", kRowTextIds[r], 1021, 24, 40 + 32 * r, 153, 17, 0, "", true, true});
    // Row-number labels start with no text to compare; their "1".."16" are set once the whole
    // vector is built.
    for (int r = 0; r < 16; ++r)
        v.push_back({N("WxStaticText", r + 5), "wxStaticText", kRowNumberIds[r], 1021, 8, 40 + 32 * r, kSkip, kSkip, 0,
                     nullptr, true, true});
    // Row 4's identifier field was created before row 3's, so the loop visits rows in that order
    // while each y still comes from the row, keeping the positions by row; the fields are
    // right-aligned, disabled and show seven spaces and "00".
    for (int r : {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        v.push_back({N("WxEditID", r + 1), "wxTextCtrl", kRowIdIds[r], 1021, 192, 40 + 32 * r, 121, 19, wxTE_RIGHT,
                     "       00", true, false});
    // One "Lernen" button per row at x = 328, enabled from the start.
    for (int r = 0; r < 16; ++r)
        v.push_back({N("WxButtonL", r + 1), "wxButton", kRowLernenIds[r], 1021, 328, 40 + 32 * r, 67, 17, 0, "Lernen", true, true});
    // One "Löschen" button per row at x = 400, also enabled.
    for (int r = 0; r < 16; ++r)
        v.push_back({N("WxButtonE", r + 1), "wxButton", kRowLoeschenIds[r], 1021, 400, 40 + 32 * r, 67, 17, 0, "Löschen", true, true});
    // Headers, the hidden learning gauge (value 0 of range 11) and its hidden time label, and the
    // page radio buttons, of which only 1..16 and 17..32 are shown; then the Tischsender caption
    // on the frame and the Sammelrufe panel.
    std::vector<Expect> tisch = {
        {"WxStaticText21", "wxStaticText", 1241, 1021, 24, 16, kSkip, kSkip, 0, "Meldetext", true, true},
        {"WxStaticText22", "wxStaticText", 1242, 1021, 192, 16, kSkip, kSkip, 0, "Rufknopf-ID", true, true},
        {"WxGaugeLernen", "wxGauge", 1243, 1021, 384, 16, 85, 17, wxGA_HORIZONTAL, "0/11", false, true},
        {"WxStaticTextZeit", "wxStaticText", 1244, 1021, 296, 16, kSkip, kSkip, 0, "verbleibene Zeit:", false, true},
        {"WxRadioButton1B16", "wxRadioButton", 1596, 1021, 24, 544, 49, 17, 0, "1..16", true, true},
        {"WxRadioButton17B32", "wxRadioButton", 1597, 1021, 80, 544, 57, 17, 0, "17..32", true, true},
        {"WxRadioButton33B48", "wxRadioButton", 1630, 1021, 138, 544, 53, 17, 0, "33..48", false, true},
        {"WxRadioButton49B64", "wxRadioButton", 1631, 1021, 200, 544, 53, 17, 0, "49..64", false, true},
        {"WxStaticText24", "wxStaticText", 1247, kFrame, 208, 8, kSkip, kSkip, 0, "  Tischsender  ", true, true},
        // Sammelrufe
        {"panel", "wxPanel", 1248, kFrame, 688, 16, 273, 569, kPanel, nullptr, true, true},
    };
    // Appended after the grid loops so the Tischsender panel's children keep their creation order:
    // 16 texts, 16 numbers, 16 identifiers, 16 and 16 buttons, then these.
    v.insert(v.end(), tisch.begin(), tisch.end());
    // The row-number labels read "1".."16".
    for (Expect& e : v)
        for (int r = 0; r < 16; ++r)
            if (e.name == N("WxStaticText", r + 5))
                e.text = nullptr; // filled below, after the vector stops growing

    // Static so the c_str() pointers placed in the fixture stay valid after Fixture returns; slots
    // 1..32 hold "1".."32" and slot 0 stays empty.
    static std::string numbers[33];
    for (int i = 1; i <= 32; ++i)
        numbers[i] = std::to_string(i);
    // "Station 1".."Station 16" in slots 1..16, pointed at by the group texts below.
    static std::string stations[17];
    for (int i = 1; i <= 16; ++i)
        stations[i] = "Station " + std::to_string(i);

    // Group row labels WxStaticText25..40 read "1".."16".
    for (int r = 0; r < 16; ++r)
        v.push_back({N("WxStaticText", r + 25), "wxStaticText", kGroupLabelIds[r], 1248, 8, 40 + 32 * r, kSkip, kSkip, 0,
                     numbers[r + 1].c_str(), true, true});
    // The group texts start as "Station n", the same text TablesAfterConstruction expects in
    // GroupCallTable.
    for (int r = 0; r < 16; ++r)
        v.push_back({N("WxEditKM", r + 1), "wxTextCtrl", kGroupTextIds[r], 1248, 24, 40 + 32 * r, 145, 19, 0,
                     stations[r + 1].c_str(), true, true});
    // Created between the texts and the key choices, so they sit there in the panel's child order.
    v.push_back({"WxStaticText41", "wxStaticText", 1487, 1248, 24, 16, kSkip, kSkip, 0, "Meldetext", true, true});
    v.push_back({"WxStaticText43", "wxStaticText", 1490, 1248, 176, 16, kSkip, kSkip, 0, "Taste", true, true});
    // Row r's key choice selects r + 1, matching GroupCallTable's key for that row.
    for (int r = 0; r < 16; ++r)
        v.push_back({N("WxChoiceKT", r + 1), "wxChoice", kGroupKeyIds[r], 1248, 176, 40 + 32 * r, 41, 21, 0,
                     numbers[r + 1].c_str(), true, true});
    // The first station choice is created before the two centred headers and the other fifteen
    // choices, as its id 1542 precedes theirs.
    v.push_back({"WxChoiceKS1", "wxChoice", kGroupStationIds[0], 1248, 224, 40, 41, 21, 0, "1", true, true});
    // Centred static texts must carry wxALIGN_CENTRE in their style; the other static texts are
    // not checked for style.
    v.push_back({"WxStaticText44", "wxStaticText", 1543, 1248, 224, 8, kSkip, kSkip, wxALIGN_CENTRE, "Station", true, true});
    v.push_back({"WxStaticText45", "wxStaticText", 1544, 1248, 224, 23, kSkip, kSkip, wxALIGN_CENTRE, "Adresse", true, true});
    // Starts at row 2 because row 1's choice was pushed above.
    for (int r = 1; r < 16; ++r)
        v.push_back({N("WxChoiceKS", r + 1), "wxChoice", kGroupStationIds[r], 1248, 224, 40 + 32 * r, 41, 21, 0, "1", true, true});

    // The rest of the frame: the Sammelrufe checkbox and caption, the hidden Repeater panel (whose
    // clock label 1607 is still expected shown by its own flag), the two rich-text traces, the
    // hidden Bootloader button, and the Verbindung panel with its lamp.
    std::vector<Expect> rest = {
        {"WxCheckBoxGRTS", "wxCheckBox", 1634, 1248, 9, 548, 142, 17, 0, "Sammelrufe = Tischrufe", true, true},
        {"WxStaticText42", "wxStaticText", 1488, kFrame, 696, 8, kSkip, kSkip, 0, "  Sammelrufe  ", true, true},
        // Repeater
        {"panel", "wxPanel", 1601, kFrame, 8, 456, 185, 81, kPanel, nullptr, false, true},
        {"WxStaticTextSysL", "wxStaticText", 1603, 1601, 8, 16, kSkip, kSkip, 0, "Systemzeit", false, true},
        {"WxStaticTextRepL", "wxStaticText", 1604, 1601, 96, 16, kSkip, kSkip, 0, "Uhrzeit Repeater", false, true},
        {"WxButtonSysRep", "wxButton", 1605, 1601, 16, 56, 139, 17, 0, "Systemzeit -> Repeater", false, true},
        {"WxStaticTextSys", "wxStaticText", 1606, 1601, 16, 32, kSkip, kSkip, 0, "08:00", false, true},
        {"WxStaticTextRep", "wxStaticText", 1607, 1601, 120, 32, kSkip, kSkip, 0, "08:00", true, true},
        {"WxStaticTextRepeater", "wxStaticText", 1602, kFrame, 16, 448, kSkip, kSkip, 0, "  Repeater ", false, true},
        // On the window itself
        {"WxRichTextTX", "wxRichTextCtrl", 1609, kFrame, 984, 16, 281, 257, wxVSCROLL, "", true, true},
        {"WxRichTextRX", "wxRichTextCtrl", 1610, kFrame, 984, 280, 281, 273, wxVSCROLL, "", true, true},
        {"WxButtonBootloader", "wxButton", 1611, kFrame, 56, 552, 75, 25, 0, "Bootloader", false, true},
        // Verbindung
        {"panel", "wxPanel", 1624, kFrame, 8, 16, 185, 35, kPanel, nullptr, true, true},
        {"WxRadioButtonVerbindung", "wxRadioButton", 1628, 1624, 13, 12, 160, 15, 0, "nicht verbunden", true, false},
        {"WxStaticText23", "wxStaticText", 1625, kFrame, 16, 8, kSkip, kSkip, 0, "   Verbindung  ", true, true},
    };
    // The fixture now holds 199 entries: 18 + 7 + 1 + 80 + 10 + 16 + 16 + 2 + 16 + 1 + 2 + 15 +
    // 15.
    v.insert(v.end(), rest.begin(), rest.end());
    // Gives each row-number label its expected "1".."16" from the static numbers array.
    for (Expect& e : v)
        for (int r = 0; r < 16; ++r)
            if (e.name == N("WxStaticText", r + 5))
                e.text = numbers[r + 1].c_str();
    return v;
}

// The fixture's texts are UTF-8 char strings, so window strings are converted to UTF-8 before
// comparing.
std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Label, value, selection or gauge state of a window, as the fixture states it.
std::string TextOf(wxWindow* w)
{
    // Text controls are compared by value, not label; an empty field compares equal to "".
    if (auto* t = dynamic_cast<wxTextCtrl*>(w))
        return Utf8(t->GetValue());
    // Rich-text traces are also read by value.
    if (auto* r = dynamic_cast<wxRichTextCtrl*>(w))
        return Utf8(r->GetValue());
    // Choices report their selected item, or "" when none is selected.
    if (auto* c = dynamic_cast<wxChoice*>(w))
        return Utf8(c->GetStringSelection());
    // Gauges become "value/range", e.g. value 0 and range 48 give "0/48".
    if (auto* g = dynamic_cast<wxGauge*>(w))
        return std::to_string(g->GetValue()) + "/" + std::to_string(g->GetRange());
    // Static texts, buttons, check boxes and radio buttons are compared by label.
    return Utf8(w->GetLabel());
}

// Depth-first, parent before its children, so each panel is listed followed by its controls.
void CollectDescendants(wxWindow* w, std::vector<wxWindow*>& out)
{
    for (wxWindow* c : w->GetChildren()) {
        // Top-level children such as dialogs are not part of the counted controls.
        if (c->IsTopLevel())
            continue;
        out.push_back(c);
        CollectDescendants(c, out);
    }
}

// All panels share the name "panel", so they are looked up by id; every other window is looked up
// by its unique name under the frame.
wxWindow* FindExpected(wxWindow* frame, const Expect& e)
{
    if (e.name == "panel")
        return wxWindow::FindWindowById(e.id, frame);
    return wxWindow::FindWindowByName(wxString::FromUTF8(e.name), frame);
}

// Every direct child of `parent` that the fixture lists, in order.
std::vector<std::string> ChildNames(wxWindow* parent, const std::set<wxWindow*>& known)
{
    // Keeps only windows the fixture matched, skipping the lamp's hidden partner, in the parent's
    // child order; the "name#id" form matches the keys built from the fixture.
    std::vector<std::string> names;
    for (wxWindow* c : parent->GetChildren())
        if (known.count(c))
            names.push_back(Utf8(c->GetName()) + "#" + std::to_string(c->GetId()));
    return names;
}

// GTK's own keyboard focus: the focus widget of the window after one Tab.
GtkWidget* FocusAfterTab(FunkwachtFrm* frame)
{
    // In wxGTK the frame's handle is its GtkWindow, whose focus widget is the one GTK itself
    // moves.
    GtkWindow* top = GTK_WINDOW(frame->GetHandle());
    // Moves focus as one press of Tab would; Pump(2) then lets the focus change settle before
    // reading it.
    gtk_widget_child_focus(GTK_WIDGET(top), GTK_DIR_TAB_FORWARD);
    Pump(2);
    return gtk_window_get_focus(top);
}

// wxGTK hands the children's order to GTK as focus chains when idle.
void ApplyTabOrder()
{
    // Pumps pending events first, then runs an idle pass so the idle-time focus chains are in
    // place before any Tab is simulated.
    Pump(50);
    wxTheApp->ProcessIdle();
}

bool HasFocus(FunkwachtFrm* frame, wxWindow* w)
{
    // The focused widget may be an inner part of a control, so an ancestor of it being the
    // control's handle also counts as focus on that control.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(frame->GetHandle()));
    return focus && (focus == w->GetHandle() || gtk_widget_is_ancestor(focus, w->GetHandle()));
}

} // namespace

// Each fixture entry is located and compared field by field, then the test checks that nothing but
// the lamp's partner is extra and that every parent lists its children in the fixture's order.
TEST_F(WindowTest, EveryChildWindowAsDescribedWithoutPager)
{
    MakeFrame("", false);
    const std::vector<Expect> fixture = Fixture();
    // Guards the fixture itself, so a missing or extra entry fails here before any window is
    // compared.
    ASSERT_EQ(fixture.size(), 199u);

    std::set<wxWindow*> seen;
    for (const Expect& e : fixture) {
        SCOPED_TRACE(e.name + " #" + std::to_string(e.id));
        wxWindow* w = FindExpected(frame, e);
        ASSERT_NE(w, nullptr);
        // A false second result means two fixture entries resolved to the same window.
        EXPECT_TRUE(seen.insert(w).second) << "found twice";
        EXPECT_EQ(Utf8(w->GetName()), e.name);
        EXPECT_EQ(w->GetId(), e.id);
        EXPECT_EQ(Utf8(w->GetClassInfo()->GetClassName()), e.cls);
        wxWindow* parent = e.parent == kFrame ? static_cast<wxWindow*>(frame)
                                              : wxWindow::FindWindowById(e.parent, frame);
        EXPECT_EQ(w->GetParent(), parent);
        EXPECT_EQ(w->GetPosition(), wxPoint(e.x, e.y));
        if (e.w != kSkip) {
            EXPECT_EQ(w->GetSize(), wxSize(e.w, e.h));
        }
        if (e.style) {
            EXPECT_EQ(w->GetWindowStyleFlag() & e.style, e.style);
        }
        if (e.text) {
            EXPECT_EQ(TextOf(w), e.text);
        }
        EXPECT_EQ(w->IsShown(), e.shown);
        EXPECT_EQ(w->IsThisEnabled(), e.enabled);
    }

    // Nothing else, except the lamp's hidden partner.
    std::vector<wxWindow*> all;
    // Every non-top-level descendant must either have been matched or be the lamp's hidden
    // partner; 199 fixture windows plus that partner make 200.
    CollectDescendants(frame, all);
    for (wxWindow* w : all) {
        if (!seen.count(w)) {
            EXPECT_EQ(w, frame->WxRadioButtonVerbindungOff) << "unexpected " << Utf8(w->GetName());
        }
    }
    EXPECT_EQ(all.size(), 200u);

    // Creation order (the panels' tab order), per parent.
    std::map<int, std::vector<std::string>> expectedOrder;
    // Groups the fixture by parent id; within each group the vector order is the expected child
    // order.
    for (const Expect& e : fixture)
        expectedOrder[e.parent].push_back(e.name + "#" + std::to_string(e.id));
    for (const auto& [parentId, names] : expectedOrder) {
        wxWindow* parent = parentId == kFrame ? static_cast<wxWindow*>(frame)
                                              : wxWindow::FindWindowById(parentId, frame);
        // GetChildren lists children in creation order, so this compares creation order per
        // parent, with the partner filtered out.
        EXPECT_EQ(ChildNames(parent, seen), names) << "children of " << parentId;
    }
}

// Every frame member that points at a window must point at the one the fixture names, for all 16
// rows of both grids.
TEST_F(WindowTest, MembersPointAtTheirWindows)
{
    MakeFrame("", false);
    for (int r = 0; r < 16; ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(frame->WxEditT[r], Find<wxWindow>(N("WxEditT", r + 1)));
        EXPECT_EQ(frame->WxEditID[r], Find<wxWindow>(N("WxEditID", r + 1)));
        EXPECT_EQ(frame->WxButtonL[r], Find<wxWindow>(N("WxButtonL", r + 1)));
        EXPECT_EQ(frame->WxButtonE[r], Find<wxWindow>(N("WxButtonE", r + 1)));
        EXPECT_EQ(frame->WxStaticTextRow[r], Find<wxWindow>(N("WxStaticText", r + 5)));
        EXPECT_EQ(frame->WxEditKM[r], Find<wxWindow>(N("WxEditKM", r + 1)));
        EXPECT_EQ(frame->WxChoiceKT[r], Find<wxWindow>(N("WxChoiceKT", r + 1)));
        EXPECT_EQ(frame->WxChoiceKS[r], Find<wxWindow>(N("WxChoiceKS", r + 1)));
        EXPECT_EQ(frame->WxStaticTextGroupRow[r], Find<wxWindow>(N("WxStaticText", r + 25)));
    }
    EXPECT_EQ(frame->WxEditPagername, Find<wxWindow>("WxEditPagername"));
    EXPECT_EQ(frame->WxEditFernloeschtext, Find<wxWindow>("WxEditFernloeschtext"));
    EXPECT_EQ(frame->WxRadioButtonVerbindung, Find<wxWindow>("WxRadioButtonVerbindung"));
    EXPECT_EQ(frame->WxGaugeDaten, Find<wxWindow>("WxGaugeDaten"));
    EXPECT_EQ(frame->WxChoiceSummer, Find<wxWindow>("WxChoiceSummer"));
    EXPECT_EQ(frame->WxRichTextRX, Find<wxWindow>("WxRichTextRX"));
    // Panels are all named "panel", so the member pointers are checked by id instead.
    EXPECT_EQ(frame->WxPanelVerbindung->GetId(), 1624);
    EXPECT_EQ(frame->WxPanelDirekteinstellungen->GetId(), 1005);
    EXPECT_EQ(frame->WxPanelDatenhandling->GetId(), 1014);
    EXPECT_EQ(frame->WxPanelRepeater->GetId(), 1601);
    EXPECT_EQ(frame->WxPanelTischsender->GetId(), 1021);
    EXPECT_EQ(frame->WxPanelSammelrufe->GetId(), 1248);
}

// Initial ticks, selections, text limits, colours and choice items right after construction.
TEST_F(WindowTest, ValuesColoursAndLimitsAtCreation)
{
    MakeFrame("", false);
    // Ticks and selections.
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxAutoUpdate->GetValue());
    for (wxCheckBox* box : {frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxSummer,
                            frame->WxCheckBoxFernloeschung, frame->WxCheckBoxVibrationsmotor,
                            frame->WxCheckBoxLEDS, frame->WxCheckBoxLadeEmpfang,
                            frame->WxCheckBoxAnbleiben, frame->WxCheckBoxGruppenmodus,
                            frame->WxCheckBoxGRTS})
        EXPECT_FALSE(box->GetValue()) << box->GetName();
    // Selection 2 is the third item, "Summer aus", as the item list below shows.
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 2);
    EXPECT_TRUE(frame->WxRadioButton1B16->GetValue());
    EXPECT_FALSE(frame->WxRadioButton17B32->GetValue());
    EXPECT_FALSE(frame->WxRadioButton33B48->GetValue());
    EXPECT_FALSE(frame->WxRadioButton49B64->GetValue());

    // The lamp reads "not selected"; its hidden partner, right after it in
    // the same panel, holds the selection.
    EXPECT_FALSE(frame->WxRadioButtonVerbindung->GetValue());
    // The lamp can read unselected only because the partner after it in the same panel holds the
    // selection; the panel must hold exactly these two, lamp first.
    wxRadioButton* off = frame->WxRadioButtonVerbindungOff;
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->GetParent(), frame->WxPanelVerbindung);
    EXPECT_FALSE(off->IsShown());
    EXPECT_TRUE(off->GetValue());
    const wxWindowList& lampPanel = frame->WxPanelVerbindung->GetChildren();
    ASSERT_EQ(lampPanel.size(), 2u);
    EXPECT_EQ(lampPanel[0], frame->WxRadioButtonVerbindung);
    EXPECT_EQ(lampPanel[1], off);

    // Typed-input limits: the grid texts, the two edits. Program-set text is whole.
    for (int r = 0; r < 16; ++r) {
        // Both grids limit typed input to 26 characters per text.
        EXPECT_EQ(frame->WxEditT[r]->GetTypedLimit(), 26u);
        EXPECT_EQ(frame->WxEditKM[r]->GetTypedLimit(), 26u);
    }
    EXPECT_EQ(frame->WxEditPagername->GetTypedLimit(), 14u);
    EXPECT_EQ(frame->WxEditFernloeschtext->GetTypedLimit(), 14u);
    // The program sets a 16-character text (2 spaces, 12 letters, 2 spaces) in a field whose typed
    // limit is 14, and it is kept whole.
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue().length(), 16u);

    // Colours: white groups on the window's 3D-light background.
    const wxColour white(wxT("WHITE"));
    // Only the frame uses the system 3D-light colour; the six panels and their six captions below
    // must all be white.
    EXPECT_EQ(frame->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    for (wxWindow* w : {static_cast<wxWindow*>(frame->WxPanelVerbindung), static_cast<wxWindow*>(frame->WxStaticText23),
                        static_cast<wxWindow*>(frame->WxPanelDirekteinstellungen), static_cast<wxWindow*>(frame->WxStaticText3),
                        static_cast<wxWindow*>(frame->WxPanelDatenhandling), static_cast<wxWindow*>(frame->WxStaticText4),
                        static_cast<wxWindow*>(frame->WxPanelRepeater), static_cast<wxWindow*>(frame->WxStaticTextRepeater),
                        static_cast<wxWindow*>(frame->WxPanelTischsender), static_cast<wxWindow*>(frame->WxStaticText24),
                        static_cast<wxWindow*>(frame->WxPanelSammelrufe), static_cast<wxWindow*>(frame->WxStaticText42)})
        EXPECT_EQ(w->GetBackgroundColour(), white) << w->GetName() << " " << w->GetId();

    // The choices' item lists, unsorted: "10" follows "9".
    wxArrayString summer = frame->WxChoiceSummer->GetStrings();
    EXPECT_EQ(summer.size(), 3u);
    EXPECT_EQ(summer[0], wxT("Summer laut"));
    EXPECT_EQ(summer[1], wxT("Summer leise"));
    EXPECT_EQ(summer[2], wxT("Summer aus"));
    for (int r = 0; r < 16; ++r) {
        // Key choices hold "1".."32" and station choices "1".."16"; checking each index i for i +
        // 1 catches any sorting, which would put "10" right after "1".
        ASSERT_EQ(frame->WxChoiceKT[r]->GetCount(), 32u);
        ASSERT_EQ(frame->WxChoiceKS[r]->GetCount(), 16u);
        for (unsigned i = 0; i < 32; ++i)
            EXPECT_EQ(frame->WxChoiceKT[r]->GetString(i), wxString::Format("%u", i + 1));
        for (unsigned i = 0; i < 16; ++i)
            EXPECT_EQ(frame->WxChoiceKS[r]->GetString(i), wxString::Format("%u", i + 1));
    }
}

// The global tables after construction: sixteen group calls "Station n" with key n and station 1,
// and empty call entries with all-zero identifiers.
TEST_F(WindowTest, TablesAfterConstruction)
{
    MakeFrame("", false);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(std::string(GroupCallTable[k].text), "Station " + std::to_string(k + 1));
        EXPECT_EQ(GroupCallTable[k].key, k + 1);
        EXPECT_EQ(GroupCallTable[k].station, 1);
    }
    for (const CallEntry& e : EntryTable) {
        EXPECT_EQ(e.text[0], '\0');
        for (uint8_t b : e.id)
            EXPECT_EQ(b, 0);
    }
    EXPECT_EQ(PagerName, "Pager:A");
    // The table holds ö as the single byte 0xF6, while the edit control shows the same text as a
    // wxString.
    EXPECT_EQ(RemoteDeleteText, "  Fernl\xF6schung  ");
    EXPECT_EQ(RefreshPending, 0);
    EXPECT_EQ(Connected, 0);
}

// The window title, id 1, fixed outer size 975 x 616, centred position and a style without
// resizing or maximising.
TEST_F(WindowTest, FrameTitleSizeAndStyle)
{
    MakeFrame("", false);
    Pump(50);
    EXPECT_EQ(frame->GetTitle(), wxT("Rufboj Funkwacht V2.2 RB-K7 und RB-L7"));
    EXPECT_EQ(frame->GetId(), 1);
    // SetSize sets the outer size. Under Xvfb without a window manager GTK
    // reports no decorations, so the client area is the same; with a
    // manager it is smaller by the frame's borders and caption.
    EXPECT_EQ(frame->GetSize(), wxSize(975, 616));
    const wxSize client = frame->GetClientSize();
    // The client area may be at most 40 px narrower and 80 px shorter than the outer size to allow
    // for a window manager's frame.
    EXPECT_LE(client.x, 975);
    EXPECT_LE(client.y, 616);
    EXPECT_GE(client.x, 975 - 40);
    EXPECT_GE(client.y, 616 - 80);
    // Centred on the screen.
    const wxSize screen = wxGetDisplaySize();
    // Centred within 40 px, e.g. on a 1920 x 1080 screen x is (1920 - 975) / 2 = 472 and y is
    // (1080 - 616) / 2 = 232.
    EXPECT_NEAR(frame->GetPosition().x, (screen.x - 975) / 2, 40);
    EXPECT_NEAR(frame->GetPosition().y, (screen.y - 616) / 2, 40);
    // Fixed size: no resize border and no maximise box.
    const long style = frame->GetWindowStyleFlag();
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
    EXPECT_TRUE(style & wxMINIMIZE_BOX);
    EXPECT_TRUE(style & wxCLOSE_BOX);
    EXPECT_TRUE(style & wxCAPTION);
}

// The 32 x 32 icon is checked at sample pixels placed on the borders between transparent and
// opaque runs, e.g. (12,0) transparent and (13,0) black.
TEST_F(WindowTest, IconFromItsRunTable)
{
    MakeFrame("", false);
    const wxIcon icon = frame->GetIcon();
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    EXPECT_EQ(icon.GetHeight(), 32);
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    const wxImage image = bitmap.ConvertToImage();
    struct Pixel { int x, y; int r, g, b; bool transparent; } pixels[] = {
        {12, 0, 0, 0, 0, true},       {13, 0, 0, 0, 0, false},     {19, 3, 0, 0, 0, false},
        {20, 3, 0, 0, 0, true},       {4, 4, 0, 0, 0, false},      {3, 4, 0, 0, 0, true},
        {5, 5, 128, 128, 128, false}, {6, 9, 128, 128, 128, false}, {7, 9, 0, 128, 0, false},
        {24, 13, 0, 128, 0, false},   {25, 13, 128, 128, 128, false}, {6, 17, 192, 192, 192, false},
        {16, 18, 128, 128, 128, false}, {18, 18, 192, 192, 192, false}, {27, 18, 128, 128, 128, false},
        {28, 18, 0, 0, 0, false},     {29, 18, 0, 0, 0, true},     {27, 20, 0, 0, 0, false},
        {13, 31, 0, 0, 0, false},     {31, 31, 0, 0, 0, true},
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // Colour is only compared for opaque pixels, since a transparent pixel's colour carries no
        // meaning.
        EXPECT_EQ(image.IsTransparent(p.x, p.y), p.transparent);
        if (!p.transparent) {
            EXPECT_EQ(image.GetRed(p.x, p.y), p.r);
            EXPECT_EQ(image.GetGreen(p.x, p.y), p.g);
            EXPECT_EQ(image.GetBlue(p.x, p.y), p.b);
        }
    }
}

TEST_F(WindowTest, TimersAndFileDialogs)
{
    MakeFrame("", false);
    // The poll and connect timers must run periodically at 500 ms and 100 ms; the start-up and
    // learning timers must be stopped, so their interval is not checked.
    struct T { wxTimer* timer; int id; bool running; int interval; } timers[] = {
        {frame->WxTimerPoll, 1620, true, 500},
        {frame->WxTimerConnect, 1595, true, 100},
        {frame->WxTimerStartup, 1608, false, 0},
        {frame->WxTimerLernen, 1599, false, 0},
    };
    for (const T& t : timers) {
        SCOPED_TRACE(t.id);
        ASSERT_NE(t.timer, nullptr);
        EXPECT_EQ(t.timer->GetOwner(), frame);
        EXPECT_EQ(t.timer->GetId(), t.id);
        EXPECT_EQ(t.timer->IsRunning(), t.running);
        if (t.running) {
            EXPECT_EQ(t.timer->GetInterval(), t.interval);
            EXPECT_FALSE(t.timer->IsOneShot());
        }
    }

    // Both file dialogs filter for "*.pag", start with no directory or file name, and must carry
    // the listed style bits as a mask.
    struct D { wxFileDialog* dialog; const char* message; long style; } dialogs[] = {
        {frame->WxSaveFileDialog, "Speichern unter...", wxFD_SAVE | wxFD_OVERWRITE_PROMPT},
        {frame->WxOpenFileDialog, "Datei öffnen", wxFD_OPEN},
    };
    for (const D& d : dialogs) {
        ASSERT_NE(d.dialog, nullptr);
        EXPECT_EQ(Utf8(d.dialog->GetMessage()), d.message);
        EXPECT_EQ(d.dialog->GetWildcard(), wxT("*.pag"));
        EXPECT_EQ(d.dialog->GetDirectory(), wxT(""));
        EXPECT_EQ(d.dialog->GetFilename(), wxT(""));
        EXPECT_EQ(d.dialog->GetWindowStyleFlag() & d.style, d.style);
        EXPECT_EQ(d.dialog->GetName(), wxT("filedlg"));
        // wxGTK drops the parent of a dialog made while the window is still
        // hidden; the dialog stays over the window all the same.
        if (d.dialog->GetParent()) {
            EXPECT_EQ(d.dialog->GetParent(), frame);
        } else {
            EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(d.dialog->GetHandle())),
                      GTK_WINDOW(frame->GetHandle()));
        }
    }
}

// For each mode the state is reset and BootloaderMode set before the window is built, so
// construction sees it; only mode 1 shows the button, always at (56, 552).
TEST_F(WindowTest, BootloaderButtonOnlyInBootloaderMode)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        ResetEverything("", false);
        BootloaderMode = mode;
        frame = new FunkwachtFrm(nullptr);
        frame->Show(true);
        EXPECT_EQ(frame->WxButtonBootloader->IsShown(), mode == 1);
        EXPECT_EQ(frame->WxButtonBootloader->GetPosition(), wxPoint(56, 552));
        CloseFrame();
    }
}

TEST_F(WindowTest, TabOrderOfCallEntryTexts)
{
    MakeFrame("", false);
    // Without the idle pass the GTK focus chains would not yet follow the reordered children.
    ApplyTabOrder();

    // The panel's children: WxEditT1..16 in row order first.
    const wxWindowList& children = frame->WxPanelTischsender->GetChildren();
    // The Tischsender texts must be the panel's first 16 children, in row order.
    ASSERT_GE(children.size(), 16u);
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(children[r], frame->WxEditT[r]) << "position " << r;

    // What the Tab key does: GTK moves its focus in that order, and on to the
    // first "Lernen" button (the identifier fields are disabled).
    frame->WxEditT[0]->SetFocus();
    ASSERT_TRUE(HasFocus(frame, frame->WxEditT[0]));
    for (int r = 1; r < 16; ++r) {
        FocusAfterTab(frame);
        EXPECT_TRUE(HasFocus(frame, frame->WxEditT[r])) << "tab " << r;
    }
    FocusAfterTab(frame);
    EXPECT_TRUE(HasFocus(frame, frame->WxButtonL[0]));
}

// The group grid's Tab order runs down the 16 texts, then the 16 key choices, then the 16 station
// choices, then the checkbox: 49 windows, 48 Tabs.
TEST_F(WindowTest, TabOrderOfGroupCallGrid)
{
    MakeFrame("", false);
    ApplyTabOrder();
    std::vector<wxWindow*> order;
    for (int r = 0; r < 16; ++r)
        order.push_back(frame->WxEditKM[r]);
    for (int r = 0; r < 16; ++r)
        order.push_back(frame->WxChoiceKT[r]);
    for (int r = 0; r < 16; ++r)
        order.push_back(frame->WxChoiceKS[r]);
    order.push_back(frame->WxCheckBoxGRTS);

    frame->WxEditKM[0]->SetFocus();
    ASSERT_TRUE(HasFocus(frame, order[0]));
    for (size_t i = 1; i < order.size(); ++i) {
        FocusAfterTab(frame);
        EXPECT_TRUE(HasFocus(frame, order[i])) << "tab " << i << " " << order[i]->GetName();
    }
}

TEST_F(WindowTest, ClosingStopsEveryTimerForGood)
{
    // Counts the window's timer events that arrive after the close.
    class TimerCounter : public wxEventFilter {
    public:
        // Counts timer events carrying any of the four timer ids; Event_Skip lets every event be
        // handled as usual.
        int FilterEvent(wxEvent& event) override
        {
            if (event.GetEventType() == wxEVT_TIMER) {
                const int id = event.GetId();
                if (id == 1620 || id == 1595 || id == 1608 || id == 1599)
                    ++ticks;
            }
            return Event_Skip;
        }
        int ticks = 0;
    } counter;

    MakeFrame("", false);
    // The filter sees events for all handlers, so it catches the frame's timer events.
    wxEvtHandler::AddFilter(&counter);
    // The reconnect timer ticks while the window lives.
    EXPECT_TRUE(PumpUntil([&] { return counter.ticks > 0; }, kHangMs));
    counter.ticks = 0;
    // The weak reference turns null once the window is actually destroyed, which may happen after
    // Close returns.
    wxWeakRef<wxWindow> alive(frame);
    frame->Close(true);
    // Cleared so no pointer to the closing window is left in the fixture.
    frame = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return alive.get() == nullptr; }, kHangMs));
    Pump(700); // longer than the link watch's 500 ms
    // Removed before the local counter goes out of scope, since the filter list holds its address.
    wxEvtHandler::RemoveFilter(&counter);
    EXPECT_EQ(counter.ticks, 0);
    EXPECT_EQ(alive.get(), nullptr);
    // No top-level window is left (the file dialogs went with the window),
    // so the program's main loop ends.
    EXPECT_TRUE(wxTopLevelWindows.empty());
}

// With the compact style every control holds its label at its fixed size:
// GTK's natural size of each fits the size the window gives it.
TEST_F(WindowTest, EveryControlHoldsItsLabel)
{
    // Panels and rich texts are skipped; every other control's GTK natural width and height must
    // fit the fixed size the window gives it.
    MakeFrame("", false);
    std::vector<wxWindow*> all;
    CollectDescendants(frame, all);
    for (wxWindow* w : all) {
        if (dynamic_cast<wxPanel*>(w) || dynamic_cast<wxRichTextCtrl*>(w))
            continue;
        int minW, natW, minH, natH;
        gtk_widget_get_preferred_width(w->GetHandle(), &minW, &natW);
        gtk_widget_get_preferred_height(w->GetHandle(), &minH, &natH);
        const wxSize size = w->GetSize();
        EXPECT_LE(natW, size.x) << w->GetName() << " " << w->GetId();
        EXPECT_LE(natH, size.y) << w->GetName() << " " << w->GetId();
        // A static text must also stay inside its panel.
        if (w->GetParent() != frame) {
            // Rectangle in the parent's own coordinates, so a child's rect, which is relative to
            // its parent, must lie within (0, 0) and the parent's size.
            const wxRect inside(wxPoint(0, 0), w->GetParent()->GetSize());
            EXPECT_TRUE(inside.Contains(w->GetRect())) << w->GetName() << " " << w->GetId();
        }
    }
}

namespace {
// True when the simulated pager can be found on the bus (the simulator
// answers enumeration).
bool SimulatedPagerPresent()
{
    // hid_enumerate returns a list of matching devices or null when none is found; the list is
    // freed in both cases.
    hid_device_info* list = hid_enumerate(kPagerVendorId, kPagerProductId);
    const bool found = list != nullptr;
    hid_free_enumeration(list);
    return found;
}
} // namespace

// Resets state for a pager first, then skips if the simulated device cannot be enumerated; the
// connected branch must leave the start-up timer as a 100 ms one-shot, the connect timer stopped
// and the data controls disabled.
TEST_F(WindowTest, ConnectedBranchWithAPager)
{
    ResetEverything("Rufboje RB-K7 V2.3", true);
    if (!SimulatedPagerPresent())
        GTEST_SKIP() << "the simulated pager cannot be enumerated yet";
    MakeFrame("Rufboje RB-K7 V2.3", true);
    EXPECT_EQ(Connected, 1);
    EXPECT_EQ(RefreshPending, 1);
    EXPECT_EQ(frame->WxRadioButtonVerbindung->GetLabel(), wxT("Verbindung hergestellt"));
    EXPECT_TRUE(frame->WxRadioButtonVerbindung->GetValue());
    EXPECT_TRUE(frame->WxRadioButtonVerbindung->IsThisEnabled());
    // The start-up timer carries on; the reconnect timer is idle.
    EXPECT_TRUE(frame->WxTimerStartup->IsRunning());
    EXPECT_TRUE(frame->WxTimerStartup->IsOneShot());
    EXPECT_EQ(frame->WxTimerStartup->GetInterval(), 100);
    EXPECT_FALSE(frame->WxTimerConnect->IsRunning());
    EXPECT_TRUE(frame->WxTimerPoll->IsRunning());
    // Data buttons wait for the start-up refresh; the traces are empty.
    for (wxWindow* w : {static_cast<wxWindow*>(frame->WxButtonOeffnen), static_cast<wxWindow*>(frame->WxButtonSpeichern),
                        static_cast<wxWindow*>(frame->WxButtonPagerPc), static_cast<wxWindow*>(frame->WxButtonPcPager),
                        static_cast<wxWindow*>(frame->WxGaugeDaten)})
        EXPECT_FALSE(w->IsThisEnabled()) << w->GetName();
    EXPECT_EQ(frame->WxRichTextTX->GetValue(), wxT(""));
    EXPECT_EQ(frame->WxRichTextRX->GetValue(), wxT(""));
    // Page 1..16 with the initial tables.
    EXPECT_EQ(frame->WxEditKM[15]->GetValue(), wxT("Station 16"));
    EXPECT_EQ(frame->WxEditID[0]->GetValue(), wxT("       00"));
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(WindowTest, ConnectedBranchWithAPagerThatDoesNotAnswer)
{
    ResetEverything("Rufboje RB-K7 V2.3", true);
    if (!SimulatedPagerPresent())
        GTEST_SKIP() << "the simulated pager cannot be enumerated yet";
    // The simulator is told to stop answering before the window is built, so the version query
    // during construction gets no reply.
    pagersim::Sim().StopAnswering();
    frame = new FunkwachtFrm(nullptr);
    frame->Show(true);
    // The unanswered version query tore the link down; construction still
    // completes the connected branch and shows no box.
    EXPECT_EQ(frame->WxRadioButtonVerbindung->GetLabel(), wxT("nicht verbunden"));
    EXPECT_FALSE(frame->WxRadioButtonVerbindung->GetValue());
    // After the link is torn down the reconnect timer runs again, while the start-up refresh is
    // still pending.
    EXPECT_TRUE(frame->WxTimerConnect->IsRunning());
    EXPECT_EQ(RefreshPending, 1);
    EXPECT_TRUE(frame->WxTimerStartup->IsRunning());
    EXPECT_EQ(frame->WxRichTextTX->GetValue(), wxT(""));
    EXPECT_EQ(frame->WxRichTextRX->GetValue(), wxT(""));
    EXPECT_TRUE(Dialogs().empty());
}
