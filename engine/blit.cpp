// Blits onto the back buffer: the colour-keyed sprite blit and its opaque twin,
// both clipped to the FieldRect; the back-buffer clear; the copy of the back buffer into a slot.
#include "engine/draw_internal.h"
#include "platform/surface.h"

namespace qeDraw {

namespace {

using namespace detail;

// The clipping of the original, in its order: right and bottom against the unclipped x and y,
// then left and top. Called tens of thousands of times a frame, most calls end here.
inline void ClippedBlit(int x, int y, int obj, int left, int top, int right, int bottom, bool keyed) {
    const FieldRectRec field = FieldRect;
    if (x + (right - left) > field.right)
        right = field.right - x + left;
    if (y + (bottom - top) > field.bottom)
        bottom = field.bottom - y + top;
    if (x < field.left) {
        left += field.left - x;
        x = field.left;
    }
    if (y < field.top) {
        top += field.top - y;
        y = field.top;
    }
    if (right < left || bottom < top)
        return;
    if (unsigned(obj) >= unsigned(SpriteSlotCount))
        return;
    if (plat::BltFast(backBuffer, x, y, spriteObjects[obj].surface, left, top, right, bottom, keyed) ==
        plat::SurfaceLost)
        RestoreSurfaces();
}

} // namespace

void DrawObject(int x, int y, int obj, int left, int top, int right, int bottom) {
    ClippedBlit(x, y, obj, left, top, right, bottom, true);
}

void DrawObjectOpaque(int x, int y, int obj, int left, int top, int right, int bottom) {
    ClippedBlit(x, y, obj, left, top, right, bottom, false);
}

void ClearBackBuffer() {
    plat::FillRect(backBuffer, 0, 0, ScreenSize.width, ScreenSize.height, 0);
}

void GrabScreenRect(int obj, int left, int top, int right, int bottom) {
    if (unsigned(obj) >= unsigned(SpriteSlotCount))
        return;
    if (plat::BltFast(spriteObjects[obj].surface, 0, 0, backBuffer, left, top, right, bottom, false) ==
        plat::SurfaceLost)
        RestoreSurfaces();
}

} // namespace qeDraw
