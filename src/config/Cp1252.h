// Windows-1252 texts and the wide texts of the controls. Lossy in both
// directions: a character Windows-1252 cannot hold becomes '?', an undefined
// byte (0x81, 0x8D, 0x8F, 0x90, 0x9D) becomes '?'; a text never turns empty
// because of one character.
#pragma once

#include <string>

std::u32string DecodeCp1252(const std::string& bytes);
std::string EncodeCp1252(const std::u32string& text);
