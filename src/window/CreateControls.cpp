// Construction of the main window: the groups on the left, the controls on
// the window itself, timers, dialogs and the construction tail. The two grids
// are in Grids.cpp.
#include <gtk/gtk.h>
#include <wx/settings.h>

#include "app/Bootloader.h"
#include "config/Config.h"
#include "link/Link.h"
#include "protocol/wire/Model.h"
#include "window/Builder.h"
#include "window/Ids.h"
#include "window/TextConv.h"

using namespace build;
using F = FunkwachtFrm;

namespace {
// Panels take tab traversal so the keyboard moves between their children, and have no border: the
// white background and the title mark each group.
constexpr long kPanelStyle = wxTAB_TRAVERSAL | wxNO_BORDER;

// Every group: a white panel, its controls, then its title, a white static
// text on the window that lies across the panel's top edge.
struct Group {
    // Creates the group's panel on the frame and stores it in the frame member that BuildGroup's
    // member pointer must name, because the rows are built into that member.
    Row panel;
    // Created on the frame, not the panel, so its position is in window coordinates. For kDirekt
    // the title is at y 61 and the panel at y 68, so the text sits across the panel's top edge.
    Row title;
};

// Creates the panel, then its rows, then the title, and returns the panel. The rows take their
// parent from `frame->*panel`, so `group.panel` must store into the same member that `panel`
// names; otherwise BuildRows gets whatever that member held before. The call for kDirekt, for
// example, pairs it with &F::WxPanelDirekteinstellungen.
template <size_t N>
wxPanel* BuildGroup(FunkwachtFrm* frame, const Group& group, wxPanel* FunkwachtFrm::*panel,
                    const Row (&rows)[N])
{
    // The frame is passed both as the owner of the members and as the parent; only the rows get
    // the panel as parent.
    group.panel.make(frame, frame, group.panel.desc);
    BuildRows(frame, frame->*panel, rows);
    group.title.make(frame, frame, group.title.desc);
    return frame->*panel;
}

// ---- Direkteinstellungen ----------------------------------------------------

const Group kDirekt = {
    {Into<&F::WxPanelDirekteinstellungen>,
     {"panel", ID_WXPANELDIREKTEINSTELLUNGEN, "", 8, 68, 185, 326, kPanelStyle, kWhite}},
    {Into<&F::WxStaticText3>,
     {"WxStaticText3", ID_WXSTATICTEXT3, "   Direkteinstellungen  ", 16, 61, -1, -1, 0, kWhite}},
};

// Labels of WxChoiceSummer. It starts hidden and sits almost where the Summer checkbox is (9,84
// against 10,87), so one of the two can take the other's place.
const char* const kSummerItems[] = {"Summer laut", "Summer leise", "Summer aus"};

// Positions are relative to the Direkteinstellungen panel. Rows are created in this order, which
// is also their tab order, so the Pager-Name edit comes before its label. Rows carrying kHide
// start hidden; the two remote-delete boxes at x 34 are indented under Fernlöschung.
const Row kDirektRows[] = {
    {Into<&F::WxEditPagername>,
     {"WxEditPagername", ID_WXEDITPAGERNAME, "", 6, 42, 147, 19, 0, kMaxLength, 14}},
    {Into<&F::WxStaticText1>,
     {"WxStaticText1", ID_WXSTATICTEXT1, "Pager-Name:", 6, 24, -1, -1, 0, 0}},
    {Into<&F::WxCheckBoxBatteriespannung>,
     {"WxCheckBoxBatteriespannung", ID_WXCHECKBOXBATTERIESPANNUNG, "Batteriespannung", 10, 65,
      145, 17, 0, 0}},
    {Into<&F::WxCheckBoxSummer>,
     {"WxCheckBoxSummer", ID_WXCHECKBOXSUMMER, "Summer", 10, 87, 137, 16, 0, 0}},
    {Into<&F::WxCheckBoxFernloeschung>,
     {"WxCheckBoxFernloeschung", ID_WXCHECKBOXFERNLOESCHUNG, "Fernlöschung", 10, 195, 97, 16,
      0, 0}},
    {Into<&F::WxEditFernloeschtext>,
     {"WxEditFernloeschtext", ID_WXEDITFERNLOESCHTEXT, "Fernlöschung", 10, 290, 145, 19, 0,
      kMaxLength, 14}},
    {Into<&F::WxStaticText2>,
     {"WxStaticText2", ID_WXSTATICTEXT2, "Fernlöschtext", 10, 273, -1, -1, 0, 0}},
    {Into<&F::WxCheckBoxVibrationsmotor>,
     {"WxCheckBoxVibrationsmotor", ID_WXCHECKBOXVIBRATIONSMOTOR, "Vibrationsmotor", 10, 108, 97,
      18, 0, 0}},
    {Into<&F::WxCheckBoxLEDS>,
     {"WxCheckBoxLEDS", ID_WXCHECKBOXLEDS, "LED's", 10, 130, 97, 17, 0, 0}},
    {Into<&F::WxCheckBoxLadeEmpfang>,
     {"WxCheckBoxLadeEmpfang", ID_WXCHECKBOXLADEEMPFANG, "Empfang während des Ladens", 10, 152,
      169, 16, 0, 0}},
    {Into<&F::WxCheckBoxAnbleiben>,
     {"WxCheckBoxAnbleiben", ID_WXCHECKBOXANBLEIBEN, "nach dem Laden an bleiben", 10, 173, 161,
      17, 0, kHide | kDisable}},
    {Into<&F::WxCheckBoxFLSenden>,
     {"WxCheckBoxFLSenden", ID_WXCHECKBOXFLSENDEN, "aussenden", 34, 217, 97, 17, 0,
      kHide | kCheck}},
    {Into<&F::WxCheckBoxFLEmpfangen>,
     {"WxCheckBoxFLEmpfangen", ID_WXCHECKBOXFLEMPFANGEN, "empfangen", 34, 237, 97, 17, 0,
      kHide | kCheck}},
    {Into<&F::WxCheckBoxGruppenmodus>,
     {"WxCheckBoxGruppenmodus", ID_WXCHECKBOXGRUPPENMODUS, "Gruppenmodus", 8, 254, 97, 16, 0,
      kHide | kDisable}},
    {Into<&F::WxChoiceSummer>,
     {"WxChoiceSummer", ID_WXCHOICESUMMER, "", 9, 84, 145, 21, 0, kHide | kSelect, 2,
      kSummerItems, 3}},
    {Into<&F::WxCheckBoxAutoUpdate>,
     {"WxCheckBoxAutoUpdate", ID_WXCHECKBOXAUTOUPDATE, "auto Update", 6, 8, 97, 17, 0,
      kHide | kCheck}},
};

// ---- Datenhandling ----------------------------------------------------------

const Group kDaten = {
    {Into<&F::WxPanelDatenhandling>,
     {"panel", ID_WXPANELDATENHANDLING, "", 8, 416, 185, 121, kPanelStyle, kWhite}},
    {Into<&F::WxStaticText4>,
     {"WxStaticText4", ID_WXSTATICTEXT4, "  Datenhandling  ", 16, 408, -1, -1, 0, kWhite}},
};

// The four buttons and the gauge are created enabled here, but CreateControls disables them in its
// tail, and nothing in CreateControls enables them again.
const Row kDatenRows[] = {
    {Into<&F::WxGaugeDaten>,
     {"WxGaugeDaten", ID_WXGAUGEDATEN, "", 8, 24, 166, 17, wxGA_HORIZONTAL | wxGA_SMOOTH,
      kRangeValue, 48}},
    {Into<&F::WxButtonPagerPc>,
     {"WxButtonPagerPc", ID_WXBUTTONPAGERPC, "Pager -> PC", 8, 48, 83, 25, 0, 0}},
    {Into<&F::WxButtonPcPager>,
     {"WxButtonPcPager", ID_WXBUTTONPCPAGER, "PC -> Pager", 96, 48, 83, 25, 0, 0}},
    {Into<&F::WxButtonOeffnen>,
     {"WxButtonOeffnen", ID_WXBUTTONOEFFNEN, "Datei öffnen", 8, 80, 83, 25, 0, 0}},
    {Into<&F::WxButtonSpeichern>,
     {"WxButtonSpeichern", ID_WXBUTTONSPEICHERN, "Speichern unter", 96, 80, 83, 25, 0, 0}},
};

// ---- Repeater (hidden until a repeater answers) -----------------------------

const Group kRepeater = {
    {Into<&F::WxPanelRepeater>,
     {"panel", ID_WXPANELREPEATER, "", 8, 456, 185, 81, kPanelStyle, kHide | kWhite}},
    {Into<&F::WxStaticTextRepeater>,
     {"WxStaticTextRepeater", ID_WXSTATICTEXTREPEATER, "  Repeater ", 16, 448, -1, -1, 0,
      kHide | kWhite}},
};

// WxStaticTextRep carries no kHide, but its parent panel starts hidden, so it shows only once that
// panel is shown.
const Row kRepeaterRows[] = {
    {Into<&F::WxStaticTextSysL>,
     {"WxStaticTextSysL", ID_WXSTATICTEXTSYSL, "Systemzeit", 8, 16, -1, -1, 0, kHide}},
    {Into<&F::WxStaticTextRepL>,
     {"WxStaticTextRepL", ID_WXSTATICTEXTREPL, "Uhrzeit Repeater", 96, 16, -1, -1, 0, kHide}},
    {Into<&F::WxButtonSysRep>,
     {"WxButtonSysRep", ID_WXBUTTONSYSREP, "Systemzeit -> Repeater", 16, 56, 139, 17, 0, kHide}},
    {Into<&F::WxStaticTextSys>,
     {"WxStaticTextSys", ID_WXSTATICTEXTSYS, "08:00", 16, 32, -1, -1, 0, kHide}},
    {Into<&F::WxStaticTextRep>,
     {"WxStaticTextRep", ID_WXSTATICTEXTREP, "08:00", 120, 32, -1, -1, 0, 0}},
};

// ---- On the window itself ---------------------------------------------------

const Row kWindowRows[] = {
    {Into<&F::WxRichTextTX>,
     {"WxRichTextTX", ID_WXRICHTEXTTX, "", 984, 16, 281, 257, wxVSCROLL, kTrace}},
    {Into<&F::WxRichTextRX>,
     {"WxRichTextRX", ID_WXRICHTEXTRX, "", 984, 280, 281, 273, wxVSCROLL, kTrace}},
    {Into<&F::WxButtonBootloader>,
     {"WxButtonBootloader", ID_WXBUTTONBOOTLOADER, "Bootloader", 56, 552, 75, 25, 0, 0}},
};

// ---- Verbindung -------------------------------------------------------------

const Group kVerbindung = {
    {Into<&F::WxPanelVerbindung>,
     {"panel", ID_WXPANELVERBINDUNG, "", 8, 16, 185, 35, kPanelStyle, kWhite}},
    {Into<&F::WxStaticText23>,
     {"WxStaticText23", ID_WXSTATICTEXT23, "   Verbindung  ", 16, 8, -1, -1, 0, kWhite}},
};

// GTK selects a radio button that is alone in its group and cannot unselect
// it; the lamp gets a hidden partner in its group, selected while the lamp
// is off.
const Row kVerbindungRows[] = {
    {Into<&F::WxRadioButtonVerbindung>,
     {"WxRadioButtonVerbindung", ID_WXRADIOBUTTONVERBINDUNG, "nicht verbunden", 13, 12, 160, 15,
      0, kDisable}},
    {Into<&F::WxRadioButtonVerbindungOff>,
     {"WxRadioButtonVerbindungOff", wxID_ANY, "", 13, 12, 16, 15, 0, kHide | kCheck}},
};

// ---- Timers ---------------------------------------------------------------

wxTimer* NewTimer(FunkwachtFrm* frame, int id)
{
    // The owner and id are set after construction. Each tick then reaches the frame as a
    // wxEVT_TIMER with this id, and the frame's event table routes it by that id. The frame's
    // destructor deletes the timer.
    wxTimer* timer = new wxTimer();
    timer->SetOwner(frame, id);
    return timer;
}

// wxGTK drops a dialog parent that is not shown yet (the window is still
// being built) and names every file dialog "filedialog": give the dialog its
// name and keep it over the window.
wxFileDialog* NewFileDialog(FunkwachtFrm* frame, const wxString& message, long style)
{
    // Opens in the working folder with no preset file name and filters for "*.pag". The name
    // passed here is set again just below.
    wxFileDialog* dialog = new wxFileDialog(frame, message, wxEmptyString, wxEmptyString,
                                            wxT("*.pag"), style, wxDefaultPosition,
                                            wxDefaultSize, wxT("filedlg"));
    dialog->SetName(wxT("filedlg"));
    // Runs only when wx has dropped the parent and both GTK windows exist. It ties the dialog to
    // the frame at the GTK level so it stays above the window.
    if (!dialog->GetParent() && dialog->GetHandle() && frame->GetHandle())
        gtk_window_set_transient_for(GTK_WINDOW(dialog->GetHandle()),
                                     GTK_WINDOW(frame->GetHandle()));
    // The caller stores the dialog in a frame member; the frame's destructor deletes it.
    return dialog;
}
} // namespace

// Builds every control, timer and dialog, then runs the construction tail.
void FunkwachtFrm::CreateControls()
{
    // Creation order; within a panel it is also the tab order.
    BuildGroup(this, kDirekt, &F::WxPanelDirekteinstellungen, kDirektRows);
    BuildGroup(this, kDaten, &F::WxPanelDatenhandling, kDatenRows);
    // These two groups hold the call-entry grid and the group-call grid.
    BuildCallEntryGroup(this);
    BuildGroupCallGroup(this);
    BuildGroup(this, kRepeater, &F::WxPanelRepeater, kRepeaterRows);
    // Built directly on the frame, in no group and with no title.
    BuildRows(this, this, kWindowRows);
    BuildGroup(this, kVerbindung, &F::WxPanelVerbindung, kVerbindungRows);

    // All timers and dialogs exist before the tail. The tail starts WxTimerPoll, and the connect
    // branches below start WxTimerConnect or WxTimerStartup, so a missing timer would be used as a
    // null pointer there.
    WxTimerLernen = NewTimer(this, ID_WXTIMERLERNEN);
    WxSaveFileDialog = NewFileDialog(this, wxT("Speichern unter..."),
                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    WxOpenFileDialog = NewFileDialog(this, wxString::FromUTF8("Datei öffnen"), wxFD_OPEN);
    WxTimerStartup = NewTimer(this, ID_WXTIMERSTARTUP);
    WxTimerConnect = NewTimer(this, ID_WXTIMERCONNECT);
    WxTimerPoll = NewTimer(this, ID_WXTIMERPOLL);

    // Tail.
    WxTimerPoll->Start(500, wxTIMER_CONTINUOUS);
    SetTitle(wxT("Rufboj Funkwacht V2.2 RB-K7 und RB-L7"));
    {
        const wxIcon icon = MakeAppIcon();
        SetIcon(icon);
    }
    // Sets the window to 975 by 616. The two trace views placed at x 984 then lie past its right
    // edge.
    SetSize(8, 8, 975, 616, wxSIZE_AUTO);
    // Runs after SetSize so that centring uses the final size; it replaces the 8,8 position.
    Centre(wxBOTH);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));

    // These fields are filled before OnFreeTextChanged is bound below. Their text events therefore
    // reach no handler, and the startup values are not counted as the user's changes.
    WxEditFernloeschtext->SetValue(ToWx(RemoteDeleteText));
    WxEditPagername->SetValue(ToWx(PagerName));

    InitTables(TextLength);

    // Rows 11 to 16 are created in reverse; put them after row 10 in order.
    for (int r = 10; r < 16; ++r)
        WxEditT[r]->MoveAfterInTabOrder(WxEditT[r - 1]);

    // The data buttons and the gauge start disabled whether or not a pager answers.
    WxButtonOeffnen->Enable(false);
    WxButtonSpeichern->Enable(false);
    WxButtonPagerPc->Enable(false);
    WxButtonPcPager->Enable(false);
    WxGaugeDaten->Enable(false);

    // Changes of the two free texts that the user makes are noted, so that
    // "PC -> Pager" keeps them.
    WxEditPagername->Bind(wxEVT_TEXT, &FunkwachtFrm::OnFreeTextChanged, this);
    WxEditFernloeschtext->Bind(wxEVT_TEXT, &FunkwachtFrm::OnFreeTextChanged, this);

    // OpenPager decides the branch through Connected. Without a pager, every setting control is
    // disabled or hidden, the radios for entries 33 to 64 are hidden, and WxTimerConnect retries
    // every 100 ms. With a pager, the model is detected, text limits are applied, and the startup
    // timer fires once after 100 ms.
    OpenPager();
    if (Connected == 0) {
        WxCheckBoxBatteriespannung->Enable(false);
        WxCheckBoxFernloeschung->Enable(false);
        WxCheckBoxFLEmpfangen->Show(false);
        WxCheckBoxFLSenden->Show(false);
        WxCheckBoxVibrationsmotor->Enable(false);
        WxCheckBoxLEDS->Enable(false);
        WxCheckBoxLadeEmpfang->Enable(false);
        WxCheckBoxSummer->Enable(false);
        WxChoiceSummer->Show(false);
        WxCheckBoxGruppenmodus->Enable(false);
        WxEditFernloeschtext->Enable(false);
        WxEditPagername->Enable(false);
        WxRadioButton33B48->Show(false);
        WxRadioButton49B64->Show(false);
        WxTimerConnect->Start(100, wxTIMER_CONTINUOUS);
    } else {
        RefreshPending = 1;
        DetectPagerModel();
        ApplyTextLimits();
        WxTimerStartup->StartOnce(100);
    }

    // Runs after InitTables and any model detection, so the grids show the tables for whichever
    // page flags are set at this point.
    ShowEntryPage();

    // Both trace views start empty with the cursor at their start, whatever the steps above put
    // into them.
    WxRichTextTX->Clear();
    WxRichTextTX->SetInsertionPoint(0);
    WxRichTextRX->Clear();
    WxRichTextRX->SetInsertionPoint(0);

    // The bootloader button is shown only when BootloaderMode is nonzero.
    WxButtonBootloader->Show(BootloaderMode != 0);
}
