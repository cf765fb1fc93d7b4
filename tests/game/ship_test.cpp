// The ship: keys, banking, movement and clamping, mouse control, and the life cycle of a hit.
#include "support/ship_fixture.h"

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

TEST_F(PlayerShipTest, EachWaveIsARingTurnedTowardsTheScreenCorner) {
    struct Case {
        float x, y;
    };
    // Ship above-left, below-right and straight below the point (20, 20).
    for (Case c : {Case{10, 300}, Case{250, 500}, Case{20, 400}}) {
        SCOPED_TRACE(c.x);
        ResetDebris();
        playerState.alive = 1;
        playerState.x = c.x;
        playerState.y = c.y;
        Hit();
        DrawPlayer();
        const DebrisPiece& first = debrisPieces[0];
        float len = std::hypot(20.0f - c.x, 20.0f - c.y);
        EXPECT_NEAR(cosf(first.angle), (20.0f - c.x) / len, 1e-4);
        EXPECT_NEAR(sinf(first.angle), (20.0f - c.y) / len, 1e-4);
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

    DebrisPiece& d = debrisPieces[0];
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
