// Text helpers of the simulator: the quoting of its state file and the
// escapes of the control channel. Texts are Windows-1252 bytes; in files
// every byte outside 0x20..0x7E (and '"' and '\') is written as \xNN.
#pragma once

#include <string>
#include <vector>

namespace pagersim {

// "\"text\"" with \xNN escapes.
std::string Quote(const std::string& bytes);
// Reads a quoted text starting at s[pos] (which must be '"'); on success
// pos is just after the closing quote.
bool Unquote(const std::string& s, size_t& pos, std::string& bytes);
// Escapes for a log line: like Quote without the quotes.
std::string Escape(const std::string& bytes);
// Undoes \xNN (two hex digits), \r, \n, \t and \\ ; other characters stay.
std::string Unescape(const std::string& s);
// Words separated by one or more blanks.
std::vector<std::string> SplitBlanks(const std::string& s);

} // namespace pagersim
