// Pager model codes and the limits that follow from them.
#pragma once

#include <cstdint>
#include <string>

extern uint8_t PagerModel;  // 0, 1, 2, 20, 21, 30 or 31
extern uint32_t EntryCount; // 32 or 64
extern uint8_t TextLength;  // 18 or 26

// Model code of a version reply: the first entry of the model table found
// anywhere in the reply wins; none gives 0.
uint8_t ModelCodeFromReply(const std::string& reply);

// Entry count, table text length and typed-input limits of a model code.
uint32_t EntryCountOfModel(uint8_t code);
uint8_t TextLengthOfModel(uint8_t code);
int EntryTextLimitOfModel(uint8_t code); // WxEditT1..16
int GroupTextLimitOfModel(uint8_t code); // WxEditKM1..16

void ResetModel(); // back to 0, 64, 18
