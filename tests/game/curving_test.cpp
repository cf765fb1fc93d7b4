// The curving fans: seven bullets launched together from a boss's pivot, turned by a fixed amount
// per call while their timer runs to 17, drifting sideways one call late, retired as a group when
// record 0 leaves the screen.
#include "bullets/pools.h"
#include "engine/system.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <span>

namespace {

constexpr float Speeds[7] = {163, 171, 178, 184, 188, 191, 193};
constexpr float PiFifth = 0.62831855f;

struct Member {
    PoolId id;
    void (*launch)();
    void (*move)();
    const BossState* boss;
    float pivotX, pivotY;
    float kind;
    float turn;
};
const Member Members[] = {
    {PoolId::S2P64, LaunchCurvingFan_S2P64, MoveCurvingFan_S2P64, &bossTwo, 185, 30, -1, 0.022439947f},
    {PoolId::S2P65, LaunchCurvingFan_S2P65, MoveCurvingFan_S2P65, &bossTwo, 285, 30, +1, 0.022439947f},
    {PoolId::S3P81, LaunchCurvingFan_S3P81, MoveCurvingFan_S3P81, &bossThree, 205, 30, -1, 0.022439947f},
    {PoolId::S3P82, LaunchCurvingFan_S3P82, MoveCurvingFan_S3P82, &bossThree, 205, 30, +1, 0.022439947f},
    {PoolId::S3P83, LaunchCurvingFan_S3P83, MoveCurvingFan_S3P83, &bossThree, 165, 20, -1, 0.019634955f},
    {PoolId::S3P84, LaunchCurvingFan_S3P84, MoveCurvingFan_S3P84, &bossThree, 245, 20, +1, 0.019634955f},
};

std::span<CurvingBullet> Fan(PoolId id) {
    return PoolRecords<CurvingBullet>(Pool(id));
}

class CurvingTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetEnemyObjects();
        for (BossState* b : {&bossTwo, &bossThree}) {
            b->x = -40.5f;
            b->y = 100.25f;
        }
        playerState.alive = 1;
        playerState.x = 2000;
        playerState.y = 2000;
        dt = 0.05f;
    }
};

} // namespace

TEST_F(CurvingTest, ALaunchStartsAllSevenAtThePivotAtTheirOwnSpeeds) {
    for (const Member& m : Members) {
        SCOPED_TRACE(Pool(m.id).name);
        m.launch();
        int k = 0;
        for (const CurvingBullet& r : Fan(m.id)) {
            EXPECT_EQ(r.active, 1);
            EXPECT_EQ(r.x, m.boss->x + m.pivotX);
            EXPECT_EQ(r.y, m.boss->y + m.pivotY);
            EXPECT_EQ(r.angle, m.kind * PiFifth);
            EXPECT_EQ(r.speed, Speeds[k]);
            EXPECT_EQ(r.turnTimer, 0.0f);
            EXPECT_EQ(r.driftX, 0.0f);
            EXPECT_EQ(r.driftY, 0.0f);
            ++k;
        }
    }
}

// A minus fan flies out down and to the left, a plus fan down and to the right; the first call
// already turns (counter-clockwise for minus, clockwise for plus) and moves no record by drift.
TEST_F(CurvingTest, TheFirstCallFliesOutwardsAndTurns) {
    for (const Member& m : Members) {
        SCOPED_TRACE(Pool(m.id).name);
        m.launch();
        m.move();
        int k = 0;
        for (const CurvingBullet& r : Fan(m.id)) {
            const float way = Speeds[k] * 0.05f;
            EXPECT_NEAR(r.x - (m.boss->x + m.pivotX), m.kind * way * std::cos(PiFifth), 1e-4);
            EXPECT_NEAR(r.y - (m.boss->y + m.pivotY), way * std::sin(PiFifth), 1e-4);
            EXPECT_FLOAT_EQ(r.turnTimer, 1.0f);
            EXPECT_FLOAT_EQ(r.angle, m.kind * PiFifth + m.kind * m.turn);
            EXPECT_EQ(r.driftX, float(16 - 7 * k));
            EXPECT_EQ(r.driftY, float(16 - 7 * k));
            ++k;
        }
    }
}

// The timer gains 20 per second; every call up to and including the one that brings it to 17
// turns by the member's fixed amount; from 17 on it rests at 18 and the turning ends.
TEST_F(CurvingTest, TheTurnTimerTurnsUntilSeventeenThenRestsAtEighteen) {
    for (const Member& m : Members) {
        SCOPED_TRACE(Pool(m.id).name);
        m.launch();
        for (CurvingBullet& r : Fan(m.id))
            r.speed = 0; // keep the fan on the screen
        float angle = m.kind * PiFifth;
        for (int call = 1; call <= 17; ++call) {
            m.move();
            angle += m.kind * m.turn;
            EXPECT_EQ(Fan(m.id)[3].turnTimer, call < 17 ? float(call) : 18.0f) << call;
        }
        EXPECT_FLOAT_EQ(Fan(m.id)[3].angle, angle);
        for (int call = 18; call <= 25; ++call)
            m.move();
        EXPECT_EQ(Fan(m.id)[3].turnTimer, 18.0f);
        EXPECT_FLOAT_EQ(Fan(m.id)[3].angle, angle);
        EXPECT_NEAR(Fan(m.id)[3].angle - m.kind * PiFifth, m.kind * 17 * m.turn, 1e-5);
    }
}

// A call with no time passed (a stage's first frame) turns too: a timer of 0 lies in the window.
TEST_F(CurvingTest, ACallWithNoTimePassedStillTurns) {
    const Member& m = Members[0];
    m.launch();
    for (CurvingBullet& r : Fan(m.id))
        r.speed = 0;
    dt = 0;
    const float before = Fan(m.id)[3].angle;
    m.move();
    EXPECT_EQ(Fan(m.id)[3].turnTimer, 0.0f);
    EXPECT_FLOAT_EQ(Fan(m.id)[3].angle, before + m.kind * m.turn);
}

// The turn does not scale with the frame step: at a tenth of the step the timer takes ten times
// as many calls, and the fan turns ten times as far.
TEST_F(CurvingTest, TheTotalTurnDependsOnTheFrameRate) {
    dt = 0.005f;
    LaunchCurvingFan_S3P81();
    for (CurvingBullet& r : pool_S3P81)
        r.speed = 0;
    for (int call = 0; call < 200; ++call)
        MoveCurvingFan_S3P81();
    const int turns = 170; // timer 0.1 per call, at most 17 after call 170 or 169
    EXPECT_NEAR(pool_S3P81[0].angle + PiFifth, -turns * 0.022439947f, 0.03f);
    EXPECT_EQ(pool_S3P81[0].turnTimer, 18.0f);
}

// The drift lags one call, then record k drifts by n(k) = 16 - 7k pixels per second: minus fans
// by (-n, -n), plus fans by (+n, -n).
TEST_F(CurvingTest, EachRecordDriftsAtItsOwnRateFromTheSecondCall) {
    for (const Member& m : Members) {
        SCOPED_TRACE(Pool(m.id).name);
        m.launch();
        for (CurvingBullet& r : Fan(m.id))
            r.speed = 0;
        const float px = Fan(m.id)[0].x, py = Fan(m.id)[0].y;
        m.move();
        for (const CurvingBullet& r : Fan(m.id)) {
            EXPECT_EQ(r.x, px);
            EXPECT_EQ(r.y, py);
        }
        m.move();
        m.move();
        for (int k = 0; k < 7; ++k) {
            const float n = float(16 - 7 * k);
            EXPECT_NEAR(Fan(m.id)[size_t(k)].x - px, m.kind * n * 0.1f, 1e-4) << k;
            EXPECT_NEAR(Fan(m.id)[size_t(k)].y - py, -n * 0.1f, 1e-4) << k;
        }
    }
}

// Record 0 on the edge keeps the group; just beyond it, every record is retired in that call,
// including those still on the screen, each left where it stands with its flight state cleared.
TEST_F(CurvingTest, TheGroupIsRetiredWhenRecordZeroLeavesTheScreen) {
    struct Case {
        float x, y;
        bool stays;
    };
    const Case cases[] = {
        {-30, 200, true}, {-30.01f, 200, false}, {float(ScreenW), 200, true}, {ScreenW + 0.01f, 200, false},
        {100, -30, true}, {100, -30.01f, false}, {100, float(ScreenH), true}, {100, ScreenH + 0.01f, false},
    };
    for (const Member& m : Members)
        for (const Case& c : cases) {
            SCOPED_TRACE(Pool(m.id).name);
            for (CurvingBullet& r : Fan(m.id))
                r.active = 0;
            m.launch();
            for (CurvingBullet& r : Fan(m.id))
                r.speed = 0;
            Fan(m.id)[0].x = c.x;
            Fan(m.id)[0].y = c.y;
            Fan(m.id)[4].turnTimer = 5;
            m.move();
            for (const CurvingBullet& r : Fan(m.id)) {
                EXPECT_EQ(r.active, c.stays ? 1 : 0) << c.x << "," << c.y;
                if (!c.stays) {
                    EXPECT_EQ(r.turnTimer, 0.0f);
                    EXPECT_EQ(r.angle, m.kind * PiFifth);
                    EXPECT_EQ(r.driftX, 0.0f);
                    EXPECT_EQ(r.driftY, 0.0f);
                }
            }
            if (!c.stays) {
                EXPECT_EQ(Fan(m.id)[0].x, c.x); // not parked
                EXPECT_EQ(Fan(m.id)[5].x, m.boss->x + m.pivotX);
            }
        }
}

// The leave test reads record 0 as it stands after its own move in this call.
TEST_F(CurvingTest, TheLeaveTestSeesRecordZeroAfterItsMove) {
    LaunchCurvingFan_S2P65(); // plus: flies right
    pool_S2P65[0].x = float(ScreenW) - 1;
    MoveCurvingFan_S2P65();
    for (const CurvingBullet& r : pool_S2P65)
        EXPECT_EQ(r.active, 0);
}

// Records that leave before record 0 fly on off the screen; a launch while the fan flies changes
// nothing; a launch after the retirement starts all seven again at the pivot.
TEST_F(CurvingTest, TheFanLivesAndRelaunchesAsOneGroup) {
    LaunchCurvingFan_S3P84();
    pool_S3P84[6].x = ScreenW + 200.0f;
    pool_S3P84[2].x = 77;
    MoveCurvingFan_S3P84();
    EXPECT_EQ(pool_S3P84[6].active, 1);
    const CurvingBullet before = pool_S3P84[2];
    LaunchCurvingFan_S3P84();
    EXPECT_EQ(pool_S3P84[2].x, before.x);
    EXPECT_EQ(pool_S3P84[2].turnTimer, before.turnTimer);

    pool_S3P84[0].y = -100;
    MoveCurvingFan_S3P84();
    for (const CurvingBullet& r : pool_S3P84)
        EXPECT_EQ(r.active, 0);
    MoveCurvingFan_S3P84(); // free records stay where they were retired
    EXPECT_NE(pool_S3P84[2].x, bossThree.x + 245);

    LaunchCurvingFan_S3P84();
    for (const CurvingBullet& r : pool_S3P84) {
        EXPECT_EQ(r.active, 1);
        EXPECT_EQ(r.x, bossThree.x + 245);
        EXPECT_EQ(r.y, bossThree.y + 20);
    }
}

// A whole fan at 60 frames per second leaves the screen within a few seconds and is retired.
TEST_F(CurvingTest, AFanFliesOffTheScreenAndIsRetired) {
    dt = 1.0f / 60.0f;
    for (const Member& m : Members) {
        SCOPED_TRACE(Pool(m.id).name);
        m.launch();
        int calls = 0;
        while (Fan(m.id)[0].active != 0 && calls < 600) {
            m.move();
            ++calls;
        }
        EXPECT_LT(calls, 600);
        for (const CurvingBullet& r : Fan(m.id))
            EXPECT_EQ(r.active, 0);
    }
}

// Hit box 0..30 x 10..30 from the ship, bounds inclusive; the bullet flies on after a hit. Only
// flying records are tested: a record retired in mid-screen is no longer drawn and harms nothing.
TEST_F(CurvingTest, FlyingRecordsHitTheShipAndFlyOn) {
    struct Case {
        float dx, dy;
        bool hit;
    };
    const Case cases[] = {
        {0, 10, true},       {30, 30, true},     {15, 20, true},      {-0.01f, 20, false},
        {30.01f, 20, false}, {15, 9.99f, false}, {15, 30.01f, false},
    };
    playerState.x = 150;
    playerState.y = 300;
    for (const Case& c : cases) {
        playerState.alive = 1;
        for (CurvingBullet& r : pool_S3P83)
            r.active = 0;
        LaunchCurvingFan_S3P83();
        for (CurvingBullet& r : pool_S3P83)
            r.speed = 0;
        pool_S3P83[3].x = 150 + c.dx;
        pool_S3P83[3].y = 300 + c.dy;
        MoveCurvingFan_S3P83();
        EXPECT_EQ(playerState.alive, c.hit ? 0 : 1) << c.dx << "," << c.dy;
        EXPECT_EQ(pool_S3P83[3].active, 1);
    }

    playerState.alive = 1;
    pool_S3P83[3].x = 165;
    pool_S3P83[3].y = 320;
    pool_S3P83[0].x = -100; // retires the group with record 3 on the ship
    MoveCurvingFan_S3P83();
    EXPECT_EQ(pool_S3P83[3].active, 0);
    EXPECT_EQ(playerState.alive, 1);
    MoveCurvingFan_S3P83();
    EXPECT_EQ(playerState.alive, 1);
}
