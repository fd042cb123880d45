// Fuzzes the ".pag" line reader: the bytes are a file, cut into lines as the
// window reads them, and every line is split for each model code.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/PagFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    std::string line;
    while (ReadPagPiece(f, line)) {
        if (line.size() > 511)
            std::abort();
        for (uint8_t model : {0, 1, 21}) {
            const unsigned textLength = model == 0 ? 18 : 26;
            const PagLine l = ReadPagLine(line, model, textLength);
            if (l.eol != l.echo.size() || l.i > l.eol + 1 || l.value.size() > 510 ||
                l.text.size() > textLength)
                std::abort();
            (void)PagTraceLine(l);
        }
    }
    std::fclose(f);
    return 0;
}
