/*
 * Routes the main window's events to their handlers and manages the window's lifetime.
 * Construction applies the style and builds the controls. Closing ends learning, closes the device
 * and stops every timer, but the window is destroyed only when no handler is running. HandlerScope
 * counts running handlers in handlerDepth_; OnClose sets closePending_ instead of destroying while
 * that count is above zero, and the scope that brings it back to zero calls Destroy. closing_, set
 * first in OnClose, makes StartTimer drop any later start.
 */
#include "window/FunkwachtFrm.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "link/Link.h"
#include "window/Ids.h"
#include "window/Style.h"

// The timer ids match those given in NewTimer. The Löschen and Lernen ids are listed one by one
// because they are not consecutive. A new row's button needs its own line here, or its clicks
// reach no handler.
wxBEGIN_EVENT_TABLE(FunkwachtFrm, wxFrame)
    EVT_CLOSE(FunkwachtFrm::OnClose)
    EVT_TIMER(ID_WXTIMERPOLL, FunkwachtFrm::WxTimerPollTimer)
    EVT_TIMER(ID_WXTIMERCONNECT, FunkwachtFrm::WxTimerConnectTimer)
    EVT_TIMER(ID_WXTIMERSTARTUP, FunkwachtFrm::WxTimerStartupTimer)
    EVT_TIMER(ID_WXTIMERLERNEN, FunkwachtFrm::WxTimerLernenTimer)
    EVT_BUTTON(ID_WXBUTTONBOOTLOADER, FunkwachtFrm::WxButtonBootloaderClick)
    EVT_BUTTON(ID_WXBUTTONSYSREP, FunkwachtFrm::WxButtonSysRepClick)
    EVT_CHECKBOX(ID_WXCHECKBOXGRTS, FunkwachtFrm::WxCheckBoxGRTSClick)
    EVT_RADIOBUTTON(ID_WXRADIOBUTTON49B64, FunkwachtFrm::WxRadioButton49B64Click)
    EVT_RADIOBUTTON(ID_WXRADIOBUTTON33B48, FunkwachtFrm::WxRadioButton33B48Click)
    EVT_RADIOBUTTON(ID_WXRADIOBUTTON17B32, FunkwachtFrm::WxRadioButton17B32Click)
    EVT_RADIOBUTTON(ID_WXRADIOBUTTON1B16, FunkwachtFrm::WxRadioButton1B16Click)
    // The 16 "Löschen" buttons, rows 16 down to 1
    EVT_BUTTON(1240, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1239, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1238, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1237, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1236, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1235, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1234, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1233, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1204, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1203, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1202, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1201, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1194, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1193, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1191, FunkwachtFrm::WxButtonLoeschenClick)
    EVT_BUTTON(1190, FunkwachtFrm::WxButtonLoeschenClick)
    // The 16 "Lernen" buttons, rows 16 down to 1
    EVT_BUTTON(1189, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1188, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1187, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1186, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1185, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1184, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1183, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1182, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1153, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1152, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1151, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1150, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1143, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1142, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1140, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(1139, FunkwachtFrm::WxButtonLernenClick)
    EVT_BUTTON(ID_WXBUTTONSPEICHERN, FunkwachtFrm::WxButtonSpeichernClick)
    EVT_BUTTON(ID_WXBUTTONOEFFNEN, FunkwachtFrm::WxButtonOeffnenClick)
    EVT_BUTTON(ID_WXBUTTONPCPAGER, FunkwachtFrm::WxButtonPcPagerClick)
    EVT_BUTTON(ID_WXBUTTONPAGERPC, FunkwachtFrm::WxButtonPagerPcClick)
    EVT_CHECKBOX(ID_WXCHECKBOXAUTOUPDATE, FunkwachtFrm::WxCheckBoxAutoUpdateClick)
    EVT_CHOICE(ID_WXCHOICESUMMER, FunkwachtFrm::WxChoiceSummerSelected)
    EVT_CHECKBOX(ID_WXCHECKBOXGRUPPENMODUS, FunkwachtFrm::WxCheckBoxGruppenmodusClick)
    EVT_CHECKBOX(ID_WXCHECKBOXFLEMPFANGEN, FunkwachtFrm::WxCheckBoxFLEmpfangenClick)
    EVT_CHECKBOX(ID_WXCHECKBOXFLSENDEN, FunkwachtFrm::WxCheckBoxFLSendenClick)
    EVT_CHECKBOX(ID_WXCHECKBOXANBLEIBEN, FunkwachtFrm::WxCheckBoxAnbleibenClick)
    EVT_CHECKBOX(ID_WXCHECKBOXLADEEMPFANG, FunkwachtFrm::WxCheckBoxLadeEmpfangClick)
    EVT_CHECKBOX(ID_WXCHECKBOXLEDS, FunkwachtFrm::WxCheckBoxLEDSClick)
    EVT_CHECKBOX(ID_WXCHECKBOXVIBRATIONSMOTOR, FunkwachtFrm::WxCheckBoxVibrationsmotorClick)
    EVT_CHECKBOX(ID_WXCHECKBOXFERNLOESCHUNG, FunkwachtFrm::WxCheckBoxFernloeschungClick)
    EVT_CHECKBOX(ID_WXCHECKBOXSUMMER, FunkwachtFrm::WxCheckBoxSummerClick)
    EVT_CHECKBOX(ID_WXCHECKBOXBATTERIESPANNUNG, FunkwachtFrm::WxCheckBoxBatteriespannungClick)
wxEND_EVENT_TABLE()

FunkwachtFrm::FunkwachtFrm(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    ApplyCompactStyle();
    CreateControls();
}

// The timers are stopped before they are deleted and their members are nulled, so a timer that was
// never created is skipped.
FunkwachtFrm::~FunkwachtFrm()
{
    // Timers stop before they go, so that no tick reaches a deleted window.
    for (wxTimer** t : {&WxTimerPoll, &WxTimerConnect, &WxTimerStartup, &WxTimerLernen}) {
        if (*t) {
            (*t)->Stop();
            delete *t;
            *t = nullptr;
        }
    }
    // The file dialogs were made with new in NewFileDialog and are deleted here.
    delete WxOpenFileDialog;
    WxOpenFileDialog = nullptr;
    delete WxSaveFileDialog;
    WxSaveFileDialog = nullptr;
}

// The close is never vetoed. closing_ is set first, so a StartTimer call during the steps below
// starts nothing.
void FunkwachtFrm::OnClose(wxCloseEvent& /*event*/)
{
    closing_ = true;
    EndLearnAtClose();
    CloseDevice();
    // No tick may reopen the pager or touch the window between the close and
    // its deletion.
    for (wxTimer* t : {WxTimerPoll, WxTimerConnect, WxTimerStartup, WxTimerLernen})
        if (t)
            t->Stop();
    // Modal dialogs run inside a handler, so a close can arrive while, for example,
    // WxButtonOeffnenClick waits on its file dialog.
    if (handlerDepth_ > 0) {
        // A handler of this window sits in a yield: delete the window only
        // after it has returned.
        closePending_ = true;
        return;
    }
    Destroy();
}

// Every timer start should go through here. Once OnClose has set closing_, requests are dropped,
// so nothing restarts between the close and the deletion.
void FunkwachtFrm::StartTimer(wxTimer* timer, int milliseconds, bool oneShot)
{
    if (!closing_)
        timer->Start(milliseconds, oneShot ? wxTIMER_ONE_SHOT : wxTIMER_CONTINUOUS);
}

// Held for a whole handler, as WxButtonSpeichernClick and WxButtonOeffnenClick do, so that a close
// during its modal dialogs is deferred.
FunkwachtFrm::HandlerScope::HandlerScope(FunkwachtFrm* frame) : frame_(frame)
{
    ++frame_->handlerDepth_;
}

FunkwachtFrm::HandlerScope::~HandlerScope()
{
    // For example, the open dialog is up (depth 1) and the window is closed, which sets
    // closePending_. When the handler returns, the depth falls to 0 and the window is destroyed
    // here. The flag is cleared first so that only one Destroy runs.
    if (--frame_->handlerDepth_ == 0 && frame_->closePending_) {
        frame_->closePending_ = false;
        frame_->Destroy();
    }
}

// The text and title pass through wxGetTranslation, so the German strings act as lookup keys and
// show as given when no catalog holds them. The text is passed as a string and never used as a
// format.
void FunkwachtFrm::ShowMessage(const wxString& text, const wxString& title)
{
    wxMessageDialog dlg(this, wxGetTranslation(text), wxGetTranslation(title), wxOK);
    dlg.ShowModal();
}
