// The record commands of the bulk transfers (call entries and group-call
// rows), the two text settings they write, and reading the record replies.
// Every command built here has at most 63 characters: a text that would make
// it longer is shortened before the command is put together. Texts are
// Windows-1252 bytes and always go in as data, never as a format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
constexpr size_t kMaxRecordCommand = 63;
constexpr size_t kMaxRecordText = 29; // a table text holds at most 29 characters

// ">Lese:%u"
std::string BuildEntryRead(unsigned n);
// ">Le-Kueche:%u"
std::string BuildGroupRead(unsigned k);
// ">Setze:%u <STX>text<ETX> %03u %03u %03u %03u %03u Ende" with b0..b4.
std::string BuildEntryWrite(unsigned n, const std::string& text, const uint8_t id[5]);
// ">Se-Kueche:%u <STX>text<ETX> %03u %03u Ende", station before key.
std::string BuildGroupWrite(unsigned k, const std::string& text, uint8_t station, uint8_t key);
// `prefix` followed by the text, e.g. ">Setze Adresstext:" and the pager name.
std::string BuildTextSetting(const std::string& prefix, const std::string& text);

// A table text as a string: up to its NUL, at most the 30 bytes.
std::string TableText(const char (&text)[30]);

// What a record reply says, in the order the reply is examined.
enum class RecordStatus {
    NotRecord, // "Pos:" or "Ende" missing
    NoText,    // no "Text:"
    NoEtx,     // "Text:" but no ETX anywhere in the reply
    Ok,
};

struct RecordReply {
    RecordStatus status = RecordStatus::NotRecord;
    std::string text;              // after "Text:" up to the first ETX, at most 29
    uint8_t numbers[5] = {0, 0, 0, 0, 0};
};

// A ">Lese" reply: numbers are b0..b4, the windows 2, 6, 10, 14 and 18
// characters after the first ETX (read only when there is one).
RecordReply ReadEntryReply(const std::string& reply);

// A ">Le-Kueche" reply: numbers[0] is the station (window 2 after the first
// ETX), numbers[1] the key (window 6 after it). Without an ETX the text is
// empty and the windows start at positions 0 and 4 of the reply.
RecordReply ReadGroupReply(const std::string& reply);
