#include "app/App.h"

#include <string>
#include <vector>

#include "app/Bootloader.h"
#include "window/FunkwachtFrm.h"

int32_t BootloaderMode = 0;

namespace {
std::vector<std::string> ProgramArguments; // name and first argument, as received
}

void KeepProgramArguments(int argc, char** argv)
{
    ProgramArguments.clear();
    for (int i = 0; i < argc && i < 2 && argv[i]; ++i)
        ProgramArguments.emplace_back(argv[i]);
}

bool FunkwachtFrmApp::OnInit()
{
    // Only the first argument is looked at, as main() received it; the
    // toolkit's own command-line handling (wxApp::OnInit) is not run, so no
    // argument is ever rejected.
    if (IsBootloaderArgument(ProgramArguments))
        BootloaderMode = 1;

    FunkwachtFrm* frame = new FunkwachtFrm(nullptr, 1, wxT("RufbojeII Funkwacht"),
                                           wxDefaultPosition, wxDefaultSize,
                                           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}

int FunkwachtFrmApp::OnExit() { return 0; }
