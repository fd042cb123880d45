#include "link/Trace.h"

#include <wx/richtext/richtextctrl.h>

#include <gtk/gtk.h>

#include "window/TextConv.h"

// The trace views take a line for every command and reply for as long as the
// tool runs. wxRichTextCtrl::AppendText costs time in proportion to what the
// view already holds (it defragments, re-ranges and invalidates the whole
// buffer and records undo), so the text is added at the buffer's end
// directly: it goes into the last paragraph, a line end starts a new one,
// and only the ranges of the last paragraph and of the buffer move. The
// result is the same buffer that AppendText builds; GetValue() returns all
// text. Layout is marked due from the appended text on and happens only if
// the view is ever drawn.

namespace {

// The last paragraph of the buffer (Clear() always leaves one).
wxRichTextParagraph* LastParagraph(wxRichTextBuffer& buffer)
{
    wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetLast();
    return node ? dynamic_cast<wxRichTextParagraph*>(node->GetData()) : nullptr;
}

// Appends text without line ends to the last paragraph.
void AppendToParagraph(wxRichTextBuffer& buffer, wxRichTextParagraph* para, const wxString& text)
{
    const long len = static_cast<long>(text.length());
    wxRichTextObjectList::compatibility_iterator node = para->GetChildren().GetLast();
    wxRichTextPlainText* plain = node ? dynamic_cast<wxRichTextPlainText*>(node->GetData()) : nullptr;
    const wxRichTextRange paraRange = para->GetRange();
    if (plain) {
        plain->SetText(plain->GetText() + text);
        const wxRichTextRange r = plain->GetRange();
        plain->SetRange(wxRichTextRange(r.GetStart(), r.GetEnd() + len));
    } else {
        // A paragraph that ends in something other than text (not made here).
        const long start = paraRange.GetEnd(); // the paragraph end moves behind the text
        plain = new wxRichTextPlainText(text, para);
        para->AppendChild(plain);
        plain->SetRange(wxRichTextRange(start, start + len - 1));
    }
    para->SetRange(wxRichTextRange(paraRange.GetStart(), paraRange.GetEnd() + len));
    para->Invalidate(wxRICHTEXT_ALL); // its lines are laid out again
    // The buffer's own range spans its content (its range proper, as a
    // top-level object, stays one position wide).
    const wxRichTextRange own = buffer.GetOwnRange();
    buffer.SetOwnRange(wxRichTextRange(own.GetStart(), own.GetEnd() + len));
}

// Starts a new, empty paragraph after the last one (a line end).
void AppendParagraph(wxRichTextBuffer& buffer, wxRichTextParagraph* last)
{
    const long start = last->GetRange().GetEnd() + 1;
    // Like a typed line end: the new paragraph takes the style of the one before.
    wxRichTextAttr paraStyle(last->GetAttributes());
    auto* para = new wxRichTextParagraph(wxEmptyString, &buffer, &paraStyle);
    buffer.AppendChild(para);
    // An empty paragraph: its text ends before it starts, the paragraph is
    // its line end only.
    wxRichTextObjectList::compatibility_iterator node = para->GetChildren().GetFirst();
    if (node)
        node->GetData()->SetRange(wxRichTextRange(start, start - 1));
    para->SetRange(wxRichTextRange(start, start));
    const wxRichTextRange own = buffer.GetOwnRange();
    buffer.SetOwnRange(wxRichTextRange(own.GetStart(), start));
}

} // namespace

void AppendTrace(wxRichTextCtrl* view, const std::string& cp1252)
{
    if (!view || cp1252.empty())
        return;
    wxRichTextBuffer& buffer = view->GetBuffer();
    wxRichTextParagraph* para = LastParagraph(buffer);
    if (!para) {
        // Not expected for a live control; the toolkit's own way is right here.
        view->AppendText(ToWx(cp1252));
        return;
    }
    const long from = buffer.GetOwnRange().GetEnd();

    // Line ends as the toolkit's AppendText takes them: CR LF, CR and LF
    // each end a line.
    const wxString text = ToWx(cp1252);
    wxString run;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c != '\n' && c != '\r') {
            run.Append(c);
            continue;
        }
        if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
            ++i;
        if (!run.empty()) {
            AppendToParagraph(buffer, para, run);
            run.clear();
        }
        AppendParagraph(buffer, para);
        para = LastParagraph(buffer);
    }
    if (!run.empty())
        AppendToParagraph(buffer, para, run);

    const long to = buffer.GetOwnRange().GetEnd();
    buffer.DoInvalidate(wxRichTextRange(from, to));
    buffer.Modify();
    // The insertion point follows the text, as after AppendText.
    view->SetCaretPosition(to - 1);
}

namespace {
// Whether any part of the view lies inside its parent's client area.
bool CanBeSeen(wxWindow* view)
{
    if (!view->IsShownOnScreen())
        return false;
    wxWindow* parent = view->GetParent();
    if (!parent)
        return true;
    const wxSize client = parent->GetClientSize();
    return view->GetRect().Intersects(wxRect(0, 0, client.x, client.y));
}
} // namespace

void RefreshAfterTrace(wxWindow* window, wxRichTextCtrl* view)
{
    // Paints what changed, so that the window shows every change before the
    // next command. A control changed by the program has asked to be redrawn,
    // but GTK works out new sizes and styles (the gauge's bar among them)
    // only in the layout step of its next frame, which runs from the event
    // loop: that step is run here at once, then Update() paints the areas
    // that wait for it. Invalidating the whole window as well would repaint
    // its 200 controls every time, some 20 ms under GTK with nothing new to
    // show.
    if (GtkWidget* w = static_cast<GtkWidget*>(window->GetHandle()))
        if (GdkFrameClock* clock = gtk_widget_get_frame_clock(w))
            g_signal_emit_by_name(clock, "layout");
    window->Update();
    // Scrolling to the end lays the whole view out; a view that lies beyond
    // the window's edge is never seen, so it is scrolled only when visible.
    if (view && CanBeSeen(view))
        view->ShowPosition(view->GetLastPosition());
}
