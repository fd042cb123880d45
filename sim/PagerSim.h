// The simulated pager: our stand-in for the USB device, behind the hidapi
// functions that pagersim defines. Plain C++, no toolkit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pagersim {

struct Entry {
    std::string text; // Windows-1252 bytes, at most 29
    uint8_t id[5] = {0, 0, 0, 0, 0};
};

struct GroupRow {
    std::string text;
    uint8_t key = 1;
    uint8_t station = 1;
};

// What the pager holds.
struct Memory {
    std::string version = "Rufboje RB-K7 V2.3"; // reply text to ">@"
    int entryCount = 64;                         // 32 or 64
    Entry entries[64];
    GroupRow groups[16];
    int remoteDeleteMode = 0;                    // 0..7
    std::string remoteDeleteText = "  Fernl\xF6schung  ";
    std::string pagerName = "Pager:A";
    int battery = 0;                             // "Debug" 0 or 1
    int optionByte = 0;                          // "E_Vibration"
    int configByte = 0;                          // "Konfiguration"
    int grts = 0;                                // group calls as table calls
    bool learnMode = false;
    bool repeaterPresent = false;
    bool repeaterCurrent = true;                 // status "aktuell"
    int repeaterHour = 7, repeaterMinute = 45, repeaterSecond = 0;
    std::string repeaterDate = "01/01/27";       // as last set, MM/DD/YY
    bool inBootloader = false;
};

class Pager {
public:
    // Fresh memory (entryCount from the version: 64 for RB-K7/RB-L6/RB-L7,
    // else 32), plugged in, answering, latency 1 ms, log cleared.
    void Reset(const std::string& version = "Rufboje RB-K7 V2.3");

    Memory& Mem() { return mem_; }
    const Memory& Mem() const { return mem_; }

    // Knobs
    void SetLatencyMs(int ms);            // reply readable this long after the write
    void SetReplyAfterReads(int reads);   // 0: by latency; n: on the n-th read after the write
    void Unplug();                        // reads return -1, enumerate is empty, open fails
    void Plug();
    bool Plugged() const;
    void StopAnswering(int fromNth = 1);  // the fromNth command from now on and all later ones get no reply
    void ResumeAnswering();
    void UnplugAtCommand(int nth);        // unplug when the nth command from now arrives (no reply)
    void GarbleNext(const std::string& raw); // next reply is these bytes (up to 64, no NUL added)
    void QueueStale(int n);               // n unasked reports waiting before the next command
    void PushReport(const std::string& raw); // one unasked report now
    void PressButton(const uint8_t id[5]);   // learn report, sent only while learn mode is on
    // A test's own answer to chosen commands: return nullopt to let the pager
    // answer normally, a text to send those raw bytes (up to 64) as the reply,
    // or an empty text to send no reply at all. Cleared by Reset().
    using ReplyOverride = std::function<std::optional<std::string>(const std::string& command)>;
    void SetReplyOverride(ReplyOverride fn);

    // What the tool sent
    const std::vector<std::string>& Commands() const; // command texts, in order
    void ClearLog();
    int OpenCount() const;                // successful hid_open calls
    const unsigned char* LastOutputReport() const; // the 65 bytes of the last write
    bool DeviceOpen() const;              // a handle is open now
    std::string Dump() const;             // the whole memory as text
    int InvalidHandleCalls() const;       // hid_* calls with a closed or unknown handle

    // The state text: Dump() plus the link line "plugged 0|1". Load() reads
    // it back (also a Dump() alone); lines it does not know are skipped.
    // Returns false at the first malformed line (lines before it apply).
    std::string StateText() const;
    bool Load(const std::string& text);
    // One line of the control channel ("unplug", "press 1 2 3 4 5", ...;
    // the list is in sim/README.md). Returns false when not understood.
    bool Control(const std::string& line);

    // The command handler, also used directly by tests: the reply text to one
    // command (empty when the command gets no reply).
    std::string Answer(const std::string& command);

private:
    friend struct DeviceSide; // the hidapi functions

    struct Report {
        unsigned char data[64] = {};
        std::chrono::steady_clock::time_point readyAt;
        int readsNeeded = 0; // > 0: readable on that read after the write
    };
    void Queue(const std::string& raw, bool asReply);

    Memory mem_;
    bool plugged_ = true;
    unsigned generation_ = 0;        // grows with every unplug; older handles are dead
    std::deque<Report> input_;       // reports the pager has sent, in order
    int latencyMs_ = 1;
    int replyAfterReads_ = 0;
    long commandCount_ = 0;          // commands received since Reset()
    long stopFrom_ = 0;              // 0: answering
    long unplugAt_ = 0;              // 0: none
    bool garbleSet_ = false;
    std::string garble_;
    ReplyOverride override_;
    std::vector<std::string> log_;
    int openCount_ = 0;
    int openHandles_ = 0;
    int invalidHandleCalls_ = 0;
    unsigned char lastOutput_[65] = {};
};

// The one simulated pager of the process.
Pager& Sim();

} // namespace pagersim
