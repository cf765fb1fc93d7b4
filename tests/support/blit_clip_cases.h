// The clipping cases of qeDraw::DrawObject and qeDraw::DrawObjectOpaque at the four field edges,
// stated relative to the field of the layout the test program is linked with, and checked
// against a plain geometric expectation over the whole back buffer.
#pragma once
#include "support/draw_fixtures.h"

#include <algorithm>
#include <ostream>

namespace drawtest {

struct ClipCase {
    const char* name;
    int x, y;                     // target, relative: x from the field's left edge (dx) or right
    int left, top, right, bottom; // source rectangle
};

inline std::ostream& operator<<(std::ostream& os, const ClipCase& c) {
    return os << c.name;
}

constexpr int ClipSpriteW = 40, ClipSpriteH = 30;

// Field edges: L = FieldX0, R = FieldX0 + 360, bottom = ScreenH.
inline std::vector<ClipCase> ClipCases() {
    const int L = FieldX0, R = FieldX0 + 360, B = ScreenH;
    const int W = ClipSpriteW, H = ClipSpriteH;
    return {
        {"Inside", L + 100, 200, 0, 0, W, H},
        {"StraddlesRight", R - 15, 200, 0, 0, W, H},
        {"StraddlesLeft", L - 15, 200, 0, 0, W, H},
        {"StraddlesTop", L + 100, -12, 0, 0, W, H},
        {"StraddlesBottom", L + 100, B - 10, 0, 0, W, H},
        {"TopLeftCorner", L - 5, -7, 0, 0, W, H},
        {"TopRightCorner", R - 33, -29, 0, 0, W, H},
        {"BottomLeftCorner", L - 39, B - 1, 0, 0, W, H},
        {"BottomRightCorner", R - 3, B - 4, 0, 0, W, H},
        {"FillsRightAndBottomExactly", R - W, B - H, 0, 0, W, H},
        {"TouchesRightFromOutside", R, 200, 0, 0, W, H},
        {"WhollyRight", R + 50, 200, 0, 0, W, H},
        {"TouchesLeftFromOutside", L - W, 200, 0, 0, W, H},
        {"WhollyLeft", L - 100, 200, 0, 0, W, H},
        {"TouchesTopFromOutside", L + 100, -H, 0, 0, W, H},
        {"WhollyAbove", L + 100, -200, 0, 0, W, H},
        {"TouchesBottomFromOutside", L + 100, B, 0, 0, W, H},
        {"WhollyBelow", L + 100, B + 300, 0, 0, W, H},
        {"Parked", -500, 2550, 0, 0, W, H},
        {"FrameOfStripAtLeft", L - 5, 100, 20, 10, 40, 30},
        {"FrameOfStripAtRight", R - 7, 100, 10, 5, 25, 20},
        {"FrameOfStripAtTop", L + 50, -3, 10, 5, 25, 20},
        {"FrameOfStripAtBottom", L + 50, B - 6, 10, 5, 25, 20},
        {"JustPastLeft", L - 2, 300, 0, 0, W, H},
        {"RightBeforeLeft", L + 100, 100, 30, 0, 10, H},
        {"BottomBeforeTop", L + 100, 100, 0, 25, W, 5},
        {"RightBeforeLeftAtLeftEdge", L - 5, 100, 30, 0, 10, H},
        {"RectBeyondSpriteInside", L + 100, 100, 0, 0, W + 10, H},
        {"RectBeyondSpriteCutBackByRightEdge", R - W, 100, 0, 0, W + 10, H},
    };
}

// The sprite: every pixel different, with black (key) pixels on a diagonal pattern.
inline Picture ClipSprite() {
    Picture p = Numbered(ClipSpriteW, ClipSpriteH, 2);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if ((x + 2 * y) % 7 == 0)
                p.px[size_t(y) * size_t(p.w) + size_t(x)] = 0;
    return p;
}

// What the back buffer must hold after the blit: the visible part of the source rectangle at
// its own screen place, inside the field only; nothing when the rectangle is reversed, or when
// the part that would be copied does not lie inside the sprite.
inline Picture ExpectedAfterBlit(const Picture& before, const Picture& sprite, const ClipCase& c,
                                 bool keyed) {
    Picture out = before;
    const int w = c.right - c.left, h = c.bottom - c.top;
    if (w < 0 || h < 0)
        return out;
    const int x0 = std::max(c.x, FieldRect.left), x1 = std::min(c.x + w, FieldRect.right);
    const int y0 = std::max(c.y, FieldRect.top), y1 = std::min(c.y + h, FieldRect.bottom);
    if (x1 <= x0 || y1 <= y0)
        return out;
    const int sx0 = c.left + (x0 - c.x), sy0 = c.top + (y0 - c.y);
    if (sx0 < 0 || sy0 < 0 || sx0 + (x1 - x0) > sprite.w || sy0 + (y1 - y0) > sprite.h)
        return out; // the blit refuses a rectangle outside its source
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = sprite.At(sx0 + (x - x0), sy0 + (y - y0));
            if (keyed && p == 0)
                continue;
            out.px[size_t(y) * size_t(out.w) + size_t(x)] = p;
        }
    return out;
}

class ClipTest : public DisplayTest, public ::testing::WithParamInterface<ClipCase> {};

inline void RunClipCase(int sprite, const Picture& picture, const ClipCase& c, bool keyed) {
    plat::Surface* back = qeDraw::BackBufferSurface();
    FillSurface(back, 0x00336699);
    const Picture before = ReadSurface(back);
    if (keyed)
        qeDraw::DrawObject(c.x, c.y, sprite, c.left, c.top, c.right, c.bottom);
    else
        qeDraw::DrawObjectOpaque(c.x, c.y, sprite, c.left, c.top, c.right, c.bottom);
    const Picture after = ReadSurface(back);
    const Picture expected = ExpectedAfterBlit(before, picture, c, keyed);
    size_t wrong = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < after.h; ++y)
        for (int x = 0; x < after.w; ++x)
            if (after.At(x, y) != expected.At(x, y)) {
                if (wrong++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
    EXPECT_EQ(wrong, 0u) << (keyed ? "keyed" : "opaque") << " case " << c.name << ": first wrong pixel at ("
                         << firstX << ", " << firstY << ")";
}

} // namespace drawtest

// Instantiates the clipping suite in a test program (with `using drawtest::ClipTest;`).
#define SKARDEN_CLIP_SUITE(Prefix)                                                                           \
    TEST_P(ClipTest, KeyedBlitIsClippedToTheField) {                                                         \
        int sprite = LoadPicture("IMAGE/CLIP.BMP", drawtest::ClipSprite());                                  \
        ASSERT_EQ(sprite, FirstPictureSlot);                                                                 \
        drawtest::RunClipCase(sprite, drawtest::ClipSprite(), GetParam(), true);                             \
    }                                                                                                        \
    TEST_P(ClipTest, OpaqueBlitIsClippedToTheField) {                                                        \
        int sprite = LoadPicture("IMAGE/CLIP.BMP", drawtest::ClipSprite());                                  \
        ASSERT_EQ(sprite, FirstPictureSlot);                                                                 \
        drawtest::RunClipCase(sprite, drawtest::ClipSprite(), GetParam(), false);                            \
    }                                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Prefix, ClipTest, ::testing::ValuesIn(drawtest::ClipCases()),                   \
                             [](const auto& tp) { return std::string(tp.param.name); })
