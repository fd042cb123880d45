#include "app/App.h"

#include "app/Bootloader.h"
#include "window/FunkwachtFrm.h"

int32_t BootloaderMode = 0;

bool FunkwachtFrmApp::OnInit()
{
    // Only the first argument is looked at; the toolkit's own command-line
    // handling (wxApp::OnInit) is not run, so no argument is ever rejected.
    std::vector<std::string> args;
    for (int i = 0; i < argc && i < 2; ++i)
        args.push_back(std::string(argv[i].utf8_str()));
    if (IsBootloaderArgument(args))
        BootloaderMode = 1;

    FunkwachtFrm* frame = new FunkwachtFrm(nullptr, 1, wxT("RufbojeII Funkwacht"),
                                           wxDefaultPosition, wxDefaultSize,
                                           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}

int FunkwachtFrmApp::OnExit() { return 0; }
