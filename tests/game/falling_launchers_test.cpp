// The launchers of the falling pools: boss 2's drops, the arcs and the pairs, each placed from its
// boss's corner; records in flight are not fired again but take their group's layout.
#include "bullets/pools.h"
#include "game/state.h"
#include "support/engine_fixture.h"

#include <span>
#include <string>
#include <vector>

namespace {

class FallingLaunchTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetEnemyObjects();
        for (BossState* b : {&bossOne, &bossTwo, &bossThree}) {
            b->x = 13.5f;
            b->y = -7.25f;
        }
    }
    static std::span<FallingBullet> Records(PoolId id) { return PoolRecords<FallingBullet>(Pool(id)); }
    static void InFlight(FallingBullet& r, float x, float y) {
        r.active = 1;
        r.x = x;
        r.y = y;
    }
};

using Launcher = void (*)(int, int);

struct DropCase {
    void (*drop)();
    PoolId pool;
    int records;
    float x, y;
};
#define D(ID) DropBossBullets_##ID, PoolId::ID
const DropCase DropCases[] = {
    {D(S2P33), 2, 242, 200}, {D(S2P34), 2, 212, 110}, {D(S2P35), 2, 272, 110},
    {D(S2P36), 3, 242, 200}, {D(S2P37), 3, 192, 150}, {D(S2P38), 3, 292, 150},
    {D(S2P39), 3, 162, 110}, {D(S2P40), 3, 322, 110}, {D(S2P41), 4, 242, 200},
};
#undef D

struct ArcCase {
    Launcher spawn;
    PoolId pool;
    BossState* boss;
    int places;
    float x;
    std::vector<float> heights;
};
#define A(ID) SpawnArcBullets_##ID, PoolId::ID
const std::vector<float> Arc60{60, 83, 90, 83, 60};
const ArcCase ArcCases[] = {
    {A(S1P21), &bossOne, 3, 90, {90, 113, 120}},
    {A(S1P22), &bossOne, 3, 330, {90, 113, 120}},
    {A(S1P23), &bossOne, 7, 200, {154, 183, 194, 200, 194, 183, 154}},
    {A(S2P24), &bossTwo, 5, 110, Arc60},
    {A(S2P25), &bossTwo, 5, 350, Arc60},
    {A(S2P28), &bossTwo, 5, 200, Arc60},
    {A(S2P29), &bossTwo, 5, 260, Arc60},
    {A(S2P30), &bossTwo, 5, 240, {110, 133, 140, 133, 110}},
    {A(S3P46), &bossThree, 5, 90, {30, 53, 60, 53, 30}},
    {A(S3P47), &bossThree, 5, 330, {30, 53, 60, 53, 30}},
    {A(S3P48), &bossThree, 5, 150, Arc60},
    {A(S3P49), &bossThree, 5, 270, Arc60},
    {A(S3P52), &bossThree, 5, 210, Arc60},
};
#undef A

struct PairCase {
    Launcher spawn;
    PoolId pool;
    BossState* boss;
    float x, halfWidth, y;
};
#define P(ID) SpawnPairBullets_##ID, PoolId::ID
const PairCase PairCases[] = {
    {P(S1P17), &bossOne, 210, 100, 170},   {P(S1P18), &bossOne, 210, 135, 150},
    {P(S1P19), &bossOne, 200, 80, 130},    {P(S1P20), &bossOne, 200, 80, 130},
    {P(S2P31), &bossTwo, 230, 80, 130},    {P(S2P32), &bossTwo, 230, 80, 130},
    {P(S3P63), &bossThree, 200, 80, 200},  {P(S3P64), &bossThree, 200, 100, 180},
    {P(S3P65), &bossThree, 200, 120, 180},
};
#undef P

// Other bosses are moved away, so that a launcher reading the wrong boss places its records wrong.
void OnlyThisBossAt(BossState* boss, float x, float y) {
    for (BossState* b : {&bossOne, &bossTwo, &bossThree}) {
        b->x = 900;
        b->y = 900;
    }
    boss->x = x;
    boss->y = y;
}

} // namespace

TEST_F(FallingLaunchTest, DropFiresEveryWaitingRecordFromItsPoint) {
    for (const DropCase& c : DropCases) {
        SCOPED_TRACE(Pool(c.pool).name);
        OnlyThisBossAt(&bossTwo, 13.5f, -7.25f);
        ASSERT_EQ(int(Records(c.pool).size()), c.records);
        c.drop();
        for (const FallingBullet& r : Records(c.pool)) {
            EXPECT_EQ(r.active, 1);
            EXPECT_EQ(r.x, 13.5f + c.x);
            EXPECT_EQ(r.y, -7.25f + c.y);
        }
    }
}

// Called again while the drop falls it fires and moves nothing; a record that has left (and waits)
// is fired alone, from the boss's point of now.
TEST_F(FallingLaunchTest, DropRefiresOnlyWaitingRecords) {
    DropBossBullets_S2P36();
    const std::span<FallingBullet> r = Records(PoolId::S2P36);
    r[1].y = 400;
    r[2].y = 300;
    r[0].active = 0;
    r[0].x = ParkX;
    r[0].y = ParkY;
    bossTwo.x = 50;
    bossTwo.y = 60;
    DropBossBullets_S2P36();
    EXPECT_EQ(r[0].active, 1);
    EXPECT_EQ(r[0].x, 50 + 242);
    EXPECT_EQ(r[0].y, 60 + 200);
    EXPECT_EQ(r[1].x, 13.5f + 242);
    EXPECT_EQ(r[1].y, 400);
    EXPECT_EQ(r[2].y, 300);
}

// A whole volley of group 1, each record offered in turn: the group's heights by place, one column.
TEST_F(FallingLaunchTest, ArcLaysOutItsGroupUnderTheBoss) {
    for (const ArcCase& c : ArcCases) {
        SCOPED_TRACE(Pool(c.pool).name);
        ResetEnemyObjects();
        OnlyThisBossAt(c.boss, 13.5f, -7.25f);
        const int g = c.places;
        for (int r = g; r < g + c.places; ++r)
            c.spawn(r, g);
        const std::span<FallingBullet> records = Records(c.pool);
        for (int j = 0; j < c.places; ++j) {
            const FallingBullet& b = records[size_t(g + j)];
            EXPECT_EQ(b.active, 1) << "place " << j;
            EXPECT_EQ(b.x, 13.5f + c.x) << "place " << j;
            EXPECT_EQ(b.y, -7.25f + c.heights[size_t(j)]) << "place " << j;
        }
        EXPECT_EQ(records[size_t(g - 1)].active, 0);
        EXPECT_EQ(records[size_t(g + c.places)].active, 0);
        EXPECT_EQ(records[size_t(g + c.places)].y, ParkY);
    }
}

// The first offer of the volley already places the whole group; only the offered record flies.
TEST_F(FallingLaunchTest, SpreadArcPlacesItsWholeGroupOnTheFirstOffer) {
    struct Case {
        Launcher spawn;
        PoolId pool;
        float x;
    };
    for (const Case& c :
         {Case{SpawnArcBullets_S2P26, PoolId::S2P26, 120}, Case{SpawnArcBullets_S2P27, PoolId::S2P27, 360}}) {
        SCOPED_TRACE(Pool(c.pool).name);
        OnlyThisBossAt(&bossTwo, 13.5f, -7.25f);
        c.spawn(2, 0);
        const std::span<FallingBullet> r = Records(c.pool);
        const float columns[] = {-44, -22, 0, 22, 44};
        const float heights[] = {50, 73, 80, 73, 50};
        for (size_t j = 0; j < 5; ++j) {
            EXPECT_EQ(r[j].active, j == 2 ? 1 : 0);
            EXPECT_EQ(r[j].x, 13.5f + (c.x + columns[j]));
            EXPECT_EQ(r[j].y, -7.25f + heights[j]);
        }
        EXPECT_EQ(r[5].x, ParkX);
    }
}

TEST_F(FallingLaunchTest, ArcWithItsRecordInFlightWritesNothing) {
    const std::span<FallingBullet> r = Records(PoolId::S2P26);
    InFlight(r[7], 40, 41);
    const std::vector<FallingBullet> before(r.begin(), r.end());
    SpawnArcBullets_S2P26(7, 5);
    SpawnArcBullets_S1P21(0, 0); // another pool is unaffected by the first call's refusal
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].x, before[i].x);
        EXPECT_EQ(r[i].y, before[i].y);
        EXPECT_EQ(r[i].active, before[i].active);
    }
}

// A record of the group still in flight is not fired again, but jumps back to its place's height
// (and keeps its column, which only the fired record takes).
TEST_F(FallingLaunchTest, ArcRecordsInFlightJumpBackToTheLayout) {
    const std::span<FallingBullet> r = Records(PoolId::S2P24);
    InFlight(r[11], 77, 500);
    for (int i = 10; i < 15; ++i)
        SpawnArcBullets_S2P24(i, 10);
    EXPECT_EQ(r[11].active, 1);
    EXPECT_EQ(r[11].y, -7.25f + 83);
    EXPECT_EQ(r[11].x, 77);
    EXPECT_EQ(r[10].x, 13.5f + 110);
    EXPECT_EQ(r[12].x, 13.5f + 110);
}

TEST_F(FallingLaunchTest, PairFiresOneRecordAndSetsBothColumns) {
    for (const PairCase& c : PairCases) {
        SCOPED_TRACE(Pool(c.pool).name);
        ResetEnemyObjects();
        OnlyThisBossAt(c.boss, 13.5f, -7.25f);
        const std::span<FallingBullet> r = Records(c.pool);
        c.spawn(2, 2);
        EXPECT_EQ(r[2].active, 1);
        EXPECT_EQ(r[2].y, -7.25f + c.y);
        EXPECT_EQ(r[2].x, 13.5f + (c.x - c.halfWidth));
        EXPECT_EQ(r[3].x, 13.5f + (c.x + c.halfWidth));
        EXPECT_EQ(r[3].active, 0) << "record 3 waits for its own call";
        EXPECT_EQ(r[3].y, ParkY);
        c.spawn(3, 2);
        EXPECT_EQ(r[3].active, 1);
        EXPECT_EQ(r[3].y, r[2].y);
        EXPECT_EQ(r[4].x, ParkX);
    }
}

// A pair record still in flight keeps its active state and height but takes the new column.
TEST_F(FallingLaunchTest, PairRecordInFlightTakesTheNewColumn) {
    const std::span<FallingBullet> r = Records(PoolId::S1P17);
    InFlight(r[5], 77, 500);
    SpawnPairBullets_S1P17(4, 4);
    SpawnPairBullets_S1P17(5, 4);
    EXPECT_EQ(r[5].active, 1);
    EXPECT_EQ(r[5].y, 500);
    EXPECT_EQ(r[5].x, 13.5f + 310);
    EXPECT_EQ(r[4].x, 13.5f + 110);
}

// The launchers leave the animation, counter and sideways-speed words alone.
TEST_F(FallingLaunchTest, LaunchersWriteOnlyPositionAndActive) {
    for (PoolId id : {PoolId::S2P26, PoolId::S1P17, PoolId::S2P41})
        for (FallingBullet& r : Records(id)) {
            r.frame = 3;
            r.volleyCounter = 4;
            r.sideSpeed = 5;
        }
    SpawnArcBullets_S2P26(0, 0);
    SpawnPairBullets_S1P17(1, 0);
    DropBossBullets_S2P41();
    for (PoolId id : {PoolId::S2P26, PoolId::S1P17, PoolId::S2P41})
        for (const FallingBullet& r : Records(id))
            EXPECT_TRUE(r.frame == 3 && r.volleyCounter == 4 && r.sideSpeed == 5) << Pool(id).name;
}
