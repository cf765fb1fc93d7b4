// The ship's guns: autofire cadence, volley placement and flight, and the laser with its hits.
#include "game/collision.h"
#include "support/reference_blits.h"
#include "support/ship_fixture.h"

#include <vector>

namespace {

class WeaponsTest : public ShipTest {
  protected:
    // Frames (1-based) in which a new volley appeared in band 0 of the shot array.
    std::vector<int> VolleyFrames(int frames, const PlayerShot* shots = mainShots.data()) {
        std::vector<int> seen;
        for (int f = 1; f <= frames; ++f) {
            std::array<int32_t, ShotBand> before{};
            for (int v = 0; v < ShotBand; ++v)
                before[size_t(v)] = shots[v].active;
            ShipFrame();
            for (int v = 0; v < ShotBand; ++v)
                if (shots[v].active && !before[size_t(v)])
                    seen.push_back(f);
        }
        return seen;
    }

    static void PlaceEnemy(int i, float x, float y) {
        smallEnemies[size_t(i)].x = x;
        smallEnemies[size_t(i)].y = y;
        smallEnemies[size_t(i)].active = 1;
    }

    // Runs the laser alone until its step is `step`; returns the points earned in that last frame.
    static int LaserUntil(int step) {
        int before = scoreState.score;
        for (int guard = 0; guard < 200; ++guard) {
            before = scoreState.score;
            RunRayBeam();
            if (playerState.laserStep == step)
                break;
        }
        return scoreState.score - before;
    }
};

TEST_F(WeaponsTest, ShiftFiresTwentyFiveMainVolleysPerHundredFrames) {
    Hold(VK_SHIFT);
    ShipFrame(); // the press frame fires nothing
    std::vector<int> frames = VolleyFrames(200);
    ASSERT_EQ(frames.size(), 50u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], int(4 * (i + 1)));
    // Record 0 of the band is never used by the sequencer.
    EXPECT_EQ(mainShots[0].active, 0);
    EXPECT_EQ(mainShots[0].y, 500);
}

TEST_F(WeaponsTest, EachControlIsOneSequencerStepSoTwoControlsFireTwiceAsFast) {
    struct Case {
        std::vector<int> keys;
        uint32_t button; // a mouse button held as well, 0 for none
        bool rear;
        int period;
        int first; // a button counts from its first frame, a key only once held
    };
    const Case cases[] = {
        {{VK_CONTROL}, 0, true, 4, 4},      {{'V'}, 0, true, 4, 4},
        {{VK_SHIFT, 'C'}, 0, false, 2, 2},  {{'C'}, WM_LBUTTONDOWN, false, 2, 2},
        {{VK_CONTROL, 'V'}, 0, true, 2, 2}, {{'V'}, WM_RBUTTONDOWN, true, 2, 2},
        {{}, WM_LBUTTONDOWN, false, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " button " << c.button);
        ResetGameState();
        playerKeys = PlayerKeys{};
        playerState.y = 220; // high enough for every shot to leave before its record comes round again
        for (int k : c.keys)
            Hold(k);
        if (c.button)
            headless::PostInput(c.button);
        ShipFrame();
        std::vector<int> frames = VolleyFrames(100, c.rear ? rearShots.data() : mainShots.data());
        ASSERT_EQ(frames.size(), size_t(100 / c.period));
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], c.first + c.period * int(i));
        for (int k : c.keys)
            Release(k);
        headless::PostInput(WM_LBUTTONUP);
        headless::PostInput(WM_RBUTTONUP);
        ShipFrames(2);
    }
}

TEST_F(WeaponsTest, TheSequencersVolleyFillsTheSameRecordOfEveryBand) {
    powerUpItem.poweredUp = 1;
    Hold(VK_SHIFT);
    Hold(VK_CONTROL);
    ShipFrame();
    ShipFrames(4); // the first volley, number 1
    for (int band = 0; band < MainShotCount / ShotBand; ++band)
        EXPECT_EQ(mainShots[size_t(1 + ShotBand * band)].active, 1) << "main band " << band;
    for (int band = 0; band < RearShotCount / ShotBand; ++band)
        EXPECT_EQ(rearShots[size_t(1 + ShotBand * band)].active, 1) << "rear band " << band;
    int active = 0;
    for (const PlayerShot& s : mainShots)
        active += s.active;
    for (const PlayerShot& s : rearShots)
        active += s.active;
    EXPECT_EQ(active, (MainShotCount + RearShotCount) / ShotBand);
}

TEST_F(WeaponsTest, AVolleyLeavesARecordInFlightAlone) {
    powerUpItem.poweredUp = 1;
    mainShots[1] = PlayerShot{7, 9, 3, 5, 1};
    PlaceShotVolley_Main(1, 27, 53);
    EXPECT_EQ(mainShots[1].x, 7);
    EXPECT_EQ(mainShots[1].y, 9);
    EXPECT_EQ(mainShots[1].stepY, 5);
    EXPECT_EQ(playerState.mainMuzzleFlash, 0);
    EXPECT_EQ(mainShots[27].active, 1);
    EXPECT_EQ(mainShots[53].active, 1);
}

TEST_F(WeaponsTest, AVolleyWhoseFirstRecordIsInFlightPlaysNoSound) {
    ASSERT_GE(sndSHOT, 0);
    size_t plays = SoundPlays();
    PlaceShotVolley_Main(1, 27, 53);
    EXPECT_EQ(SoundPlays(), plays + 1);
    PlaceShotVolley_Main(1, 27, 53);
    EXPECT_EQ(SoundPlays(), plays + 1);
    PlaceShotVolley_Rear(2, 28, 54, 80, 106, 132);
    EXPECT_EQ(SoundPlays(), plays + 2);
    // Band 0 busy, the backward bands free: they fly, silently.
    PlaceShotVolley_Rear(2, 29, 55, 81, 107, 133);
    EXPECT_EQ(SoundPlays(), plays + 2);
    EXPECT_EQ(rearShots[133].active, 1);
}

TEST_F(WeaponsTest, AtDoubleRateFromTheStartPositionEveryRecordIsStillBusyWhenItComesRound) {
    // A shot from y 520 needs 55 frames to leave the top; at double rate its record comes round
    // after 50, so the gun falls silent until the first shots have gone.
    ASSERT_EQ(playerState.y, float(ScreenH - 80));
    Hold(VK_SHIFT);
    Hold('C');
    ShipFrame();
    size_t plays = SoundPlays();
    std::vector<int> frames = VolleyFrames(100);
    ASSERT_EQ(frames.size(), 25u);
    EXPECT_EQ(frames.back(), 50);
    EXPECT_EQ(SoundPlays() - plays, 25u);
    EXPECT_EQ(VolleyFrames(2), (std::vector<int>{2}));
}

TEST_F(WeaponsTest, MuzzleFlashesShowOnceWhereTheShipIs) {
    using refblit::Blit;
    // The ship at (150, 400) after truncation.
    const Blit mainFlash{imgFLHST12, 0, 0, 70, 50, 145, 385};
    const Blit rearFlash{imgFLHST2, 0, 0, 70, 36, 145, 385};
    const Blit poweredRearFlash{imgFLHST22, 0, 0, 124, 70, 118, 405};
    struct Case {
        int powered, mainFlag, rearFlag;
        std::vector<Blit> blits;
    };
    const Case cases[] = {
        {0, 1, 0, {mainFlash}},
        {1, 1, 0, {mainFlash}},
        {0, 0, 1, {rearFlash}},
        {1, 0, 1, {rearFlash, poweredRearFlash}},
        {1, 1, 1, {mainFlash, rearFlash, poweredRearFlash}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "powered " << c.powered << " main " << c.mainFlag << " rear " << c.rearFlag);
        playerState.x = 150.7f;
        playerState.y = 400.6f;
        powerUpItem.poweredUp = c.powered;
        playerState.mainMuzzleFlash = c.mainFlag;
        playerState.rearMuzzleFlash = c.rearFlag;
        qeDraw::ClearBackBuffer();
        DrawPlayerShots();
        EXPECT_TRUE(refblit::DrawnAs(c.blits));
        EXPECT_EQ((std::array{playerState.mainMuzzleFlash, playerState.rearMuzzleFlash}), (std::array{0, 0}));
        qeDraw::ClearBackBuffer();
        DrawPlayerShots();
        EXPECT_TRUE(refblit::NothingDrawn());
    }
}

TEST_F(WeaponsTest, ShotsAreDrawnWithTheirBandsPicture) {
    struct Band {
        bool rear;
        int band;
        const int* pic;
        int left; // of the 60 x 60 cell
    };
    const Band bands[] = {
        {false, 0, &imgSFLH6, 0},   {false, 1, &imgSFLH7, 0},   {false, 2, &imgSFLH8, 0},
        {true, 0, &imgSFLHV1, 120}, {true, 1, &imgSFLHV2, 0},   {true, 2, &imgSFLHV2, 60},
        {true, 3, &imgSFLHV2, 120}, {true, 4, &imgSFLHV2, 180}, {true, 5, &imgSFLHV2, 240},
    };
    // One flying record in each band, each in a place of its own; main shots are drawn first.
    std::vector<refblit::Blit> blits;
    for (int i = 0; i < int(std::size(bands)); ++i) {
        const Band& b = bands[size_t(i)];
        const int x = 70 * (i % 5) + 3, y = 40 + 90 * (i / 5) + 7 * i;
        PlayerShot& s = (b.rear ? rearShots.data() : mainShots.data())[5 + ShotBand * b.band];
        s = PlayerShot{x, y, 2, 10, 1};
        blits.push_back({*b.pic, b.left, 0, b.left + 60, 60, x, y});
    }
    playerState.mainMuzzleFlash = 0;
    playerState.rearMuzzleFlash = 0;
    qeDraw::ClearBackBuffer();
    DrawPlayerShots();
    EXPECT_TRUE(refblit::DrawnAs(blits));
    rearShots = {};
    mainShots = {};
    qeDraw::ClearBackBuffer();
    DrawPlayerShots();
    EXPECT_TRUE(refblit::NothingDrawn());
}

TEST_F(WeaponsTest, MainVolleyFansOutOnlyWithThePowerUp) {
    playerState.x = 150.7f;
    playerState.y = 400.2f;
    PlaceShotVolley_Main(3, 29, 55);
    EXPECT_EQ(mainShots[3].active, 1);
    EXPECT_EQ(mainShots[3].x, 150);
    EXPECT_EQ(mainShots[3].y, 362);
    EXPECT_EQ(mainShots[3].stepY, 10);
    EXPECT_EQ(mainShots[29].active, 0);
    EXPECT_EQ(mainShots[55].active, 0);
    EXPECT_EQ(laserSegments[0].attached, 0);

    powerUpItem.poweredUp = 1;
    PlaceShotVolley_Main(4, 30, 56);
    EXPECT_EQ(mainShots[4].stepY, 20);
    EXPECT_EQ((std::array{mainShots[30].x, mainShots[30].y, mainShots[30].stepX}), (std::array{135, 362, 4}));
    EXPECT_EQ((std::array{mainShots[56].x, mainShots[56].y, mainShots[56].stepX}), (std::array{165, 362, 4}));
    for (const LaserSegment& s : laserSegments)
        EXPECT_EQ(s.attached, 1);
}

TEST_F(WeaponsTest, EveryBandOfBothArraysIsPlacedAndFliesByItsRule) {
    struct Band {
        bool rear;
        int band;
        bool poweredOnly;
        int x, y;   // placed relative to the ship
        int dx, dy; // per frame, unpowered; powered twice that
    };
    const Band bands[] = {
        {false, 0, false, 0, -38, 0, -10}, {false, 1, true, -15, -38, -2, -10},
        {false, 2, true, 15, -38, 2, -10}, {true, 0, false, 0, -38, 0, -10},
        {true, 1, false, -15, 28, -2, 10}, {true, 2, false, -15, 28, -1, 10},
        {true, 3, false, 0, 28, 0, 10},    {true, 4, false, 15, 28, 1, 10},
        {true, 5, false, 15, 28, 2, 10},
    };
    const int frames = 3;
    for (int powered : {0, 1}) {
        SCOPED_TRACE(powered);
        ResetShots();
        // A step left over from an earlier shot: the straight bands keep it and must not use it.
        for (PlayerShot& s : mainShots)
            s.stepX = 7;
        for (PlayerShot& s : rearShots)
            s.stepX = 7;
        powerUpItem.poweredUp = powered;
        playerState.x = 150.9f;
        playerState.y = 300.9f;
        PlaceShotVolley_Main(5, 31, 57);
        PlaceShotVolley_Rear(5, 31, 57, 83, 109, 135);
        EXPECT_EQ(playerState.rearMuzzleFlash, 1);
        EXPECT_EQ(playerState.mainMuzzleFlash, 1);
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < MainShotCount; ++i) {
                if (mainShots[size_t(i)].active) {
                    ASSERT_TRUE(MovePlayerShot_Main(i));
                }
            }
            for (int i = 0; i < RearShotCount; ++i) {
                if (rearShots[size_t(i)].active) {
                    ASSERT_TRUE(MovePlayerShot_Rear(i));
                }
            }
        }
        const int scale = powered ? 2 : 1;
        for (const Band& b : bands) {
            SCOPED_TRACE(testing::Message() << (b.rear ? "rear" : "main") << " band " << b.band);
            const PlayerShot& s = (b.rear ? rearShots.data() : mainShots.data())[5 + ShotBand * b.band];
            if (b.poweredOnly && !powered) {
                EXPECT_EQ((std::array{s.active, s.x, s.y}), (std::array{0, -500, 500}));
                continue;
            }
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.x, 150 + b.x + frames * scale * b.dx);
            EXPECT_EQ(s.y, 300 + b.y + frames * scale * b.dy);
        }
    }
}

TEST_F(WeaponsTest, ShotsEndWhenTheyLeaveTheScreen) {
    mainShots[1] = PlayerShot{100, -50, 0, 10, 1};
    EXPECT_TRUE(MovePlayerShot_Main(1)); // at y -60 it still flies
    EXPECT_EQ(mainShots[1].y, -60);
    mainShots[2] = PlayerShot{100, -51, 0, 10, 1};
    EXPECT_FALSE(MovePlayerShot_Main(2)); // at y -61 it has gone
    EXPECT_EQ((std::array{mainShots[2].x, mainShots[2].y, mainShots[2].active}), (std::array{5000, 5000, 0}));

    rearShots[80] = PlayerShot{100, ScreenH - 10, 0, 10, 1};
    EXPECT_TRUE(MovePlayerShot_Rear(80)); // exactly at the bottom edge it still flies
    EXPECT_FALSE(MovePlayerShot_Rear(80));
    EXPECT_EQ(rearShots[80].y, 5000);

    rearShots[3] = PlayerShot{100, -50, 0, 10, 1};
    EXPECT_TRUE(MovePlayerShot_Rear(3));
    rearShots[4] = PlayerShot{100, -51, 0, 10, 1};
    EXPECT_FALSE(MovePlayerShot_Rear(4));
}

TEST_F(WeaponsTest, TheLaserRunsAnEightyOneStepCycleOnlyWhilePoweredUp) {
    ShipFrames(5);
    EXPECT_EQ(playerState.laserStep, 0);
    powerUpItem.poweredUp = 1;
    std::vector<int> steps;
    for (int i = 0; i < 82; ++i) {
        RunRayBeam();
        steps.push_back(playerState.laserStep);
    }
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[79], 80);
    EXPECT_EQ(steps[80], 0);
    EXPECT_EQ(steps[81], 1);
    // A death takes the power-up; the cycle waits where it stands.
    for (int i = 0; i < 10; ++i)
        RunRayBeam();
    powerUpItem.poweredUp = 0;
    ShipFrames(20);
    EXPECT_EQ(playerState.laserStep, 11);
}

TEST_F(WeaponsTest, TheLeftHalfShowsOnSteps1To16AndTheRightHalfOn41To56) {
    // The laser's sixteen pictures, in the order of its frames.
    const std::array<const int*, 16> pictures = {
        &imgMYRCL51G, &imgMYRCL52G, &imgMYRCL53G, &imgMYRCL54G, &imgMYRCL55G, &imgMYRCL56G,
        &imgMYRCL57G, &imgMYRCL58G, &imgMYRCL59G, &imgMYRCL60G, &imgMYRCL61G, &imgMYRCL62G,
        &imgMYRCL63G, &imgMYRCL64G, &imgMYRCL65G, &imgMYRCL66G,
    };
    powerUpItem.poweredUp = 1;
    playerState.x = 150.8f;
    playerState.y = 400.7f;
    PlaceShotVolley_Main(1, 27, 53); // attaches the segments
    // The panel at (ship x, ship y - 160); the left half at (ship x - 90, ship y - 170), the right
    // half at (ship x + 30, ship y - 170).
    const refblit::Blit panel{imgRPANEL3R, 0, 0, 60, 50, 150, 240};
    for (int s = 1; s <= 81; ++s) {
        SCOPED_TRACE(s);
        qeDraw::ClearBackBuffer();
        RunRayBeam();
        ASSERT_EQ(playerState.laserStep, s % 81);
        std::vector<refblit::Blit> blits = {panel};
        if (s >= 1 && s <= 16)
            blits.push_back({*pictures[size_t(s - 1)], 0, 0, 120, 280, 60, 230});
        if (s >= 41 && s <= 56)
            blits.push_back({*pictures[size_t(s - 41)], 120, 0, 240, 280, 180, 230});
        EXPECT_TRUE(refblit::DrawnAs(blits));
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ((std::array{laserSegments[size_t(i)].x, laserSegments[size_t(i)].y}),
                  (std::array{60, 230}));
        EXPECT_EQ((std::array{laserSegments[size_t(16 + i)].x, laserSegments[size_t(16 + i)].y}),
                  (std::array{180, 230}));
    }
}

TEST_F(WeaponsTest, AnEnemyAtTheLeftLaserPointIsHitSixteenTimesOnEachHitFrame) {
    powerUpItem.poweredUp = 1;
    playerState.x = 150;
    playerState.y = 500;
    PlaceShotVolley_Main(1, 27, 53); // attaches the laser
    PlaceEnemy(4, 170, 300);         // covers the left point (180, 334) only
    EXPECT_EQ(LaserUntil(14), 0);
    EXPECT_EQ(smallEnemies[4].hit, 0);
    EXPECT_EQ(LaserUntil(15), 8000);
    EXPECT_EQ(smallEnemies[4].hit, 1);
    EXPECT_EQ(LaserUntil(16), 8000);
    EXPECT_EQ(LaserUntil(17), 0);
    // The right half is on show on steps 55 and 56, but both points are tested.
    EXPECT_EQ(LaserUntil(55), 8000);
    EXPECT_EQ(LaserUntil(56), 8000);
    EXPECT_EQ(scoreState.score, 32000);
    EXPECT_EQ(scoreState.highScore, 32000);
}

TEST_F(WeaponsTest, TheLaserHitTestEdgesAndSkipsEnemiesAboveTheField) {
    powerUpItem.poweredUp = 1;
    playerState.x = 150;
    playerState.y = 500;
    PlaceShotVolley_Main(1, 27, 53);
    struct Case {
        float x, y;
        int points;
    };
    // Right point (300, 334); box [x, x + 80] x [y, y + 80], inclusive.
    for (Case c : {Case{220, 254, 8000}, Case{300, 334, 8000}, Case{221, 254, 8000}, Case{300.9f, 334, 8000},
                   Case{301, 334, 0}, Case{300, 335, 0}, Case{219, 254, 0}, Case{220, 253, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        smallEnemies = {};
        for (SmallEnemy& e : smallEnemies)
            e.y = 2550;
        PlaceEnemy(0, c.x, c.y);
        EXPECT_EQ(LaserUntil(15), c.points);
    }
    // An enemy above y = -10 is not tested, even if the point lies in its box.
    playerState.y = 220; // points at y = 54
    for (int i = 0; i < 81; ++i)
        RunRayBeam();
    PlaceEnemy(0, 100, -10.5f);
    PlaceEnemy(1, 250, -10.0f);
    // The left point (180, 54) lies in enemy 0's box, the right one (300, 54) in enemy 1's.
    EXPECT_EQ(LaserUntil(15), 8000);
}

TEST_F(WeaponsTest, AfterAStageChangeTheLaserWaitsForTheFirstMainVolley) {
    powerUpItem.poweredUp = 1;
    ResetGameState(); // a stage clear keeps the power-up
    ASSERT_EQ(powerUpItem.poweredUp, 1);
    playerState.x = 150;
    playerState.y = 500;
    PlaceEnemy(2, 170, 300);
    EXPECT_EQ(LaserUntil(15), 0);
    EXPECT_EQ(laserSegments[0].x, -500);
    EXPECT_EQ(laserSegments[31].y, 500);
    PlaceShotVolley_Main(1, 27, 53);
    RunRayBeam();
    EXPECT_EQ(laserSegments[0].x, 60);
    EXPECT_EQ(laserSegments[31].x, 180);
    EXPECT_EQ(laserSegments[31].y, 330);
}

TEST_F(WeaponsTest, AddScoreCountsOnlyInAGameAndCapsTheScore) {
    struct Case {
        int mode, score, high, points;
        int wantScore, wantHigh;
    };
    for (Case c :
         {Case{0, 10, 500, 558, 10, 500}, Case{1, 10, 500, 558, 568, 568},
          Case{1, 999999900, 999999000, 558, 999999999, 999999999}, Case{1, 100, 500, 100, 200, 500}}) {
        scoreState.scoringMode = c.mode;
        scoreState.score = c.score;
        scoreState.highScore = c.high;
        AddScore(c.points);
        EXPECT_EQ(scoreState.score, c.wantScore);
        EXPECT_EQ(scoreState.highScore, c.wantHigh);
    }
}

} // namespace
