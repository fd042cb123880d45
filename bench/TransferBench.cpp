// Bulk transfer benchmark: the real window against the simulated pager
// (answering 1 ms after each command), 64 entries. Prints, side by side in
// one run, the link floor (the same commands sent with the link's own
// drain/write/poll loop through hidapi alone, no window, with the 50 ms pause
// that "PC -> Pager" makes after the remote-delete text), every transfer's
// time and its ratio to the floor, and how the 10th (and last) transfer of
// the process compares with the 1st. Then the other operations that talk to
// the pager through the window's transaction: the settings read, the
// start-up refresh and learn mode (start, and the end when a button is
// heard), each against its own floor. Figures only; it exits non-zero only
// when the run itself went wrong. Needs a display (scripts/with-display.sh).
//
//   TransferBench [rounds]      rounds of "PC -> Pager" + "Pager -> PC", default 50
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <numeric>
#include <string>
#include <utility>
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
// poll every 2 ms for the reply; after the remote-delete text of "PC ->
// Pager" the transfer's 50 ms pause and its one discarded read.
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
        if (cmd.rfind(">Setze Text_Fernloeschung:", 0) == 0) {
            wxMilliSleep(50);
            hid_read(dev, in, kReportLength);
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

// One operation measured apart from the transfers: its time per run, the
// commands it sent, and the floor of those commands.
struct Operation {
    Operation(const char* n, std::function<void()> r) : name(n), run(std::move(r)) {}
    const char* name;
    std::function<void()> run;
    std::vector<double> times;
    std::vector<std::string> commands;
    std::vector<double> floors;
};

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

    // The other operations that go through the window's transaction, a few
    // repetitions each. The start-up refresh meets a repeater that takes the
    // test but is never current, which spares it the fixed pauses of the
    // repeater exchange (they are waits, not the window's cost).
    std::vector<Operation> ops = {
        {"settings read", [&] { frame->ReadPagerSettings(); }},
        {"start-up refresh",
         [&] {
             sim.SetReplyOverride([](const std::string& cmd) -> std::optional<std::string> {
                 if (cmd == ">Setze Repeatertest:1")
                     return std::string("Setze Repeatertest uebernommen");
                 if (cmd == ">Lese Repeaterstatus")
                     return std::string("Repeaterstatus: 00");
                 return std::nullopt;
             });
             RefreshPending = 1;
             wxTimerEvent tick(*frame->WxTimerStartup);
             frame->GetEventHandler()->ProcessEvent(tick);
             frame->WxTimerStartup->Stop();
             sim.SetReplyOverride(nullptr);
         }},
        {"learn start", [&] { Click(frame->WxButtonL[0]); }},
        {"learn end",
         [&] {
             // A call button heard: one countdown tick reads its report,
             // switches learn mode off and shows the page again.
             static uint8_t next = 0;
             const uint8_t id[5] = {250, 251, 252, 253, next++};
             sim.PressButton(id);
             wxTimerEvent tick(*frame->WxTimerLernen);
             frame->GetEventHandler()->ProcessEvent(tick);
         }},
        // No command: what the learn end and "Pager -> PC" add by showing
        // the page again.
        {"entry page shown", [&] { frame->ShowEntryPage(); }},
    };
    for (int i = 0; i < 20; ++i) {
        for (Operation& op : ops) {
            sim.ClearLog();
            const auto t0 = Clock::now();
            op.run();
            op.times.push_back(MsSince(t0));
            if (i == 0)
                op.commands = sim.Commands();
            Pump(30); // the toolkit draws in between, as between timer ticks
        }
    }
    frame->WxTimerLernen->Stop();
    const int otherBoxes = hook.boxes - okBoxes;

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
        for (Operation& op : ops)
            if (!op.commands.empty())
                op.floors.push_back(LinkFloor(op.commands));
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
    std::printf("Transfer benchmark: 64 entries, simulator latency 1 ms, %d rounds\n\n", rounds);
    std::printf("floor: the same commands through hidapi alone (drain, write, 2 ms polls,\n"
                "the 50 ms pause of \"PC -> Pager\"), median of 5 runs\n");
    for (const Row& r : rows)
        std::printf("  %-12s %3zu commands  floor %7.1f ms\n", r.name, r.commands, r.floor);

    std::printf("\neach transfer through the window, in ms and as a multiple of its floor:\n");
    std::printf("%6s %14s %8s %14s %8s\n", "round", "PC -> Pager", "x floor", "Pager -> PC",
                "x floor");
    for (int i = 0; i < rounds; ++i)
        std::printf("%6d %14.1f %8.2f %14.1f %8.2f\n", i + 1, toPager[i], toPager[i] / rows[0].floor,
                    toPc[i], toPc[i] / rows[1].floor);

    std::printf("\n  send: the same commands through SendCommand alone (trace, redraw)\n");
    std::printf("%-12s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "", "floor ms", "first ms",
                "median ms", "worst ms", "ms/cmd", "send ms", "1st/floor", "med/floor",
                "max/floor", "tr/send");
    for (const Row& r : rows) {
        const double med = Median(r.times);
        const double worst = *std::max_element(r.times.begin(), r.times.end());
        std::printf("%-12s %9.1f %9.1f %9.1f %9.1f %9.2f %9.1f %9.2f %9.2f %9.2f %9.2f\n", r.name,
                    r.floor, r.times.front(), med, worst, med / static_cast<double>(r.commands),
                    r.send, r.times.front() / r.floor, med / r.floor, worst / r.floor,
                    med / r.send);
    }
    // Growth over a session: the n-th transfer of each kind against the 1st,
    // and, less sensitive to one slow run, the medians of the last and first
    // five rounds.
    auto part = [](const std::vector<double>& v, size_t from) {
        return Median(std::vector<double>(v.begin() + from, v.begin() + from + 5));
    };
    if (rounds >= 10)
        std::printf("10th/1st: PC -> Pager %.2f, Pager -> PC %.2f\n", toPager[9] / toPager[0],
                    toPc[9] / toPc[0]);
    std::printf("last/1st (round %d): PC -> Pager %.2f, Pager -> PC %.2f\n", rounds,
                toPager.back() / toPager.front(), toPc.back() / toPc.front());
    if (rounds >= 10)
        std::printf("median of rounds %d-%d / 1-5: PC -> Pager %.2f, Pager -> PC %.2f\n",
                    rounds - 4, rounds, part(toPager, rounds - 5) / part(toPager, 0),
                    part(toPc, rounds - 5) / part(toPc, 0));

    std::printf("\nother operations through the window, median of %zu runs:\n",
                ops.front().times.size());
    std::printf("%-18s %5s %9s %9s %9s\n", "", "cmds", "ms", "floor ms", "x floor");
    for (const Operation& op : ops) {
        if (op.commands.empty()) {
            std::printf("%-18s %5d %9.2f %9s %9s\n", op.name, 0, Median(op.times), "-", "-");
            continue;
        }
        const double floor = Median(op.floors);
        std::printf("%-18s %5zu %9.2f %9.2f %9.2f\n", op.name, op.commands.size(),
                    Median(op.times), floor, Median(op.times) / floor);
    }
    std::printf("\nmessage boxes answered: %d (expected %d success boxes), %d during the other "
                "operations (expected 0)\n",
                okBoxes, rounds, otherBoxes);

    hook.Unregister();
    frame->Destroy();
    Pump(20);
    wxEntryCleanup();
    return okBoxes == rounds && otherBoxes == 0 ? 0 : 1;
}
