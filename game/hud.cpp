/*
 * Draws the status line, the continue prompt and the ranking table. Each number is formatted as
 * zero-padded decimal text, and each character's digit cell is then blitted from a sprite sheet. A
 * DigitSheet gives where digit 0's cell lies and how far apart the cells are; DrawDigit turns one
 * digit into a source rectangle, and DrawDigits walks a run of characters. The prompt also writes
 * the pause and ship state that the S hot key reads.
 */
#include "game/hud.h"
#include "engine/draw.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/state.h"
#include "layouts/layout.h"
#include <array>
#include <cstdint>

namespace {

// Draws the first `count` characters of `text` as digits, `pitch` pixels apart from (x, y).
// LargeDigits are the 20 x 25 cells of SUJI09_2, SmallDigits the 7 x 10 cells of MYMY.
struct DigitSheet {
    const int* picture;
    int left, top; // cell of digit 0
    int step;      // from one digit's cell to the next
    int width, height;
};
// Digit d's cell spans x 20d to 20d + 20 and y 0 to 25, so digit 7 spans x 140 to 160.
constexpr DigitSheet LargeDigits{&imgSUJI09_2, 0, 0, 20, 20, 25};
// Digit 3 here lies at x 8 + 21 = 29 to 36, y 70 to 80.
constexpr DigitSheet SmallDigits{&imgMYMY, 8, 70, 7, 7, 10};

void DrawDigit(const DigitSheet& sheet, int x, int y, int digit) {
    const int left = sheet.left + sheet.step * digit;
    qeDraw::DrawObject(x, y, *sheet.picture, left, sheet.top, left + sheet.width, sheet.top + sheet.height);
}

// text must hold at least count characters, each '0' to '9'; %09d gives exactly nine for values 0
// to 999,999,999.
void DrawDigits(const DigitSheet& sheet, const char* text, int count, int x, int y, int pitch) {
    for (int i = 0; i < count; ++i)
        DrawDigit(sheet, x + pitch * i, y, text[i] - '0');
}

constexpr std::array<int32_t, 7> RankingRows = {100000000, 70000000, 30000000, 20000000,
                                                1000000,   700000,   50000};

} // namespace

void DrawStatus() {
    const ScoreState& s = scoreState;
    char text[32];
    qeSystem::FormatText_32(text, "%09d", s.score);
    DrawDigits(LargeDigits, text, 9, FieldX0 - 20, 0, 20);
    qeSystem::FormatText_32(text, "%09d", s.highScore);
    DrawDigits(SmallDigits, text, 9, FieldX0 + 160, 6, 10);
    if (s.lives >= 0) {
        qeSystem::FormatText_32(text, "%03d", s.lives);
        DrawDigits(SmallDigits, text, 3, FieldX0 + 280, 6, 10);
    }
    if (s.powerCount >= 0) {
        qeSystem::FormatText_32(text, "%02d", s.powerCount);
        DrawDigits(SmallDigits, text, 2, FieldX0 + 340, 6, 10);
    }
    qeDraw::DrawObject(FieldX0 + 255, 6, imgMYMY, 200, 70, 224, 80);
    qeDraw::DrawObject(FieldX0 + 315, 6, imgMYMY, 170, 70, 194, 80);
}

void PromptContinueAtGameOver() {
    ScoreState& s = scoreState;
    // Setting continuePrompt to 1 makes this run once per game over, and the S key then leaves the
    // pause alone.
    if (s.lives <= 0 && s.continuePrompt == 0) {
        qeDraw::DrawObject(FieldX0 + 80, (ScreenH - 100) / 2, imgCONTINU1, 0, 0, 200, 100);
        s.continuePrompt = 1;
        s.paused = 1;
        playerState.alive = 0;
        playerState.vx = 0;
        playerState.vy = 0;
    }
}

void DrawRanking() {
    // Works on a copy. Only the first row from the top that the high score or the score reaches is
    // replaced, and always by the high score. With a high score of 25,000,000 and a lower score,
    // rows 100M, 70M and 30M are not reached, so the 20M row shows 25,000,000.
    std::array<int32_t, 7> rows = RankingRows;
    for (int32_t& row : rows)
        if (scoreState.highScore >= row || scoreState.score >= row) {
            row = scoreState.highScore;
            break;
        }
    const int shift = (ScreenH - 600) / 2;
    qeDraw::DrawObject(FieldX0 - 20, 100 + shift, imgRANKING1, 0, 0, 400, 100);
    char text[32];
    for (int k = 0; k < 7; ++k) {
        const int y = 225 + 40 * k + shift;
        DrawDigit(LargeDigits, FieldX0 + 10, y, k + 1);
        qeSystem::FormatText_32(text, "%09d", rows[size_t(k)]);
        DrawDigits(LargeDigits, text, 9, FieldX0 + 90, y, 20);
    }
}
