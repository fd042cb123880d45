// The first attempt to open the pager, at the end of the window's construction.
#pragma once

class FunkwachtFrm;

// Opens the pager if one is attached. Found: RefreshPending = 1, the model is
// detected and the start-up timer armed. Not found: the setting controls are
// disabled or hidden and the reconnect timer starts.
void RunOpenAttempt(FunkwachtFrm* frame);
