#include "config/Cp1252.h"

#include <algorithm>

#include <glib.h>

namespace {
// Code points of the bytes 0x80..0x9F. The five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, so that they come back unchanged.
const char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One run of characters without NUL in Unicode's composed form (NFC). A run
// that GLib cannot take (a value that is no character) stays as it is.
std::u32string ComposedRun(const std::u32string& run)
{
    gchar* utf8 = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(run.data()),
                                 static_cast<glong>(run.size()), nullptr, nullptr, nullptr);
    if (!utf8)
        return run;
    gchar* nfc = g_utf8_normalize(utf8, -1, G_NORMALIZE_NFC);
    g_free(utf8);
    if (!nfc)
        return run;
    glong count = 0;
    gunichar* wide = g_utf8_to_ucs4_fast(nfc, -1, &count);
    g_free(nfc);
    std::u32string out(reinterpret_cast<const char32_t*>(wide), static_cast<size_t>(count));
    g_free(wide);
    return out;
}

// The text in composed form, so that a letter typed or pasted as base letter
// and combining mark ("e" + U+0301) is the one character Windows-1252 holds.
// GLib stops at a NUL, so the runs between NULs are composed one by one.
std::u32string Composed(const std::u32string& text)
{
    // Nothing below the first combining mark changes or composes.
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x300; }))
        return text;
    std::u32string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\0', start);
        if (end == std::u32string::npos)
            end = text.size();
        out += ComposedRun(text.substr(start, end - start));
        if (end < text.size())
            out += U'\0';
        start = end + 1;
    }
    return out;
}
} // namespace

std::u32string DecodeCp1252(const std::string& bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes)
        out.push_back(c >= 0x80 && c <= 0x9F ? kHigh[c - 0x80] : c);
    return out;
}

std::string EncodeCp1252(const std::u32string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : Composed(text)) {
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == cp) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.push_back(byte);
    }
    return out;
}
