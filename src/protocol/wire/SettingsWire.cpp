/*
 * Reads single values from settings replies at fixed offsets from the first ':' and builds the
 * remote-delete mode digit. Every reader returns false when there is no ':'; ReadVibration also
 * returns false when colon + 3 is missing or not printable. Otherwise, positions past the end give
 * 0 or an empty text rather than an error.
 */
#include "protocol/wire/SettingsWire.h"

#include "protocol/wire/Numbers.h"

namespace {
// Index of the first ':' or npos.
size_t Colon(const std::string& reply) { return reply.find(':'); }

int DigitAt(const std::string& reply, size_t pos)
{
    if (pos >= reply.size())
        return 0;
    const char c = reply[pos];
    // A non-digit or a missing character gives 0, so a reply with a letter or a blank there reads
    // as 0.
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}
} // namespace

bool ReadDigitAfterColon(const std::string& reply, int& digit)
{
    const size_t p = Colon(reply);
    if (p == std::string::npos)
        return false;
    digit = DigitAt(reply, p + 1);
    return true;
}

bool ReadPrintableDigitAfterColon(const std::string& reply, int& digit)
{
    return ReadDigitAfterColon(reply, digit); // a non-digit already gives 0
}

bool ReadTextAfterColon(const std::string& reply, std::string& text)
{
    const size_t p = Colon(reply);
    if (p == std::string::npos)
        return false;
    // Skips the colon and the one character after it.
    const size_t start = p + 2;
    if (start >= reply.size()) {
        text.clear();
        return true;
    }
    const size_t cr = reply.find('\r', start);
    // With no CR the substring runs to the reply's end; otherwise its length is the distance to
    // the CR.
    text = reply.substr(start, cr == std::string::npos ? std::string::npos : cr - start);
    return true;
}

bool ReadVibration(const std::string& reply, uint8_t& value, char& valueChar)
{
    const size_t p = Colon(reply);
    if (p == std::string::npos || p + 3 >= reply.size())
        return false;
    const unsigned char c = static_cast<unsigned char>(reply[p + 3]);
    if (c < 0x21 || c > 0x7F)
        return false;
    valueChar = static_cast<char>(c);
    // ParseDecimal skips leading blanks and stops at the first non-digit, so ": 12" gives 12, and
    // a value of 300 is stored as 44.
    value = static_cast<uint8_t>(ParseDecimal(reply.data() + p + 1, reply.size() - p - 1) & 0xFF);
    return true;
}

int RemoteDeleteDigit(bool on, bool send, bool receive, int32_t flag4)
{
    // With delete on, send and receive give 3; with delete off and flag4 set the result is 4; with
    // receive only and flag4 it is 6.
    int d = on ? (send ? 1 : 0) + (receive ? 2 : 0) : 0;
    if (flag4)
        d += 4;
    return d;
}
