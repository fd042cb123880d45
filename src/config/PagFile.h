// The ".pag" configuration file: a text file of CR LF lines in Windows-1252.
// The writer builds the file's bytes from the values it is given; the line
// reader splits one line and says what it holds, and the window applies it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "config/Config.h"

// The seven setting lines at the top of the file.
struct PagSettings {
    std::string pagerName;        // "Pagername:"
    std::string remoteDeleteText; // "Fernloeschung:"
    int modeDigit = 0;            // "FModus:", 0..7
    int summer = 0;               // "Summer:", written with %i
    bool battery = false;         // "Batterie:"
    int charge = 0;               // "LEmpfang:", 0..3
    bool groupMode = false;       // "Konfig:"
};

// The number after "Summer:": VibrationFlags, or for model code 0 the buzzer
// check box as 2 or 0.
int PagSummerValue(uint8_t model, uint8_t vibrationFlags, bool summerBox);

// The "LEmpfang:" digit: 1 reception while charging, 2 staying on, 3 both.
int PagChargeDigit(bool chargeReception, bool stayOn);

// The whole file: 7 setting lines, `entryCount` entry lines, 16 group-call
// lines, each ended by CR LF. A TAB, CR or LF inside a text is written as a
// blank, so that every other field reads back unchanged.
std::string WritePagFile(const PagSettings& settings, const CallEntry* entries,
                         uint32_t entryCount, const GroupCallEntry* rows);

// Opens the file at `path` for reading, only when it is a regular file: a
// FIFO, a device or a socket would block the window or never end. Never
// blocks. Null when it cannot be opened or is no regular file.
std::FILE* OpenPagFile(const std::string& path);

// One line as fgets delivers it with a buffer of 512 bytes from a file read
// in text mode: at most 511 characters, ending after the first line end.
// CR LF and LF are line ends, both delivered as a single LF; a CR not
// followed by LF is an ordinary character. The line stops at a NUL byte, as a
// C string does. False at the end of the file with nothing read.
bool ReadPagPiece(std::FILE* file, std::string& line);

enum class PagKeyword {
    None,      // no keyword: the window shows the line in a "Fehler" box
    PagerName, // "Pagername:"
    RemoteDeleteText, // "Fernloeschung:"
    Mode,      // "FModus:"
    Summer,    // "Summer:"
    Battery,   // "Batterie:"
    Charge,    // "LEmpfang:"
    Config,    // "Konfig:"
    Entry,     // "Eintrag:"
    Group,     // "Sonder:"
};

// What one line holds.
struct PagLine {
    std::string echo;  // the line as read, its line end as a single LF
    unsigned dp = 0;   // position of the first ':', or the line's length
    unsigned eol = 0;  // the line's length, its line end counted as one
    unsigned i = 0;    // just past the value, or dp + 1 for an empty value
    std::string value; // after the first ':' up to the line end
    PagKeyword keyword = PagKeyword::None;

    int mode = 0;          // Mode: the digit 0..9 (a non-digit gives 0)
    uint8_t vibration = 0; // Summer: the low four bits of the number
    bool check = false;    // Summer: buzzer box of model code 0 ('2');
                           // Battery: '1'; Config: '4' to 0x7F
    int charge = -1;       // Charge: 0..3 (bit 1 reception while charging,
                           // bit 2 staying on); -1 changes nothing (model 0)

    bool ignored = false;  // Entry/Group: the line fills no slot
    std::string text;      // Entry/Group: the text, at most textLength
    uint8_t numbers[5] = {}; // Entry: b0..b4; Group: key, station
};

// Splits one line (as ReadPagPiece delivers it) and decides what it holds,
// for the pager model code and text length current when it is read.
PagLine ReadPagLine(const std::string& line, uint8_t model, unsigned textLength);

// The trace line "--- dp:%u eol:%u i:%u ---\r" of a line.
std::string PagTraceLine(const PagLine& line);
