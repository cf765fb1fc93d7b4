// The expected screen, built pixel by pixel: a reference of the colour-keyed blit clipped to the
// field (black is the key), to compare a drawn back buffer with, whole, cell by cell.
#pragma once
#include "engine/draw.h"
#include "layouts/layout.h"
#include "support/draw_fixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace blitref {

using drawtest::Picture;

inline Picture Blank() {
    return Picture{ScreenW, ScreenH, std::vector<uint32_t>(size_t(ScreenW) * size_t(ScreenH), 0)};
}

// Cell (left, top, right, bottom) of `sprite` with its top-left corner at (x, y).
inline void Blit(Picture& canvas, const Picture& sprite, int left, int top, int right, int bottom, int x,
                 int y) {
    for (int sy = top; sy < bottom; ++sy)
        for (int sx = left; sx < right; ++sx) {
            const int dx = x + sx - left, dy = y + sy - top;
            if (dx < FieldX0 || dx >= FieldX0 + 360 || dy < 0 || dy >= ScreenH)
                continue;
            const uint32_t p = sprite.At(sx, sy);
            if (p != 0)
                canvas.px[size_t(dy) * size_t(canvas.w) + size_t(dx)] = p;
        }
}

// Cell k of a strip of w x h cells side by side.
inline void BlitCell(Picture& canvas, const Picture& sheet, int k, int w, int h, int x, int y) {
    Blit(canvas, sheet, k * w, 0, k * w + w, h, x, y);
}

inline Picture SpritePicture(int handle) {
    return drawtest::ReadSurface(spriteObjects[handle].surface);
}

inline Picture BackBuffer() {
    return drawtest::ReadSurface(qeDraw::BackBufferSurface());
}

// The back buffer is the expected screen, pixel for pixel.
inline ::testing::AssertionResult BackBufferIs(const Picture& expected) {
    const Picture back = BackBuffer();
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < ScreenH; ++y)
        for (int x = 0; x < ScreenW; ++x)
            if (back.At(x, y) != expected.At(x, y)) {
                if (differ++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
    if (differ == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differ << " pixels differ, the first at (" << firstX << ", " << firstY << "): drawn "
           << std::hex << back.At(firstX, firstY) << ", expected " << expected.At(firstX, firstY);
}

} // namespace blitref
