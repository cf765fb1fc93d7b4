/*
 * Windowed 360 x 600 layout; screen surfaces stay in system memory.
 */
#include "layouts/layout.h"

const int ScreenW = 360;
const int ScreenH = 600;
const int FieldX0 = (ScreenW - 360) / 2;
const int ScreenMemoryKind = 2;
