// The in-memory configuration: call entries, group-call rows, the two free
// texts and the option values. All texts are Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <string>

struct CallEntry {
    char text[30];   // NUL-terminated, at most 29 characters
    uint8_t id[5];   // b0..b4; all 0 means no identifier
};

struct GroupCallEntry {
    char text[30];   // NUL-terminated, at most 29 characters
    uint8_t key;     // 1..32, 0 when its choice had no selection
    uint8_t station; // 1..16, 0 when its choice had no selection
};

constexpr int kMaxEntries = 64;
constexpr int kGroupRows = 16;
constexpr size_t kMaxStoredText = 29;

extern CallEntry EntryTable[kMaxEntries];
extern GroupCallEntry GroupCallTable[kGroupRows];
extern std::string PagerName;        // initially "Pager:A"
extern std::string RemoteDeleteText; // initially "  Fernl\xF6schung  "
extern uint8_t VibrationFlags;       // 1 vibration, 2 buzzer loud, 4 LEDs, 8 buzzer quiet
extern uint8_t ConfigFlags;          // 1 reception while charging, 2 stay on, 4 group mode
extern int32_t RemoteDeleteFlag4;
extern int32_t PageFlag17to32;
extern int32_t PageFlag33to48;
extern int32_t PageFlag49to64;

// Page base (0, 16, 32 or 48) derived from the page flags.
int PageBase();

// Stores a text into a 30-byte table text: at most 29 characters and the NUL;
// the bytes after the NUL are left as they were.
void StoreText(char (&dst)[30], const std::string& text);

// The initial table contents of the window construction: group-call rows
// "Station 1".."Station 16" with key k+1 and station 1; for every entry the
// identifier and the first `textLength` text bytes cleared.
void InitTables(unsigned textLength);

// Brings every global of the configuration back to its load-time value
// (used by tests that build several windows in one process).
void ResetConfiguration();
