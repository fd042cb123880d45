/*
 * Bounded number reading. ParseDecimal reads like atoi but stops at `len`, and the window helpers
 * gather the printable characters of a three-character window and feed them to it.
 */
#include "protocol/wire/Numbers.h"

namespace {
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool Printable(unsigned char c) { return c >= 0x21 && c <= 0x7F; }
} // namespace

int32_t ParseDecimal(const char* s, size_t len)
{
    size_t i = 0;
    while (i < len && IsSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < len && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    uint32_t value = 0;
    while (i < len && s[i] >= '0' && s[i] <= '9') {
        // Unsigned arithmetic, so an overlong number wraps modulo 2^32 rather than overflowing a
        // signed value.
        value = value * 10u + static_cast<uint32_t>(s[i] - '0');
        ++i;
    }
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

uint8_t ReadNumberWindow(const char* s, size_t len, size_t pos)
{
    char kept[3];
    size_t n = 0;
    // Non-printable characters are dropped rather than ending the window: "4 2" gives "42", which
    // reads as 42.
    for (size_t i = pos; i < pos + 3 && i < len; ++i) {
        if (Printable(static_cast<unsigned char>(s[i])))
            kept[n++] = s[i];
    }
    // Only the low 8 bits are kept: "300" gives 44 and "-1" gives 255.
    return static_cast<uint8_t>(ParseDecimal(kept, n) & 0xFF);
}

bool WindowIsFull(const char* s, size_t len, size_t pos)
{
    if (pos + 3 > len)
        return false;
    for (size_t i = pos; i < pos + 3; ++i)
        if (!Printable(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}
