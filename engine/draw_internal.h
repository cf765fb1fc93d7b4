// What the qeDraw files share: the display objects that qeDraw::Screen creates.
#pragma once
#include "engine/draw.h"
#include "platform/display.h"

namespace qeDraw::detail {

extern bool displayObject; // the display is open (the original's DirectDraw object)
extern plat::Surface* primarySurface;
extern plat::Surface* backBuffer;
extern bool clipperMade;
extern plat::ScreenRect presentSource; // the whole back buffer
extern int rgbBitCount;                // of the back buffer's pixel format

// Resets a sprite slot to free: no surface, empty name, memory kind 2, key 0, size 0.
void ClearSlot(SpriteObject& slot);

} // namespace qeDraw::detail
