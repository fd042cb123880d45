#include "window/Controls.h"

// Clears the identifier of the clicked row's entry.
void FunkwachtFrm::WxButtonLoeschenClick(wxCommandEvent& /*event*/) {}

// Stores the page being left and shows entries 1..16.
void FunkwachtFrm::WxRadioButton1B16Click(wxCommandEvent& /*event*/) {}

// Stores the page being left and shows entries 17..32.
void FunkwachtFrm::WxRadioButton17B32Click(wxCommandEvent& /*event*/) {}

// Stores the page being left and shows entries 33..48.
void FunkwachtFrm::WxRadioButton33B48Click(wxCommandEvent& /*event*/) {}

// Stores the page being left and shows entries 49..64.
void FunkwachtFrm::WxRadioButton49B64Click(wxCommandEvent& /*event*/) {}

