// Number reading shared by the reply readers and the file reader.
#pragma once

#include <cstddef>
#include <cstdint>

// Signed decimal as the C library's atoi reads it, but never past `len`:
// leading white space, an optional sign, digits up to the first non-digit;
// no digits give 0. Overlong numbers wrap instead of being undefined.
int32_t ParseDecimal(const char* s, size_t len);

// A three-character number window starting at `pos` of s[0..len): the
// characters from 0x21 to 0x7F are joined in order and read as a decimal
// number; characters past `len` count as missing. Returns the low 8 bits.
uint8_t ReadNumberWindow(const char* s, size_t len, size_t pos);

// True when all three characters of the window at `pos` exist and lie from
// 0x21 to 0x7F.
bool WindowIsFull(const char* s, size_t len, size_t pos);
