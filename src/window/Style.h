#pragma once
// Loads the compact GTK style once, so that the fixed pixel sizes of the
// controls hold their labels.
void ApplyCompactStyle();
