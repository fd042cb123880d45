// The link's timers and the boot-loader command.
#include <hidapi/hidapi.h>

#include "link/Link.h"
#include "window/Controls.h"

// Link watch: notices a lost pager.
void FunkwachtFrm::WxTimerPollTimer(wxTimerEvent& /*event*/) {}

// Reconnect: looks for the pager every 100 ms.
void FunkwachtFrm::WxTimerConnectTimer(wxTimerEvent& /*event*/) {}

// Switches the pager to its boot loader and releases it.
void FunkwachtFrm::WxButtonBootloaderClick(wxCommandEvent& /*event*/) {}
