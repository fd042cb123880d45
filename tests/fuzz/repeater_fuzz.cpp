// The repeater status read over arbitrary replies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzReply.h"

#include "protocol/wire/RepeaterWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply = ReplyFromInput(data, size);

    RepeaterStatusCurrent(reply);
    int32_t hour = 0, minute = 0;
    // The clock text is built only when ParseRepeaterStatus accepts the reply, so it sees only the
    // hour and minute that parse produced.
    if (ParseRepeaterStatus(reply, hour, minute))
        ClockDisplayText(hour, minute);
    return 0;
}
