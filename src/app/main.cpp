// The program's entry point: the toolkit creates FunkwachtFrmApp.
#include "app/App.h"

wxIMPLEMENT_APP(FunkwachtFrmApp);
