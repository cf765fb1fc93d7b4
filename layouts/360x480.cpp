/*
 * Windowed 360 x 480 layout; screen surfaces may use video memory.
 */
#include "layouts/layout.h"

const int ScreenW = 360;
const int ScreenH = 480;
const int FieldX0 = (ScreenW - 360) / 2;
const int ScreenMemoryKind = 1;
