// The repeater status read over arbitrary replies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/wire/RepeaterWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A reply is the text up to its NUL, at most 64 characters.
    std::string reply(reinterpret_cast<const char*>(data), size);
    const size_t nul = reply.find('\0');
    if (nul != std::string::npos)
        reply.resize(nul);
    if (reply.size() > 64)
        reply.resize(64);

    RepeaterStatusCurrent(reply);
    int32_t hour = 0, minute = 0;
    if (ParseRepeaterStatus(reply, hour, minute))
        ClockDisplayText(static_cast<unsigned>(hour), static_cast<unsigned>(minute));
    return 0;
}
