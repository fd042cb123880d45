// State of the USB HID link to the pager. Only the GUI thread touches it.
#pragma once

#include <cstdint>
#include <string>

struct hid_device_;
struct hid_device_info;

constexpr int kReportLength = 65;   // report id plus 64 data bytes
constexpr int kMaxCommandLength = 63;

extern hid_device_* Device;           // the open pager, or nullptr
extern hid_device_info* DeviceList;   // the last enumeration
extern int32_t Connected;
extern int32_t TransferBusy;
extern int32_t RefreshPending;
extern char CommandText[96];
extern unsigned char OutputReport[kReportLength];
extern unsigned char InputReport[96];
extern char ReplyText[96];

// The text of the report that a read returning `got` put into InputReport:
// up to its NUL, at most 64 characters, never past the bytes read.
std::string InputReportText(int got);

// Closes an open device and sets Device to none (the one place that does).
void CloseDevice();

// Back to the initial link state; closes an open device. For tests.
void ResetLinkState();
