// The enemy side's reset: every boss pool parked and inactive with a fresh animation frame, the
// bosses, warning pictures, explosion sets, stage coins and sequencer counts back at their start.
#include "bullets/pools.h"
#include "game/bosses.h"
#include "game/drops.h"
#include "game/state.h"
#include "support/engine_fixture.h"

#include <cstring>

namespace {

constexpr int BossPoolDraws = 4605; // one per record of every boss pool but the hook shots
// Where the reset parks a record, and the angle it gives it.
constexpr float ParkedX = -500.0f, ParkedY = 2550.0f;
// Worked out in double and narrowed to float once, about -0.05236, so the exact EXPECT_EQ below
// needs the reset to store the very same float.
const float ParkedAngle = float(-3.14159265358979323846 / 60.0);
// Given by the reset only to the records of S3P59 and S3P60 (see IsNarrowFan); every other angled
// record gets ParkedAngle. The comparison is exact, so the value must match to the last bit.
constexpr float NarrowFanAngle = -0.01624962f;

// Every record of every pool mid-flight: all words set to a pattern that no reset writes.
void ScrambleAllPools() {
    // Each record gets every byte set to 0x41 and then active set to 1, so any field the reset is
    // meant to clear starts non-zero, and a field it leaves alone can still be told apart by
    // comparing it with Scrambled().
    for (const BulletPool& pool : BulletPools)
        ForEachRecord(pool, [](auto& r, int) {
            std::memset(&r, 0x41, sizeof r);
            r.active = 1;
        });
    // The counts get 77, which is not 0, so ZeroesTheSpiralAndHookShotCounts can only pass if the
    // reset writes them.
    sequencerCounts.fill(77);
}

// Reseeds with `seed`, throws away `draws` values and returns the generator state. A reset that
// leaves the same state, starting from the same seed, used exactly that many draws. The generator
// is left reseeded, so callers must read any state they need before calling this.
uint32_t StateAfterDraws(uint32_t seed, int draws) {
    plat::SeedRandom(seed);
    for (int i = 0; i < draws; ++i)
        plat::Random();
    return plat::RandomState();
}

bool IsNarrowFan(const BulletPool& p) {
    // The two pools whose records park at NarrowFanAngle and whose frames are drawn from 0 to 6
    // instead of 0 to 9.
    return p.id == PoolId::S3P59 || p.id == PoolId::S3P60;
}

class EnemyResetTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Runs after the engine's own setup, so every test starts with every record of every pool
        // flying and out of place.
        ScrambleAllPools();
    }
};

// A float whose four bytes all equal the fill byte, built with memcpy so the bits are copied as
// they are and not converted. A field still equal to this value was left untouched by the reset.
float Scrambled() {
    float f;
    const uint32_t bits = 0x41414141;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

TEST_F(EnemyResetTest, ParksEveryBossPoolRecordByItsType) {
    ResetEnemyObjects();
    for (const BulletPool& pool : BulletPools) {
        // XP01 and XP02 belong to ResetSmallEnemyShotPools, not to this reset.
        // LeavesTheSmallEnemyShotsToTheGameStateReset checks them.
        if (pool.id == PoolId::XP01 || pool.id == PoolId::XP02)
            continue;
        SCOPED_TRACE(pool.name);
        const float angle = IsNarrowFan(pool) ? NarrowFanAngle : ParkedAngle;
        // The record type is a template parameter, so the if constexpr branches below pick each
        // check by type or by the fields the type has. A record type added later gets every check
        // that fits its fields.
        ForEachRecord(pool, [&]<class R>(R& r, int) {
            EXPECT_EQ(r.active, 0);
            // Hook shots park at y 500, not 2550, and they have a step timer to clear.
            if constexpr (std::is_same_v<R, StepShot>) {
                EXPECT_EQ(r.x, -500);
                EXPECT_EQ(r.y, 500);
                EXPECT_EQ(r.stepTimer, 0.0f);
            } else {
                EXPECT_EQ(r.x, ParkedX);
                EXPECT_EQ(r.y, ParkedY);
            }
            if constexpr (requires { r.angle; }) {
                EXPECT_EQ(r.angle, angle);
                EXPECT_EQ(r.speed, 0.0f);
            }
            if constexpr (requires { r.volleyCounter; }) {
                EXPECT_EQ(r.volleyCounter, 0);
            }
            if constexpr (std::is_same_v<R, FallingBullet>) {
                EXPECT_EQ(r.sideSpeed, 0.0f);
            }
            if constexpr (std::is_same_v<R, CurvingBullet>) {
                EXPECT_EQ(r.driftX, 0.0f);
                EXPECT_EQ(r.driftY, 0.0f);
                EXPECT_EQ(r.turnTimer, 0.0f);
            }
            if constexpr (std::is_same_v<R, AimedBullet>) {
                EXPECT_EQ(r.slideClock, Scrambled()); // set by every launch, never by the reset
            }
            if constexpr (requires { r.frame; }) {
                // Aimed fans and the two narrow fans draw their frame from 0 to 6, and every other
                // type from 0 to 9.
                const int range = std::is_same_v<R, AimedFanBullet> || IsNarrowFan(pool) ? 7 : 10;
                EXPECT_GE(r.frame, 0);
                EXPECT_LT(r.frame, range);
            }
        });
    }
}

TEST_F(EnemyResetTest, LeavesTheSmallEnemyShotsToTheGameStateReset) {
    ResetEnemyObjects();
    // Still scrambled after the enemy reset. Record 14 of XP01 and group 14 of XP02 are the last
    // ones, since the catalogue gives both pools 15 entries, each XP02 entry a group of five.
    EXPECT_EQ(pool_XP01[0].active, 1);
    EXPECT_EQ(pool_XP02[14].bullets[4].active, 1);

    ResetSmallEnemyShotPools();
    ForEachRecordOf<AimedBulletGroup>(Pool(PoolId::XP02), [](AimedBullet& b, int) {
        EXPECT_EQ(b.active, 0);
        EXPECT_EQ(b.x, ParkedX);
        EXPECT_EQ(b.y, ParkedY);
        EXPECT_EQ(b.angle, ParkedAngle);
        EXPECT_EQ(b.speed, 0.0f);
        // Casting to unsigned turns a negative frame into a large value, so this one check covers
        // both 0 and 10.
        EXPECT_LT(unsigned(b.frame), 10u);
    });
    EXPECT_EQ(pool_XP01[14].active, 0);
}

// Takes the first draw of seed 99 on its own, then reseeds so the reset makes that same draw.
// S1P01 is first in the catalogue, so its record 0 must take that first draw as first % 10. This
// shows the reset draws in catalogue order.
TEST_F(EnemyResetTest, DrawsOneFramePerRecordInCatalogueOrder) {
    plat::SeedRandom(99);
    const int first = plat::Random();
    plat::SeedRandom(99);
    ResetEnemyObjects();
    // Read before the expected state is worked out, since that reseeds the generator.
    const uint32_t afterEnemyReset = plat::RandomState();
    // 4605 comes from the catalogue in reset_fields_test.cpp without the hook shots S3P75 to
    // S3P80: 1278 records for stage 1, 1589 for stage 2 and 1738 for stage 3.
    EXPECT_EQ(afterEnemyReset, StateAfterDraws(99, BossPoolDraws));
    EXPECT_EQ(pool_S1P01[0].frame, first % 10);

    plat::SeedRandom(5);
    ResetSmallEnemyShotPools();
    const uint32_t afterShotReset = plat::RandomState();
    // One frame for each of XP01's 15 records, then one for each of the 75 bullets in XP02's 15
    // groups of five.
    EXPECT_EQ(afterShotReset, StateAfterDraws(5, 15 + 75));
}

// The range is checked from both sides. The falling bullets of S2P42 must reach 7, 8 or 9 at least
// once in 3 × 50 draws. The aimed fans of S1P34 and the narrow fans of S3P59 must never go past 6,
// since they draw from seven frames.
TEST_F(EnemyResetTest, FramesSpreadOverTheirRange) {
    bool fallingAbove6 = false, aimedFanAbove6 = false, narrowFanAbove6 = false;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        plat::SeedRandom(seed);
        ResetEnemyObjects();
        for (const FallingBullet& b : pool_S2P42)
            fallingAbove6 |= b.frame > 6;
        for (const AimedFanBullet& b : pool_S1P34)
            aimedFanAbove6 |= b.frame > 6;
        for (const FanBullet& b : pool_S3P59)
            narrowFanAbove6 |= b.frame > 6;
    }
    EXPECT_TRUE(fallingAbove6);
    EXPECT_FALSE(aimedFanAbove6);
    EXPECT_FALSE(narrowFanAbove6);
}

TEST_F(EnemyResetTest, ZeroesTheSpiralAndHookShotCounts) {
    ResetEnemyObjects();
    // The first and last pool of the spiral run (S1P28 to S1P33) and of the hook shot run (S3P75
    // to S3P80). The fixture set every count to 77 beforehand.
    for (PoolId id : {PoolId::S1P28, PoolId::S1P33, PoolId::S3P75, PoolId::S3P80})
        EXPECT_EQ(SequencerCount(Pool(id)), 0);
}

TEST_F(EnemyResetTest, ParksTheBossesWithFullHitPoints) {
    struct Case {
        BossState* boss;
        float hitPoints;
    };
    const Case cases[] = {
        {&bossOne, 1020}, {&bossTwo, 1000}, {&bossThree, 1000}, {&spareBossOne, 1000}, {&spareBossTwo, 1500},
    };
    for (const Case& c : cases)
        *c.boss = BossState{12, 34, 5, -3, 8, 1, 222, 7};
    ResetEnemyObjects();
    for (const Case& c : cases) {
        EXPECT_EQ(c.boss->x, ParkedX);
        EXPECT_EQ(c.boss->y, ParkedY);
        EXPECT_EQ(c.boss->scriptClock, 0.0f);
        EXPECT_EQ(c.boss->hitPoints, c.hitPoints);
        EXPECT_EQ(c.boss->defeatClock, 0.0f);
        EXPECT_EQ(c.boss->attackCounter, 0);
        EXPECT_EQ(c.boss->rockFrame, 0);
    }
    // Only boss one's hit flag is cleared. The other bosses' flags are not checked here (see
    // BossRow in reset_fields_test.cpp).
    EXPECT_EQ(bossOne.hitFlag, 0);
}

TEST_F(EnemyResetTest, ParksWarningsExplosionsAndStageCoins) {
    warningOne = {10, 20, 30};
    warningTwo = {10, 20, 30};
    sharedExplosions[7] = {5, 1, 2};
    bossThreeSmallExplosions[5] = {5, 1, 2};
    stageCoins[2][29] = Coin{1, 2, 3, 1, 1, 4, 5};
    ResetEnemyObjects();
    for (const WarningPicture* w : {&warningOne, &warningTwo}) {
        EXPECT_EQ(w->x, ParkedX);
        EXPECT_EQ(w->y, ParkedY);
        EXPECT_EQ(w->riseSpeed, 0.0f);
    }
    for (const BossExplosion* e : {&sharedExplosions[7], &bossThreeSmallExplosions[5]}) {
        EXPECT_EQ(e->frame, 0);
        EXPECT_EQ(e->x, ParkedX);
        EXPECT_EQ(e->y, ParkedY);
    }
    const Coin& c = stageCoins[2][29];
    EXPECT_EQ(c.x, ParkedX);
    EXPECT_EQ(c.y, ParkedY);
    EXPECT_EQ(c.fallSpeed, 0.0f);
    EXPECT_EQ(c.active, 0);
    EXPECT_EQ(c.collected, 0);
    EXPECT_EQ(c.sparkleLoops, 0);
    EXPECT_EQ(c.sparkleFrame, 0);
}
