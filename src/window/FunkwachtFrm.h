// The main window of the tool. Its methods live in the folder of their
// subject: construction and entry pages in window/, the link in link/,
// model detection, settings, transfers, learn mode and the repeater clock
// in protocol/.
#pragma once

#include <cstdint>
#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxFileDialog;
class wxGauge;
class wxPanel;
class wxRadioButton;
class wxRichTextCtrl;
class wxStaticText;
class wxTextCtrl;
class LimitedTextCtrl;

class FunkwachtFrm : public wxFrame {
public:
    FunkwachtFrm(wxWindow* parent, wxWindowID id = 1,
                 const wxString& title = wxT("RufbojeII Funkwacht"),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
    ~FunkwachtFrm() override;

    // Construction (window/)
    void CreateControls();

    // Copies between the tables and the controls (window/EntryView.cpp).
    // While "Pager -> PC" runs, ReadEntryPage stores nothing: the run took
    // the fields at its start, and what it reads replaces them.
    void ShowEntryPage();
    void ReadEntryPage();
    // Handlers that only mean to show what they changed, not to put the
    // tables back over the user's edits, show just that part.
    void ShowFreeTexts();
    void ShowEntryId(int entry);

    // Entry pages (window/EntryPages.cpp): takes every edit into the tables,
    // sets the page flags, shows the new page, selects its radio and numbers
    // its rows.
    void SwitchEntryPage(int32_t flag17to32, int32_t flag33to48, int32_t flag49to64);

    // Link (link/)
    bool OpenPager();
    int SendCommand(const char* command);
    void ReportTransferError();
    void SetConnectionState(int state);
    void TearDownLink();

    // Protocol (protocol/)
    void DetectPagerModel();
    void ApplyTextLimits();
    void ReadPagerSettings();
    int ReadRepeaterClock();
    // A learn report that another reader (the link watch, a transaction's
    // drain or reply read) has just read into InputReport is kept as a press
    // of the learn under way instead of being dropped: while the countdown
    // runs or its learn-off command is going out, and, when `readingReply`
    // is true (a transaction's reply read), also while the command that
    // switches learn mode on waits for its reply. The press is tagged with
    // the entry LearnTarget names then. `got` is what that read returned.
    // True when the read was such a learn report (kept, or dropped as a
    // second press once one is kept): a transaction then reads on for its
    // reply.
    bool KeepLearnReport(int got, bool readingReply);

    // The two free texts, pager name and remote-delete text. Each remembers,
    // in its field and in its stored global, which change of the user's gave
    // it its text (0: the program did, from the pager or from a run), so that
    // "PC -> Pager" can keep a text the user typed or opened while it ran.
    enum class FreeText { PagerName = 0, RemoteDeleteText = 1 };
    // The number of the user's changes so far; a later change has a higher one.
    unsigned long UserTextChanges() const { return userTextChanges_; }
    // The stored text now holds what the pager sent.
    void StoredTextReadFromPager(FreeText which);
    // The stored text and its field now hold what the user opened from a file.
    void TextOpenedFromFile(FreeText which);
    // The settings read has read `text` from the pager: the stored text
    // takes it unless it holds a change of the user's that no pager has taken.
    void TextReadWithSettings(FreeText which, const std::string& text);
    // Shows the stored texts, except in a field that holds a change of the
    // user's: that stays for the next ReadEntryPage to take.
    void ShowFreeTextsKeepingEdits();
    // The pager has taken `sent`: the field and the stored text hold it
    // from now on, except where the user has changed them since
    // UserTextChanges() was `since`.
    void TakeSentText(FreeText which, const std::string& sent, unsigned long since);
    // The two texts the newest "PC -> Pager" run asked to send, and
    // UserTextChanges() at that run's start. Every run sends these, so that
    // a run started inside another one's yield is not undone by it.
    struct TextsToSend {
        std::string remoteDeleteText;
        std::string pagerName;
        unsigned long since = 0;
    };
    const TextsToSend& NewestTextsToSend() const { return textsToSend_; }

    // A modal box with an OK button and this window as parent.
    void ShowMessage(const wxString& text, const wxString& title);

    // Handlers that yield to the event loop hold a HandlerScope; a close that
    // arrives inside one destroys the window only when the outermost scope ends.
    class HandlerScope {
    public:
        explicit HandlerScope(FunkwachtFrm* frame);
        ~HandlerScope();
    private:
        FunkwachtFrm* frame_;
    };

    // True once the user has closed the window: from then on nothing opens
    // the pager or starts a timer, so no command follows the close.
    bool Closing() const { return closing_; }
    // Starts (or restarts) one of the window's timers, unless the window is
    // closing: the close has stopped them for good.
    void StartTimer(wxTimer* timer, int milliseconds, bool oneShot);

    // Counts itself in one of the window's depth counters while it lives.
    class DepthScope {
    public:
        explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
        ~DepthScope() { --depth_; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;
    private:
        int& depth_;
    };

    // The reconnect and the start-up refresh hold a RefreshScope. Their error
    // boxes run the event loop; no further refresh starts inside one, so a
    // pager that opens but never answers cannot nest boxes without end.
    class RefreshScope : public DepthScope {
    public:
        explicit RefreshScope(FunkwachtFrm* frame) : DepthScope(frame->refreshDepth_) {}
    };
    bool InRefresh() const { return refreshDepth_ > 0; }

    // "Pager -> PC" holds a PagerPcScope for its whole run.
    class PagerPcScope : public DepthScope {
    public:
        explicit PagerPcScope(FunkwachtFrm* frame) : DepthScope(frame->pagerPcDepth_) {}
    };
    bool InPagerPc() const { return pagerPcDepth_ > 0; }

    // Event handlers, bound by the static event table.
    void OnClose(wxCloseEvent& event);
    void WxTimerPollTimer(wxTimerEvent& event);
    void WxTimerConnectTimer(wxTimerEvent& event);
    void WxTimerStartupTimer(wxTimerEvent& event);
    void WxTimerLernenTimer(wxTimerEvent& event);
    void WxButtonBootloaderClick(wxCommandEvent& event);
    void WxButtonSysRepClick(wxCommandEvent& event);
    void WxCheckBoxGRTSClick(wxCommandEvent& event);
    void WxRadioButton49B64Click(wxCommandEvent& event);
    void WxRadioButton33B48Click(wxCommandEvent& event);
    void WxRadioButton17B32Click(wxCommandEvent& event);
    void WxRadioButton1B16Click(wxCommandEvent& event);
    void WxButtonLoeschenClick(wxCommandEvent& event);
    void WxButtonLernenClick(wxCommandEvent& event);
    void WxButtonSpeichernClick(wxCommandEvent& event);
    void WxButtonOeffnenClick(wxCommandEvent& event);
    void WxButtonPcPagerClick(wxCommandEvent& event);
    void WxButtonPagerPcClick(wxCommandEvent& event);
    void WxCheckBoxAutoUpdateClick(wxCommandEvent& event);
    void WxChoiceSummerSelected(wxCommandEvent& event);
    void WxCheckBoxGruppenmodusClick(wxCommandEvent& event);
    void WxCheckBoxFLEmpfangenClick(wxCommandEvent& event);
    void WxCheckBoxFLSendenClick(wxCommandEvent& event);
    void WxCheckBoxAnbleibenClick(wxCommandEvent& event);
    void WxCheckBoxLadeEmpfangClick(wxCommandEvent& event);
    void WxCheckBoxLEDSClick(wxCommandEvent& event);
    void WxCheckBoxVibrationsmotorClick(wxCommandEvent& event);
    void WxCheckBoxFernloeschungClick(wxCommandEvent& event);
    void WxCheckBoxSummerClick(wxCommandEvent& event);
    void WxCheckBoxBatteriespannungClick(wxCommandEvent& event);

    // Members, in the reverse of the creation order.
    wxTimer* WxTimerPoll = nullptr;
    wxTimer* WxTimerConnect = nullptr;
    wxTimer* WxTimerStartup = nullptr;
    wxFileDialog* WxOpenFileDialog = nullptr;
    wxFileDialog* WxSaveFileDialog = nullptr;
    wxTimer* WxTimerLernen = nullptr;

    wxStaticText* WxStaticText23 = nullptr;
    wxRadioButton* WxRadioButtonVerbindungOff = nullptr; // hidden partner of the lamp (GTK)
    wxRadioButton* WxRadioButtonVerbindung = nullptr;
    wxPanel* WxPanelVerbindung = nullptr;

    wxButton* WxButtonBootloader = nullptr;
    wxRichTextCtrl* WxRichTextRX = nullptr;
    wxRichTextCtrl* WxRichTextTX = nullptr;

    wxStaticText* WxStaticTextRepeater = nullptr;
    wxStaticText* WxStaticTextRep = nullptr;
    wxStaticText* WxStaticTextSys = nullptr;
    wxButton* WxButtonSysRep = nullptr;
    wxStaticText* WxStaticTextRepL = nullptr;
    wxStaticText* WxStaticTextSysL = nullptr;
    wxPanel* WxPanelRepeater = nullptr;

    // Sammelrufe
    wxStaticText* WxStaticText42 = nullptr;
    wxCheckBox* WxCheckBoxGRTS = nullptr;
    wxStaticText* WxStaticText45 = nullptr;
    wxStaticText* WxStaticText44 = nullptr;
    wxStaticText* WxStaticText43 = nullptr;
    wxStaticText* WxStaticText41 = nullptr;
    wxChoice* WxChoiceKS[16] = {};     // WxChoiceKS1..16
    wxChoice* WxChoiceKT[16] = {};     // WxChoiceKT1..16
    LimitedTextCtrl* WxEditKM[16] = {}; // WxEditKM1..16
    wxStaticText* WxStaticTextGroupRow[16] = {}; // WxStaticText25..40
    wxPanel* WxPanelSammelrufe = nullptr;

    // Tischsender
    wxStaticText* WxStaticText24 = nullptr;
    wxRadioButton* WxRadioButton49B64 = nullptr;
    wxRadioButton* WxRadioButton33B48 = nullptr;
    wxRadioButton* WxRadioButton17B32 = nullptr;
    wxRadioButton* WxRadioButton1B16 = nullptr;
    wxStaticText* WxStaticTextZeit = nullptr;
    wxGauge* WxGaugeLernen = nullptr;
    wxStaticText* WxStaticText22 = nullptr;
    wxStaticText* WxStaticText21 = nullptr;
    wxButton* WxButtonE[16] = {};      // WxButtonE1..16 ("Löschen")
    wxButton* WxButtonL[16] = {};      // WxButtonL1..16 ("Lernen")
    wxTextCtrl* WxEditID[16] = {};     // WxEditID1..16
    wxStaticText* WxStaticTextRow[16] = {}; // WxStaticText5..20
    LimitedTextCtrl* WxEditT[16] = {}; // WxEditT1..16
    wxPanel* WxPanelTischsender = nullptr;

    // Datenhandling
    wxStaticText* WxStaticText4 = nullptr;
    wxButton* WxButtonSpeichern = nullptr;
    wxButton* WxButtonOeffnen = nullptr;
    wxButton* WxButtonPcPager = nullptr;
    wxButton* WxButtonPagerPc = nullptr;
    wxGauge* WxGaugeDaten = nullptr;
    wxPanel* WxPanelDatenhandling = nullptr;

    // Direkteinstellungen
    wxStaticText* WxStaticText3 = nullptr;
    wxCheckBox* WxCheckBoxAutoUpdate = nullptr;
    wxChoice* WxChoiceSummer = nullptr;
    wxCheckBox* WxCheckBoxGruppenmodus = nullptr;
    wxCheckBox* WxCheckBoxFLEmpfangen = nullptr;
    wxCheckBox* WxCheckBoxFLSenden = nullptr;
    wxCheckBox* WxCheckBoxAnbleiben = nullptr;
    wxCheckBox* WxCheckBoxLadeEmpfang = nullptr;
    wxCheckBox* WxCheckBoxLEDS = nullptr;
    wxCheckBox* WxCheckBoxVibrationsmotor = nullptr;
    wxStaticText* WxStaticText2 = nullptr;
    LimitedTextCtrl* WxEditFernloeschtext = nullptr;
    wxCheckBox* WxCheckBoxFernloeschung = nullptr;
    wxCheckBox* WxCheckBoxSummer = nullptr;
    wxCheckBox* WxCheckBoxBatteriespannung = nullptr;
    wxStaticText* WxStaticText1 = nullptr;
    LimitedTextCtrl* WxEditPagername = nullptr;
    wxPanel* WxPanelDirekteinstellungen = nullptr;

private:
    int handlerDepth_ = 0;
    bool closePending_ = false;
    bool closing_ = false;
    int refreshDepth_ = 0;
    int pagerPcDepth_ = 0;
    // Free texts (window/EntryView.cpp)
    struct TextOrigin {
        unsigned long field = 0;
        unsigned long stored = 0;
    };
    TextOrigin textOrigin_[2];
    unsigned long userTextChanges_ = 0;
    bool settingFreeTexts_ = false; // the program sets the two fields
    TextOrigin& OriginOf(FreeText which) { return textOrigin_[static_cast<int>(which)]; }
    LimitedTextCtrl* FieldOf(FreeText which) const;
    void SetFreeTextField(FreeText which, const std::string& text);
    void OnFreeTextChanged(wxCommandEvent& event);
    TextsToSend textsToSend_;

    // A learn report kept during a learn, empty when there is none, and the
    // entry of the learn it was reported for.
    std::string keptLearnReport_;
    uint8_t keptLearnTarget_ = 0;
    // True while the learn-off command of a learn is going out.
    bool switchingLearnOff_ = false;
    // True while the learn-on command of a "Lernen" click is going out.
    bool switchingLearnOn_ = false;

    // Learn mode (protocol/Learn.cpp)
    // True from the start of the countdown up to the reply to its learn-off.
    bool LearnUnderWay() const;
    bool TakeKeptLearnReport(std::string& report, uint8_t& target);
    void SwitchLearnModeOff();
    void StoreLearnedId(const std::string& report, uint8_t target);
    void LearnFromReport(const std::string& report, uint8_t target);
    void ResetLearn();
    // The window closes: a pager still in learn mode leaves it.
    void EndLearnAtClose();

    wxDECLARE_EVENT_TABLE();
};
