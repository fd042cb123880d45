// Setting controls from values read from the pager or a file. Setting a
// control from the program raises no event, so nothing is sent back.
#pragma once

class FunkwachtFrm;

// Remote-delete mode v (0..9): bit value 4 goes to RemoteDeleteFlag4, the
// rest decides the three boxes. Other values than 0..3 change no box, unless
// `otherAsOff`, when they act as 0.
void ApplyRemoteDeleteMode(FunkwachtFrm* f, int v, bool otherAsOff = false);

// The buzzer control of the model, the vibration and LED boxes from
// VibrationFlags.
void ApplyVibrationFlags(FunkwachtFrm* f);

// The three configuration boxes from the configuration value.
void ApplyConfigValue(FunkwachtFrm* f, int v);
