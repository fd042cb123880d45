#include "window/Controls.h"

// Asks the pager for its version and adapts the window to the model.
void FunkwachtFrm::DetectPagerModel() {}

// Sets the typed-input limits of the grid texts by model.
void FunkwachtFrm::ApplyTextLimits() {}

