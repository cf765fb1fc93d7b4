// The angled-bullet movers: straight flight along (or against) the stored angle by the frame step,
// retirement past the screen's edges with each member's margin, and the two hit boxes.
#include "bullets/pools.h"
#include "engine/system.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

namespace {

class AngledTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetEnemyObjects();
        playerState.alive = 1;
        playerState.x = 100;
        playerState.y = 400;
        dt = 0.5f;
    }
};

// The members that fly against their stored angle, and those with the 40-pixel margin and the
// wide hit box; every other member of the family flies along its angle with margin 20 and the
// small box.
const PoolId Against[] = {PoolId::S1P28, PoolId::S1P30, PoolId::S1P33,
                          PoolId::S1P34, PoolId::S1P36, PoolId::S1P38};
bool FliesAgainst(PoolId id) {
    return std::ranges::count(Against, id) > 0;
}
bool IsWide(PoolId id) {
    return id == PoolId::S1P15 || (id >= PoolId::S2P57 && id <= PoolId::S2P63) ||
           (id >= PoolId::S3P01 && id <= PoolId::S3P21);
}

// Record i of any pool of the family, as the fields the mover uses.
struct View {
    float *x, *y, *angle, *speed;
    int32_t* active;
};
View Record(const BulletPool& pool, int i) {
    View v{};
    ForEachRecord(pool, [&](auto& r, int k) {
        if constexpr (requires { r.angle; }) {
            if (k == i)
                v = {&r.x, &r.y, &r.angle, &r.speed, &r.active};
        }
    });
    return v;
}

View Fly(const BulletPool& pool, int i, float x, float y, float angle, float speed) {
    View v = Record(pool, i);
    *v.x = x;
    *v.y = y;
    *v.angle = angle;
    *v.speed = speed;
    *v.active = 1;
    return v;
}

template <class F> void ForEachMember(F&& f) {
    int members = 0;
    for (const BulletPool& pool : BulletPools)
        if (pool.mover == MoverFamily::MoveAngledBullets) {
            SCOPED_TRACE(pool.name);
            f(pool);
            ++members;
        }
    EXPECT_EQ(members, 52);
}

} // namespace

TEST_F(AngledTest, EveryMemberMovesBySpeedTimesTheFrameStepAlongOrAgainstItsAngle) {
    ForEachMember([](const BulletPool& pool) {
        const View v = Fly(pool, pool.count - 1, 200, 300, 0, 60);
        MoveAngledBullets(pool);
        EXPECT_FLOAT_EQ(*v.x, FliesAgainst(pool.id) ? 170.0f : 230.0f);
        EXPECT_FLOAT_EQ(*v.y, 300.0f);
        EXPECT_EQ(*v.active, 1);
    });
}

TEST_F(AngledTest, YMovesBySineAndXByCosine) {
    dt = 0.25f;
    const float angle = 0.5f;
    const View along = Fly(Pool(PoolId::S1P29), 3, 150, 200, angle, 100);
    const View against = Fly(Pool(PoolId::S1P28), 3, 150, 200, angle, 100);
    MoveAngledBullets_S1P29();
    MoveAngledBullets_S1P28();
    EXPECT_NEAR(*along.x, 150 + 25 * std::cos(0.5), 1e-4);
    EXPECT_NEAR(*along.y, 200 + 25 * std::sin(0.5), 1e-4);
    EXPECT_NEAR(*against.x, 150 - 25 * std::cos(0.5), 1e-4);
    EXPECT_NEAR(*against.y, 200 - 25 * std::sin(0.5), 1e-4);

    dt = 0.5f; // twice the step, twice the way
    MoveAngledBullets_S1P29();
    EXPECT_NEAR(*along.x, 150 + 75 * std::cos(0.5), 1e-4);
    EXPECT_EQ(*along.angle, angle);
    EXPECT_EQ(*along.speed, 100.0f);
}

// A long frame moves a bullet in one jump, and only the new position is tested: a fast bullet can
// pass through the ship between two frames.
TEST_F(AngledTest, ALongFrameJumpsOverTheShip) {
    dt = 1.0f;
    const View v = Fly(Pool(PoolId::S1P14), 0, 120, 200, PiF / 2, 400);
    MoveAngledBullets_S1P14();
    EXPECT_FLOAT_EQ(*v.y, 600.0f);
    EXPECT_EQ(playerState.alive, 1);
}

// Exactly on an edge a bullet flies on; just beyond it is parked in the same call. The margin
// past the left and top edges is 20 or 40 by member; the right and bottom edges are the screen's.
TEST_F(AngledTest, BulletsRetireJustBeyondTheScreenEdges) {
    playerState.x = 150;
    playerState.y = 300; // far from every test position
    ForEachMember([](const BulletPool& pool) {
        const float m = IsWide(pool.id) ? 40.0f : 20.0f;
        struct Case {
            float x, y;
            bool stays;
        };
        const Case cases[] = {
            {float(ScreenW), 100, true},
            {float(ScreenW) + 0.01f, 100, false},
            {-m, 100, true},
            {-m - 0.01f, 100, false},
            {100, float(ScreenH), true},
            {100, float(ScreenH) + 0.01f, false},
            {100, -m, true},
            {100, -m - 0.01f, false},
            {-30.0f, -30.0f, m == 40.0f},
        };
        for (const Case& c : cases) {
            const View v = Fly(pool, 1, c.x, c.y, 1.0f, 0); // speed 0: the bullet stays put
            MoveAngledBullets(pool);
            EXPECT_EQ(*v.active, c.stays ? 1 : 0) << c.x << "," << c.y;
            EXPECT_EQ(*v.x, c.stays ? c.x : ParkX);
            EXPECT_EQ(*v.y, c.stays ? c.y : ParkY);
        }
    });
}

// The edges are the screen's: a bullet that flies off the field's side in a wide layout lives on;
// here, in the 360-wide layout, it crosses in the call in which it passes ScreenW.
TEST_F(AngledTest, ABulletCrossingTheEdgeIsParkedInTheCallItCrosses) {
    dt = 0.1f;
    const View v = Fly(Pool(PoolId::S2P22), 5, float(ScreenW) - 5, 100, 0, 100);
    MoveAngledBullets_S2P22();
    EXPECT_EQ(*v.active, 0);
    EXPECT_EQ(*v.x, ParkX);
    EXPECT_EQ(*v.y, ParkY);
    EXPECT_EQ(*v.speed, 100.0f); // only the position and the flag are written
}

// Ship at (100, 400): the small box is 10..30 x 20..30, the wide box -10..30 x 0..30, inclusive.
TEST_F(AngledTest, SmallAndWideHitBoxes) {
    struct Case {
        float x, y;
        bool small, wide;
    };
    const Case cases[] = {
        {95, 405, false, true},       {115, 425, true, true},       {115, 415, false, true},
        {110, 420, true, true},       {130, 430, true, true},       {109.99f, 425, false, true},
        {130.01f, 425, false, false}, {115, 430.01f, false, false}, {90, 400, false, true},
        {89.99f, 400, false, false},  {115, 399.99f, false, false}, {115, 419.99f, false, true},
    };
    for (const Case& c : cases)
        for (PoolId id : {PoolId::S1P16, PoolId::S3P13}) {
            playerState.alive = 1;
            Fly(Pool(id), 2, c.x, c.y, 0, 0);
            MoveAngledBullets(Pool(id));
            const bool expected = IsWide(id) ? c.wide : c.small;
            EXPECT_EQ(playerState.alive, expected ? 0 : 1) << Pool(id).name << " " << c.x << "," << c.y;
            *Record(Pool(id), 2).active = 0;
        }
}

// The bullet that hits flies on; later bullets over the ship change nothing, and a flag that is 0
// on entry stops no bullet from moving or leaving.
TEST_F(AngledTest, AHitLeavesTheBulletFlyingAndTestsNoFurther) {
    dt = 0.1f;
    const View first = Fly(Pool(PoolId::S1P27), 0, 120, 420, 0, 50);
    const View second = Fly(Pool(PoolId::S1P27), 1, 115, 425, 0, 50);
    MoveAngledBullets_S1P27();
    EXPECT_EQ(playerState.alive, 0);
    EXPECT_EQ(*first.active, 1);
    EXPECT_FLOAT_EQ(*first.x, 125.0f);
    EXPECT_FLOAT_EQ(*second.x, 120.0f);

    const View leaving = Fly(Pool(PoolId::S1P27), 2, float(ScreenW), 420, 0, 50);
    MoveAngledBullets_S1P27();
    EXPECT_EQ(playerState.alive, 0);
    EXPECT_FLOAT_EQ(*first.x, 130.0f);
    EXPECT_EQ(*leaving.active, 0);
    EXPECT_EQ(*leaving.x, ParkX);
}

// A free record is neither moved, nor retired, nor tested, wherever it lies.
TEST_F(AngledTest, FreeRecordsAreSkippedEntirely) {
    View onShip = Fly(Pool(PoolId::S3P59), 0, 115, 425, 0, 100);
    View offScreen = Fly(Pool(PoolId::S3P59), 1, 5000, -5000, 0, 100);
    *onShip.active = 0;
    *offScreen.active = 0;
    MoveAngledBullets_S3P59();
    EXPECT_EQ(playerState.alive, 1);
    EXPECT_EQ(*onShip.x, 115.0f);
    EXPECT_EQ(*offScreen.x, 5000.0f);
    EXPECT_EQ(*offScreen.y, -5000.0f);
}

// The pools that nothing launches keep their reset state: parked records never hit.
TEST_F(AngledTest, PoolsAfterTheResetChangeNothing) {
    playerState.x = ParkX;
    playerState.y = ParkY;
    ForEachMember([](const BulletPool& pool) { MoveAngledBullets(pool); });
    EXPECT_EQ(playerState.alive, 1);
    ForEachRecordOf<AimedFanBulletShort>(Pool(PoolId::S1P09), [](const AimedFanBulletShort& r, int) {
        EXPECT_EQ(r.x, ParkX);
        EXPECT_EQ(r.active, 0);
    });
}
