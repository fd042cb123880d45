/*
 * Tests the readers for settings replies, each of which looks at fixed places after the first
 * colon, and RemoteDeleteDigit, which builds the remote-delete digit from its switches. The digit
 * and text readers fail when the reply has no colon and then leave their output as it was. The
 * vibration reader also needs a fitting third character after the colon.
 */
#include <gtest/gtest.h>

#include "protocol/wire/SettingsWire.h"

namespace {
// digit starts at -1, so a case expecting -1 shows the reader stored nothing.
struct DigitCase {
    const char* reply;
    bool ok;
    int digit;
};
} // namespace

TEST(SettingsWire, DigitAfterColon)
{
    const DigitCase cases[] = {
        {"Modus_Fernloeschung:5", true, 5},
        {"Modus_Fernloeschung:4\r\n", true, 4},
        {"Modus_Fernloeschung:x", true, 0},   // a non-digit counts as 0
        {"Modus_Fernloeschung: 3", true, 0},  // only colon + 1 is read
        {"Modus_Fernloeschung:", true, 0},    // nothing after the colon
        {"Konfiguration:6", true, 6},
        {"Konfiguration:9", true, 9},
        {"a:3:5", true, 3},                   // the first colon counts
        {"Modus_Fernloeschung 5", false, -1}, // no colon: nothing read
        {"", false, -1},
    };
    for (const auto& c : cases) {
        int digit = -1;
        EXPECT_EQ(ReadDigitAfterColon(c.reply, digit), c.ok) << c.reply;
        EXPECT_EQ(digit, c.digit) << c.reply;
    }
}

TEST(SettingsWire, PrintableDigitAfterColon)
{
    // Only the character right after the colon is read, and anything other than a digit reads as 0
    // with success. For "001" that character is '0', so the result is 0.
    const DigitCase cases[] = {
        {"Debug:001", true, 0},
        {"Debug:1", true, 1},
        {"Debug:3", true, 3},
        {"Debug: 1", true, 0},     // a blank right after the colon: off, no error
        {"Debug:\x7F", true, 0},
        {"Debug:\xB1", true, 0},
        {"Debug:", true, 0},
        {"Debug 1", false, -1},
    };
    for (const auto& c : cases) {
        int digit = -1;
        EXPECT_EQ(ReadPrintableDigitAfterColon(c.reply, digit), c.ok) << c.reply;
        EXPECT_EQ(digit, c.digit) << c.reply;
    }
}

TEST(SettingsWire, TextAfterColon)
{
    // The text starts at colon + 2, whatever colon + 1 holds, and runs to the first CR or the end.
    // "Text_Fernloeschung:" followed by three blanks therefore keeps two of them.
    struct Case {
        std::string reply;
        bool ok;
        std::string text;
    } cases[] = {
        {"Adresstext: Pager:B\r\n", true, "Pager:B"},
        {"Adresstext: Pager:B", true, "Pager:B"},           // no CR: up to the end
        {"Text_Fernloeschung:   Fernl\xF6schung  \r", true, "  Fernl\xF6schung  "},
        {"Adresstext: a\rb\r", true, "a"},                  // the first CR ends it
        {"Adresstext: \r", true, ""},
        {"Adresstext:x", true, ""},                         // colon + 2 is the end
        {"Adresstext:", true, ""},
        {"Adresstext x: a:b", true, "a:b"},                 // the first colon counts
        {"Adresstext", false, "unchanged"},
    };
    for (const auto& c : cases) {
        std::string text = "unchanged";
        EXPECT_EQ(ReadTextAfterColon(c.reply, text), c.ok) << c.reply;
        EXPECT_EQ(text, c.text) << c.reply;
    }
}

TEST(SettingsWire, Vibration)
{
    struct Case {
        std::string reply;
        bool ok;
        int value;
    } cases[] = {
        {"E_Vibration:010", true, 10},
        {"E_Vibration:006\r\n", true, 6},
        {"E_Vibration:  9", true, 9},      // white space before the number
        {"E_Vibration:300", true, 44},     // low 8 bits
        {"E_Vibration:-01", true, 255},
        {"E_Vibration:ab1", true, 0},      // no digits give 0
        {"E_Vibration:01", false, -1},     // only two characters after the colon
        {"E_Vibration:01 ", false, -1},    // blank at colon + 3
        {"E_Vibration:01\x7F", true, 1},
        {std::string("E_Vibration:01\x80"), false, -1},
        {"E_Vibration:", false, -1},
        {"E_Vibration 010", false, -1},    // no colon
    };
    for (const auto& c : cases) {
        uint8_t value = 123;
        char ch = 0;
        const bool ok = ReadVibration(c.reply, value, ch);
        EXPECT_EQ(ok, c.ok) << c.reply;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.reply;
            // On success ch holds the character at colon + 3, the third character of the value.
            EXPECT_EQ(ch, c.reply[c.reply.find(':') + 3]) << c.reply;
        } else {
            EXPECT_EQ(value, 123) << c.reply; // nothing stored
        }
    }
}

TEST(SettingsWire, RemoteDeleteDigit)
{
    struct Case {
        bool on, send, receive;
        int32_t flag4;
        int digit;
    } cases[] = {
        {false, false, false, 0, 0}, {false, true, true, 0, 0}, {false, true, true, 1, 4},
        {true, true, false, 0, 1},   {true, false, true, 0, 2}, {true, true, true, 0, 3},
        {true, false, false, 0, 0},  {true, true, false, 1, 5}, {true, false, true, 1, 6},
        {true, true, true, 1, 7},    {true, false, false, 1, 4},
    };
    // With on set, send adds 1, receive adds 2 and flag4 adds 4, so all three give 7. With on
    // clear, send and receive count for nothing and only flag4's 4 remains.
    for (const auto& c : cases)
        EXPECT_EQ(RemoteDeleteDigit(c.on, c.send, c.receive, c.flag4), c.digit)
            << c.on << c.send << c.receive << c.flag4;
}
