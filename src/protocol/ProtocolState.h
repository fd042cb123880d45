// Globals of the protocol handlers.
#pragma once
#include <cstdint>

extern int32_t AutoUpdate;   // mirrors "auto Update"; 0 stops the settings read
extern uint8_t LearnTarget;  // entry index that receives a learned identifier
extern int32_t LearnSeconds; // countdown steps left
extern int32_t LearnTicks;   // ticks left in the current step

void ResetProtocolState();
