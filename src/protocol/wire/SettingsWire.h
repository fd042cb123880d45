// Reading the pager's settings replies and building the mode digit. Positions
// count from the reply's first ':'. A reply without ':' gives false: nothing
// is read from it.
#pragma once

#include <cstdint>
#include <string>

// The character at colon + 1 read as a decimal digit; any other character
// (or none) gives 0.
bool ReadDigitAfterColon(const std::string& reply, int& digit);

// Like ReadDigitAfterColon, but a character not from 0x21 to 0x7F gives 0
// ("Debug").
bool ReadPrintableDigitAfterColon(const std::string& reply, int& digit);

// The text from colon + 2 up to the first CR, or up to the reply's end.
bool ReadTextAfterColon(const std::string& reply, std::string& text);

// "E_Vibration": valid only when the character at colon + 3 lies from 0x21
// to 0x7F; the value is then the decimal number from colon + 1 (low 8 bits).
// `valueChar` receives the character at colon + 3.
bool ReadVibration(const std::string& reply, uint8_t& value, char& valueChar);

// The remote-delete mode digit that transfers and files use: with remote
// delete on, 1 for sending plus 2 for receiving, else 0; plus 4 with flag4.
int RemoteDeleteDigit(bool on, bool send, bool receive, int32_t flag4);
