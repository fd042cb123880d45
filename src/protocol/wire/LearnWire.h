// Learn mode on the wire: the two learn commands, their reply tests, the
// unasked learn report and the duplicate test over the call entries.
#pragma once

#include <cstdint>
#include <string>

#include "config/Config.h"

constexpr const char* kLearnOnCommand = ">Setze Lernmodus:1";
constexpr const char* kLearnOffCommand = ">Setze Lernmodus:0";

// The pager's answers to the two learn commands.
bool LearnOnAccepted(const std::string& reply);  // "uebernommen" and "Lernmodus"
bool LearnOffAccepted(const std::string& reply); // "uebernommen" and "Lernmodus : 0"

// An unasked report that carries a learned identifier: it holds both
// "empfangen" and "Adresse:".
bool IsLearnReport(const std::string& report);

// The five identifier bytes after the report's first ':'. The first number
// starts two characters after the ':'. Each takes up to three characters
// from 0x21 to 0x7F (anything else ends it), read as a signed decimal whose
// low 8 bits are the byte; the next starts one character after the ones
// taken. Numbers missing at the report's end are 0. Nothing is read past
// the end of `report`. Without a ':' all five are 0 and the result is false.
bool ReadLearnedId(const std::string& report, uint8_t id[5]);

// Index of the first of the first `count` entries whose identifier equals
// `id`, or -1. `count` is capped at the table size.
int FindEntryWithId(const CallEntry* entries, uint32_t count, const uint8_t id[5]);
