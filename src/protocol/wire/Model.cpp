/*
 * Keeps the detected pager model and two limits derived from it in shared globals. A version reply
 * is mapped to a model code by a substring search through a fixed table, and further limits are
 * derived from that code. ResetModel puts the globals back to their starting values.
 */
#include "protocol/wire/Model.h"

uint8_t PagerModel = 0;
uint32_t EntryCount = 64;
uint8_t TextLength = 18;

namespace {
struct ModelRow {
    const char* text;
    uint8_t code;
};
// Table order decides: the first substring found wins.
const ModelRow kModels[] = {
    {"RB-L6 V2.0", 30}, {"RB-K7 V2.0", 20}, {"RB-L6 V2.1", 31}, {"RB-K7 V2.1", 21},
    {"RB-K7 V2.2", 21}, {"RB-K7 V2.3", 21}, {"RB-K7 V2.4", 21}, {"RB-L7 V1.0", 30},
    {"RB-L7 V1.1", 30}, {"RB-L7 V2.1", 31}, {"RB-L7 V2.2", 31}, {"RB-L7 V2.3", 31},
    {"RB-L7 V2.4", 31}, {"V1.0", 0},        {"V1.1", 1},        {"V1.2", 1},
    {"V1.3", 2},        {"V1.4", 2},
};
} // namespace

uint8_t ModelCodeFromReply(const std::string& reply)
{
    // The specific "RB-" rows come before the bare "V1.x" rows, so a reply with "RB-L7 V1.1" gives
    // 30, not the 1 of "V1.1".
    for (const auto& m : kModels)
        if (reply.find(m.text) != std::string::npos)
            return m.code;
    return 0;
}

// Codes above 19 (20, 21, 30, 31) give 64 entries; codes 0, 1 and 2 give 32.
uint32_t EntryCountOfModel(uint8_t code) { return code > 19 ? 64 : 32; }
uint8_t TextLengthOfModel(uint8_t code) { return code == 0 ? 18 : 26; }
int EntryTextLimitOfModel(uint8_t code) { return code == 0 ? 14 : 26; }
int GroupTextLimitOfModel(uint8_t code) { return code > 19 ? 26 : 14; }

void ResetModel()
{
    PagerModel = 0;
    EntryCount = 64;
    TextLength = 18;
}
