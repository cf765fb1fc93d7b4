// The status line, the continue prompt and the ranking table, read back from the back buffer.
#include "game/hud.h"
#include "support/game_fixture.h"
#include "support/screen_reader.h"

#include <array>
#include <string>

namespace {

using screenread::LargeDigits;
using screenread::ReadDigits;
using screenread::SmallDigits;

// Each test reads the back buffer after drawing, so the fixture blanks it after the base setup;
// any pixel found later was drawn by the code under test.
class HudTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        qeDraw::ClearBackBuffer();
    }
};

// The score keeps only its last eight digits (123456789 shows 23456789), while the high score gets
// nine, the lives three and the power count two, each zero-padded on the left.
TEST_F(HudTest, StatusLineShowsTheLastEightScoreDigitsAndTheSmallCounters) {
    struct Case {
        int score, highScore, lives, powerCount;
        const char* score8; // the visible large digits, FieldX0 to FieldX0 + 160
        const char* high;
        const char* lives3;
        const char* power2;
    } cases[] = {
        {123456789, 123456789, 999, 5, "23456789", "123456789", "999", "05"},
        {4560, 500, 111, 0, "00004560", "000000500", "111", "00"},
        {999999999, 999999999, 0, 99, "99999999", "999999999", "000", "99"},
        // Negative counters draw nothing; too many digits keep only the first ones.
        {0, 500, -1, -3, "00000000", "000000500", "   ", "  "},
        {0, 500, 1234, 100, "00000000", "000000500", "123", "10"},
    };
    // The buffer is blanked per case because the digits are drawn over whatever the previous case
    // left.
    for (const Case& c : cases) {
        qeDraw::ClearBackBuffer();
        scoreState.score = c.score;
        scoreState.highScore = c.highScore;
        scoreState.lives = c.lives;
        scoreState.powerCount = c.powerCount;
        DrawStatus();
        const auto screen = screenread::BackBuffer();
        // Each read takes a font, a left x, a top y, a digit count and a pitch: eight large
        // 20-pixel digits span FieldX0 to FieldX0 + 160, where the nine 10-pixel high-score digits
        // begin and run to FieldX0 + 250.
        EXPECT_EQ(ReadDigits(screen, LargeDigits, FieldX0, 0, 8, 20), c.score8) << c.score;
        EXPECT_EQ(ReadDigits(screen, SmallDigits, FieldX0 + 160, 6, 9, 10), c.high) << c.highScore;
        EXPECT_EQ(ReadDigits(screen, SmallDigits, FieldX0 + 280, 6, 3, 10), c.lives3) << c.lives;
        EXPECT_EQ(ReadDigits(screen, SmallDigits, FieldX0 + 340, 6, 2, 10), c.power2) << c.powerCount;
        // The two MYMY cells, each 24 by 10 pixels, sit in the gaps just before the lives digits
        // at + 280 and the power digits at + 340.
        EXPECT_TRUE(screenread::ShowsCell(screen, imgMYMY, 200, 70, 224, 80, FieldX0 + 255, 6));
        EXPECT_TRUE(screenread::ShowsCell(screen, imgMYMY, 170, 70, 194, 80, FieldX0 + 315, 6));
    }
}

// Rows 25 and below must stay black, so the whole status line fits in the top 25 rows.
TEST_F(HudTest, StatusLineDrawsNothingBelowItsRow) {
    scoreState.score = 888888888;
    DrawStatus();
    const auto screen = screenread::BackBuffer();
    // ASSERT stops at the first stray pixel rather than reporting every one.
    for (int y = 25; y < ScreenH; ++y)
        for (int x = 0; x < ScreenW; ++x)
            ASSERT_EQ(screen.At(x, y), 0u) << x << "," << y;
}

// The prompt is raised only when lives are zero or fewer and no prompt is pending; raising it
// pauses the game, marks the ship dead and zeroes its velocity.
TEST_F(HudTest, ContinuePromptIsRaisedOnceWhenNoLivesAreLeft) {
    struct Case {
        int lives;
        int promptBefore;
        bool raised;
    } cases[] = {{1, 0, false}, {0, 0, true}, {-7, 0, true}, {0, 1, false}, {-7, 1, false}};
    for (const Case& c : cases) {
        qeDraw::ClearBackBuffer();
        scoreState.lives = c.lives;
        scoreState.continuePrompt = c.promptBefore;
        scoreState.paused = 0;
        playerState.alive = 1;
        playerState.vx = 120;
        playerState.vy = -80;
        PromptContinueAtGameOver();
        const auto screen = screenread::BackBuffer();
        // (ScreenH - 100) / 2 centres the 100-pixel-high prompt cell vertically.
        EXPECT_EQ(
            screenread::ShowsCell(screen, imgCONTINU1, 0, 0, 200, 100, FieldX0 + 80, (ScreenH - 100) / 2),
            c.raised)
            << c.lives << " " << c.promptBefore;
        // When the prompt is not raised nothing at all is drawn.
        EXPECT_EQ(screenread::AllBlack(screen), !c.raised);
        // A pending prompt is left as it was, so a second call at zero lives draws nothing.
        EXPECT_EQ(scoreState.continuePrompt, c.raised ? 1 : c.promptBefore);
        EXPECT_EQ(scoreState.paused, c.raised ? 1 : 0);
        EXPECT_EQ(playerState.alive, c.raised ? 0 : 1);
        EXPECT_EQ(playerState.vx, c.raised ? 0.0f : 120.0f);
        EXPECT_EQ(playerState.vy, c.raised ? 0.0f : -80.0f);
    }
}

// The row that changes is the first whose value the high score or the score reaches; it then shows
// the high score. With 25000000 that is row four (20000000); if neither reaches 50000, all seven
// rows stay fixed.
TEST_F(HudTest, RankingPutsTheHighScoreInTheFirstRowItReaches) {
    using Rows = std::array<const char*, 7>;
    constexpr Rows fixed = {"100000000", "070000000", "030000000", "020000000",
                            "001000000", "000700000", "000050000"};
    struct Case {
        int highScore, score;
        Rows rows;
    } cases[] = {
        {500, 0, fixed},
        {49999, 49999, fixed},
        {25000000,
         0,
         {"100000000", "070000000", "030000000", "025000000", "001000000", "000700000", "000050000"}},
        {999999999,
         0,
         {"999999999", "070000000", "030000000", "020000000", "001000000", "000700000", "000050000"}},
        {60000,
         60000,
         {"100000000", "070000000", "030000000", "020000000", "001000000", "000700000", "000060000"}},
        // A high score or a score equal to a row's value reaches that row.
        {20000000,
         0,
         {"100000000", "070000000", "030000000", "020000000", "001000000", "000700000", "000050000"}},
        {500,
         1000000,
         {"100000000", "070000000", "030000000", "020000000", "000000500", "000700000", "000050000"}},
        // The score can find the row too; the row still takes the high score.
        {500,
         800000,
         {"100000000", "070000000", "030000000", "020000000", "001000000", "000000500", "000050000"}},
    };
    // The shift centres a 600-pixel-high layout on the screen; every y of the heading and rows
    // adds it.
    const int shift = (ScreenH - 600) / 2;
    for (const Case& c : cases) {
        qeDraw::ClearBackBuffer();
        scoreState.highScore = c.highScore;
        scoreState.score = c.score;
        DrawRanking();
        const auto screen = screenread::BackBuffer();
        // The heading is wider than the field: its first 20 columns lie left of it.
        EXPECT_TRUE(screenread::ShowsCell(screen, imgRANKING1, 0, 0, 400, 100, FieldX0 - 20, 100 + shift));
        for (int k = 0; k < 7; ++k) {
            // Rows lie 40 pixels apart from y 225: the third row (k = 2) is at 305 + shift and
            // starts with the digit 3.
            const int y = 225 + 40 * k + shift;
            EXPECT_EQ(screenread::ReadDigit(screen, LargeDigits, FieldX0 + 10, y), char('1' + k));
            // Each row value is nine large digits on a 20-pixel pitch, starting 80 pixels right of
            // its row number.
            EXPECT_EQ(ReadDigits(screen, LargeDigits, FieldX0 + 90, y, 9, 20), c.rows[size_t(k)])
                << c.highScore << " row " << k;
        }
    }
}

} // namespace
