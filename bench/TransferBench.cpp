// Bulk transfer benchmark: the real window against the simulated pager
// (answering 1 ms after each command), 64 entries. Prints the time of each
// kind of transfer, the link floor of the same transactions (the same
// commands sent with the link's own drain/write/poll loop, no window), their
// ratio, and how much slower the last transfer of a long session is than the
// first. Needs a display (scripts/with-display.sh).
//
//   TransferBench [rounds]      rounds of "PC -> Pager" + "Pager -> PC", default 50
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include <hidapi/hidapi.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "PagerSim.h"
#include "link/Link.h"
#include "link/PagerIds.h"
#include "protocol/wire/Model.h"
#include "window/Controls.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Answers every modal box with OK at once (the success box of "PC -> Pager").
class AnswerOk : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override
    {
        ++boxes;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
public:
    int boxes = 0;
};

void Pump(int ms)
{
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(ms > 0 ? ms : 1);
    loop.Run();
}

double Click(wxWindow* button)
{
    wxCommandEvent ev(wxEVT_BUTTON, button->GetId());
    ev.SetEventObject(button);
    const auto t0 = Clock::now();
    button->GetEventHandler()->ProcessEvent(ev);
    return MsSince(t0);
}

// The transactions alone, as the link runs them: drain, write one report,
// poll every 2 ms for the reply.
double LinkFloor(const std::vector<std::string>& commands)
{
    hid_device* dev = hid_open(kPagerVendorId, kPagerProductId, nullptr);
    if (!dev)
        return -1;
    hid_set_nonblocking(dev, 1);
    unsigned char out[kReportLength];
    unsigned char in[kReportLength];
    const auto t0 = Clock::now();
    for (const std::string& cmd : commands) {
        for (int reads = 1; reads <= 5; ++reads) {
            if (hid_read(dev, in, kReportLength) == 0)
                break;
            if (reads < 5)
                wxMilliSleep(1);
        }
        std::fill(std::begin(out), std::end(out), 0);
        std::copy(cmd.begin(), cmd.begin() + std::min<size_t>(cmd.size(), kMaxCommandLength),
                  out + 1);
        hid_write(dev, out, kReportLength);
        for (int reads = 0; reads < 1500; ++reads) {
            if (hid_read(dev, in, kReportLength) > 0)
                break;
            wxMilliSleep(2);
        }
    }
    const double ms = MsSince(t0);
    hid_close(dev);
    return ms;
}

double SendAll(FunkwachtFrm* frame, const std::vector<std::string>& commands)
{
    const auto t0 = Clock::now();
    for (const std::string& cmd : commands)
        frame->SendCommand(cmd.c_str());
    return MsSince(t0);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50;

    wxApp::SetInstance(new wxApp());
    int wxArgc = 1; // the toolkit sees none of our arguments
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "TransferBench: the toolkit could not start (no display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    AnswerOk hook;
    hook.Register();

    pagersim::Pager& sim = pagersim::Sim();
    sim.Reset("Rufboje RB-K7 V2.3");
    sim.SetLatencyMs(1);

    auto* frame = new FunkwachtFrm(nullptr);
    frame->Show(true);
    const auto ready = Clock::now();
    while (!frame->WxButtonPagerPc->IsEnabled() && MsSince(ready) < 5000)
        Pump(10);
    Pump(50);
    if (EntryCount != 64) {
        std::fprintf(stderr, "TransferBench: the pager was not found as a 64-entry model\n");
        return 1;
    }

    std::vector<double> toPager, toPc;
    std::vector<std::string> toPagerCommands, toPcCommands;
    for (int i = 0; i < rounds; ++i) {
        sim.ClearLog();
        toPager.push_back(Click(frame->WxButtonPcPager));
        if (i == 0)
            toPagerCommands = sim.Commands();
        Pump(2);
        sim.ClearLog();
        toPc.push_back(Click(frame->WxButtonPagerPc));
        if (i == 0)
            toPcCommands = sim.Commands();
        Pump(2);
    }
    const int okBoxes = hook.boxes;

    // The same transactions through the window's SendCommand alone (with its
    // trace and redraw, without the transfer loop), then through hidapi alone;
    // the median of a few repetitions each.
    std::vector<double> sendPager, sendPc, floorPager, floorPc;
    for (int i = 0; i < 3; ++i) {
        sendPager.push_back(SendAll(frame, toPagerCommands));
        sendPc.push_back(SendAll(frame, toPcCommands));
    }
    CloseDevice(); // the window's handle; the floor opens its own
    for (int i = 0; i < 5; ++i) {
        floorPager.push_back(LinkFloor(toPagerCommands));
        floorPc.push_back(LinkFloor(toPcCommands));
    }

    struct Row {
        const char* name;
        const std::vector<double>& times;
        size_t commands;
        double send;
        double floor;
    } rows[] = {
        {"PC -> Pager", toPager, toPagerCommands.size(), Median(sendPager), Median(floorPager)},
        {"Pager -> PC", toPc, toPcCommands.size(), Median(sendPc), Median(floorPc)},
    };
    std::printf("Transfer benchmark: 64 entries, simulator latency 1 ms, %d rounds\n", rounds);
    std::printf("  transfer: median time of one transfer through the window\n"
                "  send: the same commands through SendCommand alone (trace, redraw)\n"
                "  floor: the same commands through hidapi alone (drain, write, 2 ms polls)\n");
    std::printf("%-12s %5s %9s %9s %9s %8s %9s %9s %9s %9s %9s\n", "", "cmds", "first ms",
                "median ms", "last ms", "ms/cmd", "send ms", "floor ms", "tr/send", "tr/floor",
                "last/1st");
    for (const Row& r : rows) {
        const double med = Median(r.times);
        std::printf("%-12s %5zu %9.1f %9.1f %9.1f %8.2f %9.1f %9.1f %9.2f %9.2f %9.2f\n", r.name,
                    r.commands, r.times.front(), med, r.times.back(),
                    med / static_cast<double>(r.commands), r.send, r.floor, med / r.send,
                    med / r.floor, r.times.back() / r.times.front());
    }
    if (rounds >= 50) {
        std::printf("50th/1st: PC -> Pager %.2f, Pager -> PC %.2f\n", toPager[49] / toPager[0],
                    toPc[49] / toPc[0]);
        // Less sensitive to a single slow run: medians of rounds 1-5 and 46-50.
        auto part = [](const std::vector<double>& v, int from) {
            return Median(std::vector<double>(v.begin() + from, v.begin() + from + 5));
        };
        std::printf("median of rounds 46-50 / 1-5: PC -> Pager %.2f, Pager -> PC %.2f\n",
                    part(toPager, 45) / part(toPager, 0), part(toPc, 45) / part(toPc, 0));
    }
    std::printf("message boxes answered: %d (expected %d success boxes)\n", okBoxes, rounds);

    hook.Unregister();
    frame->Destroy();
    Pump(20);
    wxEntryCleanup();
    return okBoxes == rounds ? 0 : 1;
}
