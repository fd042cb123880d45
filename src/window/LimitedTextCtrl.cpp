#include "window/LimitedTextCtrl.h"

LimitedTextCtrl::LimitedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                 const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, name)
{
}

void LimitedTextCtrl::SetMaxLength(unsigned long len) { limit_ = len; }

wxString LimitedTextCtrl::CutInsertion(const wxString& inserted) const { return inserted; }
