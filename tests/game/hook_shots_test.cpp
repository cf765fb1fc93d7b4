// The hook shots of boss 3: one record offered every three calls, shots placed at their gun ports,
// stepped in whole pixels by the bands of their own timers, ended below the bottom edge.
#include "bullets/pools.h"
#include "engine/system.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "support/engine_fixture.h"

#include <span>
#include <vector>

namespace {

class HookShotTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetEnemyObjects();
        playerState.alive = 1;
        playerState.x = 150;
        playerState.y = 500;
        dt = 1.0f / 60.0f;
    }
};

// A flying shot with its timer at t, at (x, y).
void Fly(StepShot& r, float t, int32_t x = 100, int32_t y = 100) {
    r = {x, y, t, 1};
}

struct Member {
    PoolId id;
    void (*fire)();
    void (*spawn)(int);
    void (*move)();
    int32_t portX, portY;
    float rate;
    int32_t side;
};
const Member Members[] = {
    {PoolId::S3P75, FireHookShots_S3P75, SpawnCannonBullet_S3P75, MoveHookShots_S3P75, 135, 135, 20, +1},
    {PoolId::S3P76, FireHookShots_S3P76, SpawnCannonBullet_S3P76, MoveHookShots_S3P76, 275, 135, 20, -1},
    {PoolId::S3P77, FireHookShots_S3P77, SpawnCannonBullet_S3P77, MoveHookShots_S3P77, 130, 130, 30, +1},
    {PoolId::S3P78, FireHookShots_S3P78, SpawnCannonBullet_S3P78, MoveHookShots_S3P78, 270, 130, 30, -1},
    {PoolId::S3P79, FireHookShots_S3P79, SpawnCannonBullet_S3P79, MoveHookShots_S3P79, 125, 105, 40, +1},
    {PoolId::S3P80, FireHookShots_S3P80, SpawnCannonBullet_S3P80, MoveHookShots_S3P80, 265, 105, 40, -1},
};

std::span<StepShot> Shots(PoolId id) {
    return PoolRecords<StepShot>(Pool(id));
}

} // namespace

// From the reset: record k on call 3k (k = 1 to 49); call 150 offers nothing and restarts the
// count, so the next cycle's record 1 follows on call 153. Record 0 is never offered.
TEST_F(HookShotTest, OffersOneRecordEveryThirdCallFortyNinePerCycle) {
    for (const Member& m : Members) {
        SCOPED_TRACE(Pool(m.id).name);
        const std::span<StepShot> shots = Shots(m.id);
        std::vector<int> fired;
        for (int call = 1; call <= 306; ++call) {
            m.fire();
            for (StepShot& r : shots)
                if (r.active != 0) {
                    fired.push_back(call * 100 + int(&r - shots.data()));
                    r.active = 0; // free again, so that every offer fires
                }
            if (call == 149) {
                EXPECT_EQ(SequencerCount(Pool(m.id)), 149);
            }
            if (call == 150) {
                EXPECT_EQ(SequencerCount(Pool(m.id)), 0);
            }
        }
        std::vector<int> expected;
        for (int cycle = 0; cycle < 2; ++cycle)
            for (int k = 1; k <= 49; ++k)
                expected.push_back((cycle * 150 + 3 * k) * 100 + k);
        expected.push_back(303 * 100 + 1);
        expected.push_back(306 * 100 + 2);
        EXPECT_EQ(fired, expected);
        EXPECT_EQ(SequencerCount(Pool(m.id)), 6);
    }
}

TEST_F(HookShotTest, AnOfferToAShotInFlightIsSkippedForTheCycle) {
    Fly(pool_S3P75[2], 5.5f, 40, 50);
    for (int call = 0; call < 6; ++call)
        FireHookShots_S3P75();
    EXPECT_EQ(pool_S3P75[2].x, 40);
    EXPECT_EQ(pool_S3P75[2].y, 50);
    EXPECT_EQ(pool_S3P75[2].stepTimer, 5.5f);
    EXPECT_EQ(pool_S3P75[1].active, 1);
    for (size_t k : {0u, 3u, 4u})
        EXPECT_EQ(pool_S3P75[k].active, 0) << k;
}

// The boss position is truncated toward zero, not rounded; the timer is left as it is.
TEST_F(HookShotTest, ShotsStartAtTheirPortsFromTheTruncatedBossPosition) {
    bossThree.x = -40.7f;
    bossThree.y = 20.9f;
    for (const Member& m : Members) {
        SCOPED_TRACE(Pool(m.id).name);
        m.spawn(7);
        const StepShot& r = Shots(m.id)[7];
        EXPECT_EQ(r.active, 1);
        EXPECT_EQ(r.x, -40 + m.portX);
        EXPECT_EQ(r.y, 20 + m.portY);
        EXPECT_EQ(r.stepTimer, 0.0f);
    }
    EXPECT_EQ(pool_S3P75[7].x, 95);
}

TEST_F(HookShotTest, TimersGrowByTheirRateTimesTheFrameStep) {
    dt = 0.05f;
    for (const Member& m : Members) {
        Fly(Shots(m.id)[0], 0);
        m.move();
        EXPECT_FLOAT_EQ(Shots(m.id)[0].stepTimer, m.rate * 0.05f) << Pool(m.id).name;
    }
}

// Each frame in a band moves the shot by the band's whole step; between bands and past the last
// band it does not move. The right-hand port of a pair mirrors the sideways step. With dt = 0 the
// timer stays where it is put.
TEST_F(HookShotTest, BandsOfTheTimerChooseTheFramesStep) {
    dt = 0;
    struct Case {
        PoolId id;
        float t;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {PoolId::S3P75, 0, -6, 0},     {PoolId::S3P75, 3, -6, 0},    {PoolId::S3P75, 3.5f, 0, 0},
        {PoolId::S3P75, 4, -6, 3},     {PoolId::S3P75, 9, -6, 6},    {PoolId::S3P75, 12, -3, 6},
        {PoolId::S3P75, 15, 0, 6},     {PoolId::S3P75, 16, 1, 6},    {PoolId::S3P75, 21, 2, 6},
        {PoolId::S3P75, 22, 3, 6},     {PoolId::S3P75, 250, 3, 6},   {PoolId::S3P75, 250.5f, 0, 0},
        {PoolId::S3P76, 0, 6, 0},      {PoolId::S3P76, 22, -3, 6},   {PoolId::S3P77, 24, 3, 6},
        {PoolId::S3P77, 25, 4, 6},     {PoolId::S3P77, 28, 5, 6},    {PoolId::S3P77, 250, 5, 6},
        {PoolId::S3P77, 251, 0, 0},    {PoolId::S3P78, 27, -4, 6},   {PoolId::S3P79, 30, 5, 6},
        {PoolId::S3P79, 31, 6, 6},     {PoolId::S3P79, 36, 7, 6},    {PoolId::S3P79, 39, 8, 6},
        {PoolId::S3P79, 39.5f, 0, 0},  {PoolId::S3P79, 40, 10, 6},   {PoolId::S3P79, 280, 10, 6},
        {PoolId::S3P79, 280.5f, 0, 0}, {PoolId::S3P80, 40, -10, 6},  {PoolId::S3P80, 33, -6, 6},
        {PoolId::S3P80, 12.5f, 0, 0},  {PoolId::S3P75, -0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        StepShot& r = Shots(c.id)[4];
        Fly(r, c.t);
        MoveHookShots(Pool(c.id));
        EXPECT_EQ(r.x - 100, c.dx) << Pool(c.id).name << " t=" << c.t;
        EXPECT_EQ(r.y - 100, c.dy) << Pool(c.id).name << " t=" << c.t;
        EXPECT_EQ(r.active, 1);
    }
}

// At 16 frames per second the timer of a rate-20 shot grows by exactly 1.25 per frame, which
// lands some frames between two bands.
TEST_F(HookShotTest, AShotFollowsItsSteppedPathFrameByFrame) {
    dt = 0.0625f;
    struct Step {
        int32_t dx, dy;
    };
    const Step path[] = {
        {-6, 0}, {-6, 0}, {0, 0}, {-6, 3}, {0, 0}, {-6, 6}, {-6, 6}, {-3, 6}, {-3, 6},
        {0, 0},  {0, 6},  {0, 6}, {1, 6},  {1, 6}, {0, 0},  {2, 6},  {0, 0},  {3, 6},
    };
    Fly(pool_S3P75[1], 0, 100, 100);
    Fly(pool_S3P76[1], 0, 100, 100);
    for (const Step& s : path) {
        const StepShot left = pool_S3P75[1], right = pool_S3P76[1];
        MoveHookShots_S3P75();
        MoveHookShots_S3P76();
        EXPECT_EQ(pool_S3P75[1].x - left.x, s.dx) << "t=" << pool_S3P75[1].stepTimer;
        EXPECT_EQ(pool_S3P75[1].y - left.y, s.dy) << "t=" << pool_S3P75[1].stepTimer;
        EXPECT_EQ(pool_S3P76[1].x - right.x, -s.dx);
        EXPECT_EQ(pool_S3P76[1].y - right.y, s.dy);
    }
    EXPECT_EQ(pool_S3P75[1].stepTimer, 22.5f);
}

// The end test looks at the position after the frame's step; the shot stays where it ended.
TEST_F(HookShotTest, AShotBelowTheBottomEdgeEndsWhereItIs) {
    dt = 0;
    Fly(pool_S3P75[3], 8, 100, ScreenH - 5);
    MoveHookShots_S3P75();
    EXPECT_EQ(pool_S3P75[3].active, 0);
    EXPECT_EQ(pool_S3P75[3].stepTimer, 0.0f);
    EXPECT_EQ(pool_S3P75[3].x, 94);
    EXPECT_EQ(pool_S3P75[3].y, ScreenH + 1);

    Fly(pool_S3P75[3], 8, 100, ScreenH - 6); // exactly on the edge: flies on
    MoveHookShots_S3P75();
    EXPECT_EQ(pool_S3P75[3].y, ScreenH);
    EXPECT_EQ(pool_S3P75[3].active, 1);

    MoveHookShots_S3P75(); // an ended shot waits and is not moved
    MoveHookShots_S3P75();
    EXPECT_EQ(pool_S3P75[3].active, 0);
    const StepShot ended = pool_S3P75[3];
    MoveHookShots_S3P75();
    EXPECT_EQ(pool_S3P75[3].x, ended.x);
    EXPECT_EQ(pool_S3P75[3].y, ended.y);
}

// No hit test, and no test against the sides or the top.
TEST_F(HookShotTest, ShotsNeitherHitTheShipNorEndAtTheSidesOrTop) {
    dt = 0;
    playerState.x = -20;
    playerState.y = -20;
    Fly(pool_S3P77[0], 1, -20, -20);
    Fly(pool_S3P78[0], 1, ScreenW + 100, -300);
    MoveHookShots_S3P77();
    MoveHookShots_S3P78();
    EXPECT_EQ(playerState.alive, 1);
    EXPECT_EQ(pool_S3P77[0].active, 1);
    EXPECT_EQ(pool_S3P78[0].active, 1);
    EXPECT_EQ(pool_S3P78[0].x, ScreenW + 106);
}

// A whole volley at 60 frames per second: every shot offered in the window leaves the screen
// below, and a full cycle ends with every record waiting again.
TEST_F(HookShotTest, ShotsFromTheSixPortsLeaveBelowTheScreen) {
    bossThree.x = 0;
    bossThree.y = 0;
    for (int frame = 0; frame < 150; ++frame)
        for (const Member& m : Members) {
            m.fire();
            m.move();
        }
    for (int frame = 0; frame < 600; ++frame)
        for (const Member& m : Members)
            m.move();
    for (const Member& m : Members) {
        SCOPED_TRACE(Pool(m.id).name);
        const std::span<StepShot> shots = Shots(m.id);
        EXPECT_EQ(shots[0].active, 0);
        EXPECT_EQ(shots[0].y, 500); // record 0 never left its reset place
        for (size_t k = 1; k <= 49; ++k) {
            EXPECT_EQ(shots[k].active, 0) << k;
            EXPECT_GT(shots[k].y, ScreenH) << k;
            EXPECT_EQ(shots[k].stepTimer, 0.0f) << k;
        }
    }
}
