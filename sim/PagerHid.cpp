// The hidapi functions that the tool uses, over the one simulated pager.
// Same signatures as the installed <hidapi/hidapi.h>, hidapi's semantics:
// 65-byte output reports with report id 0 first; reads give the 64 data
// bytes without report id, 0 when nothing waits (non-blocking), -1 once the
// device is gone. A handle opened before an unplug stays dead after a replug,
// and a closed handle stays invalid for good: its memory is kept, so no later
// open gets the same address.
#include <hidapi/hidapi.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PagerSim.h"
#include "SimHooks.h"
#include "link/PagerIds.h"

struct hid_device_ {
    unsigned generation = 0; // the pager's plug generation at open
    bool nonblocking = false;
    std::wstring error;
};

namespace pagersim {

// Reaches into the pager for the device side of the link.
struct DeviceSide {
    static Pager& P() { return Sim(); }

    // Enumerated and openable: plugged in and not in the boot loader (which
    // presents its own USB identity).
    static bool Present() { return P().plugged_ && !P().mem_.inBootloader; }

    static bool Alive(const hid_device* d) { return P().plugged_ && d->generation == P().generation_; }

    // A new handle, like a newly opened hidraw file, starts with nothing to
    // read: what waited for an earlier handle is gone.
    static hid_device* Open()
    {
        auto* d = new hid_device;
        d->generation = P().generation_;
        ++P().openCount_;
        ++P().openHandles_;
        P().input_.clear();
        return d;
    }

    static void Closed() { --P().openHandles_; }
    static void Invalid() { ++P().invalidHandleCalls_; }

    // One output report arrives (already checked: alive, report id 0).
    static void Receive(const unsigned char* data, size_t length)
    {
        Pager& p = P();
        std::memset(p.lastOutput_, 0, sizeof p.lastOutput_);
        std::memcpy(p.lastOutput_, data, length);
        size_t n = 0;
        while (1 + n < sizeof p.lastOutput_ && p.lastOutput_[1 + n] != 0)
            ++n;
        const std::string command(reinterpret_cast<const char*>(p.lastOutput_ + 1), n);
        p.log_.push_back(command);
        ++p.commandCount_;

        std::string reply;
        bool answered = false;
        if (p.unplugAt_ && p.commandCount_ >= p.unplugAt_) {
            p.unplugAt_ = 0;
            p.Unplug(); // the command arrived, then the pager was gone
        } else if (p.stopFrom_ && p.commandCount_ >= p.stopFrom_) {
            // deaf: the command is neither taken in nor answered
        } else {
            std::optional<std::string> own;
            if (p.override_)
                own = p.override_(command);
            if (own) { // the test answers in the pager's place
                reply = *own;
                answered = !reply.empty();
            } else {
                reply = p.Answer(command);
                answered = !reply.empty();
                if (answered && p.garbleSet_) {
                    p.garbleSet_ = false;
                    reply = p.garble_;
                }
            }
        }
        if (answered)
            p.Queue(reply, true);
        detail::AfterCommand(command);
    }

    // The first report that is readable now, if any. `newRead`: this is a
    // read of its own (not a later look of the same waiting read), which
    // counts for replies due on the n-th read.
    static int Deliver(unsigned char* data, size_t length, bool newRead)
    {
        Pager& p = P();
        if (newRead)
            for (auto& r : p.input_)
                if (r.readsNeeded > 0)
                    --r.readsNeeded;
        const auto now = std::chrono::steady_clock::now();
        for (auto it = p.input_.begin(); it != p.input_.end(); ++it) {
            if (it->readsNeeded == 0 && it->readyAt <= now) {
                const size_t n = length < sizeof it->data ? length : sizeof it->data;
                std::memcpy(data, it->data, n);
                detail::Delivered(std::string(reinterpret_cast<const char*>(it->data),
                                              strnlen(reinterpret_cast<const char*>(it->data),
                                                      sizeof it->data)));
                p.input_.erase(it);
                return int(n);
            }
        }
        return 0;
    }

    // A report that becomes readable with time alone.
    static bool Coming()
    {
        for (const auto& r : P().input_)
            if (r.readsNeeded == 0)
                return true;
        return false;
    }
};

namespace {

std::set<hid_device*>& Handles()
{
    static std::set<hid_device*> h;
    return h;
}

// Closed handles, never freed, so that their addresses are never reused.
std::vector<std::unique_ptr<hid_device>>& Retired()
{
    static std::vector<std::unique_ptr<hid_device>> r;
    return r;
}

std::wstring& GlobalError()
{
    static std::wstring e;
    return e;
}

// A handle the program got from hid_open and has not closed.
bool Known(hid_device* dev)
{
    if (dev && Handles().count(dev))
        return true;
    DeviceSide::Invalid();
    GlobalError() = L"Invalid device handle";
    return false;
}

bool Matches(unsigned short vid, unsigned short pid)
{
    return (vid == 0 || vid == kPagerVendorId) && (pid == 0 || pid == kPagerProductId);
}

int Read(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    if (!Known(dev))
        return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (bool first = true;; first = false) {
        if (!DeviceSide::Alive(dev)) {
            dev->error = L"No such device";
            return -1;
        }
        if (!data || length == 0) {
            dev->error = L"Invalid buffer";
            return -1;
        }
        const int n = DeviceSide::Deliver(data, length, first);
        if (n > 0 || milliseconds == 0)
            return n;
        if (milliseconds > 0 && std::chrono::steady_clock::now() >= until)
            return 0;
        // Waiting without end for a report that nothing can send would hang
        // the caller for good: such a read returns 0.
        if (milliseconds < 0 && !DeviceSide::Coming() && !detail::ControlOpen())
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        detail::Enter();
    }
}

} // namespace
} // namespace pagersim

using pagersim::DeviceSide;

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    pagersim::detail::Enter();
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    pagersim::detail::Enter();
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                   unsigned short product_id)
{
    pagersim::detail::Enter();
    if (!DeviceSide::Present() || !pagersim::Matches(vendor_id, product_id))
        return nullptr;
    auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    if (!info)
        return nullptr;
    info->path = strdup("pagersim:0");
    info->vendor_id = kPagerVendorId;
    info->product_id = kPagerProductId;
    info->serial_number = wcsdup(L"0001");
    info->release_number = 0x0100;
    info->manufacturer_string = wcsdup(L"Rufboje");
    info->product_string = wcsdup(L"Pager");
    info->usage_page = 0xFF00;
    info->usage = 0x01;
    info->interface_number = 0;
    info->next = nullptr;
    info->bus_type = HID_API_BUS_USB;
    return info;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t* serial_number)
{
    pagersim::detail::Enter();
    if (!DeviceSide::Present() || !pagersim::Matches(vendor_id, product_id)
        || (serial_number && std::wcscmp(serial_number, L"0001") != 0)) {
        pagersim::GlobalError() = L"No HID devices with requested VID/PID found in the system.";
        return nullptr;
    }
    hid_device* d = DeviceSide::Open();
    pagersim::Handles().insert(d);
    pagersim::GlobalError().clear();
    pagersim::detail::Note("OPEN");
    return d;
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    pagersim::detail::Enter();
    if (!pagersim::Known(dev))
        return -1;
    dev->nonblocking = nonblock != 0;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    pagersim::detail::Enter();
    if (!pagersim::Known(dev))
        return -1;
    if (!DeviceSide::Alive(dev)) {
        dev->error = L"No such device";
        return -1;
    }
    if (!data || length == 0 || length > 65) {
        dev->error = L"Output report must be 1 to 65 bytes";
        return -1;
    }
    if (data[0] != 0) {
        dev->error = L"The pager uses no numbered reports: report id must be 0";
        return -1;
    }
    DeviceSide::Receive(data, length);
    dev->error.clear();
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length,
                                                 int milliseconds)
{
    pagersim::detail::Enter();
    return pagersim::Read(dev, data, length, milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    pagersim::detail::Enter();
    if (!pagersim::Known(dev))
        return -1;
    return pagersim::Read(dev, data, length, dev->nonblocking ? 0 : -1);
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    pagersim::detail::Enter();
    if (!dev)
        return;
    if (!pagersim::Handles().erase(dev)) {
        DeviceSide::Invalid();
        return;
    }
    DeviceSide::Closed();
    pagersim::Retired().emplace_back(dev);
    pagersim::detail::Note("CLOSE");
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    if (!dev || !pagersim::Handles().count(dev))
        return pagersim::GlobalError().empty() ? L"Success" : pagersim::GlobalError().c_str();
    return dev->error.empty() ? L"Success" : dev->error.c_str();
}

} // extern "C"
