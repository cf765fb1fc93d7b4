// The shaking-lines transition in the full-screen layout: old rows appear only inside the field.
#include "platform/random.h"
#include "support/present_expect.h"

using namespace drawtest;

using WidePresentTest = DisplayTest;

TEST_F(WidePresentTest, OverlayRowsOnlyInsideTheField) {
    const int n = 60;
    const Picture old = Numbered(ScreenW, ScreenH, 1);
    const Picture fresh = Numbered(ScreenW, ScreenH, 2);
    PaintSurface(qeDraw::BackBufferSurface(), old);
    qeDraw::GrabScreenRect(1, 0, 0, ScreenW, ScreenH);
    screenTransition = {3, n, n, -1};
    plat::SeedRandom(777);
    for (int frame = 1; frame <= n; ++frame) {
        // This is read before presenting, because presenting counts it down, and the expected
        // frame is built from this value.
        const int c = screenTransition.counter;
        PaintSurface(qeDraw::BackBufferSurface(), fresh);
        // The generator state before the frame lets the expectation replay the same draws, and the
        // state after must match, so the present draws neither more nor fewer numbers than
        // expected.
        const uint32_t before = plat::RandomState();
        qeDraw::PresentFrame();
        // 220 and 580 bound the overlay to the field; the sampled columns below check that both
        // side areas show only the new frame.
        const TransitionFrame want = ExpectShakingLines(old, fresh, c, n, before, 220, 580);
        const Picture shown = PresentedPicture();
        ASSERT_EQ(shown.px, want.picture.px) << "frame " << frame;
        ASSERT_EQ(plat::RandomState(), want.stateAfter);
        for (int y = 0; y < ScreenH; y += 7) {
            EXPECT_EQ(shown.At(0, y), fresh.At(0, y));
            EXPECT_EQ(shown.At(219, y), fresh.At(219, y));
            EXPECT_EQ(shown.At(580, y), fresh.At(580, y));
            EXPECT_EQ(shown.At(799, y), fresh.At(799, y));
        }
    }
    // After n frames the transition has run down, so counter and direction are both 0.
    EXPECT_EQ(screenTransition.counter, 0);
    EXPECT_EQ(screenTransition.direction, 0);
}

TEST_F(WidePresentTest, FirstFrameOfTwentySixSteps) {
    const Picture old = Numbered(ScreenW, ScreenH, 1);
    const Picture fresh = Numbered(ScreenW, ScreenH, 2);
    PaintSurface(qeDraw::BackBufferSurface(), old);
    qeDraw::GrabScreenRect(1, 0, 0, ScreenW, ScreenH);
    screenTransition = {3, 26, 26, -1};
    plat::SeedRandom(1);
    PaintSurface(qeDraw::BackBufferSurface(), fresh);
    qeDraw::PresentFrame();
    const Picture shown = PresentedPicture();
    // Seed 1: row 3 draws 6334, shift -1: the field shows the old row one column to the right.
    EXPECT_EQ(shown.At(220, 3), old.At(221, 3));
    // The shifted read at the field's right edge takes column 580 of the old picture, from the
    // grabbed side area.
    EXPECT_EQ(shown.At(579, 3), old.At(580, 3));
    EXPECT_EQ(shown.At(219, 3), fresh.At(219, 3));
    // Row 1 shows the old row unshifted, and row 26 already shows the new one.
    EXPECT_EQ(shown.At(220, 1), old.At(220, 1));
    EXPECT_EQ(shown.At(220, 26), fresh.At(220, 26));
}
