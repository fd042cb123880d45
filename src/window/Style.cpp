#include "window/Style.h"

#include <gtk/gtk.h>

// GTK's default theme wants more room than the window's fixed pixel sizes
// give: choices of 41 x 21 clip "10", radio buttons clip their labels and
// the labels of 25-pixel buttons touch the border. Less padding and smaller
// indicators make every label fit without moving or resizing anything.
// GTK's default "Sans 10" is also far wider than the small system font the
// sizes were made for ("Empfang während des Ladens" needs 195 px of the
// check box's 169); a condensed 8-point face fits every label.
static const char kCompactCss[] =
    "* { font-family: \"DejaVu Sans Condensed\", sans-serif; font-size: 8pt; }\n"
    "button, entry, combobox button { padding: 0px 2px; min-height: 0px; }\n"
    "radiobutton, checkbutton { padding: 0; }\n"
    "radiobutton radio, checkbutton check { margin: 0 4px 0 0; min-width: 12px; min-height: 12px; }\n"
    "radiobutton label, checkbutton label { margin: 0; }\n";

void ApplyCompactStyle()
{
    static bool loaded = false;
    if (loaded)
        return;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen)
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kCompactCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    loaded = true;
}
