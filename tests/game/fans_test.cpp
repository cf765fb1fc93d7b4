// The fan, ring and spiral launchers: where a bullet starts, which way it is aimed or turned, which
// record a call starts, and the spiral sequencer's count.
#include "bullets/pools.h"
#include "engine/system.h"
#include "game/state.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double Deg = std::numbers::pi / 180.0;

class FanTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetEnemyObjects();
        for (BossState* b : {&bossOne, &bossTwo, &bossThree}) {
            b->x = 10.5f;
            b->y = -40.25f;
        }
        playerState.alive = 1;
        playerState.x = 2000;
        playerState.y = 2000;
    }
};

// Puts the ship so that the aim point (ship + offset) lies at (dx, dy) from the origin.
void AimFrom(float ox, float oy, float aim, float dx, float dy) {
    playerState.x = ox + dx - aim;
    playerState.y = oy + dy - aim;
}

} // namespace

// A fan of 5 with the aim point straight below its port: 66, 78, 90, 102 and 114 degrees, the
// middle bullet at the aim point. The fan's records are those the caller passes, from g on.
TEST_F(FanTest, AFanSpreadsTwelveDegreesApartAroundTheAimDirection) {
    const float ox = bossOne.x + 210, oy = bossOne.y + 130;
    AimFrom(ox, oy, 20, 0, 250);
    for (int i = 5; i < 10; ++i)
        SpawnFanBullet_S1P14(i, 5);
    for (int i = 5; i < 10; ++i) {
        const AimedFanBullet& r = pool_S1P14[size_t(i)];
        EXPECT_NEAR(r.angle, (66 + 12 * (i - 5)) * Deg, 1e-6) << i;
        EXPECT_EQ(r.x, ox);
        EXPECT_EQ(r.y, oy);
        EXPECT_EQ(r.speed, 220.0f);
        EXPECT_EQ(r.active, 1);
    }
    EXPECT_EQ(pool_S1P14[4].active, 0);
    EXPECT_EQ(pool_S1P14[10].active, 0);
}

// Every member: its boss and port, its aim offset, its speed, and a middle bullet that flies
// straight at the aim point whatever the fan's size.
TEST_F(FanTest, EveryFanMemberStartsAtItsPortAndAimsItsMiddleBulletAtTheShip) {
    struct Case {
        void (*spawn)(int, int);
        const AimedFanBullet* records;
        const BossState* boss;
        float portX, portY, aim, speed;
        int size;
    };
    const Case cases[] = {
        {SpawnFanBullet_S1P14, pool_S1P14.data(), &bossOne, 210, 130, 20, 220, 5},
        {SpawnFanBullet_S1P15, pool_S1P15.data(), &bossOne, 200, 130, 10, 220, 5},
        {SpawnFanBullet_S1P16, pool_S1P16.data(), &bossOne, 210, 130, 20, 200, 7},
        {SpawnFanBullet_S1P27, pool_S1P27.data(), &bossOne, 210, 130, 20, 200, 7},
        {SpawnFanBullet_S2P57, pool_S2P57.data(), &bossTwo, 130, 130, 10, 220, 3},
        {SpawnFanBullet_S2P58, pool_S2P58.data(), &bossTwo, 330, 130, 10, 220, 3},
        {SpawnFanBullet_S2P59, pool_S2P59.data(), &bossTwo, 110, 130, 10, 220, 7},
        {SpawnFanBullet_S2P60, pool_S2P60.data(), &bossTwo, 350, 130, 10, 220, 7},
        {SpawnFanBullet_S2P61, pool_S2P61.data(), &bossTwo, 230, 130, 10, 220, 11},
        {SpawnFanBullet_S2P62, pool_S2P62.data(), &bossTwo, 100, 130, 10, 220, 11},
        {SpawnFanBullet_S2P63, pool_S2P63.data(), &bossTwo, 360, 130, 10, 220, 11},
        {SpawnFanBullet_S3P01, pool_S3P01.data(), &bossThree, 200, 130, 10, 220, 3},
        {SpawnFanBullet_S3P02, pool_S3P02.data(), &bossThree, 100, 130, 10, 220, 3},
        {SpawnFanBullet_S3P03, pool_S3P03.data(), &bossThree, 300, 130, 10, 220, 3},
        {SpawnFanBullet_S3P04, pool_S3P04.data(), &bossThree, 200, 130, 10, 220, 5},
        {SpawnFanBullet_S3P05, pool_S3P05.data(), &bossThree, 80, 130, 10, 220, 5},
        {SpawnFanBullet_S3P06, pool_S3P06.data(), &bossThree, 320, 130, 10, 220, 5},
        {SpawnFanBullet_S3P07, pool_S3P07.data(), &bossThree, 200, 130, 10, 220, 7},
        {SpawnFanBullet_S3P08, pool_S3P08.data(), &bossThree, 80, 130, 10, 220, 7},
        {SpawnFanBullet_S3P09, pool_S3P09.data(), &bossThree, 320, 130, 10, 220, 7},
        {SpawnFanBullet_S3P10, pool_S3P10.data(), &bossThree, 200, 130, 10, 220, 9},
        {SpawnFanBullet_S3P11, pool_S3P11.data(), &bossThree, 70, 130, 10, 220, 9},
        {SpawnFanBullet_S3P12, pool_S3P12.data(), &bossThree, 330, 130, 10, 220, 9},
        {SpawnFanBullet_S3P13, pool_S3P13.data(), &bossThree, 200, 130, 10, 220, 11},
        {SpawnFanBullet_S3P14, pool_S3P14.data(), &bossThree, 70, 130, 10, 220, 11},
        {SpawnFanBullet_S3P15, pool_S3P15.data(), &bossThree, 330, 130, 10, 220, 11},
        {SpawnFanBullet_S3P16, pool_S3P16.data(), &bossThree, 200, 130, 10, 220, 13},
        {SpawnFanBullet_S3P17, pool_S3P17.data(), &bossThree, 60, 130, 10, 220, 13},
        {SpawnFanBullet_S3P18, pool_S3P18.data(), &bossThree, 340, 130, 10, 220, 13},
        {SpawnFanBullet_S3P19, pool_S3P19.data(), &bossThree, 200, 130, 10, 220, 15},
        {SpawnFanBullet_S3P20, pool_S3P20.data(), &bossThree, 50, 130, 10, 220, 15},
        {SpawnFanBullet_S3P21, pool_S3P21.data(), &bossThree, 350, 130, 10, 220, 15},
    };
    bossTwo.x = 7.75f;
    bossThree.y = 3.5f;
    for (const Case& c : cases) {
        const float ox = c.boss->x + c.portX, oy = c.boss->y + c.portY;
        AimFrom(ox, oy, c.aim, 120, 90); // the aim direction is atan(3/4)
        const int g = c.size, last = 2 * c.size - 1;
        for (int i = g; i <= last; ++i)
            c.spawn(i, g);
        const AimedFanBullet& middle = c.records[g + c.size / 2];
        EXPECT_NEAR(middle.angle, std::atan(0.75), 1e-6) << c.size << " from " << c.portX;
        EXPECT_NEAR(c.records[g].angle, std::atan(0.75) - 6 * (c.size - 1) * Deg, 2e-6);
        EXPECT_NEAR(c.records[last].angle, std::atan(0.75) + 6 * (c.size - 1) * Deg, 2e-6);
        EXPECT_EQ(middle.x, ox);
        EXPECT_EQ(middle.y, oy);
        EXPECT_EQ(middle.speed, c.speed);
        EXPECT_EQ(c.records[g - 1].active, 0);
        EXPECT_EQ(c.records[last + 1].active, 0);
    }
}

// The aim rule by quadrant: pi is added to the left of the origin and straight above it; an aim
// point on the origin gives straight up. Middle bullet of a fan of 3, so the turn is exactly 0.
TEST_F(FanTest, TheAimRuleCoversEveryDirection) {
    struct Case {
        float dx, dy;
        double angle;
    };
    const Case cases[] = {
        {100, 100, std::numbers::pi / 4},      {100, -100, -std::numbers::pi / 4},
        {-100, 100, 3 * std::numbers::pi / 4}, {-100, -100, 5 * std::numbers::pi / 4},
        {-100, 0, std::numbers::pi},           {0, 100, std::numbers::pi / 2},
        {0, -100, 3 * std::numbers::pi / 2},   {0, 0, 3 * std::numbers::pi / 2},
    };
    const float ox = bossTwo.x + 130, oy = bossTwo.y + 130;
    for (const Case& c : cases) {
        AimFrom(ox, oy, 10, c.dx, c.dy);
        pool_S2P57[4].active = 0;
        SpawnFanBullet_S2P57(4, 3);
        EXPECT_NEAR(pool_S2P57[4].angle, c.angle, 1e-6) << c.dx << "," << c.dy;
    }
}

// A call for a bullet in flight writes nothing; the ship's alive flag is not looked at.
TEST_F(FanTest, ALauncherStartsOnlyFreeRecordsAndAimsWhateverTheShipsState) {
    const AimedFanBullet flying{3, 9, 1, 2, 3, 4, 1};
    pool_S3P07[2] = flying;
    SpawnFanBullet_S3P07(2, 0);
    EXPECT_EQ(std::memcmp(&pool_S3P07[2], &flying, sizeof flying), 0);
    const FanBullet ringFlying{3, 9, 1, 2, 3, 4, 1};
    pool_S2P22[5] = ringFlying;
    SpawnRingBullet_S2P22(5);
    EXPECT_EQ(std::memcmp(&pool_S2P22[5], &ringFlying, sizeof ringFlying), 0);

    playerState.alive = 0;
    const float ox = bossThree.x + 200, oy = bossThree.y + 130;
    AimFrom(ox, oy, 10, 0, 100);
    pool_S3P07[3].frame = 5;
    pool_S3P07[3].volleyCounter = 12;
    SpawnFanBullet_S3P07(3, 0);
    EXPECT_EQ(pool_S3P07[3].active, 1);
    EXPECT_NEAR(pool_S3P07[3].angle, (90 + 0) * Deg, 1e-6);
    EXPECT_EQ(pool_S3P07[3].frame, 5);
    EXPECT_EQ(pool_S3P07[3].volleyCounter, 12);
}

// The two narrow fans of boss 3 are FanBullet pools with their own port, aim and speed.
TEST_F(FanTest, TheNarrowFansOfBossThree) {
    struct Case {
        void (*spawn)(int, int);
        FanBullet* records;
        float portX;
    };
    for (const auto& [spawn, records, portX] : {Case{SpawnFanBullet_S3P59, pool_S3P59.data(), 60},
                                                Case{SpawnFanBullet_S3P60, pool_S3P60.data(), 360}}) {
        const float ox = bossThree.x + portX, oy = bossThree.y + 100;
        AimFrom(ox, oy, 20, 0, 200);
        for (int i = 12; i < 15; ++i)
            spawn(i, 12);
        for (int i = 12; i < 15; ++i) {
            EXPECT_NEAR(records[i].angle, (78 + 12 * (i - 12)) * Deg, 1e-6);
            EXPECT_EQ(records[i].x, ox);
            EXPECT_EQ(records[i].y, oy);
            EXPECT_EQ(records[i].speed, 150.0f);
        }
    }
}

// Ring record i is turned by 30i degrees from the aim direction: records twelve apart share a
// direction, and every block of twelve is one ring whose first record points at the aim point.
TEST_F(FanTest, RingRecordsTurnThirtyDegreesByTheirIndexInThePool) {
    struct Case {
        void (*spawn)(int);
        FanBullet* records;
        float portX;
    };
    for (const auto& [spawn, records, portX] : {Case{SpawnRingBullet_S2P22, pool_S2P22.data(), 140},
                                                Case{SpawnRingBullet_S2P23, pool_S2P23.data(), 340}}) {
        const float ox = bossTwo.x + portX, oy = bossTwo.y + 130;
        AimFrom(ox, oy, 20, 120, 90); // the aim direction is atan(3/4)
        for (int i = 0; i < 72; ++i)
            spawn(i);
        for (int i = 0; i < 72; ++i) {
            EXPECT_NEAR(records[i].angle, std::atan(0.75) + 30 * i * Deg, 1e-5) << i;
            EXPECT_NEAR(std::sin(records[i].angle), std::sin(records[i % 12].angle), 2e-5);
            EXPECT_NEAR(std::cos(records[i].angle), std::cos(records[i % 12].angle), 2e-5);
            EXPECT_EQ(records[i].speed, 140.0f);
            EXPECT_EQ(records[i].x, ox);
        }
        EXPECT_NEAR(records[13].angle, records[1].angle + 2 * std::numbers::pi, 1e-5);
    }
}

// After the reset calls 1 to 9 launch nothing, call 10 slot 0, call 350 slot 34; the count then
// runs to 359 and wraps to 10 before the slots are tested, so call 360 is slot 0 again and slot 35
// (record 35) never fires. Each slot fires with its own turn.
TEST_F(FanTest, TheSpiralSequencerLaunchesASlotEveryTenCallsAndWrapsBeforeTesting) {
    struct Member {
        void (*run)();
        AimedFanBullet* records;
        PoolId id;
        int sign; // of the slot's turn
    };
    const Member members[] = {
        {RunSpiralStream_S1P28, pool_S1P28.data(), PoolId::S1P28, -1},
        {RunSpiralStream_S1P29, pool_S1P29.data(), PoolId::S1P29, +1},
        {RunSpiralStream_S1P30, pool_S1P30.data(), PoolId::S1P30, -1},
        {RunSpiralStream_S1P31, pool_S1P31.data(), PoolId::S1P31, +1},
        {RunSpiralStream_S1P32, pool_S1P32.data(), PoolId::S1P32, +1},
        {RunSpiralStream_S1P33, pool_S1P33.data(), PoolId::S1P33, -1},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(Pool(m.id).name);
        std::vector<std::pair<int, int>> fired; // call, record
        for (int call = 1; call <= 1100; ++call) {
            m.run();
            for (int i = 0; i < 36; ++i)
                if (m.records[i].active != 0) {
                    fired.emplace_back(call, i);
                    EXPECT_EQ(m.records[i].angle, float(i * (m.sign * 10 * Deg))) << "record " << i;
                    m.records[i].active = 0;
                }
            if (call == 359) {
                EXPECT_EQ(SequencerCount(Pool(m.id)), 359);
            }
            if (call == 360) {
                EXPECT_EQ(SequencerCount(Pool(m.id)), 10);
            }
        }
        ASSERT_GE(fired.size(), 37u);
        EXPECT_EQ(fired[0], std::pair(10, 0));
        EXPECT_EQ(fired[1], std::pair(20, 1));
        EXPECT_EQ(fired[34], std::pair(350, 34));
        EXPECT_EQ(fired[35], std::pair(360, 0));
        EXPECT_EQ(fired[36], std::pair(370, 1));
        for (size_t n = 1; n < fired.size(); ++n) {
            EXPECT_EQ(fired[n].first - fired[n - 1].first, 10);
            EXPECT_EQ(fired[n].second, int(n % 35));
        }
        EXPECT_EQ(fired.size(), 110u); // calls 10, 20, ..., 1100
    }
}

// A spiral slot starts at its port below boss 1 at 110 px/s with the slot's stored angle, the
// ship not aimed at; a slot in flight is skipped.
TEST_F(FanTest, SpiralSlotsStoreTenDegreesPerSlotWithTheMembersSign) {
    struct Case {
        void (*spawn)(int, int);
        AimedFanBullet* records;
        float portX;
        int sign;
    };
    const Case cases[] = {
        {SpawnSpiralBullet_S1P28, pool_S1P28.data(), 210, -1},
        {SpawnSpiralBullet_S1P29, pool_S1P29.data(), 210, +1},
        {SpawnSpiralBullet_S1P30, pool_S1P30.data(), 120, -1},
        {SpawnSpiralBullet_S1P31, pool_S1P31.data(), 300, +1},
        {SpawnSpiralBullet_S1P32, pool_S1P32.data(), 120, +1},
        {SpawnSpiralBullet_S1P33, pool_S1P33.data(), 300, -1},
    };
    playerState.x = 0;
    playerState.y = 0;
    for (const Case& c : cases)
        for (int k : {0, 1, 9, 20, 34}) {
            c.spawn(k, k);
            const AimedFanBullet& r = c.records[k];
            EXPECT_EQ(r.active, 1);
            EXPECT_EQ(r.angle, float(k * (c.sign * 10 * Deg)));
            EXPECT_EQ(r.speed, 110.0f);
            EXPECT_EQ(r.x, bossOne.x + c.portX);
            EXPECT_EQ(r.y, bossOne.y + 130);
        }
    pool_S1P29[9].x = 1;
    SpawnSpiralBullet_S1P29(9, 9);
    EXPECT_EQ(pool_S1P29[9].x, 1.0f);
}

// Launcher and mover together: slot 0 flies left or right as the member says, slot 9 of every
// spiral straight down, and slot 1 has turned clockwise (right-hand spirals) or counter-clockwise.
TEST_F(FanTest, SpiralSlotsSweepAroundTheBossOnTheScreen) {
    struct Case {
        void (*spawn)(int, int);
        void (*move)();
        AimedFanBullet* records;
        int slotZeroDx; // +1 right, -1 left
    };
    const Case cases[] = {
        {SpawnSpiralBullet_S1P28, MoveAngledBullets_S1P28, pool_S1P28.data(), -1},
        {SpawnSpiralBullet_S1P29, MoveAngledBullets_S1P29, pool_S1P29.data(), +1},
        {SpawnSpiralBullet_S1P30, MoveAngledBullets_S1P30, pool_S1P30.data(), -1},
        {SpawnSpiralBullet_S1P31, MoveAngledBullets_S1P31, pool_S1P31.data(), +1},
        {SpawnSpiralBullet_S1P32, MoveAngledBullets_S1P32, pool_S1P32.data(), +1},
        {SpawnSpiralBullet_S1P33, MoveAngledBullets_S1P33, pool_S1P33.data(), -1},
    };
    bossOne.x = 0;
    bossOne.y = 100;
    playerState.x = 1000;
    dt = 0.1f;
    for (const Case& c : cases) {
        for (int k : {0, 1, 9})
            c.spawn(k, k);
        const float x0 = c.records[0].x, y0 = c.records[0].y;
        c.move();
        EXPECT_FLOAT_EQ(c.records[0].x - x0, c.slotZeroDx * 11.0f);
        EXPECT_NEAR(c.records[0].y - y0, 0, 1e-5);
        EXPECT_NEAR(c.records[9].x - x0, 0, 1e-5);
        EXPECT_FLOAT_EQ(c.records[9].y - y0, 11.0f);
        // one slot on from slot 0 along the turn: moving the same way sideways, and downwards
        EXPECT_GT((c.records[1].x - x0) * c.slotZeroDx, 10.0f);
        EXPECT_GT(c.records[1].y - y0, 1.0f);
    }
}
