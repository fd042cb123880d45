// Where a Windows-1252 text meets a control.
#pragma once

#include <string>
#include <wx/string.h>

wxString ToWx(const std::string& cp1252);
wxString ToWx(const char* cp1252);
std::string FromWx(const wxString& text);
