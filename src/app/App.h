#pragma once
#include <wx/app.h>

// Keeps the program name and the first argument as main() received them,
// for OnInit to read.
void KeepProgramArguments(int argc, char** argv);

class FunkwachtFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(FunkwachtFrmApp);
