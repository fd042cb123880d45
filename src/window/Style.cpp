#include "window/Style.h"
void ApplyCompactStyle() {}
