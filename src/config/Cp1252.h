// Windows-1252 texts and the wide texts of the controls. Every byte has a
// character: the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) are the control characters U+0081, U+008D, U+008F,
// U+0090, U+009D, so a text shown and stored back keeps its bytes. A
// character Windows-1252 cannot hold becomes '?'; a text never turns empty
// because of one character. Texts are composed (Unicode NFC) before they are
// encoded, so a letter given as base letter and combining mark arrives as the
// code page's own letter; a mark with no composed form still becomes '?'.
#pragma once

#include <string>

std::u32string DecodeCp1252(const std::string& bytes);
std::string EncodeCp1252(const std::u32string& text);
