// Turns fuzz input into a reply as the link delivers it: the text up to its
// NUL, at most 64 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string ReplyFromInput(const uint8_t* data, size_t size)
{
    std::string reply(reinterpret_cast<const char*>(data), size);
    const size_t nul = reply.find('\0');
    if (nul != std::string::npos)
        reply.resize(nul);
    if (reply.size() > 64)
        reply.resize(64);
    return reply;
}
