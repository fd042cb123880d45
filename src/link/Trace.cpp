#include "link/Trace.h"

#include <wx/richtext/richtextctrl.h>

#include "window/TextConv.h"

void AppendTrace(wxRichTextCtrl* view, const std::string& cp1252)
{
    if (view)
        view->AppendText(ToWx(cp1252));
}

void RefreshAfterTrace(wxWindow* window, wxRichTextCtrl* view)
{
    window->Refresh(true);
    window->Update();
    if (view)
        view->ShowPosition(view->GetLastPosition());
}
