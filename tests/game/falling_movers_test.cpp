// The falling-bullet movers: each member's fall and sideways speeds, leaving at the bottom edge,
// the hit boxes against the ship, and the order of the drop pools' sideways steps.
#include "bullets/pools.h"
#include "engine/system.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "support/engine_fixture.h"

#include <span>
#include <vector>

namespace {

using Mover = void (*)();

class FallingMoverTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetEnemyObjects();
        playerState.alive = 1;
        playerState.x = 3000; // far from every bullet unless a test moves the ship
        playerState.y = 3000;
        dt = 0.25f;
    }
    static std::span<FallingBullet> Records(PoolId id) { return PoolRecords<FallingBullet>(Pool(id)); }
    static FallingBullet& Fly(PoolId id, size_t i, float x, float y) {
        FallingBullet& r = Records(id)[i];
        r.active = 1;
        r.x = x;
        r.y = y;
        return r;
    }
};

// One row per member: its record count, its fall, the sideways speed of every place of a group
// (the group size is the number of speeds; none for a straight member), the number of steps m in
// which a frame's shift is made, and the drift, in px/s.
struct MotionRow {
    PoolId pool;
    Mover move;
    int records;
    float fall;
    std::vector<float> side;
    int steps;
    float drift;
};

#define M(ID) PoolId::ID, MoveFallingBullets_##ID
// clang-format off
const MotionRow MotionRows[] = {
    {M(S1P17), 20, 200, {}, 0, +0},
    {M(S1P18), 20, 200, {}, 0, +0},
    {M(S1P19), 20, 280, {}, 0, +0},
    {M(S1P20), 20, 250, {-120, +120}, 1, +0},
    {M(S1P21), 30, 120, {+30, +60, +90}, 3, +0},
    {M(S1P22), 30, 120, {-30, -60, -90}, 3, +0},
    {M(S1P23), 35, 200, {-210, -140, -70, 0, +70, +140, +210}, 7, +0},
    {M(S2P24), 50, 120, {-100, -50, 0, +50, +100}, 5, +0},
    {M(S2P25), 50, 120, {-100, -50, 0, +50, +100}, 5, +0},
    {M(S2P26), 50, 180, {-100, 0, 0, 0, +100}, 5, +0},
    {M(S2P27), 50, 180, {-100, 0, 0, 0, +100}, 5, +0},
    {M(S2P28), 50, 120, {-100, -50, 0, +50, +100}, 5, +0},
    {M(S2P29), 50, 120, {-100, -50, 0, +50, +100}, 5, +0},
    {M(S2P30), 50, 130, {-100, -50, 0, +50, +100}, 5, +0},
    {M(S2P31), 20, 280, {}, 0, +0},
    {M(S2P32), 20, 250, {-120, +120}, 1, +0},
    {M(S2P33),  2, 140, {-30, +30}, 2, +0},
    {M(S2P34),  2, 140, {-30, +30}, 2, +0},
    {M(S2P35),  2, 140, {-30, +30}, 2, +0},
    {M(S2P36),  3, 120, {-39, 0, +39}, 3, +0},
    {M(S2P37),  3, 120, {-39, 0, +39}, 3, +0},
    {M(S2P38),  3, 120, {-39, 0, +39}, 3, +0},
    {M(S2P39),  3, 120, {-39, 0, +39}, 3, +0},
    {M(S2P40),  3, 120, {-39, 0, +39}, 3, +0},
    {M(S2P41),  4, 110, {-28, +28, -80, +80}, 4, +0},
    {M(S3P46), 50, 280, {-100, -50, 0, +50, +100}, 5, +0},
    {M(S3P47), 50, 280, {-100, -50, 0, +50, +100}, 5, +0},
    {M(S3P48), 50, 110, {-100, -50, 0, +50, +100}, 5, +90},
    {M(S3P49), 50, 110, {-100, -50, 0, +50, +100}, 5, -90},
    {M(S3P52), 50, 210, {-100, -50, 0, +50, +100}, 5, +0},
    {M(S3P63), 20, 200, {}, 0, +0},
    {M(S3P64), 20, 200, {}, 0, +0},
    {M(S3P65), 20, 200, {-20, +20}, 2, +0},
};
// clang-format on

// The hit box of each member, as bounds of dx = x - ship x and dy = y - ship y.
struct BoxCase {
    Mover move;
    PoolId pool;
    float left, right, top, bottom;
};
#define B(ID) MoveFallingBullets_##ID, PoolId::ID
const BoxCase BoxCases[] = {
    {B(S1P17), 10, 30, 20, 30}, {B(S1P18), 10, 30, 20, 30}, {B(S1P19), 0, 20, 0, 20},
    {B(S1P20), 0, 20, 0, 20},   {B(S1P21), 10, 30, 20, 30}, {B(S1P22), 10, 30, 20, 30},
    {B(S1P23), -10, 30, 0, 30}, {B(S2P24), 0, 20, 0, 20},   {B(S2P25), 0, 20, 0, 20},
    {B(S2P26), 10, 30, 20, 30}, {B(S2P27), 10, 30, 20, 30}, {B(S2P28), 0, 20, 0, 20},
    {B(S2P29), 0, 20, 0, 20},   {B(S2P30), 10, 30, 20, 30}, {B(S2P31), 0, 20, 0, 20},
    {B(S2P32), 0, 20, 0, 20},   {B(S2P33), 14, 30, 24, 30}, {B(S2P34), 14, 30, 24, 30},
    {B(S2P35), 14, 30, 24, 30}, {B(S2P36), 14, 30, 24, 30}, {B(S2P37), 14, 30, 24, 30},
    {B(S2P38), 14, 30, 24, 30}, {B(S2P39), 14, 30, 24, 30}, {B(S2P40), 14, 30, 24, 30},
    {B(S2P41), 14, 30, 24, 30}, {B(S3P46), 10, 30, 20, 30}, {B(S3P47), 10, 30, 20, 30},
    {B(S3P48), 10, 30, 20, 30}, {B(S3P49), 10, 30, 20, 30}, {B(S3P52), 10, 30, 20, 30},
    {B(S3P63), -10, 30, 0, 30}, {B(S3P64), -10, 30, 0, 30}, {B(S3P65), -10, 30, 0, 30},
};
#undef M
#undef B

} // namespace

// Every record of every member in one frame: flying records fall and shift by their place's speed
// (plus the drift), made as m additions of (speed / m) * dt, bit for bit; waiting records shift the
// same way but do not fall.
TEST_F(FallingMoverTest, EveryPlaceOfEveryMemberFallsAndSpreadsAtItsSpeeds) {
    ASSERT_EQ(std::size(MotionRows), 33u);
    dt = 0.0173f;
    for (const MotionRow& c : MotionRows) {
        SCOPED_TRACE(Pool(c.pool).name);
        ResetEnemyObjects();
        const std::span<FallingBullet> records = Records(c.pool);
        ASSERT_EQ(records.size(), size_t(c.records));
        for (size_t i = 0; i < records.size(); ++i) {
            FallingBullet& r = Fly(c.pool, i, 40.0f + 5.0f * float(i), 100);
            r.active = i % 3 == 1 ? 0 : 1;
            r.frame = 5;
            r.volleyCounter = 9;
        }
        c.move();
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(i);
            const FallingBullet& r = records[i];
            const bool flies = i % 3 != 1;
            float x = 40.0f + 5.0f * float(i);
            if (!c.side.empty())
                for (int step = 0; step < c.steps; ++step)
                    x += c.side[i % c.side.size()] / float(c.steps) * dt;
            if (flies)
                x += c.drift * dt;
            EXPECT_EQ(r.x, x);
            EXPECT_EQ(r.y, flies ? 100 + c.fall * dt : 100.0f);
            EXPECT_EQ(r.active, flies ? 1 : 0);
            EXPECT_EQ(r.frame, 5);
            EXPECT_EQ(r.volleyCounter, 9);
        }
    }
}

// The sideways shift moves waiting records too, at the parking height, out of sight; a straight
// pool leaves them where they wait.
TEST_F(FallingMoverTest, WaitingRecordsDriftSidewaysButDoNotFall) {
    MoveFallingBullets_S2P24();
    MoveFallingBullets_S1P17();
    const std::span<FallingBullet> group = Records(PoolId::S2P24);
    const float side[] = {-100, -50, 0, 50, 100};
    for (size_t i = 0; i < group.size(); ++i) {
        EXPECT_NEAR(group[i].x, ParkX + side[i % 5] * dt, 1e-3);
        EXPECT_EQ(group[i].y, ParkY);
        EXPECT_EQ(group[i].active, 0);
    }
    for (const FallingBullet& r : Records(PoolId::S1P17))
        EXPECT_TRUE(r.x == ParkX && r.y == ParkY && r.active == 0);
}

// The shift is made in m equal additions of (S / m) * dt: bit for bit the member's float steps.
TEST_F(FallingMoverTest, ShiftIsMadeInTheMembersSteps) {
    dt = 0.0173f;
    FallingBullet& r = Fly(PoolId::S1P23, 0, 101.3f, 50); // place 0: -210 px/s in 7 steps
    MoveFallingBullets_S1P23();
    float x = 101.3f;
    for (int i = 0; i < 7; ++i)
        x += -30.0f * dt;
    EXPECT_EQ(r.x, x);
}

TEST_F(FallingMoverTest, LeavesOnlyBeyondTheBottomEdge) {
    const float fall = 200 * dt;
    FallingBullet& edge = Fly(PoolId::S1P17, 0, 100, float(ScreenH) - fall);
    FallingBullet& beyond = Fly(PoolId::S1P17, 1, 100, float(ScreenH) - fall + 0.5f);
    MoveFallingBullets_S1P17();
    EXPECT_EQ(edge.active, 1);
    EXPECT_EQ(edge.y, float(ScreenH));
    EXPECT_EQ(beyond.active, 0);
    EXPECT_EQ(beyond.x, ParkX);
    EXPECT_EQ(beyond.y, ParkY);
    MoveFallingBullets_S1P17();
    EXPECT_EQ(beyond.y, ParkY) << "a parked record waits until it is fired again";
}

// A record that leaves in this call is tested where it is parked: a ship under the bottom edge,
// where the record would have touched it, is not hit.
TEST_F(FallingMoverTest, RetiredRecordIsTestedAtTheParkingPoint) {
    FallingBullet& r = Fly(PoolId::S1P19, 0, 100, float(ScreenH) - 280 * dt + 1);
    playerState.x = 95;
    playerState.y = float(ScreenH) - 5;
    MoveFallingBullets_S1P19();
    EXPECT_EQ(r.active, 0);
    EXPECT_EQ(playerState.alive, 1);
}

TEST_F(FallingMoverTest, RecordsBeyondTheSideEdgesKeepFalling) {
    FallingBullet& left = Fly(PoolId::S3P49, 0, -300, 100);
    FallingBullet& right = Fly(PoolId::S3P48, 4, float(ScreenW) + 300, 100);
    for (int i = 0; i < 8; ++i) {
        MoveFallingBullets_S3P49();
        MoveFallingBullets_S3P48();
    }
    EXPECT_EQ(left.active, 1);
    EXPECT_EQ(right.active, 1);
    EXPECT_LT(left.x, -300);
    EXPECT_GT(right.x, float(ScreenW) + 300);
}

// Every member's box, bounds inclusive: the corners touch, a step beyond any side does not.
TEST_F(FallingMoverTest, HitBoxBoundsAreInclusive) {
    dt = 0; // the records stay where they are put
    playerState.x = 100;
    playerState.y = 200;
    const float out = 0.125f;
    for (const BoxCase& c : BoxCases) {
        SCOPED_TRACE(Pool(c.pool).name);
        struct Probe {
            float dx, dy;
            bool touches;
        };
        const Probe probes[] = {
            {c.left, c.top, true},        {c.right, c.bottom, true},        {c.left, c.bottom, true},
            {c.right, c.top, true},       {c.left - out, c.top, false},     {c.right + out, c.bottom, false},
            {c.left, c.top - out, false}, {c.right, c.bottom + out, false},
        };
        for (const Probe& p : probes) {
            ResetEnemyObjects();
            playerState.alive = 1;
            Fly(c.pool, 0, 100 + p.dx, 200 + p.dy);
            c.move();
            EXPECT_EQ(playerState.alive, p.touches ? 0 : 1) << "dx " << p.dx << " dy " << p.dy;
        }
    }
}

// A touch clears alive and nothing else: both touching bullets fly on unchanged.
TEST_F(FallingMoverTest, TouchClearsAliveAndTheBulletsFlyOn) {
    playerState.x = 100;
    playerState.y = 200;
    playerState.invincible = 0;
    FallingBullet& first = Fly(PoolId::S1P17, 2, 120, 225 - 200 * dt);
    FallingBullet& second = Fly(PoolId::S1P17, 3, 125, 225 - 200 * dt);
    MoveFallingBullets_S1P17();
    EXPECT_EQ(playerState.alive, 0);
    EXPECT_EQ(playerState.invincible, 0);
    EXPECT_EQ(first.active, 1);
    EXPECT_EQ(second.active, 1);
    EXPECT_EQ(first.y, 225);
    EXPECT_EQ(second.x, 125);
}

// With the ship already down, records still fall and leave; nothing brings alive back.
TEST_F(FallingMoverTest, DeadShipIsNotTestedButRecordsStillMove) {
    playerState.alive = 0;
    playerState.x = 100;
    playerState.y = 200;
    FallingBullet& touching = Fly(PoolId::S1P17, 0, 120, 225 - 200 * dt);
    FallingBullet& leaving = Fly(PoolId::S1P17, 1, 120, float(ScreenH));
    MoveFallingBullets_S1P17();
    EXPECT_EQ(playerState.alive, 0);
    EXPECT_EQ(touching.y, 225);
    EXPECT_EQ(leaving.active, 0);
}

// In a drop pool every record's frame shift is made in N steps, one before each record's turn:
// record 0 is tested after the first step, the last record after all of them.
TEST_F(FallingMoverTest, DropRecordsAreTestedPartWayThroughTheShift) {
    dt = 0.5f; // S2P36: steps of -6.5, 0 and +6.5 px, a fall of 60 px
    playerState.x = 100;
    playerState.y = 200;
    FallingBullet& first = Fly(PoolId::S2P36, 0, 100 + 14 + 6.5f, 200 + 25 - 60);
    MoveFallingBullets_S2P36();
    EXPECT_EQ(playerState.alive, 0) << "touches at dx 14 after one step of three";
    EXPECT_EQ(first.x, 100 + 14 - 13);

    ResetEnemyObjects();
    playerState.alive = 1;
    FallingBullet& last = Fly(PoolId::S2P36, 2, 100 + 30 - 13, 200 + 25 - 60);
    MoveFallingBullets_S2P36();
    EXPECT_EQ(playerState.alive, 1) << "tested after all three steps, at dx 36.5";
    EXPECT_EQ(last.x, 100 + 30 + 6.5f);
}

// The pools that nothing fires in play have no motion: their records wait where the reset put them.
TEST_F(FallingMoverTest, UnfiredPoolsStayParked) {
    for (Mover move : {MoveFallingBullets_S1P01, MoveFallingBullets_S1P24, MoveFallingBullets_S2P44,
                       MoveFallingBullets_S3P50, MoveFallingBullets_S3P74, MoveDriftingBullets_S2P01})
        move();
    for (PoolId id :
         {PoolId::S1P01, PoolId::S1P24, PoolId::S2P44, PoolId::S3P50, PoolId::S3P74, PoolId::S2P01})
        for (const FallingBullet& r : Records(id))
            EXPECT_TRUE(r.x == ParkX && r.y == ParkY && r.active == 0) << Pool(id).name;
}
