// Blits in the 800 x 600 full-screen layout: the field is 220 to 580, the side areas stay black.
#include "support/blit_clip_cases.h"

using drawtest::ClipTest;
using namespace drawtest;

SKARDEN_CLIP_SUITE(Wide);

using WideBlitTest = DisplayTest;

// The other tests hard-code these numbers: the field spans columns 220 to 579 with the right edge
// exclusive, so it is 360 wide.
TEST_F(WideBlitTest, LayoutIsTheWideOne) {
    EXPECT_EQ(ScreenW, 800);
    EXPECT_EQ(FieldX0, 220);
    EXPECT_EQ(FieldRect.left, 220);
    EXPECT_EQ(FieldRect.right, 580);
}

TEST_F(WideBlitTest, SideAreasStayBlack) {
    // A background plane: 440 x 480 tiles passed at every place, most of them outside the field.
    Picture tile = MakePicture(440, 480, [](int x, int y) { return 0x00404040u + uint32_t((x ^ y) & 0x3F); });
    int sprite = LoadPicture("IMAGE/BACK/TILE.BMP", tile);
    ASSERT_GT(sprite, 0);
    qeDraw::ClearBackBuffer();
    // Tiles land at x -780, -340, 100, 540, 980 and 1420 and at y -923, -443, 37, 517 and 997.
    // Those at x 100 and 540 and y -443, 37 and 517 cover every field pixel, and every tile pixel
    // is at least 0x404040, so a dark field pixel means a lost blit.
    for (int ty = -2; ty < 3; ++ty)
        for (int tx = -2; tx < 4; ++tx)
            qeDraw::DrawObject(tx * 440 + 100, ty * 480 + 37, sprite, 0, 0, 440, 480);
    const Picture after = ReadSurface(qeDraw::BackBufferSurface());
    size_t sideLit = 0, fieldDark = 0;
    for (int y = 0; y < ScreenH; ++y)
        for (int x = 0; x < ScreenW; ++x) {
            bool inField = x >= 220 && x < 580;
            if (!inField && after.At(x, y) != 0)
                ++sideLit;
            if (inField && after.At(x, y) == 0)
                ++fieldDark;
        }
    EXPECT_EQ(sideLit, 0u);
    EXPECT_EQ(fieldDark, 0u);
}

TEST_F(WideBlitTest, TitlePictureIsCentredOnTheFieldAndCut) {
    Picture title = Numbered(440, 480, 3);
    int sprite = LoadPicture("IMAGE/TITLEC.BMP", title);
    qeDraw::ClearBackBuffer();
    // The picture starts at x 180 and y 60, so its columns 0 to 39 and 400 to 439 fall in the side
    // areas and must be cut, leaving column 40 at 220 and column 399 at 579.
    qeDraw::DrawObject(FieldX0 - 40, (ScreenH - 480) / 2, sprite, 0, 0, 440, 480);
    const int top = (ScreenH - 480) / 2;
    EXPECT_EQ(BackPixel(219, top), 0u);
    EXPECT_EQ(BackPixel(220, top), title.At(40, 0));
    EXPECT_EQ(BackPixel(579, top), title.At(399, 0));
    EXPECT_EQ(BackPixel(580, top), 0u);
}

TEST_F(WideBlitTest, GrabScreenRectTakesTheWholeScreenSidesIncluded) {
    Picture screen = Numbered(ScreenW, ScreenH, 1);
    PaintSurface(qeDraw::BackBufferSurface(), screen);
    // Slot 1 must hold the whole 800 x 600 back buffer, so a grab is not clipped to the field.
    qeDraw::GrabScreenRect(1, 0, 0, ScreenW, ScreenH);
    EXPECT_EQ(ReadSurface(spriteObjects[1].surface).px, screen.px);
}
