// The two trace views: every command and reply is appended as it passes.
#pragma once

#include <string>

class wxRichTextCtrl;
class wxWindow;

// Appends Windows-1252 text at the end of a trace view.
void AppendTrace(wxRichTextCtrl* view, const std::string& cp1252);

// Refresh(true) and Update() on the window, then shows the view's end.
void RefreshAfterTrace(wxWindow* window, wxRichTextCtrl* view);
