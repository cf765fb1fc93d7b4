// Display set-up and release in a full-screen layout: the display mode, no clipper, and the
// window minimised at the release.
#include "support/draw_fixtures.h"

using namespace drawtest;

namespace {
class WideScreenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The flag is set after the base set-up and before any call to Screen, so every test here
        // runs the full-screen path.
        fullScreen = 1;
    }
    // Each test ends with its display released; a second release is allowed, as the release test
    // shows.
    void TearDown() override { qeDraw::ReleaseScreen(); }
};
} // namespace

TEST_F(WideScreenTest, SwitchesTheDisplayToTheScreenSize) {
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    EXPECT_TRUE(headless::Display().fullScreenLevel);
    EXPECT_EQ(headless::Display().modeChanges, 1);
    EXPECT_EQ(headless::Display().modeW, 800);
    EXPECT_EQ(headless::Display().modeH, 600);
    // Only the size changes: the colour depth stays the desktop's.
    EXPECT_EQ(headless::Display().modeBpp, qeDraw::GetDesktopBpp());
    EXPECT_EQ(headless::Display().clippersCreated, 0);
    EXPECT_FALSE(headless::Display().primaryClipped);
}

TEST_F(WideScreenTest, NeverCreatesAClipperEvenWhenClippersWouldFail) {
    // Screen still succeeds without a message box, which shows the clipper step is never reached
    // in full screen.
    headless::FailDisplayStep(headless::DisplayStep::Clipper);
    EXPECT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(WideScreenTest, ModeFailureIsReported) {
    headless::FailDisplayStep(headless::DisplayStep::DisplayMode);
    // A failed mode change makes Screen return 0 and show exactly one message box with this text.
    EXPECT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], "エラー発生|qeDraw::Screen : 解像度が変更できません");
}

TEST_F(WideScreenTest, ReleaseRestoresTheModeAndMinimisesTheWindow) {
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    qeDraw::ReleaseScreen();
    EXPECT_EQ(headless::Display().modeRestores, 1);
    EXPECT_FALSE(headless::Display().fullScreenLevel);
    EXPECT_FALSE(headless::Display().open);
    EXPECT_EQ(headless::Window().minimizeCount, 1);
    EXPECT_EQ(headless::LiveSurfaceCount(), 0);
    // Without a display, a full-screen build still minimises.
    qeDraw::ReleaseScreen();
    // With no display open, the second release still minimises the window but has no mode left to
    // restore.
    EXPECT_EQ(headless::Window().minimizeCount, 2);
    EXPECT_EQ(headless::Display().modeRestores, 1);
}

TEST_F(WideScreenTest, PresentTargetIsTheWholeScreen) {
    // The present target is the whole screen from the origin, not just the field.
    clientOrigin = {0, 0};
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    qeDraw::PresentFrame();
    EXPECT_EQ(headless::Display().lastTarget.left, 0);
    EXPECT_EQ(headless::Display().lastTarget.right, 800);
    EXPECT_EQ(headless::Display().lastTarget.bottom, 600);
}
