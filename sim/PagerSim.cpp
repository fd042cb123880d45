// Placeholder: the simulated pager is built in its own change.
#include "PagerSim.h"
#include <hidapi/hidapi.h>

namespace pagersim {
Pager& Sim() { static Pager p; return p; }
} // namespace pagersim

extern "C" {
int hid_init(void) { return 0; }
int hid_exit(void) { return 0; }
struct hid_device_info* hid_enumerate(unsigned short, unsigned short) { return nullptr; }
void hid_free_enumeration(struct hid_device_info*) {}
hid_device* hid_open(unsigned short, unsigned short, const wchar_t*) { return nullptr; }
int hid_set_nonblocking(hid_device*, int) { return 0; }
int hid_write(hid_device*, const unsigned char*, size_t) { return -1; }
int hid_read(hid_device*, unsigned char*, size_t) { return -1; }
int hid_read_timeout(hid_device*, unsigned char*, size_t, int) { return -1; }
void hid_close(hid_device*) {}
const wchar_t* hid_error(hid_device*) { return L""; }
}
namespace pagersim {
void Pager::Reset(const std::string& version) { mem_ = Memory(); mem_.version = version; }
void Pager::Unplug() {}
} // namespace pagersim
