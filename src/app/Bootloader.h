/*
 * Declares the bootloader flag, which OnInit sets to 1 for "-b".
 */
#pragma once
#include <cstdint>

#include "config/CommandLine.h"

extern int32_t BootloaderMode;
