#include "window/LimitedTextCtrl.h"

#include <cstring>

#include <gtk/gtk.h>

namespace {
// Counts the program's own text changes, also when one nests in another.
class ProgramText {
public:
    explicit ProgramText(int& depth) : depth_(depth) { ++depth_; }
    ~ProgramText() { --depth_; }
private:
    int& depth_;
};
} // namespace

LimitedTextCtrl::LimitedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                 const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, name)
{
    // A single-line wxTextCtrl is a GtkEntry. GTK's own maximum length is
    // never set; this handler enforces ours on user input only.
    GtkWidget* widget = GetHandle();
    if (widget && GTK_IS_EDITABLE(widget))
        g_signal_connect(widget, "insert-text", G_CALLBACK(OnInsertText), this);
    // A paste keeps only its first line, as one-line fields do elsewhere; a
    // line break in a one-line text would only be carried on unseen.
    if (widget && GTK_IS_ENTRY(widget))
        g_object_set(widget, "truncate-multiline", TRUE, nullptr);
}

LimitedTextCtrl::~LimitedTextCtrl()
{
    GtkWidget* widget = GetHandle();
    if (widget)
        g_signal_handlers_disconnect_by_data(widget, this);
}

void LimitedTextCtrl::SetMaxLength(unsigned long len) { limit_ = len; }

wxString LimitedTextCtrl::CutInsertion(const wxString& inserted) const
{
    if (limit_ == 0)
        return inserted;
    const size_t current = GetValue().length();
    const size_t room = current < limit_ ? limit_ - current : 0;
    return inserted.Left(room);
}

void LimitedTextCtrl::WriteText(const wxString& text)
{
    ProgramText scope(programText_);
    wxTextCtrl::WriteText(text);
}

void LimitedTextCtrl::DoSetValue(const wxString& value, int flags)
{
    ProgramText scope(programText_);
    wxTextCtrl::DoSetValue(value, flags);
}

void LimitedTextCtrl::OnInsertText(void* editable, char* text, int length, int* position,
                                   void* data)
{
    auto* self = static_cast<LimitedTextCtrl*>(data);
    if (self->programText_ > 0 || self->limit_ == 0 || !text)
        return;
    const size_t bytes = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    const wxString inserted = wxString::FromUTF8(text, bytes);
    const wxString fits = self->CutInsertion(inserted);
    if (fits.length() == inserted.length())
        return;

    // Too long: stop this insertion and insert the part that fits instead,
    // without coming back here for it.
    GtkEditable* entry = GTK_EDITABLE(editable);
    g_signal_stop_emission_by_name(entry, "insert-text");
    if (!fits.empty()) {
        const wxScopedCharBuffer utf8 = fits.utf8_str();
        g_signal_handlers_block_by_func(entry, reinterpret_cast<gpointer>(OnInsertText), data);
        gtk_editable_insert_text(entry, utf8.data(), static_cast<gint>(utf8.length()), position);
        g_signal_handlers_unblock_by_func(entry, reinterpret_cast<gpointer>(OnInsertText), data);
    }
    gtk_widget_error_bell(GTK_WIDGET(entry));
}
