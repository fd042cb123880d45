/*
 * Converts Windows-1252 bytes to a wxString and back through UTF-32. Each decoded code point
 * becomes one wxUniChar, and each character's code point goes back to EncodeCp1252.
 */
#include "window/TextConv.h"

#include "config/Cp1252.h"

wxString ToWx(const std::string& cp1252)
{
    const std::u32string wide = DecodeCp1252(cp1252);
    wxString out;
    out.reserve(wide.size());
    for (char32_t c : wide)
        out.Append(wxUniChar(static_cast<wxUint32>(c)));
    return out;
}

// A null pointer converts as an empty text.
wxString ToWx(const char* cp1252) { return ToWx(std::string(cp1252 ? cp1252 : "")); }

std::string FromWx(const wxString& text)
{
    std::u32string wide;
    wide.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        wide.push_back(static_cast<char32_t>((*it).GetValue()));
    return EncodeCp1252(wide);
}
