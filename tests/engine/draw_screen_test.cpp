// Display set-up and release in a windowed layout: the records it sets, every failure with its
// text, and what the release gives back.
#include "engine/input.h"
#include "platform/headless_audio.h"
#include "support/draw_fixtures.h"

using namespace drawtest;

namespace {

class ScreenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fullScreen = IsFullScreenLayout() ? 1 : 0;
    }
    void TearDown() override { qeDraw::ReleaseScreen(); }
};

} // namespace

TEST_F(ScreenTest, SetsTheRecordsAndStartsTheOtherModules) {
    FieldRect = {1, 2, 3, 4};
    waitSlots[1] = 5;
    lastKey = 'A';
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    EXPECT_EQ(ScreenSize.width, ScreenW);
    EXPECT_EQ(ScreenSize.height, ScreenH);
    EXPECT_EQ(FieldRect.left, 0);
    EXPECT_EQ(FieldRect.top, 0);
    EXPECT_EQ(FieldRect.right, ScreenW);
    EXPECT_EQ(FieldRect.bottom, ScreenH);
    EXPECT_EQ(waitSlots[1], 999999999); // qeSystem::InitWaits
    EXPECT_EQ(lastKey, 0);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_TRUE(headless::Display().open);
    EXPECT_NE(qeDraw::BackBufferSurface(), nullptr);
    EXPECT_EQ(plat::SurfaceWidth(qeDraw::BackBufferSurface()), ScreenW);
    EXPECT_EQ(plat::SurfaceHeight(qeDraw::BackBufferSurface()), ScreenH);
    EXPECT_EQ(headless::LiveSurfaceCount(), 6); // primary, back buffer, slots 0 to 3
    // Fonts are ready: a text run draws.
    qeDraw::DrawTextLine(0, 0, "x");
    ASSERT_EQ(headless::TextRuns().size(), 1u);
    EXPECT_TRUE(headless::TextRuns()[0].drawn);
}

TEST_F(ScreenTest, WindowedNeverChangesTheModeAndAlwaysClips) {
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    EXPECT_FALSE(headless::Display().fullScreenLevel);
    EXPECT_EQ(headless::Display().modeChanges, 0);
    EXPECT_TRUE(headless::Display().clipper);
    EXPECT_TRUE(headless::Display().primaryClipped);
    qeDraw::ReleaseScreen();
    EXPECT_FALSE(headless::Display().clipper);
    EXPECT_EQ(headless::Display().modeRestores, 0);
    EXPECT_EQ(headless::Window().minimizeCount, 0);
}

TEST_F(ScreenTest, MemoryKindTwoPutsTheScreenSurfacesInSystemMemory) {
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 2), 1);
    EXPECT_TRUE(plat::SurfaceInSystemMemory(qeDraw::BackBufferSurface()));
    EXPECT_TRUE(plat::SurfaceInSystemMemory(headless::PrimarySurface()));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(plat::SurfaceInSystemMemory(spriteObjects[i].surface));
}

TEST_F(ScreenTest, ClearsEveryPictureSlot) {
    spriteObjects[200].name[0] = 'X';
    spriteObjects[200].width = 5;
    spriteObjects[200].memoryKind = 0;
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    EXPECT_EQ(spriteObjects[200].name[0], '\0');
    EXPECT_EQ(spriteObjects[200].width, 0);
    EXPECT_EQ(spriteObjects[200].memoryKind, 2);
}

TEST_F(ScreenTest, ReleaseGivesBackEverySurface) {
    headless::SetModuleFileName("/nonexistent/skarden-test");
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    qeDraw::LoadObject("IMAGE/NONE.BMP", 1); // claims slot 4 without a surface
    qeDraw::ReleaseScreen();
    EXPECT_EQ(headless::LiveSurfaceCount(), 0);
    EXPECT_FALSE(headless::Display().open);
    EXPECT_EQ(qeDraw::BackBufferSurface(), nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spriteObjects[i].surface, nullptr);
        EXPECT_EQ(spriteObjects[i].name[0], '\0');
    }
    // The claimed slot had no surface, so the release left it as it was.
    EXPECT_STREQ(spriteObjects[4].name, "IMAGE/NONE.BMP");
    // Drawing and presenting after the release do nothing and do not crash.
    qeDraw::ClearBackBuffer();
    qeDraw::DrawObject(0, 0, 1, 0, 0, 10, 10);
    qeDraw::PresentFrame();
    EXPECT_EQ(headless::Display().presents, 0);
    qeDraw::ReleaseScreen(); // a second release finds no display
}

TEST_F(ScreenTest, FlipToGdiSurfaceOnlyWithADisplay) {
    qeDraw::FlipToGdiSurface();
    EXPECT_EQ(headless::Display().gdiFlips, 0);
    ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    qeSystem::ShowError("op", "message");
    EXPECT_EQ(headless::Display().gdiFlips, 1);
}

// Each failing step: its message, and Screen returns 0 at once.
struct StepFailure {
    const char* name;
    headless::DisplayStep step;
    int failCreation; // or the n-th surface creation fails
    const char* message;
    int surfacesLeft; // surfaces alive after the failure
};

class ScreenFailureTest : public ScreenTest, public ::testing::WithParamInterface<StepFailure> {};

TEST_P(ScreenFailureTest, ReportsItsTextAndReturnsZero) {
    const StepFailure& f = GetParam();
    waitSlots[1] = 5;
    if (f.failCreation)
        headless::FailSurfaceCreation(f.failCreation);
    else
        headless::FailDisplayStep(f.step);
    EXPECT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 0);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], std::string("エラー発生|qeDraw::Screen : ") + f.message);
    EXPECT_EQ(headless::LiveSurfaceCount(), f.surfacesLeft);
    // Nothing after the failure ran: the fonts were not set up (no font can be made for a text
    // run), nor the sound device, the music or the wait slots.
    qeDraw::BeginText(1, 12, 0, 0, 0, 0);
    EXPECT_EQ(headless::LiveFontCount(), 0);
    qeDraw::EndText();
    EXPECT_FALSE(headless::SoundDeviceOpen());
    EXPECT_EQ(waitSlots[1], 5);
    // The release still gives back whatever was made.
    qeDraw::ReleaseScreen();
    EXPECT_EQ(headless::LiveSurfaceCount(), 0);
}

using S = headless::DisplayStep;
INSTANTIATE_TEST_SUITE_P(
    Steps, ScreenFailureTest,
    ::testing::Values(
        StepFailure{"Display", S::Open, 0, "DirectDrawが使用できません", 0},
        StepFailure{"CooperativeLevel", S::CooperativeLevel, 0, "フルスクリーン化できません", 0},
        StepFailure{"Primary", S::Primary, 0, "表画面が生成できません", 0},
        StepFailure{"PrimaryMemory", S::Count, 1, "表画面が生成できません", 0},
        StepFailure{"BackBuffer", S::Count, 2, "裏画面が生成できません", 1},
        StepFailure{"Clipper", S::Clipper, 0, "クリップが生成できません", 2},
        StepFailure{"ClipperWindow", S::ClipperWindow, 0, "クリップにウィンドウハンドルを設定できません", 2},
        StepFailure{"PrimaryClipper", S::PrimaryClipper, 0, "表画面をクリップできません", 2},
        StepFailure{"Slot0", S::Count, 3, "Bufferスプライトが生成できません", 2},
        StepFailure{"Slot1", S::Count, 4, "Screenスプライトが生成できません", 3},
        StepFailure{"Slot2", S::Count, 5, "Fontスプライトが生成できません", 4},
        StepFailure{"Slot3", S::Count, 6, "Fontバッファスプライトが生成できません", 5},
        StepFailure{"PixelFormat", S::PixelFormat, 0, "ピクセル情報が取得できません", 6}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ScreenTest, DisplayModeStepIsFullScreenOnly) {
    // Windowed: a failing display mode is never met.
    headless::FailDisplayStep(headless::DisplayStep::DisplayMode);
    EXPECT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    EXPECT_TRUE(headless::MessageBoxes().empty());
}
