/*
 * Reads the repeater clock out of a status reply and builds the clock-setting command and the
 * display strings. Parsing uses fixed offsets from the first ':' together with the bounded
 * ParseDecimal. Building uses snprintf with every field taken modulo 100, so no field grows past
 * two digits.
 */
#include "protocol/wire/RepeaterWire.h"

#include <cstdio>

#include "protocol/wire/Numbers.h"

namespace {
// The number in the two characters at `pos`, cut at the reply's end.
int32_t PairAt(const std::string& reply, size_t pos)
{
    if (pos >= reply.size())
        return 0;
    // At most two characters are read, fewer at the end: if only one character follows `pos`, that
    // one alone is read.
    const size_t len = reply.size() - pos < 2 ? reply.size() - pos : 2;
    return ParseDecimal(reply.data() + pos, len);
}
} // namespace

bool RepeaterStatusCurrent(const std::string& reply)
{
    return reply.find("aktuell") != std::string::npos;
}

bool ParseRepeaterStatus(const std::string& reply, int32_t& hour, int32_t& minute)
{
    const size_t colon = reply.find(':');
    // The `colon + 3 >= size` test comes before the index, so reply[colon + 3] is always inside
    // the reply.
    if (colon == std::string::npos || colon + 3 >= reply.size() || reply[colon + 3] != '1')
        return false;
    hour = PairAt(reply, colon + 5);
    minute = PairAt(reply, colon + 8);
    return true;
}

std::string RepeaterDateText(unsigned day, unsigned month, unsigned year)
{
    char buf[32];
    // The month comes before the day whatever the locale. Each value is taken modulo 100, so a
    // year of 123 prints as "23".
    std::snprintf(buf, sizeof buf, "%02u/%02u/%02u", month % 100u, day % 100u, year % 100u);
    return buf;
}

std::string RepeaterClockCommand(unsigned hour, unsigned minute, unsigned second,
                                 unsigned day, unsigned month, unsigned year)
{
    const std::string date = RepeaterDateText(day, month, year);
    char buf[64];
    std::snprintf(buf, sizeof buf, ">Setze Repeateruhrzeit:%02u.%02u;%02u %s", hour % 100u,
                  minute % 100u, second % 100u, date.c_str());
    return buf;
}

std::string ClockDisplayText(int32_t hour, int32_t minute)
{
    const auto field = [](int32_t v) {
        // The 4-byte buffer holds two characters plus the NUL; the 0 to 99 test keeps %02d within
        // it.
        char buf[4] = "--";
        if (v >= 0 && v <= 99)
            std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
        return std::string(buf);
    };
    return field(hour) + ":" + field(minute);
}
