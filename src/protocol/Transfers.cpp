#include "window/Controls.h"

// Reads all entries, group-call rows and settings from the pager.
void FunkwachtFrm::WxButtonPagerPcClick(wxCommandEvent& /*event*/) {}

// Writes all entries, group-call rows and settings to the pager.
void FunkwachtFrm::WxButtonPcPagerClick(wxCommandEvent& /*event*/) {}

