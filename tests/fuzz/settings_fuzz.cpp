// Every settings reply read and the model match over arbitrary replies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/wire/Model.h"
#include "protocol/wire/Numbers.h"
#include "protocol/wire/SettingsWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A reply is the text up to its NUL, at most 64 characters.
    std::string reply(reinterpret_cast<const char*>(data), size);
    const size_t nul = reply.find('\0');
    if (nul != std::string::npos)
        reply.resize(nul);
    if (reply.size() > 64)
        reply.resize(64);

    int digit = 0;
    ReadDigitAfterColon(reply, digit);
    ReadPrintableDigitAfterColon(reply, digit);
    std::string text;
    ReadTextAfterColon(reply, text);
    uint8_t value = 0;
    char c = 0;
    ReadVibration(reply, value, c);
    ModelCodeFromReply(reply);
    for (size_t pos = 0; pos < reply.size() + 4; ++pos)
        ReadNumberWindow(reply.data(), reply.size(), pos);
    return 0;
}
