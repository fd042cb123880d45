#include <gtest/gtest.h>

#include "protocol/wire/RepeaterWire.h"

TEST(RepeaterWire, StatusCurrent)
{
    EXPECT_TRUE(RepeaterStatusCurrent("Repeaterstatus aktuell:  1 07:45"));
    EXPECT_FALSE(RepeaterStatusCurrent("Repeaterstatus veraltet:  1 07:45"));
    EXPECT_FALSE(RepeaterStatusCurrent(""));
}

TEST(RepeaterWire, StatusParse)
{
    struct Case {
        std::string reply;
        bool ok;
        int32_t hour, minute;
    } cases[] = {
        {"aktuell:  1 07:45", true, 7, 45},
        {"aktuell:xx1x07x45 Ende", true, 7, 45},  // colon + 4 and + 7 not looked at
        {"aktuell:  1 23:59\r\n", true, 23, 59},
        {"aktuell:  1  7: 5", true, 7, 5},        // white space before a digit
        {"aktuell:  1 7x:4x", true, 7, 4},        // digits up to the first non-digit
        {"aktuell:  1 ab:cd", true, 0, 0},        // no digits give 0
        {"aktuell:  1 07:4", true, 7, 4},         // cut at the reply's end
        {"aktuell:  1 07:", true, 7, 0},
        {"aktuell:  1 0", true, 0, 0},
        {"aktuell:  1", true, 0, 0},
        {"aktuell:  0 07:45", false, -1, -1},     // not '1' at colon + 3
        {"aktuell: 1  07:45", false, -1, -1},
        {"aktuell:  ", false, -1, -1},            // reply ends before colon + 3
        {"aktuell", false, -1, -1},               // no colon
        {"", false, -1, -1},
    };
    for (const auto& c : cases) {
        int32_t hour = -1, minute = -1;
        EXPECT_EQ(ParseRepeaterStatus(c.reply, hour, minute), c.ok) << c.reply;
        EXPECT_EQ(hour, c.hour) << c.reply;
        EXPECT_EQ(minute, c.minute) << c.reply;
    }
}

TEST(RepeaterWire, ClockTexts)
{
    EXPECT_EQ(RepeaterDateText(1, 2, 2027), "02/01/27");
    EXPECT_EQ(RepeaterDateText(13, 12, 2026), "12/13/26");
    EXPECT_EQ(RepeaterDateText(31, 1, 2000), "01/31/00");
    EXPECT_EQ(RepeaterClockCommand(9, 3, 7, 1, 2, 2027),
              ">Setze Repeateruhrzeit:09.03;07 02/01/27");
    EXPECT_EQ(RepeaterClockCommand(14, 5, 9, 13, 12, 2026),
              ">Setze Repeateruhrzeit:14.05;09 12/13/26");
    EXPECT_EQ(RepeaterClockCommand(0, 0, 0, 1, 1, 2030),
              ">Setze Repeateruhrzeit:00.00;00 01/01/30");
    EXPECT_EQ(ClockDisplayText(7, 45), "07:45");
    EXPECT_EQ(ClockDisplayText(0, 0), "00:00");
    EXPECT_EQ(ClockDisplayText(23, 9), "23:09");
    // At most two characters a field: a number the repeater cannot mean shows "--".
    EXPECT_EQ(ClockDisplayText(99, 100), "99:--");
    EXPECT_EQ(ClockDisplayText(-1, -5), "--:--");
}
