// The simulator preloaded into the real program: configured by environment
// variables, driven by line commands on a named pipe, its state written to a
// file after every change. No thread: the control pipe is read without
// blocking at the start of every hidapi call, which the tool makes at least
// every 500 ms while it watches or looks for the pager. Details in
// sim/README.md. In the static library (test programs) the hooks do nothing.
#include "SimHooks.h"

#if PAGERSIM_PRELOAD

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "PagerSim.h"
#include "SimText.h"

namespace pagersim::detail {

namespace {

struct Preload {
    bool configured = false;
    std::string statePath;
    std::string lastState;
    std::string controlPath;
    bool createdFifo = false;
    int controlFd = -1;
    int keepOpenFd = -1; // our own writer, so the pipe never reports end of file
    std::string partial;  // a control line not yet ended
    std::string logPath;

    ~Preload()
    {
        if (controlFd >= 0)
            close(controlFd);
        if (keepOpenFd >= 0)
            close(keepOpenFd);
        if (createdFifo)
            unlink(controlPath.c_str());
    }
};

Preload& State()
{
    static Preload p;
    return p;
}

const char* Env(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

void Warn(const std::string& what) { std::fprintf(stderr, "pagersim: %s\n", what.c_str()); }

// Rewrites the state file (through a temporary file and a rename, so that a
// reader never sees half a file) when the state has changed.
void WriteState()
{
    Preload& p = State();
    if (p.statePath.empty())
        return;
    const std::string text = Sim().StateText();
    if (text == p.lastState)
        return;
    const std::string tmp = p.statePath + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        if (!f) {
            Warn("cannot write " + tmp);
            return;
        }
    }
    if (std::rename(tmp.c_str(), p.statePath.c_str()) != 0) {
        Warn("cannot replace " + p.statePath);
        return;
    }
    p.lastState = text;
}

void OpenControl()
{
    Preload& p = State();
    struct stat st;
    if (stat(p.controlPath.c_str(), &st) != 0) {
        if (mkfifo(p.controlPath.c_str(), 0600) != 0) {
            Warn("cannot create the control pipe " + p.controlPath);
            return;
        }
        p.createdFifo = true;
    } else if (!S_ISFIFO(st.st_mode)) {
        Warn(p.controlPath + " is not a named pipe");
        return;
    }
    p.controlFd = open(p.controlPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (p.controlFd < 0) {
        Warn("cannot open the control pipe " + p.controlPath);
        return;
    }
    p.keepOpenFd = open(p.controlPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

void Configure()
{
    Preload& p = State();
    p.configured = true;
    Pager& sim = Sim();
    sim.Reset(Env("PAGERSIM_VERSION") ? Env("PAGERSIM_VERSION") : "Rufboje RB-K7 V2.3");

    if (const char* path = Env("PAGERSIM_STATE")) {
        p.statePath = path;
        std::ifstream f(path, std::ios::binary);
        if (f) {
            std::stringstream text;
            text << f.rdbuf();
            if (!sim.Load(text.str()))
                Warn(std::string("state file ") + path + " has a malformed line; the lines before it apply");
        }
        // An explicit version wins over the one in the state file, together
        // with the entry count that goes with it.
        if (const char* v = Env("PAGERSIM_VERSION")) {
            Pager fresh;
            fresh.Reset(v);
            sim.Mem().version = v;
            sim.Mem().entryCount = fresh.Mem().entryCount;
        }
    }
    // The plug line of a state file is for observers: a new run starts
    // plugged in unless PAGERSIM_PLUGGED says otherwise.
    sim.Plug();
    if (const char* ms = Env("PAGERSIM_LATENCY_MS"))
        sim.SetLatencyMs(std::atoi(ms));
    if (const char* plugged = Env("PAGERSIM_PLUGGED"))
        if (std::atoi(plugged) == 0)
            sim.Unplug();
    if (const char* log = Env("PAGERSIM_LOG")) {
        p.logPath = log;
        std::ofstream(log, std::ios::binary | std::ios::trunc); // a fresh log per run
    }
    if (const char* ctl = Env("PAGERSIM_CONTROL")) {
        p.controlPath = ctl;
        OpenControl();
    }
    WriteState();
}

void TakeControlLines()
{
    Preload& p = State();
    if (p.controlFd < 0)
        return;
    char buf[512];
    bool any = false;
    for (;;) {
        const ssize_t n = read(p.controlFd, buf, sizeof buf);
        if (n > 0) {
            p.partial.append(buf, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: nothing more now
    }
    size_t nl;
    while ((nl = p.partial.find('\n')) != std::string::npos) {
        const std::string line = p.partial.substr(0, nl);
        p.partial.erase(0, nl + 1);
        if (!Sim().Control(line))
            Warn("control command not understood: " + line);
        any = true;
    }
    if (any)
        WriteState();
}

} // namespace

void Enter()
{
    if (!State().configured)
        Configure();
    TakeControlLines();
}

namespace {
void LogLine(const char* tag, const std::string& text)
{
    const Preload& p = State();
    if (!p.logPath.empty())
        std::ofstream(p.logPath, std::ios::binary | std::ios::app) << tag << Escape(text) << "\n";
}
} // namespace

void AfterCommand(const std::string& command)
{
    LogLine("TX ", command);
    WriteState();
}

void Delivered(const std::string& report) { LogLine("RX ", report); }
void Note(const char* event) { LogLine(event, ""); }

bool ControlOpen() { return State().controlFd >= 0; }

} // namespace pagersim::detail

#else

namespace pagersim::detail {
void Enter() {}
void AfterCommand(const std::string&) {}
void Delivered(const std::string&) {}
void Note(const char*) {}
bool ControlOpen() { return false; }
} // namespace pagersim::detail

#endif
