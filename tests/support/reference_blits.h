// Compares what the game drew with a reference drawing: the expected cells of the expected pictures
// blitted, in the expected order, at the expected places onto a black back buffer. A shifted cell, a
// wrong sheet, a wrong cell size or a wrong drawing order shows as a differing pixel.
#pragma once
#include "engine/draw.h"
#include "support/screen_reader.h"

#include <gtest/gtest.h>
#include <vector>

namespace refblit {

// The cell (left, top, right, bottom) of picture `pic` blitted at (x, y).
struct Blit {
    int pic;
    int left, top, right, bottom;
    int x, y;
};

// The back buffer as the engine's blit draws these cells, in order, on black. Leaves the back
// buffer holding the reference.
inline drawtest::Picture Reference(const std::vector<Blit>& blits) {
    qeDraw::ClearBackBuffer();
    for (const Blit& b : blits)
        qeDraw::DrawObject(b.x, b.y, b.pic, b.left, b.top, b.right, b.bottom);
    return screenread::BackBuffer();
}

// Whether the back buffer, as the game left it, equals the reference drawing of `blits`; on a
// difference, the first differing pixel and the number of them. The reference must draw something,
// so that an empty expectation cannot pass by accident; use NothingDrawn for that.
inline testing::AssertionResult DrawnAs(const std::vector<Blit>& blits) {
    const drawtest::Picture drawn = screenread::BackBuffer();
    const drawtest::Picture want = Reference(blits);
    if (screenread::AllBlack(want))
        return testing::AssertionFailure() << "the reference draws nothing";
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w; ++x)
            if (drawn.At(x, y) != want.At(x, y) && differ++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (differ == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << differ << " pixels differ from the reference, the first at (" << firstX << ", " << firstY
           << "): drawn " << std::hex << drawn.At(firstX, firstY) << ", reference "
           << want.At(firstX, firstY);
}

inline bool NothingDrawn() {
    return screenread::AllBlack(screenread::BackBuffer());
}

} // namespace refblit
