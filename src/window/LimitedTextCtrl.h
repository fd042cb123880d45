// A single-line text field whose maximum length limits only what the user
// types or pastes; text set by the program is shown whole. (GTK's own limit
// would also drop or cut program-set text.)
#pragma once

#include <wx/textctrl.h>

class LimitedTextCtrl : public wxTextCtrl {
public:
    LimitedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                    const wxSize& size, long style, const wxString& name);

    // Limits typed input to `len` characters (0: no limit).
    void SetMaxLength(unsigned long len) override;
    unsigned long GetTypedLimit() const { return limit_; }

    // What the user inserts at `pos` cut to what still fits; exposed so the
    // rule can be tested without a keyboard.
    wxString CutInsertion(const wxString& inserted) const;

private:
    unsigned long limit_ = 0;
};
