// Window tests: the real FunkwachtFrm under Xvfb against the simulated pager.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "PagerSim.h"
#include "window/FunkwachtFrm.h"

// Readable wxString values in test failures.
inline void PrintTo(const wxString& s, std::ostream* os) { *os << '"' << s.utf8_str() << '"'; }

// A message box or file dialog that a test caught.
struct CaughtDialog {
    wxString title;
    wxString text; // message of a box, the message of a file dialog
    bool fileDialog = false;
};

// Everything shown modally since the last ClearDialogs().
const std::vector<CaughtDialog>& Dialogs();
void ClearDialogs();
// Answers for the next file dialogs, in order: a path accepts, "" cancels.
// Without a queued answer a file dialog is cancelled.
void QueueFileAnswer(const std::string& path);
// The same, with the file dialog shown for real: the path is put into GTK's
// chooser while the dialog runs and accepted as a click on its button, so
// the toolkit's own handling of the answer runs too.
void QueueShownFileAnswer(const std::string& path);
// Runs `fn` inside the next modal box (before it returns), e.g. to click
// something while the box is open.
void OnNextDialog(std::function<void()> fn);
// Every message box stays up for `ms` milliseconds with an event loop of its
// own running (timers fire inside it, as in a real modal box) before it is
// answered; 0, the default, answers at once.
void KeepBoxesUp(int ms);
// The deepest nesting of message boxes since the last ClearDialogs().
int MaxBoxDepth();

// The bound of a wait that is there only to catch a hang. What the tests
// wait for takes milliseconds to seconds; on a slow or busy machine it may
// take several times as long, and that must not fail a test. Exact timing
// belongs to the benchmarks.
constexpr int kHangMs = 60000;

// Runs the event loop for `ms` milliseconds (timers fire, idle runs).
void Pump(int ms);
// Runs the event loop until `pred` holds or `timeoutMs` passes; returns pred().
bool PumpUntil(const std::function<bool()>& pred, int timeoutMs);

// Sends the control's own command event through the window's event table,
// as a user click does: a check box toggles first, a radio button is
// selected first.
void Click(wxWindow* ctrl);
// Selects item `index` of a choice and sends its selection event.
void Choose(wxWindow* choice, int index);

// Every global back to its load-time value; the simulator reset to `version`
// and plugged in (or unplugged when `plugged` is false).
void ResetEverything(const std::string& version, bool plugged);

// Counts the ticks of one of the window's timers and runs test code right
// before a tick's handler and right after it. Ticks are numbered from 1
// after each Reset().
class TimerTicks {
public:
    using Handler = void (FunkwachtFrm::*)(wxTimerEvent&);
    TimerTicks(FunkwachtFrm* frame, int timerId, Handler handler);
    ~TimerTicks();
    TimerTicks(const TimerTicks&) = delete;
    TimerTicks& operator=(const TimerTicks&) = delete;

    void Reset() { count = 0; }
    std::function<void(int tick)> before;
    std::function<void(int tick)> after;
    int count = 0;

private:
    void OnTick(wxTimerEvent& event);
    FunkwachtFrm* frame_;
    int timerId_;
    Handler handler_;
};

class WindowTest : public ::testing::Test {
protected:
    void TearDown() override;
    // Resets all state, then builds and shows the window.
    FunkwachtFrm* MakeFrame(const std::string& version = "Rufboje RB-K7 V2.3",
                            bool plugged = true);
    template <class T> T* Find(const wxString& name)
    {
        wxWindow* w = wxWindow::FindWindowByName(name, frame);
        EXPECT_NE(w, nullptr) << "no window named " << name;
        return dynamic_cast<T*>(w);
    }
    // Destroys the window now and lets the toolkit delete it.
    void CloseFrame();

    FunkwachtFrm* frame = nullptr;
};
