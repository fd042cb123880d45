#include "Harness.h"

#include <chrono>
#include <deque>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include "app/Bootloader.h"
#include "config/Config.h"
#include "link/Link.h"
#include "protocol/ProtocolState.h"
#include "protocol/wire/Model.h"

namespace {
std::vector<CaughtDialog> g_dialogs;
struct FileAnswer {
    std::string path;
    bool shown = false;
};
std::deque<FileAnswer> g_fileAnswers;
wxFileDialog* g_shownFileDialog = nullptr;
std::function<void()> g_onNextDialog;
int g_keepBoxesUpMs = 0;
constexpr int kMaxKeptDepth = 4;
int g_boxDepth = 0;
int g_maxBoxDepth = 0;

// GetPath of a GTK file dialog asks GTK's chooser, which takes a path only
// after it has loaded the folder: give the chooser the path and let GTK work
// until it reports it. An open dialog reports only a file that exists (else
// no path); a save dialog must be able to reach the folder.
void PutPathIntoChooser(wxFileDialog* dialog, const std::string& path)
{
    // A name that is not UTF-8 (Latin-1 from old media) cannot be text: it
    // goes to the chooser as the file system's bytes only.
    const bool utf8 = g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr);
    if (utf8)
        dialog->SetPath(wxString::FromUTF8(path));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog->m_widget);
    const bool save = gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE;
    gtk_file_chooser_unselect_all(chooser);
    gtk_file_chooser_set_filename(chooser, path.c_str());
    const std::string name = path.substr(path.rfind('/') + 1);
    if (save && g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr))
        gtk_file_chooser_set_current_name(chooser, name.c_str());
    const bool reachable = save || access(path.c_str(), F_OK) == 0;
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(reachable ? kHangMs : 300);
    for (int round = 1;; ++round) {
        // A selection asked for while the folder still loads can get lost:
        // ask again now and then.
        if (!save && round % 25 == 0)
            gtk_file_chooser_set_filename(chooser, path.c_str());
        gchar* now = gtk_file_chooser_get_filename(chooser);
        const bool done = now && path == now;
        g_free(now);
        if (done)
            return;
        if (std::chrono::steady_clock::now() >= end)
            break;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(2000);
    }
    if (save)
        ADD_FAILURE() << "the save dialog did not take the path " << path;
}

class CatchDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        CaughtDialog d;
        d.title = dialog->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            d.text = box->GetMessage();
            g_dialogs.push_back(d);
            ++g_boxDepth;
            if (g_boxDepth > g_maxBoxDepth)
                g_maxBoxDepth = g_boxDepth;
            if (g_onNextDialog) {
                auto fn = std::move(g_onNextDialog);
                g_onNextDialog = nullptr;
                fn();
            }
            // A box nested deeper than kMaxKeptDepth is answered at once, so
            // that a fault nesting boxes without end still ends the test.
            if (g_keepBoxesUpMs > 0 && g_boxDepth <= kMaxKeptDepth)
                Pump(g_keepBoxesUpMs);
            --g_boxDepth;
            return wxID_OK;
        }
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            // A file dialog shown for real passes the hook twice: in its own
            // ShowModal and in the dialog's underneath.
            if (file == g_shownFileDialog) {
                g_shownFileDialog = nullptr;
                return wxID_NONE;
            }
            d.fileDialog = true;
            d.text = file->GetMessage();
            g_dialogs.push_back(d);
            if (g_fileAnswers.empty())
                return wxID_CANCEL;
            const FileAnswer answer = g_fileAnswers.front();
            g_fileAnswers.pop_front();
            if (answer.path.empty())
                return wxID_CANCEL;
            if (answer.shown) {
                // The dialog runs for real; once its loop runs, the path is
                // put in and accepted as the user's click on its button is,
                // and the toolkit's own answer handling follows.
                g_shownFileDialog = file;
                wxTheApp->CallAfter([file, answer] {
                    PutPathIntoChooser(file, answer.path);
                    gtk_dialog_response(GTK_DIALOG(file->m_widget), GTK_RESPONSE_ACCEPT);
                });
                return wxID_NONE;
            }
            PutPathIntoChooser(file, answer.path);
            return wxID_OK;
        }
        ADD_FAILURE() << "unexpected modal dialog " << d.title;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

CatchDialogs g_hook;

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion at " << file << ":" << line << " in " << func << ": "
                  << cond << " " << msg;
}
} // namespace

const std::vector<CaughtDialog>& Dialogs() { return g_dialogs; }
void ClearDialogs()
{
    g_dialogs.clear();
    g_maxBoxDepth = g_boxDepth;
}
void QueueFileAnswer(const std::string& path) { g_fileAnswers.push_back({path, false}); }
void QueueShownFileAnswer(const std::string& path) { g_fileAnswers.push_back({path, true}); }
void OnNextDialog(std::function<void()> fn) { g_onNextDialog = std::move(fn); }
void KeepBoxesUp(int ms) { g_keepBoxesUpMs = ms; }
int MaxBoxDepth() { return g_maxBoxDepth; }

void Pump(int ms)
{
    wxGUIEventLoop loop;
    wxTimer stop;
    // ScheduleExit, not Exit: the stop may come while a box's loop runs inside.
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.ScheduleExit(); });
    stop.StartOnce(ms > 0 ? ms : 1);
    loop.Run();
}

bool PumpUntil(const std::function<bool()>& pred, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end)
            return pred();
        Pump(5);
    }
    return true;
}

void Click(wxWindow* ctrl)
{
    ASSERT_NE(ctrl, nullptr);
    wxEventType type = wxEVT_BUTTON;
    int value = 0;
    if (auto* box = dynamic_cast<wxCheckBox*>(ctrl)) {
        box->SetValue(!box->GetValue());
        type = wxEVT_CHECKBOX;
        value = box->GetValue() ? 1 : 0;
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(ctrl)) {
        radio->SetValue(true);
        type = wxEVT_RADIOBUTTON;
        value = 1;
    }
    wxCommandEvent ev(type, ctrl->GetId());
    ev.SetEventObject(ctrl);
    ev.SetInt(value);
    ctrl->GetEventHandler()->ProcessEvent(ev);
}

void Choose(wxWindow* ctrl, int index)
{
    auto* choice = dynamic_cast<wxChoice*>(ctrl);
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(index);
    wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
    ev.SetEventObject(choice);
    ev.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(ev);
}

TimerTicks::TimerTicks(FunkwachtFrm* frame, int timerId, Handler handler)
    : frame_(frame), timerId_(timerId), handler_(handler)
{
    frame_->Bind(wxEVT_TIMER, &TimerTicks::OnTick, this, timerId_);
}

TimerTicks::~TimerTicks() { frame_->Unbind(wxEVT_TIMER, &TimerTicks::OnTick, this, timerId_); }

void TimerTicks::OnTick(wxTimerEvent& event)
{
    const int tick = ++count;
    if (before)
        before(tick);
    (frame_->*handler_)(event);
    if (after)
        after(tick);
}

void ResetEverything(const std::string& version, bool plugged)
{
    ResetConfiguration();
    ResetModel();
    ResetLinkState();
    ResetProtocolState();
    BootloaderMode = 0;
    pagersim::Sim().Reset(version);
    if (!plugged)
        pagersim::Sim().Unplug();
    ClearDialogs();
    g_fileAnswers.clear();
    g_shownFileDialog = nullptr;
    g_onNextDialog = nullptr;
    g_keepBoxesUpMs = 0;
}

FunkwachtFrm* WindowTest::MakeFrame(const std::string& version, bool plugged)
{
    ResetEverything(version, plugged);
    frame = new FunkwachtFrm(nullptr);
    frame->Show(true);
    return frame;
}

void WindowTest::CloseFrame()
{
    if (frame) {
        frame->Close(true);
        frame = nullptr;
        Pump(20);
    }
}

void WindowTest::TearDown() { CloseFrame(); }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "window_tests: the toolkit could not start (no display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnAssert);
    g_hook.Register();
    const int result = RUN_ALL_TESTS();
    g_hook.Unregister();
    wxEntryCleanup();
    return result;
}
