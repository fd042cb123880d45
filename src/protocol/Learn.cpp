#include "window/Controls.h"

// Starts learn mode for the clicked row's entry.
void FunkwachtFrm::WxButtonLernenClick(wxCommandEvent& /*event*/) {}

// Learn countdown: polls for the learn report.
void FunkwachtFrm::WxTimerLernenTimer(wxTimerEvent& /*event*/) {}

