// The side-missile streams: latch, sequencer, launch, flight and the turn of each stream.
#include "support/reference_blits.h"
#include "support/ship_fixture.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

class MissilesTest : public ShipTest {
  protected:
    // Collects the indices of the active records in ascending order, so comparing the result with
    // Range checks both which missiles fly and that there are no gaps; an empty vector means
    // nothing is in flight.
    static std::vector<int> Launched(const std::array<SideMissile, SideMissileCount>& stream) {
        std::vector<int> ids;
        for (int i = 0; i < SideMissileCount; ++i)
            if (stream[size_t(i)].active)
                ids.push_back(i);
        return ids;
    }
    // Both ends are inclusive, so Range(11, 29) holds 19 ids; a first greater than last gives an
    // empty vector.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> ids;
        for (int i = first; i <= last; ++i)
            ids.push_back(i);
        return ids;
    }
    // Turns a missile angle into degrees so the expectations read as whole numbers, e.g. PiF / 2
    // gives 90.
    static float Degrees(float radians) { return radians * 180.0f / PiF; }
};

// Without the power-up the sequencer still counts and wraps every 140 frames: after 300 frames it
// stands at 300 - 2 * 140 = 20, yet no latch is taken and no record becomes active.
TEST_F(MissilesTest, WithoutThePowerUpNothingLatchesOrLaunches) {
    ShipFrames(300);
    EXPECT_EQ(leftMissileLatch.latched, 0);
    EXPECT_EQ(rightMissileLatch.latched, 0);
    EXPECT_TRUE(Launched(leftMissiles).empty());
    EXPECT_TRUE(Launched(rightMissiles).empty());
    EXPECT_EQ(playerState.leftMissileCounter, 300 % 140);
}

TEST_F(MissilesTest, APowerUpPickedAtCounterTenLaunchesMissilesElevenToTwentyNine) {
    playerState.x = 120;
    playerState.y = 480;
    // Nine frames bring the counter to 9, so the powered frame is the one whose step reaches 10;
    // the latch is taken in that frame at the ship's position.
    ShipFrames(9);
    powerUpItem.poweredUp = 1; // taken in the frame whose sequencer step brings the counter to 10
    ShipFrame();
    ASSERT_EQ(playerState.leftMissileCounter, 10);
    EXPECT_EQ(leftMissileLatch.latched, 1);
    EXPECT_EQ((std::array{leftMissileLatch.x, leftMissileLatch.y}), (std::array{120, 480}));
    // Counter 11 launches record 11 from the latch: the left one at the latch x, the right one 40
    // to the right (120 + 40 = 160), both 30 below the latch (480 + 30 = 510) and already moved
    // one step of 270 * dt downward.
    ShipFrame();
    // Missile 11 starts at the latch point and has made its first move.
    EXPECT_NEAR(leftMissiles[11].x, 120.0f, 1e-3);
    EXPECT_NEAR(leftMissiles[11].y, 510.0f + 270.0f * dt, 1e-3);
    EXPECT_NEAR(rightMissiles[11].x, 160.0f, 1e-3);
    // Eighteen more frames take the counter to 29; records 0 to 10 stay idle because their steps
    // came before the latch.
    ShipFrames(18);
    EXPECT_EQ(Launched(leftMissiles), Range(11, 29));
    EXPECT_EQ(Launched(rightMissiles), Range(11, 29));
    // Every launch uses speed 270.
    EXPECT_EQ(leftMissiles[29].speed, 270.0f);
}

TEST_F(MissilesTest, ALeftMissileTurnsSixDegreesAFrameUntilItPointsUpThenHolds280) {
    powerUpItem.poweredUp = 1;
    playerState.y = 500;
    // Latching and spawning directly, without the frame sequencer, isolates the turning rule of
    // one record.
    LatchSideMissile_L();
    SpawnSideMissile_L(3);
    // Entry 0 is the angle at launch, 90 degrees; entry i is the angle after i moves.
    std::vector<float> degrees = {Degrees(leftMissiles[3].angle)};
    for (int i = 0; i < 40; ++i) {
        MoveSideMissiles_L();
        degrees.push_back(Degrees(leftMissiles[3].angle));
    }
    // Each of the first 30 moves adds 6 degrees, 90 up to 270; move 31 sets 280 and every later
    // move keeps it.
    for (int i = 0; i <= 30; ++i)
        EXPECT_NEAR(degrees[size_t(i)], 90.0f + 6.0f * float(i), 1e-3) << i;
    for (int i = 31; i <= 40; ++i)
        EXPECT_NEAR(degrees[size_t(i)], 280.0f, 1e-3) << i;
    // Turning and holding never end the missile by themselves.
    EXPECT_EQ(leftMissiles[3].active, 1);
}

TEST_F(MissilesTest, ARightMissileSwingsRightAndClimbsOnceAboveItsLaunchHeight) {
    powerUpItem.poweredUp = 1;
    playerState.x = 100;
    playerState.y = 500;
    LatchSideMissile_R();
    SpawnSideMissile_R(7);
    // The right launch point is the ship's x + 40 and y + 30: 100 + 40 = 140, 500 + 30 = 530.
    EXPECT_EQ(rightMissiles[7].x, 140.0f);
    EXPECT_EQ(rightMissiles[7].y, 530.0f);
    int frames = 0;
    float lastTurning = 0;
    // Steps until the missile rises above its launch height (y below 530), at most 100 frames;
    // lastTurning keeps the angle from before the final move, which is the move that switched it
    // to climbing.
    while (rightMissiles[7].y >= 530.0f && frames < 100) {
        lastTurning = Degrees(rightMissiles[7].angle);
        MoveSideMissiles_R();
        ++frames;
    }
    // Half a loop, six degrees a frame: down, right, up; then 260 degrees for good.
    EXPECT_NEAR(lastTurning, 90.0f - 6.0f * float(frames - 1), 1e-3);
    EXPECT_LT(lastTurning, -60.0f);
    EXPECT_NEAR(Degrees(rightMissiles[7].angle), 260.0f, 1e-3);
    EXPECT_GT(rightMissiles[7].x, 140.0f);
    // A new latch higher up puts the missile below its launch height again: it turns on.
    rightMissileLatch.y = int32_t(rightMissiles[7].y) - 40;
    MoveSideMissiles_R();
    EXPECT_NEAR(Degrees(rightMissiles[7].angle), 254.0f, 1e-3);
    // Standing still level with its launch height it still turns; a pixel above, it climbs.
    for (float above : {0.0f, 1.0f}) {
        SideMissile& m = rightMissiles[7];
        m.speed = 0;
        m.y = float(rightMissileLatch.y + 30) - above;
        m.angle = PiF;
        MoveSideMissiles_R();
        EXPECT_NEAR(Degrees(m.angle), above > 0 ? 260.0f : 174.0f, 1e-3) << above;
    }
}

TEST_F(MissilesTest, AMissileEndsAboveTheTopAtTheOrigin) {
    // The fields are x, y, angle, speed and active; 14π/9 is 280 degrees, the left climbing angle,
    // and one move at speed 270 takes y from -19 past -20.
    leftMissiles[5] = SideMissile{50, -19, 14.0f * PiF / 9.0f, 270, 1};
    MoveSideMissiles_L();
    EXPECT_EQ(leftMissiles[5].active, 0);
    EXPECT_EQ(leftMissiles[5].x, 0.0f);
    EXPECT_EQ(leftMissiles[5].y, 0.0f);
}

// The missiles are given speed 0, so y stays at the case's value and only the end test acts: -20
// stays live, -20.01 ends, so ending needs y strictly below -20.
TEST_F(MissilesTest, AMissileEndsOnlyOnceItsTopIsAboveMinusTwenty) {
    struct Case {
        float y; // after the step: the missiles stand still
        bool ends;
    };
    const Case cases[] = {{-19.5f, false}, {-20.0f, false}, {-20.01f, true}, {-21.0f, true}};
    // The same cases run through both streams, each with its own mover.
    for (auto [name, missiles, move] : {std::tuple{"left", &leftMissiles, &MoveSideMissiles_L},
                                        std::tuple{"right", &rightMissiles, &MoveSideMissiles_R}})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " " << c.y);
            SideMissile& m = (*missiles)[7];
            m = SideMissile{120, c.y, 14.0f * PiF / 9.0f, 0, 1};
            move();
            EXPECT_EQ(m.active, c.ends ? 0 : 1);
            // An ended record is moved to (0, 0) and cleared, a live one keeps its place.
            EXPECT_EQ(m.x, c.ends ? 0.0f : 120.0f);
            EXPECT_EQ(m.y, c.ends ? 0.0f : c.y);
        }
}

TEST_F(MissilesTest, AfterADeathTheCycleFinishesFromTheOldLatchThenTheStreamsStop) {
    playerState.x = 100;
    playerState.y = 500;
    powerUpItem.poweredUp = 1;
    // Powered from the start, the latch is taken when the counter reaches 1, so launches run from
    // record 2 onward.
    ShipFrames(5); // latched at the end of frame 1
    playerState.alive = 0;
    // Taking the power-up away does not release the latch: the current cycle runs on.
    ShipFrame(); // the explosion takes the power-up
    ASSERT_EQ(powerUpItem.poweredUp, 0);
    // Moving the ship changes nothing for the rest of the cycle: the launches keep the old latch
    // x, 100 on the left and 140 on the right.
    playerState.x = 200;
    // 5 + 1 + 23 = 29 frames bring the counter to 29.
    ShipFrames(23);
    EXPECT_EQ(Launched(leftMissiles), Range(2, 29));
    EXPECT_NEAR(leftMissiles[29].x, 100.0f, 1e-3);
    EXPECT_NEAR(rightMissiles[29].x, 140.0f, 1e-3);
    // The remaining 111 frames wrap the counter to 0, which releases both latches; without the
    // power-up they are not taken again.
    ShipFrames(140 - 29);
    EXPECT_EQ(leftMissileLatch.latched, 0);
    EXPECT_EQ(rightMissileLatch.latched, 0);
    // After 300 more frames no record is active on either side.
    ShipFrames(300);
    EXPECT_TRUE(Launched(leftMissiles).empty());
    EXPECT_TRUE(Launched(rightMissiles).empty());
}

TEST_F(MissilesTest, ThePoweredShipIsLatchedAgainInTheFrameOfTheRelease) {
    playerState.x = 100;
    playerState.y = 500;
    powerUpItem.poweredUp = 1;
    // 139 frames leave the counter at 139; the next frame wraps it to 0.
    ShipFrames(139);
    playerState.x = 50;
    // In the wrapping frame the latch is released and, the power-up still held, taken again at
    // once at the ship's new x of 50.
    ShipFrame();
    EXPECT_EQ(playerState.leftMissileCounter, 0);
    EXPECT_EQ((std::array{leftMissileLatch.latched, leftMissileLatch.x}), (std::array{1, 50}));
    EXPECT_EQ((std::array{rightMissileLatch.latched, rightMissileLatch.x}), (std::array{1, 50}));
    // So the second cycle, unlike the first, launches missile 1 from the new latch.
    ShipFrame();
    // Counter 1 launches record 1 on both sides, the right one 40 to the right of the new latch
    // (50 + 40 = 90).
    ASSERT_EQ(playerState.leftMissileCounter, 1);
    EXPECT_EQ((std::array{leftMissiles[1].active, rightMissiles[1].active}), (std::array{1, 1}));
    EXPECT_NEAR(leftMissiles[1].x, 50.0f, 1e-3);
    EXPECT_NEAR(rightMissiles[1].x, 90.0f, 1e-3);
}

// The cell of "FRAY1" each record of a stream is drawn with: five 16 x 16 cells side by side.
struct CellRun {
    // An inclusive range of record indices and the cell those records use.
    int first, last, cell;
};
// Six records per cell, 30 records in all: records 0 to 5 use cell 0, up to records 24 to 29 with
// cell 4, whose source rectangle runs from x 64 to 80.
constexpr CellRun MissileCells[] = {{0, 5, 0}, {6, 11, 1}, {12, 17, 2}, {18, 23, 3}, {24, 29, 4}};

// The reference drawing of every record of a stream, in record order, each with its cell.
std::vector<refblit::Blit> StreamBlits(const std::array<SideMissile, SideMissileCount>& stream) {
    // One blit per record whether it is active or not, at its position truncated by the int casts,
    // e.g. 10.7 is drawn at 10.
    std::vector<refblit::Blit> blits;
    for (const CellRun& run : MissileCells)
        for (int i = run.first; i <= run.last; ++i) {
            const SideMissile& m = stream[size_t(i)];
            blits.push_back({imgFRAY1, 16 * run.cell, 0, 16 * run.cell + 16, 16, int(m.x), int(m.y)});
        }
    return blits;
}

TEST_F(MissilesTest, EachRecordOfAStreamIsDrawnWithItsCell) {
    for (auto [name, missiles, draw] : {std::tuple{"left", &leftMissiles, &DrawSideMissiles_L},
                                        std::tuple{"right", &rightMissiles, &DrawSideMissiles_R}}) {
        SCOPED_TRACE(name);
        // Every record in a place of its own; one of them flies.
        for (int i = 0; i < SideMissileCount; ++i)
            (*missiles)[size_t(i)] = SideMissile{10.7f + 34.0f * float(i % 10), 60.6f + 70.0f * float(i / 10),
                                                 PiF / 2, 270, i == 13 ? 1 : 0};
        // The back buffer is cleared before each stream so the check sees only that stream's
        // drawing.
        qeDraw::ClearBackBuffer();
        draw();
        EXPECT_TRUE(refblit::DrawnAs(StreamBlits(*missiles)));
    }
}

TEST_F(MissilesTest, AStreamIsDrawnWholeWhileOneOfItsMissilesFlies) {
    // Records 20 to 29 lie at (0, 0) as at program start, an ended missile too.
    leftMissiles[4] = SideMissile{0, 0, 0, 0, 0};
    qeDraw::ClearBackBuffer();
    DrawSideMissiles_L();
    EXPECT_TRUE(refblit::NothingDrawn());
    // With a single record active, every record is drawn, including the inactive ones lying at (0,
    // 0).
    leftMissiles[9] = SideMissile{200, 300, 1.5707964f, 270, 1};
    DrawSideMissiles_L();
    EXPECT_TRUE(refblit::DrawnAs(StreamBlits(leftMissiles)));
}

TEST_F(MissilesTest, AResetParksOnlyTheFirstTwentyRecords) {
    // The fields are x, y, angle, speed and active.
    const SideMissile flying{10, 20, 1, 270, 1};
    const SideMissile parked{-500, 2500, 1.5707964f, 0, 0};
    // Compares every field exactly, float fields included.
    const auto same = [](const SideMissile& a, const SideMissile& b) {
        return std::array{a.x, a.y, a.angle, a.speed} == std::array{b.x, b.y, b.angle, b.speed} &&
               a.active == b.active;
    };
    for (auto* stream : {&leftMissiles, &rightMissiles})
        stream->fill(flying);
    // Both latches are set to a taken state so the reset can be seen to clear them.
    leftMissileLatch = rightMissileLatch = {100, 200, 1};
    ResetGameState();
    for (auto* stream : {&leftMissiles, &rightMissiles})
        for (size_t i = 0; i < stream->size(); ++i)
            EXPECT_TRUE(same((*stream)[i], i < 20 ? parked : flying))
                << (stream == &leftMissiles ? "left " : "right ") << i;
    for (const auto* latch : {&leftMissileLatch, &rightMissileLatch})
        EXPECT_EQ((std::array{latch->x, latch->y, latch->latched}), (std::array{-500, 2550, 0}));
}

} // namespace
