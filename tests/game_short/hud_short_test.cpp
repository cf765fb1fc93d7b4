// The continue prompt, the ranking and the ending's pictures on the shorter screen: they move with
// the screen's height, the status line and the credit lines do not.
#include "game/backgrounds.h"
#include "game/hud.h"
#include "game/scenes.h"
#include "platform/headless_display.h"
#include "support/game_fixture.h"
#include "support/screen_reader.h"

namespace {

using screenread::ShowsCell;

class HudShortTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_EQ(ScreenH, 480);
        qeDraw::ClearBackBuffer();
    }
};

TEST_F(HudShortTest, PromptAndRankingFollowTheScreenHeight) {
    scoreState.lives = 0;
    PromptContinueAtGameOver();
    EXPECT_TRUE(ShowsCell(screenread::BackBuffer(), imgCONTINU1, 0, 0, 200, 100, FieldX0 + 80, 190));

    qeDraw::ClearBackBuffer();
    scoreState.highScore = 500;
    DrawRanking();
    const auto screen = screenread::BackBuffer();
    EXPECT_TRUE(ShowsCell(screen, imgRANKING1, 0, 0, 400, 100, FieldX0 - 20, 40));
    EXPECT_EQ(screenread::ReadDigits(screen, screenread::LargeDigits, FieldX0 + 90, 165, 9, 20), "100000000");
    EXPECT_EQ(screenread::ReadDigits(screen, screenread::LargeDigits, FieldX0 + 90, 165 + 6 * 40, 9, 20),
              "000050000");
}

TEST_F(HudShortTest, EndingPictureStandsOnTheBottomEdgeAndCreditsKeepTheirRows) {
    scene = previousScene = SceneEnding;
    for (StarStreak& star : stars) // above the screen, out of the way
        star = {0, float(FieldX0), -100.0f, 0, 0};
    scoreState.stageClock = 300;
    RunFrames(1);
    EXPECT_TRUE(ShowsCell(drawtest::ReadSurface(headless::PrimarySurface()), imgVNCG1, 0, 0, 440, 480,
                          FieldX0 - 40, 0));
    scoreState.stageClock = 900;
    const size_t before = headless::TextRuns().size();
    RunFrames(1);
    ASSERT_EQ(headless::TextRuns().size(), before + 7);
    EXPECT_EQ(headless::TextRuns()[before].y, 180);
    EXPECT_EQ(headless::TextRuns().back().y, 300);
}

} // namespace
