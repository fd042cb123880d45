/*
 * Builds the display text of a five-byte identifier: bytes 0 to 3 as one little-endian number
 * right-aligned in eight characters, then byte 4 in decimal.
 */
#include "config/Identifier.h"

#include <cstdio>

std::string FormatIdentifier(const uint8_t id[5])
{
    const uint32_t low = static_cast<uint32_t>(id[0]) | static_cast<uint32_t>(id[1]) << 8 |
                         static_cast<uint32_t>(id[2]) << 16 | static_cast<uint32_t>(id[3]) << 24;
    char buf[24];
    // Example: bytes 1,0,0,0,7 give low 1 and the text of seven blanks, then "1", then "7".
    std::snprintf(buf, sizeof buf, "%8u%1u", static_cast<unsigned>(low),
                  static_cast<unsigned>(id[4]));
    return buf;
}
