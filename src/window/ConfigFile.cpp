#include "window/Controls.h"

// Writes the configuration to a .pag file.
void FunkwachtFrm::WxButtonSpeichernClick(wxCommandEvent& /*event*/) {}

// Reads a .pag file into the configuration and the controls.
void FunkwachtFrm::WxButtonOeffnenClick(wxCommandEvent& /*event*/) {}

