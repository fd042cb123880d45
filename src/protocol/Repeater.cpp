#include "window/Controls.h"

// Start-up refresh, then swaps the repeater group back after 5 s.
void FunkwachtFrm::WxTimerStartupTimer(wxTimerEvent& /*event*/) {}

// Reads the repeater clock and shows its group when current.
int FunkwachtFrm::ReadRepeaterClock() { return 0; }

// Sets the repeater clock to the PC's time and date.
void FunkwachtFrm::WxButtonSysRepClick(wxCommandEvent& /*event*/) {}

