// The program's entry point. The first argument is taken as the program
// received it, before the toolkit sees the list: GTK removes its own options
// from it and the toolkit drops arguments it cannot convert, which would move
// a later argument into first place. Then the toolkit creates
// FunkwachtFrmApp.
#include "app/App.h"

#include <csignal>

wxIMPLEMENT_APP_NO_MAIN(FunkwachtFrmApp);

int main(int argc, char** argv)
{
    // A write past a file-size limit then fails with EFBIG, which a save
    // answers with its error box and the old file kept, instead of ending
    // the program with the configuration in the window lost.
    std::signal(SIGXFSZ, SIG_IGN);
    KeepProgramArguments(argc, argv);
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(argc, argv);
}
