// libFuzzer target for the learn-report reader and the learn reply tests.
// scripts/fuzz.sh builds and runs it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/wire/LearnWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size heap copy, so that any read past the report's end is caught.
    const std::string report(reinterpret_cast<const char*>(data), size);
    uint8_t id[5];
    const bool found = ReadLearnedId(report, id);
    if (!found)
        for (uint8_t b : id)
            if (b != 0)
                std::abort();
    IsLearnReport(report);
    LearnOnAccepted(report);
    LearnOffAccepted(report);
    return 0;
}
