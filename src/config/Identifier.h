// The display text of a call-button identifier.
#pragma once

#include <cstdint>
#include <string>

// "%8u%1u": the 32-bit little-endian number of b0..b3 right-aligned in at
// least 8 characters, then b4 in as many digits as it needs.
std::string FormatIdentifier(const uint8_t id[5]);
