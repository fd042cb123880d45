// State of the USB HID link to the pager. Only the GUI thread touches it.
#pragma once

#include <cstdint>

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

// Closes an open device and sets Device to none (the one place that does).
void CloseDevice();

// Back to the initial link state; closes an open device. For tests.
void ResetLinkState();
