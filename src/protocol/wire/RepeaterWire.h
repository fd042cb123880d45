// The repeater clock on the wire: reading the status reply and building the
// clock command and the time displays. Positions count from the reply's
// first ':'.
#pragma once

#include <cstdint>
#include <string>

// True when a status reply says the repeater is current ("aktuell").
bool RepeaterStatusCurrent(const std::string& reply);

// Reads the repeater's time from a status reply: the character at colon + 3
// must be '1'; the hour is the number in the two characters at colon + 5 and
// colon + 6, the minute the one at colon + 8 and colon + 9. Characters past
// the reply's end count as missing. False (nothing read) without a colon or
// without the '1'.
bool ParseRepeaterStatus(const std::string& reply, int32_t& hour, int32_t& minute);

// Today's date as the pager wants it, whatever the locale: "MM/DD/YY".
std::string RepeaterDateText(unsigned day, unsigned month, unsigned year);

// The clock command: ">Setze Repeateruhrzeit:HH.MM;SS MM/DD/YY".
std::string RepeaterClockCommand(unsigned hour, unsigned minute, unsigned second,
                                 unsigned day, unsigned month, unsigned year);

// Hour and minute of a time display: "HH:MM"; a value outside 0 to 99 shows
// as "--", so that no field is wider than two characters.
std::string ClockDisplayText(int32_t hour, int32_t minute);
