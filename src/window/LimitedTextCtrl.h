// A single-line text field whose maximum length limits only what the user
// types or pastes; text set by the program is shown whole. (GTK's own limit
// would also drop or cut program-set text.) A paste keeps only its first
// line.
#pragma once

#include <wx/textctrl.h>

class LimitedTextCtrl : public wxTextCtrl {
public:
    LimitedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                    const wxSize& size, long style, const wxString& name);
    ~LimitedTextCtrl() override;

    // Limits typed input to `len` characters (0: no limit).
    void SetMaxLength(unsigned long len) override;
    unsigned long GetTypedLimit() const { return limit_; }

    // What the user inserts cut to what still fits beside the current value;
    // exposed so the rule can be tested without a keyboard.
    wxString CutInsertion(const wxString& inserted) const;

    // Program-set text (SetValue, ChangeValue, AppendText, WriteText) goes
    // through here and is never cut.
    void WriteText(const wxString& text) override;

protected:
    void DoSetValue(const wxString& value, int flags) override;

private:
    // GTK "insert-text" handler of the entry (GtkEditable*, gchar*, gint, gint*).
    static void OnInsertText(void* editable, char* text, int length, int* position, void* self);

    unsigned long limit_ = 0;
    int programText_ = 0; // > 0 while the program itself sets text
};
