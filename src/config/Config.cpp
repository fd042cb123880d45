/*
 * Holds the configuration globals at their load-time values and the helpers that fill them: texts
 * go into fixed 30-byte buffers, InitTables gives the window's starting rows, and
 * ResetConfiguration restores everything.
 */
#include "config/Config.h"

#include <cstdio>
#include <cstring>

CallEntry EntryTable[kMaxEntries];
GroupCallEntry GroupCallTable[kGroupRows];
std::string PagerName = "Pager:A";
std::string RemoteDeleteText = "  Fernl\xF6schung  ";
uint8_t VibrationFlags = 0;
uint8_t ConfigFlags = 0;
int32_t RemoteDeleteFlag4 = 0;
int32_t PageFlag17to32 = 0;
int32_t PageFlag33to48 = 0;
int32_t PageFlag49to64 = 0;

int PageBase()
{
    // The flags are checked in order, so the lowest range wins: PageFlag17to32 and PageFlag49to64
    // both 1 gives 16.
    if (PageFlag17to32 == 1)
        return 16;
    if (PageFlag33to48 == 1)
        return 32;
    if (PageFlag49to64 == 1)
        return 48;
    return 0;
}

void StoreText(char (&dst)[30], const std::string& text)
{
    size_t n = text.size();
    // The text ends at its first NUL: "ab\0cd" stores "ab".
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        n = nul;
    // At most 29 bytes, so dst[29] always holds the NUL.
    if (n > kMaxStoredText)
        n = kMaxStoredText;
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

void InitTables(unsigned textLength)
{
    // Capped at 30 so the memset stays inside each text.
    if (textLength > sizeof(EntryTable[0].text))
        textLength = sizeof(EntryTable[0].text);
    for (int k = 0; k < kGroupRows; ++k) {
        GroupCallTable[k].station = 1;
        GroupCallTable[k].key = static_cast<uint8_t>(k + 1);
        char buf[30];
        std::snprintf(buf, sizeof buf, "Station %i", k + 1);
        StoreText(GroupCallTable[k].text, buf);
    }
    for (auto& e : EntryTable) {
        std::memset(e.id, 0, sizeof e.id);
        std::memset(e.text, 0, textLength);
    }
}

void ResetConfiguration()
{
    std::memset(EntryTable, 0, sizeof EntryTable);
    std::memset(GroupCallTable, 0, sizeof GroupCallTable);
    PagerName = "Pager:A";
    RemoteDeleteText = "  Fernl\xF6schung  ";
    VibrationFlags = 0;
    ConfigFlags = 0;
    RemoteDeleteFlag4 = 0;
    PageFlag17to32 = PageFlag33to48 = PageFlag49to64 = 0;
}
