/*
 * Turns values read from the pager or a file into control states, each function writing only its
 * own controls; which buzzer control is set depends on PagerModel.
 */
#include "protocol/SettingsApply.h"

#include "config/Config.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"

void ApplyRemoteDeleteMode(FunkwachtFrm* f, int v, bool otherAsOff)
{
    // Example: v = 7 sets the flag and leaves 3, so both sub-boxes are checked; v = 9 has no 4 bit
    // and stays 9, changing no box unless otherAsOff.
    if (v & 4) {
        RemoteDeleteFlag4 = 1;
        v -= 4;
    } else {
        RemoteDeleteFlag4 = 0;
    }
    if (otherAsOff && (v < 0 || v > 3))
        v = 0;
    switch (v) {
    case 0:
        f->WxCheckBoxFernloeschung->SetValue(false);
        f->WxCheckBoxFLEmpfangen->Show(false);
        f->WxCheckBoxFLSenden->Show(false);
        break;
    case 1:
    case 2:
    case 3:
        f->WxCheckBoxFernloeschung->SetValue(true);
        // Bit 1 checks the send box and bit 2 the receive box, so v = 2 shows both but checks only
        // receiving.
        f->WxCheckBoxFLSenden->SetValue((v & 1) != 0);
        f->WxCheckBoxFLSenden->Show(true);
        f->WxCheckBoxFLEmpfangen->SetValue((v & 2) != 0);
        f->WxCheckBoxFLEmpfangen->Show(true);
        break;
    default:
        break;
    }
}

void ApplyVibrationFlags(FunkwachtFrm* f)
{
    // Models above 19 use the three-way choice: buzzer bit 2 wins over the quiet bit 8, and
    // neither bit means off.
    if (PagerModel > 19) {
        int item = 2; // "Summer aus"
        if (VibrationFlags & 2)
            item = 0; // "Summer laut"
        else if (VibrationFlags & 8)
            item = 1; // "Summer leise"
        f->WxChoiceSummer->SetSelection(item);
    } else {
        f->WxCheckBoxSummer->SetValue((VibrationFlags & 2) != 0);
    }
    f->WxCheckBoxVibrationsmotor->SetValue((VibrationFlags & 1) != 0);
    f->WxCheckBoxLEDS->SetValue((VibrationFlags & 4) != 0);
}

void ApplyConfigValue(FunkwachtFrm* f, int v)
{
    f->WxCheckBoxLadeEmpfang->SetValue((v & 1) != 0);
    f->WxCheckBoxAnbleiben->SetValue((v & 2) != 0);
    f->WxCheckBoxGruppenmodus->SetValue((v & 4) != 0);
}
