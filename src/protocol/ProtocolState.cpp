/*
 * Defines the protocol globals; ResetProtocolState restores each to its start value.
 */
#include "protocol/ProtocolState.h"

int32_t AutoUpdate = 1;
uint8_t LearnTarget = 0;
int32_t LearnSeconds = 10;
int32_t LearnTicks = 10;

void ResetProtocolState()
{
    AutoUpdate = 1;
    LearnTarget = 0;
    LearnSeconds = 10;
    LearnTicks = 10;
}
