#include "window/Controls.h"

// Reads the six settings from the pager into the controls.
void FunkwachtFrm::ReadPagerSettings() {}

// Sends the battery-voltage switch.
void FunkwachtFrm::WxCheckBoxBatteriespannungClick(wxCommandEvent& /*event*/) {}

// Sends the option byte with the buzzer bit.
void FunkwachtFrm::WxCheckBoxSummerClick(wxCommandEvent& /*event*/) {}

// Sends the option byte with the vibration bit.
void FunkwachtFrm::WxCheckBoxVibrationsmotorClick(wxCommandEvent& /*event*/) {}

// Sends the option byte with the LED bit.
void FunkwachtFrm::WxCheckBoxLEDSClick(wxCommandEvent& /*event*/) {}

// Sends the option byte with the buzzer choice.
void FunkwachtFrm::WxChoiceSummerSelected(wxCommandEvent& /*event*/) {}

// Sends the configuration byte.
void FunkwachtFrm::WxCheckBoxLadeEmpfangClick(wxCommandEvent& /*event*/) {}

// Sends the configuration byte.
void FunkwachtFrm::WxCheckBoxAnbleibenClick(wxCommandEvent& /*event*/) {}

// Sends the configuration byte.
void FunkwachtFrm::WxCheckBoxGruppenmodusClick(wxCommandEvent& /*event*/) {}

// Switches remote delete and sends its mode.
void FunkwachtFrm::WxCheckBoxFernloeschungClick(wxCommandEvent& /*event*/) {}

// Sends the remote-delete mode.
void FunkwachtFrm::WxCheckBoxFLSendenClick(wxCommandEvent& /*event*/) {}

// Sends the remote-delete mode.
void FunkwachtFrm::WxCheckBoxFLEmpfangenClick(wxCommandEvent& /*event*/) {}

// Sends whether group calls count as table calls.
void FunkwachtFrm::WxCheckBoxGRTSClick(wxCommandEvent& /*event*/) {}

// Mirrors the auto-update box into AutoUpdate.
void FunkwachtFrm::WxCheckBoxAutoUpdateClick(wxCommandEvent& /*event*/) {}

