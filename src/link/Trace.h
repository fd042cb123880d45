// The two trace views: every command and reply is appended as it passes.
#pragma once

#include <string>

class wxRichTextCtrl;
class wxWindow;

// Appends Windows-1252 text at the end of a trace view, at a cost that does
// not grow with what the view holds. Every text for a trace view goes
// through here: the view's own AppendText would again cost in proportion to
// its content (and mixed with this, it miscomputes its redraw area).
void AppendTrace(wxRichTextCtrl* view, const std::string& cp1252);

// Paints what has changed in the window (GTK's pending layout, then
// Update(); no whole-window Refresh), then shows the view's end.
void RefreshAfterTrace(wxWindow* window, wxRichTextCtrl* view);
