// The present and the shaking-lines screen transition in the 360 x 600 layout, and the keys
// that read as up while a transition runs.
#include "engine/input.h"
#include "platform/random.h"
#include "platform/window.h"
#include "support/present_expect.h"

using namespace drawtest;

namespace {

class PresentTest : public DisplayTest {
  protected:
    // The protocol of a leaving scene: its last picture into slot 1, then the transition record.
    void StartTransition(const Picture& last, int steps) {
        PaintSurface(qeDraw::BackBufferSurface(), last);
        qeDraw::GrabScreenRect(1, 0, 0, ScreenW, ScreenH);
        screenTransition.kind = 3;
        screenTransition.stepCount = steps;
        screenTransition.counter = steps;
        screenTransition.direction = -1;
    }
};

} // namespace

TEST_F(PresentTest, PresentCopiesTheBackBufferToTheScreen) {
    Picture frame = Numbered(ScreenW, ScreenH, 1);
    PaintSurface(qeDraw::BackBufferSurface(), frame);
    qeDraw::PresentFrame();
    EXPECT_EQ(headless::Display().presents, 1);
    EXPECT_EQ(PresentedPicture().px, frame.px);
    const plat::ScreenRect source = headless::Display().lastSource;
    EXPECT_EQ(source.left, 0);
    EXPECT_EQ(source.top, 0);
    EXPECT_EQ(source.right, ScreenW);
    EXPECT_EQ(source.bottom, ScreenH);
}

TEST_F(PresentTest, VerticalBlankWaitOnlyWhenSwitchedOn) {
    qeDraw::SetVSync(0);
    qeDraw::PresentFrame();
    EXPECT_EQ(headless::Display().vsyncWaits, 0);
    qeDraw::SetVSync(1);
    EXPECT_EQ(vsyncOn, 1);
    qeDraw::PresentFrame();
    qeDraw::PresentFrame();
    EXPECT_EQ(headless::Display().vsyncWaits, 2);
    EXPECT_EQ(headless::Display().presents, 3);
}

TEST_F(PresentTest, TargetFollowsTheWindow) {
    // Screen took the client origin of the moment; every WM_MOVE moves the target.
    EXPECT_EQ(presentRect.right - presentRect.left, ScreenW);
    EXPECT_EQ(presentRect.bottom - presentRect.top, ScreenH);
    qeSystem::WindowProc(WM_MOVE, 0, MakeLParam(100, 50));
    qeDraw::PresentFrame();
    const plat::ScreenRect target = headless::Display().lastTarget;
    EXPECT_EQ(target.left, 100);
    EXPECT_EQ(target.top, 50);
    EXPECT_EQ(target.right, 100 + ScreenW);
    EXPECT_EQ(target.bottom, 50 + ScreenH);
}

TEST_F(PresentTest, ScreenTakesTheClientOriginForItsTarget) {
    clientOrigin = {30, 40};
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    EXPECT_EQ(presentRect.left, 30);
    EXPECT_EQ(presentRect.top, 40);
    EXPECT_EQ(presentRect.right, 30 + ScreenW);
    EXPECT_EQ(presentRect.bottom, 40 + ScreenH);
}

TEST_F(PresentTest, ShakingLinesOfTwentySixStepsFirstAndLastFrames) {
    const int n = 26;
    const Picture old = Numbered(ScreenW, ScreenH, 1);
    const Picture fresh = Numbered(ScreenW, ScreenH, 2);
    StartTransition(old, n);
    plat::SeedRandom(12345);

    for (int frame = 1; frame <= n; ++frame) {
        const int c = screenTransition.counter;
        ASSERT_EQ(c, n + 1 - frame);
        PaintSurface(qeDraw::BackBufferSurface(), fresh);
        const uint32_t before = plat::RandomState();
        qeDraw::PresentFrame();
        const TransitionFrame want =
            ExpectShakingLines(old, fresh, c, n, before, FieldRect.left, FieldRect.right);
        ASSERT_EQ(PresentedPicture().px, want.picture.px) << "frame " << frame << ", c = " << c;
        ASSERT_EQ(plat::RandomState(), want.stateAfter) << "one draw per drawn row, frame " << frame;

        int drawnRows = 0, lowest = 1000, highest = -1000;
        for (int y = 0; y < ScreenH; ++y) {
            const int x = want.offsets[size_t(y)];
            if (x == NewRow)
                continue;
            ++drawnRows;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        if (frame == 1) {
            // c = 26: rows 1 to 25, 27 to 51 and so on are old, shifted by -1 or 0.
            EXPECT_EQ(drawnRows, ScreenH - (ScreenH + 25) / 26);
            for (int y = 0; y < ScreenH; ++y)
                EXPECT_EQ(want.offsets[size_t(y)] == NewRow, y % 26 == 0) << y;
            EXPECT_GE(lowest, -1);
            EXPECT_LE(highest, 0);
            EXPECT_EQ(lowest, -1); // both values occur over 576 rows
            EXPECT_EQ(highest, 0);
            // Spot checks against the picture itself: row 0 is new, row 1 old or shifted old.
            EXPECT_EQ(PresentedPicture().At(100, 0), fresh.At(100, 0));
            const int x1 = want.offsets[1];
            EXPECT_EQ(PresentedPicture().At(100, 1), old.At(100 - x1, 1));
        }
        if (frame == n - 1) {
            // c = 2, the last frame with old rows: only the odd rows, shifted between -25 and 24.
            EXPECT_EQ(c, 2);
            EXPECT_EQ(drawnRows, ScreenH / 2);
            for (int y = 0; y < ScreenH; ++y)
                EXPECT_EQ(want.offsets[size_t(y)] == NewRow, y % 2 == 0) << y;
            EXPECT_GE(lowest, -25);
            EXPECT_LE(highest, 24);
        }
        if (frame == n) {
            // c = 1 draws no old row and ends the transition.
            EXPECT_EQ(drawnRows, 0);
            EXPECT_EQ(PresentedPicture().px, fresh.px);
        }
    }
    EXPECT_EQ(screenTransition.counter, 0);
    EXPECT_EQ(screenTransition.direction, 0);
    EXPECT_EQ(headless::Display().presents, n);

    // Idle again: presents make no draws.
    const uint32_t idle = plat::RandomState();
    qeDraw::PresentFrame();
    EXPECT_EQ(plat::RandomState(), idle);
}

TEST_F(PresentTest, PinnedSeedGivesTheseOffsets) {
    // Seed 1, first frame of 26 steps: the draws are 41, 18467, 6334, ... so rows 1, 2, 3 are
    // shifted by 41 % 2 - 1, 18467 % 2 - 1, 6334 % 2 - 1.
    const Picture old = Numbered(ScreenW, ScreenH, 1);
    const Picture fresh = Numbered(ScreenW, ScreenH, 2);
    StartTransition(old, 26);
    plat::SeedRandom(1);
    PaintSurface(qeDraw::BackBufferSurface(), fresh);
    qeDraw::PresentFrame();
    const Picture shown = PresentedPicture();
    EXPECT_EQ(shown.At(50, 1), old.At(50, 1));     // 41 odd: shift 0
    EXPECT_EQ(shown.At(50, 2), old.At(50, 2));     // 18467 odd: shift 0
    EXPECT_EQ(shown.At(50, 3), old.At(51, 3));     // 6334 even: shift -1
    EXPECT_EQ(shown.At(359, 3), fresh.At(359, 3)); // shifted left: the last column is new
    EXPECT_EQ(shown.At(50, 0), fresh.At(50, 0));
    EXPECT_EQ(shown.At(50, 26), fresh.At(50, 26));
}

TEST_F(PresentTest, RestartWhileRunningOverwritesTheRecord) {
    StartTransition(Numbered(ScreenW, ScreenH, 1), 60);
    for (int i = 0; i < 10; ++i)
        qeDraw::PresentFrame();
    EXPECT_EQ(screenTransition.counter, 50);
    StartTransition(Numbered(ScreenW, ScreenH, 3), 30);
    qeDraw::PresentFrame();
    EXPECT_EQ(screenTransition.counter, 29);
    for (int i = 0; i < 29; ++i)
        qeDraw::PresentFrame();
    EXPECT_EQ(screenTransition.counter, 0);
    EXPECT_EQ(screenTransition.direction, 0);
}

TEST_F(PresentTest, KeysReadAsUpWhileATransitionRuns) {
    // Hold the left arrow: it reads pressed, then held.
    headless::PressKey(VK_LEFT);
    Message m;
    while (plat::PeekMessage(m)) {
    }
    ASSERT_TRUE(plat::IsKeyDown(VK_LEFT));
    KeyState left = KeyUp;
    qeInput::UpdateKeyState(VK_LEFT, &left);
    EXPECT_EQ(left, KeyPressed);
    qeInput::UpdateKeyState(VK_LEFT, &left);
    EXPECT_EQ(left, KeyHeld);

    StartTransition(Numbered(ScreenW, ScreenH, 1), 26);
    for (int frame = 0; frame < 26; ++frame) {
        ASSERT_NE(screenTransition.counter, 0);
        qeInput::UpdateKeyState(VK_LEFT, &left);
        EXPECT_EQ(left, KeyUp) << "frame " << frame;
        qeDraw::PresentFrame();
    }
    ASSERT_EQ(screenTransition.counter, 0);
    // The key is still down: once the transition is over it reads as newly pressed.
    qeInput::UpdateKeyState(VK_LEFT, &left);
    EXPECT_EQ(left, KeyPressed);
}

TEST_F(PresentTest, SnapshotLostDuringATransitionComesBackEmpty) {
    const Picture fresh = Numbered(ScreenW, ScreenH, 2);
    StartTransition(Numbered(ScreenW, ScreenH, 1), 26);
    headless::MarkSurfaceLost(spriteObjects[1].surface);
    PaintSurface(qeDraw::BackBufferSurface(), fresh);
    qeDraw::PresentFrame(); // the first overlay row meets the loss and restores
    EXPECT_FALSE(plat::IsSurfaceLost(spriteObjects[1].surface));
    PaintSurface(qeDraw::BackBufferSurface(), fresh);
    qeDraw::PresentFrame();
    // The remaining overlay rows show the restored, empty (black) snapshot.
    const Picture shown = PresentedPicture();
    EXPECT_EQ(shown.At(100, 1), 0u);
    EXPECT_EQ(shown.At(100, 0), fresh.At(100, 0));
}
