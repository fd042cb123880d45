// The record reply reads over arbitrary replies, and the record commands
// over arbitrary texts: a command never exceeds 63 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/wire/RecordWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string raw(reinterpret_cast<const char*>(data), size);

    // A reply is the text up to its NUL, at most 64 characters.
    std::string reply = raw.substr(0, raw.find('\0'));
    if (reply.size() > 64)
        reply.resize(64);
    const RecordReply e = ReadEntryReply(reply);
    const RecordReply g = ReadGroupReply(reply);
    if (e.text.size() > kMaxRecordText || g.text.size() > kMaxRecordText)
        std::abort();

    const uint8_t id[5] = {255, 255, 255, 255, 255};
    const unsigned n = size ? data[0] : 0;
    if (BuildEntryWrite(n, raw, id).size() > kMaxRecordCommand ||
        BuildGroupWrite(n, raw, 255, 255).size() > kMaxRecordCommand ||
        BuildTextSetting(">Setze Adresstext:", raw).size() > kMaxRecordCommand)
        std::abort();
    return 0;
}
