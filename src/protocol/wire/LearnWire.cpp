/*
 * Recognises the pager's learn-mode replies and the unasked learn report by substring tests, pulls
 * five identifier bytes out of such a report, and looks for a call entry that already holds those
 * bytes. ReadLearnedId reads each number with the length-bounded ParseDecimal, and its five bytes
 * are the form FindEntryWithId compares against the table.
 */
#include "protocol/wire/LearnWire.h"

#include <cstring>

#include "protocol/wire/Numbers.h"

namespace {
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
// Characters that belong to a number of the learn report: above the blank
// and below 0x80.
bool InNumber(unsigned char c) { return c > 0x20 && c < 0x80; }
} // namespace

bool LearnOnAccepted(const std::string& reply)
{
    // Only the presence of both substrings is tested, so any accepted reply that mentions
    // Lernmodus passes, the one for switching off included.
    return Contains(reply, "uebernommen") && Contains(reply, "Lernmodus");
}

bool LearnOffAccepted(const std::string& reply)
{
    return Contains(reply, "uebernommen") && Contains(reply, "Lernmodus : 0");
}

bool IsLearnReport(const std::string& report)
{
    return Contains(report, "empfangen") && Contains(report, "Adresse:");
}

bool ReadLearnedId(const std::string& report, uint8_t id[5])
{
    // Cleared first, so that a number with no characters left and the no-colon case both come out
    // as 0.
    std::memset(id, 0, 5);
    const size_t colon = report.find(':');
    if (colon == std::string::npos)
        return false;
    const char* s = report.data();
    const size_t len = report.size();
    // The start may already lie past the end; the `start + taken < len` test then keeps every read
    // inside the report.
    size_t start = colon + 2;
    for (int b = 0; b < 5; ++b) {
        size_t taken = 0;
        while (taken < 3 && start + taken < len &&
               InNumber(static_cast<unsigned char>(s[start + taken])))
            ++taken;
        if (taken > 0)
            id[b] = static_cast<uint8_t>(ParseDecimal(s + start, taken) & 0xFF);
        // One character after each number is always skipped, so a full three-character run also
        // skips the next character: "123456" gives 123, then resumes at '5' and reads 56.
        start += taken + 1;
    }
    return true;
}

int FindEntryWithId(const CallEntry* entries, uint32_t count, const uint8_t id[5])
{
    // Capping keeps the scan inside the table even when the caller passes a larger count.
    if (count > static_cast<uint32_t>(kMaxEntries))
        count = kMaxEntries;
    for (uint32_t i = 0; i < count; ++i)
        if (std::memcmp(entries[i].id, id, 5) == 0)
            return static_cast<int>(i);
    return -1;
}
