// Every settings reply read and the model match over arbitrary replies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzReply.h"

#include "protocol/wire/Model.h"
#include "protocol/wire/Numbers.h"
#include "protocol/wire/SettingsWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply = ReplyFromInput(data, size);

    // Each reader's result is thrown away. The target only exercises the reads so that the fuzzer
    // can catch one that crashes or reads out of bounds.
    int digit = 0;
    ReadDigitAfterColon(reply, digit);
    ReadPrintableDigitAfterColon(reply, digit);
    std::string text;
    ReadTextAfterColon(reply, text);
    uint8_t value = 0;
    char c = 0;
    ReadVibration(reply, value, c);
    ModelCodeFromReply(reply);
    // Positions run up to four past the reply's end. For a 10-character reply, pos goes from 0 to
    // 13, so windows that start at or beyond the end are asked for too.
    for (size_t pos = 0; pos < reply.size() + 4; ++pos)
        ReadNumberWindow(reply.data(), reply.size(), pos);
    return 0;
}
