#include "window/Controls.h"

// Builds every control, timer and dialog, then runs the construction tail.
void FunkwachtFrm::CreateControls() {}

