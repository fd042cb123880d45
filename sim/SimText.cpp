/*
 * Converts byte strings to and from the text forms used by the simulator's state and control
 * lines. Escape and Quote turn the quote, the backslash and every byte outside printable ASCII
 * into \xNN, and Unquote reads such a quoted text back, so Unquote of Quote(b) gives b again.
 * Unescape serves control lines: it also accepts \r, \n, \t and \\, and keeps unknown escapes as
 * they stand. SplitBlanks cuts a text into words at blanks.
 */
#include "SimText.h"

#include <cstdio>

namespace pagersim {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string Escape(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        // c is unsigned, so bytes from 0x80 up fall under c > 0x7E: a byte 0xF6 becomes "\xF6" and
        // a quote becomes "\x22".
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string Quote(const std::string& bytes) { return "\"" + Escape(bytes) + "\""; }

bool Unquote(const std::string& s, size_t& pos, std::string& bytes)
{
    if (pos >= s.size() || s[pos] != '"')
        return false;
    std::string out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] == '"') {
            bytes = out;
            pos = i + 1;
            return true;
        }
        if (s[i] == '\\') {
            // Only \xNN escapes are accepted, with hex digits in either case; any other backslash
            // fails the whole text.
            if (i + 3 >= s.size() || s[i + 1] != 'x')
                return false;
            const int hi = HexDigit(s[i + 2]), lo = HexDigit(s[i + 3]);
            if (hi < 0 || lo < 0)
                return false;
            out += char(hi * 16 + lo);
            i += 3;
        } else {
            out += s[i];
        }
    }
    return false; // no closing quote
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone trailing backslash is copied as it is, and so is one before an unknown letter
        // such as \q or an incomplete \x4.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[i + 1];
        if (n == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0) {
            out += char(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
            i += 3;
        } else if (n == 'r' || n == 'n' || n == 't' || n == '\\') {
            out += n == 'r' ? '\r' : n == 'n' ? '\n' : n == 't' ? '\t' : '\\';
            i += 1;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> SplitBlanks(const std::string& s)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        // Only ' ' separates words: runs of blanks give no empty words, and tabs stay inside a
        // word.
        while (i < s.size() && s[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

} // namespace pagersim
