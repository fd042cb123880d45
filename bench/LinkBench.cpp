// Cost of one command transaction against the simulated pager, with the
// trace views holding 0, 1,000 and 10,000 lines. Prints the median and the
// quickest time of a transaction and the median of its parts; exits with 1
// when the cost after 10,000 lines exceeds 1.5 times the cost after 0 lines
// (compared on the quickest runs: the machine's load only ever adds). Needs
// a display (scripts/with-display.sh ./build/LinkBench [runs]).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/utils.h>

#include "PagerSim.h"
#include "link/Link.h"
#include "link/Trace.h"
#include "window/FunkwachtFrm.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Least(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// Lets the toolkit run for a while (paint, timers).
void Settle(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
}

struct Figures {
    double fastest;     // the quickest SendCommand: free of outside load
    double transaction; // SendCommand as a whole, median
    double trace;       // appending command and reply to the views
    double refresh;     // painting what changed after each trace, twice
};

Figures Measure(FunkwachtFrm* frame, int runs)
{
    std::vector<double> whole, trace, refresh;
    for (int i = 0; i < runs; ++i) {
        const auto a = Clock::now();
        const int ok = frame->SendCommand(">@");
        const auto b = Clock::now();
        if (!ok) {
            std::fprintf(stderr, "LinkBench: the simulated pager did not answer\n");
            std::exit(2);
        }
        whole.push_back(Ms(a, b));
        Settle(5);

        // The parts, on their own: the two trace appends of a transaction
        // and the two repaints with their scroll to the end.
        const auto c = Clock::now();
        AppendTrace(frame->WxRichTextTX, ">@");
        AppendTrace(frame->WxRichTextTX, "\n");
        AppendTrace(frame->WxRichTextRX, "Rufboje RB-K7 V2.3");
        AppendTrace(frame->WxRichTextRX, "\n");
        const auto d = Clock::now();
        RefreshAfterTrace(frame, frame->WxRichTextTX);
        RefreshAfterTrace(frame, frame->WxRichTextRX);
        const auto e = Clock::now();
        trace.push_back(Ms(c, d));
        refresh.push_back(Ms(d, e));
        Settle(5);
    }
    return {Least(whole), Median(whole), Median(trace), Median(refresh)};
}

void Fill(FunkwachtFrm* frame, int lines)
{
    for (int i = 0; i < lines; ++i) {
        AppendTrace(frame->WxRichTextTX, ">Lese:12");
        AppendTrace(frame->WxRichTextTX, "\n");
        AppendTrace(frame->WxRichTextRX, "Lese:12 \x02Tisch 12\x03 001 002 003 004 005 Ende");
        AppendTrace(frame->WxRichTextRX, "\n");
    }
}

long Lines(wxRichTextCtrl* view)
{
    const wxString v = view->GetValue();
    return long(std::count(v.begin(), v.end(), '\n'));
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp());
    int one = 1;
    if (!wxEntryStart(one, argv)) {
        std::fprintf(stderr, "LinkBench: the toolkit could not start (no display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 40;

    pagersim::Sim().Reset("Rufboje RB-K7 V2.3");
    auto* frame = new FunkwachtFrm(nullptr);
    frame->Show(true);
    Settle(1000); // the start-up refresh
    if (!Device) {
        std::fprintf(stderr, "LinkBench: no pager connected\n");
        return 2;
    }

    std::printf("One transaction (\">@\" and its reply) against the simulated pager,\n"
                "median of %d runs, in ms:\n\n", runs);
    std::printf("%12s %12s %12s %12s %14s %12s\n", "trace lines", "transaction", "quickest",
                "trace", "repaint", "vs 0 lines");
    double base = 0, last = 0;
    int done = 0;
    for (int target : {0, 1000, 10000}) {
        Fill(frame, target - done);
        done = target;
        Settle(100);
        const long before = Lines(frame->WxRichTextTX);
        const Figures f = Measure(frame, runs);
        done += 2 * runs; // each run traces two lines per view
        if (target == 0)
            base = f.fastest;
        last = f.fastest;
        std::printf("%12ld %12.3f %12.3f %12.3f %14.3f %11.2fx\n", before, f.transaction, f.fastest,
                    f.trace, f.refresh, f.fastest / base);
        std::fflush(stdout);
    }
    std::printf("\n\"transaction\" is the median, \"quickest\" the least time of SendCommand;\n"
                "\"trace\" the four appends of one transaction and \"repaint\" its two\n"
                "repaints of what changed with the scroll to the end (medians).\n"
                "\"vs 0 lines\" compares the quickest runs.\n");

    frame->Destroy();
    Settle(50);
    wxEntryCleanup();
    const bool within = last <= 1.5 * base;
    std::printf("after 10,000 lines: %.2f times the cost after 0 lines (limit 1.5): %s\n",
                last / base, within ? "ok" : "TOO SLOW");
    return within ? 0 : 1;
}
