#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern int32_t BootloaderMode;

// True when the first argument after the program name is exactly "-b"
// (whole text, case-sensitive). args[0] is the program name.
bool IsBootloaderArgument(const std::vector<std::string>& args);
