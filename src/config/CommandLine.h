// The tool's only command-line switch.
#pragma once

#include <string>
#include <vector>

// True when the first argument after the program name is exactly "-b"
// (whole text, case-sensitive). args[0] is the program name.
bool IsBootloaderArgument(const std::vector<std::string>& args);
