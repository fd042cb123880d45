// The pager's single settings: reading them after a connection and sending
// each one as soon as its control changes.
#include <cstdio>
#include <cstring>
#include <string>

#include "config/Config.h"
#include "link/Link.h"
#include "link/Trace.h"
#include "protocol/ProtocolState.h"
#include "protocol/SettingsApply.h"
#include "protocol/wire/SettingsWire.h"
#include "window/Controls.h"

namespace {
bool ReplyHas(const char* keyword) { return std::strstr(ReplyText, keyword) != nullptr; }

// One ">List" exchange: true when it was answered with the keyword.
bool ListSetting(FunkwachtFrm* f, const char* command, const char* keyword)
{
    return f->SendCommand(command) == 1 && ReplyHas(keyword);
}

// Sends CommandText and shows the error box when the exchange fails or the
// reply lacks `expected`.
void SendSetting(FunkwachtFrm* f, const char* expected)
{
    if (f->SendCommand(CommandText) != 1 || !ReplyHas(expected))
        f->ReportTransferError();
}

void SendVibrationFlags(FunkwachtFrm* f)
{
    std::snprintf(CommandText, sizeof CommandText, ">Setze E_Vibration:%03i",
                  static_cast<int>(VibrationFlags));
    SendSetting(f, "uebernommen");
}

void SetVibrationBit(bool on, uint8_t bit)
{
    if (on)
        VibrationFlags = static_cast<uint8_t>(VibrationFlags | bit);
    else
        VibrationFlags = static_cast<uint8_t>(VibrationFlags & ~bit);
}

// Rebuilds the configuration byte from its three boxes and sends it.
void SendConfigFlags(FunkwachtFrm* f)
{
    ConfigFlags = static_cast<uint8_t>((f->WxCheckBoxLadeEmpfang->GetValue() ? 1 : 0) +
                                       (f->WxCheckBoxAnbleiben->GetValue() ? 2 : 0) +
                                       (f->WxCheckBoxGruppenmodus->GetValue() ? 4 : 0));
    std::snprintf(CommandText, sizeof CommandText, ">Setze Konfiguration:%i",
                  static_cast<int>(ConfigFlags));
    SendSetting(f, "Konfiguration");
}

void SendRemoteDeleteMode(FunkwachtFrm* f, int mode)
{
    std::snprintf(CommandText, sizeof CommandText, ">Setze Modus_Fernloeschung:%i", mode);
    SendSetting(f, "uebernommen");
}

// Hides the two remote-delete sub-boxes; their check states stay.
void HideRemoteDeleteOptions(FunkwachtFrm* f)
{
    f->WxCheckBoxFLEmpfangen->Show(false);
    f->WxCheckBoxFLSenden->Show(false);
}

// Either sub-box: sends the mode they give, or switches remote delete off
// when both are unchecked.
void RemoteDeleteOptionChanged(FunkwachtFrm* f)
{
    const bool send = f->WxCheckBoxFLSenden->GetValue();
    const bool receive = f->WxCheckBoxFLEmpfangen->GetValue();
    if (!send && !receive) {
        HideRemoteDeleteOptions(f);
        f->WxCheckBoxFernloeschung->SetValue(false);
        SendRemoteDeleteMode(f, RemoteDeleteDigit(false, false, false, RemoteDeleteFlag4));
        return;
    }
    SendRemoteDeleteMode(f, RemoteDeleteDigit(true, send, receive, RemoteDeleteFlag4));
}
} // namespace

// Reads the six settings from the pager into the controls. A failed setting
// keeps its old value; all failures give one error box at the end. A free
// text read replaces the stored one and is shown, except where the user has
// changed it and no pager has taken that change yet: it is kept, to be sent
// by the next "PC -> Pager". The grids keep what the user typed there, which
// the tables take at the next ReadEntryPage.
void FunkwachtFrm::ReadPagerSettings()
{
    if (AutoUpdate == 0)
        return;
    HandlerScope scope(this);
    bool error = false;
    AppendTrace(WxRichTextRX, "Pager Parameter\r\n");

    int digit = 0;
    std::string text;

    if (ListSetting(this, ">List Modus_Fernloeschung", "Fernloeschung") &&
        ReadDigitAfterColon(ReplyText, digit))
        ApplyRemoteDeleteMode(this, digit);
    else
        error = true;

    if (ListSetting(this, ">List Text_Fernloeschung", "Text_Fernloeschung") &&
        ReadTextAfterColon(ReplyText, text)) {
        TextReadWithSettings(FreeText::RemoteDeleteText, text);
    } else {
        error = true;
    }

    if (ListSetting(this, ">List Adresstext", "Adresstext") && ReadTextAfterColon(ReplyText, text)) {
        TextReadWithSettings(FreeText::PagerName, text);
    } else {
        error = true;
    }

    if (ListSetting(this, ">List Debug", "Debug") && ReadPrintableDigitAfterColon(ReplyText, digit))
        WxCheckBoxBatteriespannung->SetValue((digit & 1) != 0);
    else
        error = true;

    uint8_t vibration = 0;
    char valueChar = 0;
    if (ListSetting(this, ">List E_Vibration", "E_Vibration") &&
        ReadVibration(ReplyText, vibration, valueChar)) {
        VibrationFlags = vibration;
        ApplyVibrationFlags(this);
    } else {
        error = true;
    }

    if (!ListSetting(this, ">List Konfiguration", "Konfiguration") ||
        !ReadDigitAfterColon(ReplyText, digit)) {
        ReportTransferError();
        ShowFreeTextsKeepingEdits();
        return;
    }
    ApplyConfigValue(this, digit);
    if (error)
        ReportTransferError();

    ShowFreeTextsKeepingEdits();
}

// Sends the battery-voltage switch.
void FunkwachtFrm::WxCheckBoxBatteriespannungClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    std::snprintf(CommandText, sizeof CommandText, "%s",
                  WxCheckBoxBatteriespannung->GetValue() ? ">Setze Debug:001" : ">Setze Debug:000");
    SendSetting(this, "uebernommen");
}

// Sends the option byte with the buzzer bit.
void FunkwachtFrm::WxCheckBoxSummerClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    SetVibrationBit(WxCheckBoxSummer->GetValue(), 2);
    SendVibrationFlags(this);
}

// Sends the option byte with the vibration bit.
void FunkwachtFrm::WxCheckBoxVibrationsmotorClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    SetVibrationBit(WxCheckBoxVibrationsmotor->GetValue(), 1);
    SendVibrationFlags(this);
}

// Sends the option byte with the LED bit.
void FunkwachtFrm::WxCheckBoxLEDSClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    SetVibrationBit(WxCheckBoxLEDS->GetValue(), 4);
    SendVibrationFlags(this);
}

// Sends the option byte with the buzzer choice: loud, quiet or off.
void FunkwachtFrm::WxChoiceSummerSelected(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    const int item = WxChoiceSummer->GetSelection();
    VibrationFlags = static_cast<uint8_t>(VibrationFlags & ~(2 | 8));
    if (item == 0)
        VibrationFlags = static_cast<uint8_t>(VibrationFlags | 2);
    else if (item == 1)
        VibrationFlags = static_cast<uint8_t>(VibrationFlags | 8);
    SendVibrationFlags(this);
}

// Sends the configuration byte.
void FunkwachtFrm::WxCheckBoxLadeEmpfangClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    SendConfigFlags(this);
}

// Sends the configuration byte.
void FunkwachtFrm::WxCheckBoxAnbleibenClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    SendConfigFlags(this);
}

// Sends the configuration byte.
void FunkwachtFrm::WxCheckBoxGruppenmodusClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    SendConfigFlags(this);
}

// Switches remote delete: on means sending and receiving, off hides the
// sub-boxes.
void FunkwachtFrm::WxCheckBoxFernloeschungClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    if (WxCheckBoxFernloeschung->GetValue()) {
        WxCheckBoxFLSenden->SetValue(true);
        WxCheckBoxFLEmpfangen->SetValue(true);
        WxCheckBoxFLEmpfangen->Show(true);
        WxCheckBoxFLSenden->Show(true);
        SendRemoteDeleteMode(this, RemoteDeleteDigit(true, true, true, RemoteDeleteFlag4));
    } else {
        HideRemoteDeleteOptions(this);
        SendRemoteDeleteMode(this, RemoteDeleteDigit(false, false, false, RemoteDeleteFlag4));
    }
}

// Sends the remote-delete mode.
void FunkwachtFrm::WxCheckBoxFLSendenClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    RemoteDeleteOptionChanged(this);
}

// Sends the remote-delete mode.
void FunkwachtFrm::WxCheckBoxFLEmpfangenClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    RemoteDeleteOptionChanged(this);
}

// Sends whether group calls count as table calls.
void FunkwachtFrm::WxCheckBoxGRTSClick(wxCommandEvent& /*event*/)
{
    HandlerScope scope(this);
    std::snprintf(CommandText, sizeof CommandText, "%s",
                  WxCheckBoxGRTS->GetValue() ? ">Setze GRTS:001" : ">Setze GRTS:000");
    SendSetting(this, "uebernommen");
}

// Mirrors the auto-update box into AutoUpdate.
void FunkwachtFrm::WxCheckBoxAutoUpdateClick(wxCommandEvent& /*event*/)
{
    AutoUpdate = WxCheckBoxAutoUpdate->GetValue() ? 1 : 0;
}
