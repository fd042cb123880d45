#pragma once
#include <wx/app.h>

class FunkwachtFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(FunkwachtFrmApp);
