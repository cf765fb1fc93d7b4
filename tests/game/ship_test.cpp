// The ship: keys, banking, movement and clamping, mouse control, and the life cycle of a hit.
#include "support/reference_blits.h"
#include "support/ship_fixture.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

class PlayerShipTest : public ShipTest {
  protected:
    // The bank frame after each of the next frames.
    std::vector<int> Banks(int frames) {
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            ShipFrame();
            seen.push_back(playerState.bankFrame);
        }
        return seen;
    }

    // A bullet touches the ship: the movers clear the flag; the ship reacts on its next frame.
    static void Hit() { playerState.alive = 0; }
};

TEST_F(PlayerShipTest, LeftBanksOneFramePerFrameHoldsFullBankAndATapOfRightRollsBackToLevel) {
    Hold(VK_LEFT);
    // The press frame reads 1 and does nothing; held from the second frame on.
    EXPECT_EQ(Banks(8), (std::vector<int>{3, 3, 4, 5, 6, 6, 6, 6}));
    Release(VK_LEFT);
    EXPECT_EQ(Banks(4), (std::vector<int>{6, 6, 6, 6}));
    Hold(VK_RIGHT);
    ShipFrame(); // pressed
    ShipFrame(); // held: steers right once
    Release(VK_RIGHT);
    EXPECT_EQ(playerState.bankFrame, 6);
    EXPECT_EQ(Banks(5), (std::vector<int>{5, 4, 3, 3, 3}));
    EXPECT_EQ(playerState.bankDirection, 0);
}

TEST_F(PlayerShipTest, TheFirstFrameOfAPressDoesNotMoveTheShip) {
    struct Case {
        int key;
        float dx, dy;
    };
    for (Case c : {Case{VK_LEFT, -1, 0}, Case{VK_RIGHT, 1, 0}, Case{VK_UP, 0, -1}, Case{VK_DOWN, 0, 1}}) {
        SCOPED_TRACE(c.key);
        playerState.x = 150;
        playerState.y = 400;
        Hold(c.key);
        ShipFrame();
        EXPECT_EQ(playerState.x, 150.0f);
        EXPECT_EQ(playerState.y, 400.0f);
        ShipFrame();
        EXPECT_FLOAT_EQ(playerState.x, 150.0f + c.dx * 160.0f * dt);
        EXPECT_FLOAT_EQ(playerState.y, 400.0f + c.dy * 160.0f * dt);
        Release(c.key);
        ShipFrames(2);
    }
}

TEST_F(PlayerShipTest, RightWinsOverLeftAndDownOverUp) {
    playerState.x = 150;
    playerState.y = 400;
    Hold(VK_LEFT);
    Hold(VK_RIGHT);
    Hold(VK_UP);
    Hold(VK_DOWN);
    ShipFrames(4);
    EXPECT_GT(playerState.x, 150.0f);
    EXPECT_GT(playerState.y, 400.0f);
    EXPECT_EQ(playerState.bankFrame, 1); // banked right: 3, 3, 2, 1
}

TEST_F(PlayerShipTest, TheShipStaysInTheLowerField) {
    dt = 0.5f; // big steps reach the edges quickly and would overshoot them
    Hold(VK_LEFT);
    Hold(VK_UP);
    ShipFrames(20);
    EXPECT_EQ(playerState.x, float(FieldX0));
    EXPECT_EQ(playerState.y, 220.0f);
    Release(VK_LEFT);
    Release(VK_UP);
    Hold(VK_RIGHT);
    Hold(VK_DOWN);
    ShipFrames(20);
    EXPECT_EQ(playerState.x, float(FieldX0 + 300));
    EXPECT_EQ(playerState.y, 540.0f);
}

TEST_F(PlayerShipTest, MouseControlPutsTheShipUnderTheCursorAndClampsIt) {
    playerState.keyboardControl = 0;
    playerState.mouseControl = 1;
    headless::PostInput(WM_MOUSEMOVE, 0, intptr_t(200) | (intptr_t(400) << 16));
    ShipFrame();
    EXPECT_EQ(playerState.x, 170.0f);
    EXPECT_EQ(playerState.y, 370.0f);
    headless::PostInput(WM_MOUSEMOVE, 0, intptr_t(5) | (intptr_t(30) << 16));
    ShipFrame();
    EXPECT_EQ(playerState.x, float(FieldX0));
    EXPECT_EQ(playerState.y, 220.0f);
}

TEST_F(PlayerShipTest, NoFlameUntilTheStageClockReaches70) {
    scoreState.stageClock = 69.9f;
    ShipFrames(3);
    EXPECT_EQ(playerState.flameFrame, 0);
    scoreState.stageClock = 70.0f;
    std::vector<int> flames;
    for (int i = 0; i < 4; ++i) {
        ShipFrame();
        flames.push_back(playerState.flameFrame);
    }
    EXPECT_EQ(flames, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(PlayerShipTest, TheShipIsDrawnWithItsBankFrameOverItsEightyHighFlameCell) {
    struct Case {
        bool mouse;
        float stageClock;
        int flame, bank;
        bool flameShown;
    };
    const Case cases[] = {
        {false, 70, 0, 3, true},     {false, 500, 1, 0, true}, {false, 70, 2, 6, true},
        {false, 69.9f, 1, 4, false}, {true, 70, 2, 1, true},   {true, 10, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mouse ? "mouse" : "keys") << " clock " << c.stageClock
                                        << " flame " << c.flame << " bank " << c.bank);
        playerState.keyboardControl = c.mouse ? 0 : 1;
        playerState.mouseControl = c.mouse ? 1 : 0;
        scoreState.stageClock = c.stageClock;
        playerState.flameFrame = c.flame;
        playerState.bankFrame = c.bank;
        playerState.x = 150.8f;
        playerState.y = 400.7f;
        qeDraw::ClearBackBuffer();
        DrawPlayer();
        // Flame cell (60 f, 0, 60 f + 60, 80), then the ship's (60 b, 0, 60 b + 60, 70), both at the
        // ship's truncated position.
        std::vector<refblit::Blit> blits;
        if (c.flameShown)
            blits.push_back({imgMYME1F1, 60 * c.flame, 0, 60 * c.flame + 60, 80, 150, 400});
        blits.push_back({imgMYME1, 60 * c.bank, 0, 60 * c.bank + 60, 70, 150, 400});
        EXPECT_TRUE(refblit::DrawnAs(blits));
    }
}

TEST_F(PlayerShipTest, AHitCostsSixteenLivesAtTheFifthWaveThenTheShipRespawnsInvincible) {
    powerUpItem.poweredUp = 1;
    powerUpItem.dropCount = 2;
    playerState.x = 150;
    playerState.y = 300; // mid-field: no piece can leave the screen before frame 40
    size_t plays = SoundPlays();
    Hit();
    std::vector<int> activeAfter;
    for (int frame = 1; frame <= 40; ++frame) {
        ShipFrame();
        if (frame == 1) {
            EXPECT_EQ(powerUpItem.poweredUp, 0);
            EXPECT_EQ(powerUpItem.dropCount, 0);
        }
        if (frame == 39) {
            EXPECT_EQ(scoreState.lives, 999);
        }
        int active = 0;
        for (const DebrisPiece& d : debrisPieces)
            active += d.active;
        activeAfter.push_back(active);
    }
    EXPECT_EQ(scoreState.lives, 983);
    // A ring of 16 pieces at frames 1, 10, 20, 30 and 40.
    EXPECT_EQ(activeAfter[0], 16);
    EXPECT_EQ(activeAfter[9], 32);
    EXPECT_EQ(activeAfter[39], 80);
    ShipFrames(9);
    EXPECT_EQ(playerState.alive, 0);
    ShipFrame(); // frame 50
    EXPECT_EQ(playerState.alive, 1);
    EXPECT_EQ(playerState.invincible, 1);
    EXPECT_EQ(scoreState.lives, 983);
    // The explosion sounds on every one of its frames.
    ASSERT_GE(sndBOM, 0);
    EXPECT_EQ(SoundPlays() - plays, 50u);
}

// The explosion frame by frame: which pieces fly, where each wave starts, its ring's angles and its
// speeds, replayed from the random generator in the order the pieces are launched.
TEST_F(PlayerShipTest, TheFiveWavesLaunchOnTheirFramesWithTheirDrawnSpeeds) {
    struct Wave {
        int first, last; // pieces
        int frame;       // of the explosion on which the wave is launched
    };
    const Wave waves[] = {{0, 15, 1}, {16, 31, 10}, {32, 47, 20}, {48, 63, 30}, {64, 79, 40}};
    auto waveOf = [&](int piece) -> const Wave& {
        for (const Wave& w : waves)
            if (piece >= w.first && piece <= w.last)
                return w;
        return waves[0];
    };
    // The ship mid-field: no piece leaves the screen before the ship is back.
    playerState.x = 150;
    playerState.y = 300;
    const float dx = 20.0f - 150.0f, dy = 20.0f - 300.0f;
    plat::SeedRandom(4242);
    std::array<float, DebrisCount> speeds{};
    for (float& speed : speeds)
        speed = float(plat::Random() % 100 + 120);
    plat::SeedRandom(4242);
    Hit();
    for (int frame = 1; frame <= 52; ++frame) {
        SCOPED_TRACE(frame);
        ShipFrame();
        const int timer = std::min(frame, 50);
        for (int i = 0; i < DebrisCount; ++i) {
            const DebrisPiece& d = debrisPieces[size_t(i)];
            const Wave& w = waveOf(i);
            ASSERT_EQ(d.waveTimer, timer) << i;
            ASSERT_EQ(d.active, timer >= w.frame ? 1 : 0) << i;
            if (!d.active) {
                ASSERT_EQ((std::array{d.x, d.y}), (std::array{ParkX, ParkY})) << i;
                continue;
            }
            EXPECT_EQ(d.speed, speeds[size_t(i)]) << i;
            // A ring of sixteen directions 22.5 degrees apart, the first towards (20, 20).
            const float a = atanf(dy / dx) + float(i) * PiF / 8.0f + PiF;
            EXPECT_NEAR(cosf(d.angle), cosf(a), 1e-4) << i;
            EXPECT_NEAR(sinf(d.angle), sinf(a), 1e-4) << i;
            if (frame == w.frame) {
                // Launched from the ship and moved once in the same frame.
                EXPECT_NEAR(d.x, 150.0f + cosf(d.angle) * d.speed * dt, 1e-3) << i;
                EXPECT_NEAR(d.y, 300.0f + sinf(d.angle) * d.speed * dt, 1e-3) << i;
            }
        }
        EXPECT_EQ(scoreState.lives, frame >= 40 ? 999 - 16 : 999);
        EXPECT_EQ((std::array{playerState.alive, playerState.invincible}),
                  (frame >= 50 ? std::array{1, 1} : std::array{0, 0}));
    }
}

TEST_F(PlayerShipTest, EachPieceIsDrawnWithItsExplosionCell) {
    struct Piece {
        int index;
        float x, y;
        int column, row;
    };
    const Piece pieces[] = {
        {0, 20.6f, 40.2f, 0, 0}, {5, 100, 40, 7, 0},   {17, 180.9f, 40.9f, 3, 1},
        {40, 40, 200, 7, 1},     {79, 200, 220, 1, 1},
    };
    for (const Piece& p : pieces) {
        DebrisPiece& d = debrisPieces[size_t(p.index)];
        d.x = p.x;
        d.y = p.y;
        d.animColumn = p.column;
        d.animRow = p.row;
    }
    qeDraw::ClearBackBuffer();
    DrawExplosions(); // every piece is drawn; the parked ones fall outside the field
    std::vector<refblit::Blit> blits;
    for (const Piece& p : pieces)
        blits.push_back(
            {imgGFBAK1, 60 * p.column, 60 * p.row, 60 * p.column + 60, 60 * p.row + 60, int(p.x), int(p.y)});
    EXPECT_TRUE(refblit::DrawnAs(blits));
}

TEST_F(PlayerShipTest, EachWaveIsARingTurnedTowardsTheScreenCorner) {
    struct Case {
        float x, y;
    };
    // Ship above-left, below-right, straight below and straight above the point (20, 20), and on
    // it: the first piece then flies straight up.
    for (Case c : {Case{10, 300}, Case{250, 500}, Case{20, 400}, Case{20, 10}, Case{20, 20}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ResetDebris();
        playerState.alive = 1;
        playerState.x = c.x;
        playerState.y = c.y;
        Hit();
        DrawPlayer();
        const DebrisPiece& first = debrisPieces[0];
        const float len = std::hypot(20.0f - c.x, 20.0f - c.y);
        EXPECT_NEAR(cosf(first.angle), len > 0 ? (20.0f - c.x) / len : 0.0f, 1e-4);
        EXPECT_NEAR(sinf(first.angle), len > 0 ? (20.0f - c.y) / len : -1.0f, 1e-4);
        for (int i = 1; i < 16; ++i)
            EXPECT_NEAR(debrisPieces[size_t(i)].angle - first.angle, i * PiF / 8.0f, 1e-4);
        for (int i = 0; i < 16; ++i) {
            EXPECT_GE(debrisPieces[size_t(i)].speed, 120.0f);
            EXPECT_LE(debrisPieces[size_t(i)].speed, 219.0f);
        }
    }
}

TEST_F(PlayerShipTest, DebrisCyclesFifteenCellsAndIsParkedWhenItLeavesTheScreen) {
    Hit();
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 16; ++i) {
        cells.push_back({debrisPieces[0].animColumn, debrisPieces[0].animRow});
        ShipFrame();
    }
    std::vector<std::pair<int, int>> expected = {{0, 0}};
    for (int c = 1; c <= 7; ++c)
        expected.push_back({c, 0});
    for (int c = 1; c <= 7; ++c)
        expected.push_back({c, 1});
    expected.push_back({0, 0});
    EXPECT_EQ(cells, expected);

    // A piece leaves once it is past an edge (right and bottom: the screen's; left and top: -60),
    // not when it stands on it. At speed 0 the place is where it stands.
    struct Case {
        float x, y;
        bool kept;
    };
    for (Case c : {Case{float(ScreenW), 100, true}, Case{ScreenW + 0.5f, 100, false}, Case{-60, 100, true},
                   Case{-60.5f, 100, false}, Case{100, float(ScreenH), true},
                   Case{100, ScreenH + 0.5f, false}, Case{100, -60, true}, Case{100, -60.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        DebrisPiece& d = debrisPieces[0];
        d.active = 1;
        d.x = c.x;
        d.y = c.y;
        d.speed = 0;
        MoveDebris();
        const std::array<float, 3> place =
            c.kept ? std::array{1.0f, c.x, c.y} : std::array{0.0f, float(ParkX), float(ParkY)};
        EXPECT_EQ((std::array{float(d.active), d.x, d.y}), place);
    }
    // And one that moves past the right edge in its step.
    DebrisPiece& d = debrisPieces[0];
    d.active = 1;
    d.x = float(ScreenW) - 1;
    d.angle = 0;
    d.speed = 600;
    MoveDebris();
    EXPECT_EQ(d.active, 0);
    EXPECT_EQ(d.x, ParkX);
    EXPECT_EQ(d.y, ParkY);
}

TEST_F(PlayerShipTest, InvincibilityLasts249FramesAndIgnoresHits) {
    Hit();
    ShipFrames(50);
    ASSERT_EQ(playerState.invincible, 1);
    int frames = 0;
    while (playerState.invincible && frames < 1000) {
        ShipFrame();
        ++frames;
        if (frames % 50 == 7) // a bullet touches the ship now and then
            Hit();
    }
    // Each hit costs the count one frame: the frame that cancels it does not count.
    EXPECT_EQ(frames, 249 + 5);
    EXPECT_EQ(scoreState.lives, 983);
    EXPECT_EQ(playerState.alive, 1);
    for (const DebrisPiece& d : debrisPieces) {
        EXPECT_EQ(d.active, 0);
        EXPECT_EQ(d.waveTimer, 0);
        EXPECT_EQ(d.x, ParkX);
    }
}

TEST_F(PlayerShipTest, TheContinueAnswersInvincibilityLasts249Frames) {
    playerState.invincible = 1;
    ShipFrames(248);
    EXPECT_EQ(playerState.invincible, 1);
    ShipFrame();
    EXPECT_EQ(playerState.invincible, 0);
    EXPECT_EQ(playerState.invincibleTimer, 0);
}

TEST_F(PlayerShipTest, TheNoDeathStartNeverExplodes) {
    playerState.noDeath = 1;
    powerUpItem.poweredUp = 1;
    for (int i = 0; i < 100; ++i) {
        Hit();
        ShipFrame();
    }
    EXPECT_EQ(scoreState.lives, 999);
    EXPECT_EQ(powerUpItem.poweredUp, 1);
    EXPECT_EQ(debrisPieces[0].waveTimer, 0);
}

TEST_F(PlayerShipTest, TheExplodingShipKeepsMovingAndFiring) {
    Hit();
    Hold(VK_SHIFT);
    Hold(VK_LEFT);
    float x = playerState.x;
    ShipFrames(20);
    EXPECT_LT(playerState.x, x);
    EXPECT_EQ(mainShots[4].active, 1);
}

} // namespace
