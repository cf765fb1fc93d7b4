// Blits in the 360 x 600 layout: clipping at the field edges, the colour key, the clear and the
// copy of the back buffer into a slot.
#include "support/blit_clip_cases.h"

#include <vector>

using drawtest::ClipTest;
using namespace drawtest;

SKARDEN_CLIP_SUITE(Narrow);

using BlitTest = DisplayTest;

// The clip suite and the tests below rely on these layout constants.
TEST_F(BlitTest, LayoutIsTheNarrowOne) {
    EXPECT_EQ(ScreenW, 360);
    EXPECT_EQ(FieldRect.left, 0);
    EXPECT_EQ(FieldRect.right, 360);
    EXPECT_EQ(FieldRect.bottom, 600);
}

// Columns alternate black and red, so the keyed blit must skip columns 10 and 12 while the opaque
// blit writes them black.
TEST_F(BlitTest, ColourKeyLeavesBlackPixelsOutAndOpaqueCopiesThem) {
    Picture p = MakePicture(4, 1, [](int x, int) { return x % 2 ? 0x00FF0000u : 0u; });
    int sprite = LoadPicture("IMAGE/KEY.BMP", p);
    ASSERT_GT(sprite, 0);
    EXPECT_EQ(spriteObjects[sprite].colorKey, 0);
    ASSERT_TRUE(plat::HasColorKey(spriteObjects[sprite].surface));
    EXPECT_EQ(plat::ColorKey(spriteObjects[sprite].surface), 0u);

    // A background colour that is neither black nor red shows at once whether a pixel was skipped
    // or drawn.
    FillSurface(qeDraw::BackBufferSurface(), 0x00123456);
    qeDraw::DrawObject(10, 10, sprite, 0, 0, 4, 1);
    EXPECT_EQ(BackPixel(10, 10), 0x00123456u);
    EXPECT_EQ(BackPixel(11, 10), 0x00FF0000u);
    EXPECT_EQ(BackPixel(12, 10), 0x00123456u);
    EXPECT_EQ(BackPixel(13, 10), 0x00FF0000u);

    qeDraw::DrawObjectOpaque(10, 20, sprite, 0, 0, 4, 1);
    EXPECT_EQ(BackPixel(10, 20), 0u);
    EXPECT_EQ(BackPixel(11, 20), 0x00FF0000u);
    EXPECT_EQ(BackPixel(12, 20), 0u);
}

TEST_F(BlitTest, NearBlackIsNotTheKey) {
    // Only exact black is the key: values 1 and 2 differ from it in the lowest blue bits and must
    // still be drawn.
    Picture p = MakePicture(3, 1, [](int x, int) { return uint32_t(x); }); // 0, 0x000001, 0x000002
    int sprite = LoadPicture("IMAGE/NEAR.BMP", p);
    FillSurface(qeDraw::BackBufferSurface(), 0x00FFFFFF);
    qeDraw::DrawObject(0, 0, sprite, 0, 0, 3, 1);
    EXPECT_EQ(BackPixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(BackPixel(1, 0), 0x00000001u);
    EXPECT_EQ(BackPixel(2, 0), 0x00000002u);
}

TEST_F(BlitTest, BadHandlesDrawNothing) {
    int sprite = LoadPicture("IMAGE/A.BMP", Numbered(8, 8));
    ASSERT_GT(sprite, 0);
    FillSurface(qeDraw::BackBufferSurface(), 0x00010203);
    const Picture before = ReadSurface(qeDraw::BackBufferSurface());
    // Each bad handle goes through both the keyed and the opaque blit; any pixel either one writes
    // shows up in the whole-buffer comparison below.
    for (int obj : {-1, 500, 100000, 7 /* free slot */}) {
        qeDraw::DrawObject(5, 5, obj, 0, 0, 8, 8);
        qeDraw::DrawObjectOpaque(5, 5, obj, 0, 0, 8, 8);
    }
    // Handle 0 (what a failed load returns) names internal slot 0: black, so nothing shows.
    qeDraw::DrawObject(5, 5, 0, 0, 0, 8, 8);
    EXPECT_EQ(ReadSurface(qeDraw::BackBufferSurface()).px, before.px);
}

TEST_F(BlitTest, TitlePictureWiderThanTheFieldIsCutOnBothSides) {
    // The title picture is 440 x 480 and drawn at FieldX0 - 40: the field shows columns 40 to 399.
    Picture title = Numbered(440, 480, 3);
    int sprite = LoadPicture("IMAGE/TITLEC.BMP", title);
    ASSERT_GT(sprite, 0);
    qeDraw::ClearBackBuffer();
    // The picture is centred vertically, and its column 40 lands on FieldX0, so field column
    // FieldX0 + 180 shows picture column 220.
    qeDraw::DrawObject(FieldX0 - 40, (ScreenH - 480) / 2, sprite, 0, 0, 440, 480);
    const int top = (ScreenH - 480) / 2;
    EXPECT_EQ(BackPixel(FieldX0, top), title.At(40, 0));
    EXPECT_EQ(BackPixel(FieldX0 + 359, top + 479), title.At(399, 479));
    EXPECT_EQ(BackPixel(FieldX0 + 180, top + 200), title.At(220, 200));
}

TEST_F(BlitTest, ClearBackBufferFillsTheWholeScreenBlack) {
    FillSurface(qeDraw::BackBufferSurface(), 0x00FFFFFF);
    qeDraw::ClearBackBuffer();
    const Picture after = ReadSurface(qeDraw::BackBufferSurface());
    // Every one of the ScreenW * ScreenH pixels must be zero; the product is widened to ptrdiff_t
    // to match what std::count returns.
    EXPECT_EQ(std::count(after.px.begin(), after.px.end(), 0u), ptrdiff_t(ScreenW) * ScreenH);
}

TEST_F(BlitTest, GrabScreenRectCopiesTheBackBufferUnclipped) {
    // Narrow the field: the grab is not clipped to it.
    qeDraw::SetFieldRect(100, 100, 200, 200);
    Picture screen = Numbered(ScreenW, ScreenH, 1);
    PaintSurface(qeDraw::BackBufferSurface(), screen);
    // The grab covers the whole screen, although the field rect set above is far smaller.
    qeDraw::GrabScreenRect(1, 0, 0, ScreenW, ScreenH);
    EXPECT_EQ(ReadSurface(spriteObjects[1].surface).px, screen.px);

    // A part of the back buffer lands at (0, 0) of the slot.
    FillSurface(spriteObjects[1].surface, 0);
    // The arguments read as left, top, right and bottom, so the block is 20 x 5: slot pixel (19,
    // 4) holds screen pixel (29, 24), and slot column 20 keeps the zero from the fill.
    qeDraw::GrabScreenRect(1, 10, 20, 30, 25);
    EXPECT_EQ(PixelAt(spriteObjects[1].surface, 0, 0), screen.At(10, 20));
    EXPECT_EQ(PixelAt(spriteObjects[1].surface, 19, 4), screen.At(29, 24));
    EXPECT_EQ(PixelAt(spriteObjects[1].surface, 20, 0), 0u);
}

TEST_F(BlitTest, StripFramesAreAddressedByTheirRectangle) {
    // Three 10 x 10 cells side by side; cell k is (10k, 0, 10k + 10, 10).
    Picture strip = MakePicture(30, 10, [](int x, int) { return 0x00100000u * uint32_t(1 + x / 10); });
    int sprite = LoadPicture("IMAGE/STRIP.BMP", strip);
    qeDraw::ClearBackBuffer();
    for (int k = 0; k < 3; ++k)
        qeDraw::DrawObject(50 + 20 * k, 50, sprite, 10 * k, 0, 10 * k + 10, 10);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(BackPixel(50 + 20 * k, 50), 0x00100000u * uint32_t(k + 1));
        EXPECT_EQ(BackPixel(59 + 20 * k, 59), 0x00100000u * uint32_t(k + 1));
        EXPECT_EQ(BackPixel(60 + 20 * k, 55), 0u);
    }
}

// An opaque copy inside one surface reads every source row before it is overwritten, downwards,
// upwards and sideways.
TEST_F(BlitTest, ACopyWithinOneSurfaceMovesThePixelsAsTheyWere) {
    struct Case {
        const char* name;
        int x, y; // where the block (1, 1) - (7, 6) goes
    };
    // Each target overlaps the source block: down by two rows, up by one, right by one column,
    // left by one.
    for (const Case& c : {Case{"down", 1, 3}, Case{"up", 1, 0}, Case{"right", 2, 1}, Case{"left", 0, 1}}) {
        constexpr int W = 9, H = 9;
        plat::Surface* s = plat::CreateSurface(W, H, true);
        ASSERT_NE(s, nullptr);
        uint32_t* px = nullptr;
        int pitch = 0;
        ASSERT_EQ(plat::LockSurface(s, &px, &pitch), plat::SurfaceOk);
        // The pitch is in bytes; with four bytes to an XRGB pixel, the stride in pixels is a
        // quarter of it.
        const int stride = pitch / 4;
        std::vector<uint32_t> before(W * H), want(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                before[size_t(y * W + x)] = px[y * stride + x] = uint32_t(1 + y * W + x);
        plat::UnlockSurface(s);
        want = before;
        // The expected picture moves the source rows 1 to 5 and columns 1 to 6 so that (1, 1)
        // lands on (c.x, c.y); in "down", source row 1 lands on row 3.
        for (int y = 1; y < 6; ++y)
            for (int x = 1; x < 7; ++x)
                want[size_t((c.y + y - 1) * W + c.x + x - 1)] = before[size_t(y * W + x)];

        // The same surface is both source and destination, and the last argument asks for the
        // opaque copy.
        ASSERT_EQ(plat::BltFast(s, c.x, c.y, s, 1, 1, 7, 6, false), plat::SurfaceOk) << c.name;
        ASSERT_EQ(plat::LockSurface(s, &px, &pitch), plat::SurfaceOk);
        std::vector<uint32_t> after(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                after[size_t(y * W + x)] = px[y * stride + x];
        plat::UnlockSurface(s);
        plat::ReleaseSurface(s);
        EXPECT_EQ(after, want) << c.name;
    }
}

// A single pixel one step outside the surface, on any side, is neither read nor written.
TEST_F(BlitTest, SinglePixelsOutsideTheSurfaceAreRefused) {
    constexpr int W = 5, H = 3;
    plat::Surface* s = plat::CreateSurface(W, H, true);
    ASSERT_NE(s, nullptr);
    auto colour = [](int x, int y) { return 0x010203u * uint32_t(1 + y * W + x); };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_TRUE(plat::SetPixelRGB(s, x, y, colour(x, y)));
    // Each point lies one step past one edge, covering the left, top, right and bottom sides,
    // including the last row and column.
    const int outside[][2] = {{-1, 0}, {0, -1}, {W, 0}, {W, H - 1}, {0, H}, {W - 1, H}};
    for (const auto& at : outside) {
        SCOPED_TRACE(testing::Message() << "(" << at[0] << ", " << at[1] << ")");
        // The preset value shows that a refused read leaves its output untouched.
        uint32_t rgb = 0xABCDEF;
        EXPECT_FALSE(plat::GetPixelRGB(s, at[0], at[1], &rgb));
        EXPECT_EQ(rgb, 0xABCDEFu);
        EXPECT_FALSE(plat::SetPixelRGB(s, at[0], at[1], 0xFFFFFF));
    }
    // Reading every pixel inside the surface back confirms that none of the refused writes landed
    // inside it.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t rgb = 0;
            EXPECT_TRUE(plat::GetPixelRGB(s, x, y, &rgb));
            EXPECT_EQ(rgb, colour(x, y)) << x << ", " << y;
        }
    plat::ReleaseSurface(s);
}
