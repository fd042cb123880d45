// The small builder that turns rows of a construction table into controls.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <wx/icon.h>

#include "window/Controls.h"

namespace build {

// Calls made on a control right after it is created, in this order.
enum Op : unsigned {
    kHide = 1u << 0,       // Show(false)
    kWhite = 1u << 1,      // SetBackgroundColour("WHITE")
    kDisable = 1u << 2,    // Enable(false)
    kCheck = 1u << 3,      // SetValue(true) of a check box or radio button
    kSelect = 1u << 4,     // SetSelection(arg) of a choice
    kRangeValue = 1u << 5, // SetRange(arg), SetValue(0) of a gauge
    kMaxLength = 1u << 6,  // SetMaxLength(arg) of a text field
    kTrace = 1u << 7,      // the trace views' SetMaxLength(0), AppendText(name),
                           // SetFocus(), SetInsertionPointEnd()
};

// One control: window name, id, label (UTF-8; a text field's value, a
// gauge's range in `arg`), position, size (-1: default), style, calls.
struct ControlDesc {
    const char* name;
    int id;
    const char* label;
    int x, y, w, h;
    long style = 0;
    unsigned ops = 0;
    int arg = 0;
    const char* const* items = nullptr; // choice items
    int itemCount = 0;
};

inline wxPoint Pos(const ControlDesc& s) { return wxPoint(s.x, s.y); }
inline wxSize Size(const ControlDesc& s) { return wxSize(s.w, s.h); }
inline wxString Label(const ControlDesc& s) { return wxString::FromUTF8(s.label ? s.label : ""); }
inline wxString Name(const ControlDesc& s) { return wxString::FromUTF8(s.name); }

// The constructor call of each control class.
template <class T> T* New(wxWindow* parent, const ControlDesc& s);

template <> inline wxPanel* New(wxWindow* p, const ControlDesc& s)
{
    return new wxPanel(p, s.id, Pos(s), Size(s), s.style, Name(s));
}
template <> inline wxStaticText* New(wxWindow* p, const ControlDesc& s)
{
    return new wxStaticText(p, s.id, Label(s), Pos(s), Size(s), s.style, Name(s));
}
template <> inline LimitedTextCtrl* New(wxWindow* p, const ControlDesc& s)
{
    return new LimitedTextCtrl(p, s.id, Label(s), Pos(s), Size(s), s.style, Name(s));
}
template <> inline wxTextCtrl* New(wxWindow* p, const ControlDesc& s)
{
    return new wxTextCtrl(p, s.id, Label(s), Pos(s), Size(s), s.style, wxDefaultValidator,
                          Name(s));
}
template <> inline wxCheckBox* New(wxWindow* p, const ControlDesc& s)
{
    return new wxCheckBox(p, s.id, Label(s), Pos(s), Size(s), s.style, wxDefaultValidator,
                          Name(s));
}
template <> inline wxButton* New(wxWindow* p, const ControlDesc& s)
{
    return new wxButton(p, s.id, Label(s), Pos(s), Size(s), s.style, wxDefaultValidator,
                        Name(s));
}
template <> inline wxRadioButton* New(wxWindow* p, const ControlDesc& s)
{
    return new wxRadioButton(p, s.id, Label(s), Pos(s), Size(s), s.style, wxDefaultValidator,
                             Name(s));
}
template <> inline wxGauge* New(wxWindow* p, const ControlDesc& s)
{
    return new wxGauge(p, s.id, s.arg, Pos(s), Size(s), s.style, wxDefaultValidator, Name(s));
}
template <> inline wxChoice* New(wxWindow* p, const ControlDesc& s)
{
    wxArrayString items;
    for (int i = 0; i < s.itemCount; ++i)
        items.Add(wxString::FromUTF8(s.items[i]));
    return new wxChoice(p, s.id, Pos(s), Size(s), items, s.style, wxDefaultValidator, Name(s));
}
template <> inline wxRichTextCtrl* New(wxWindow* p, const ControlDesc& s)
{
    return new wxRichTextCtrl(p, s.id, Label(s), Pos(s), Size(s), s.style, wxDefaultValidator,
                              Name(s));
}

// Creates the control of a row and makes the calls the row lists.
template <class T> T* Make(wxWindow* parent, const ControlDesc& s)
{
    T* w = New<T>(parent, s);
    if (s.ops & kHide)
        w->Show(false);
    if (s.ops & kWhite)
        w->SetBackgroundColour(wxColour(wxT("WHITE")));
    if (s.ops & kDisable)
        w->Enable(false);
    if constexpr (std::is_same_v<T, wxCheckBox> || std::is_same_v<T, wxRadioButton>) {
        if (s.ops & kCheck)
            w->SetValue(true);
    }
    if constexpr (std::is_same_v<T, wxChoice>) {
        if (s.ops & kSelect)
            w->SetSelection(s.arg);
    }
    if constexpr (std::is_same_v<T, wxGauge>) {
        if (s.ops & kRangeValue) {
            w->SetRange(s.arg);
            w->SetValue(0);
        }
    }
    if constexpr (std::is_base_of_v<wxTextCtrl, T>) {
        if (s.ops & kMaxLength)
            w->SetMaxLength(static_cast<unsigned long>(s.arg));
    }
    if constexpr (std::is_same_v<T, wxRichTextCtrl>) {
        if (s.ops & kTrace) {
            w->SetMaxLength(0);
            w->AppendText(Name(s));
            w->SetFocus();
            w->SetInsertionPointEnd();
        }
    }
    return w;
}

// A table row: a control that is stored in a pointer member of the window.
struct Row {
    void (*make)(FunkwachtFrm* frame, wxWindow* parent, const ControlDesc& desc);
    ControlDesc desc;
};

// The maker of a row whose control goes into the member `M`.
template <auto M> void Into(FunkwachtFrm* frame, wxWindow* parent, const ControlDesc& desc)
{
    using Ptr = std::remove_reference_t<decltype(frame->*M)>;
    frame->*M = Make<std::remove_pointer_t<Ptr>>(parent, desc);
}

template <size_t N> void BuildRows(FunkwachtFrm* frame, wxWindow* parent, const Row (&rows)[N])
{
    for (const Row& row : rows)
        row.make(frame, parent, row.desc);
}

// A row's window name: the column's prefix and the row number. The caller
// keeps the string alive while a ControlDesc points into it.
inline std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

} // namespace build

// The two grids, built at their place in the creation order.
void BuildCallEntryGroup(FunkwachtFrm* frame);
void BuildGroupCallGroup(FunkwachtFrm* frame);

// The window icon, made from its run table.
wxIcon MakeAppIcon();
