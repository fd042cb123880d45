/*
 * Builds the record read and write commands and reads the record replies. Writes pass through
 * Framed, which shortens the text so that the command stays within kMaxRecordCommand. Reading
 * passes through ReadRecordText, which sets the status and text and returns the first ETX. From
 * that position the entry and group readers take three-character number windows with
 * ReadNumberWindow.
 */
#include "protocol/wire/RecordWire.h"

#include <cstdio>
#include <cstring>

#include "protocol/wire/Numbers.h"

namespace {
std::string Decimal(unsigned v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", v);
    return buf;
}

// " %03u": a byte always gives three digits.
std::string Number3(uint8_t v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, " %03u", static_cast<unsigned>(v));
    return buf;
}

// head + STX + text + ETX + tail, with the text shortened so that the whole
// stays within kMaxRecordCommand.
std::string Framed(const std::string& head, const std::string& text, const std::string& tail)
{
    // The 2 counts STX and ETX. For entry 12 the head ">Setze:12 " is 10 characters and the tail
    // (five " %03u" groups plus " Ende") is 25, so fixed is 37 and room is 26: a 29-character text
    // is cut to 26.
    const size_t fixed = head.size() + 2 + tail.size();
    // When head and tail alone reach the limit, room is 0 and the text is dropped entirely.
    const size_t room = fixed < kMaxRecordCommand ? kMaxRecordCommand - fixed : 0;
    std::string cmd = head;
    cmd += kStx;
    // append with a count takes at most `room` characters, or fewer if the text is shorter.
    cmd.append(text, 0, room);
    cmd += kEtx;
    cmd += tail;
    return cmd;
}

bool Has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// Checks the markers and takes the text; returns the first ETX or npos.
size_t ReadRecordText(const std::string& reply, RecordReply& r)
{
    // The checks run in the order of the RecordStatus values, and the first one that fails decides
    // the status.
    if (!Has(reply, "Pos:") || !Has(reply, "Ende")) {
        r.status = RecordStatus::NotRecord;
        return std::string::npos;
    }
    const size_t t = reply.find("Text:");
    if (t == std::string::npos) {
        r.status = RecordStatus::NoText;
        return std::string::npos;
    }
    const size_t start = t + 5;
    const size_t etx = reply.find(kEtx);
    if (etx == std::string::npos) {
        r.status = RecordStatus::NoEtx;
        return etx;
    }
    // An ETX before "Text:" leaves the text empty.
    if (etx > start) {
        size_t n = etx - start;
        // The text is capped at kMaxRecordText, so it never exceeds what a table text holds.
        if (n > kMaxRecordText)
            n = kMaxRecordText;
        r.text = reply.substr(start, n);
    }
    r.status = RecordStatus::Ok;
    return etx;
}
} // namespace

std::string BuildEntryRead(unsigned n) { return ">Lese:" + Decimal(n); }

std::string BuildGroupRead(unsigned k) { return ">Le-Kueche:" + Decimal(k); }

std::string BuildEntryWrite(unsigned n, const std::string& text, const uint8_t id[5])
{
    std::string tail;
    for (int i = 0; i < 5; ++i)
        tail += Number3(id[i]);
    tail += " Ende";
    return Framed(">Setze:" + Decimal(n) + " ", text, tail);
}

std::string BuildGroupWrite(unsigned k, const std::string& text, uint8_t station, uint8_t key)
{
    return Framed(">Se-Kueche:" + Decimal(k) + " ", text,
                  Number3(station) + Number3(key) + " Ende");
}

std::string BuildTextSetting(const std::string& prefix, const std::string& text)
{
    // The prefix is cut to the limit first, so `kMaxRecordCommand - cmd.size()` never goes below
    // zero.
    std::string cmd = prefix.substr(0, kMaxRecordCommand);
    cmd.append(text, 0, kMaxRecordCommand - cmd.size());
    return cmd;
}

std::string TableText(const char (&text)[30])
{
    // The memchr is bounded by the 30 bytes, so a text with no NUL yields all 30 bytes.
    const void* nul = std::memchr(text, 0, sizeof text);
    const size_t n = nul ? static_cast<const char*>(nul) - text : sizeof text;
    return std::string(text, n);
}

RecordReply ReadEntryReply(const std::string& reply)
{
    RecordReply r;
    const size_t etx = ReadRecordText(reply, r);
    if (r.status == RecordStatus::Ok) {
        for (int i = 0; i < 5; ++i)
            r.numbers[i] = ReadNumberWindow(reply.data(), reply.size(), etx + 2 + 4 * i);
    }
    return r;
}

RecordReply ReadGroupReply(const std::string& reply)
{
    RecordReply r;
    const size_t etx = ReadRecordText(reply, r);
    if (r.status == RecordStatus::Ok || r.status == RecordStatus::NoEtx) {
        // With NoEtx the text stays empty and the windows start at 0 and 4 of the reply.
        const size_t base = etx == std::string::npos ? 0 : etx + 2;
        r.numbers[0] = ReadNumberWindow(reply.data(), reply.size(), base);
        r.numbers[1] = ReadNumberWindow(reply.data(), reply.size(), base + 4);
    }
    return r;
}
