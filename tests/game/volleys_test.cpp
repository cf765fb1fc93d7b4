// The timed volley sequencers: each member's period, group size and triggers, the wrap of the
// counter before the triggers are compared, and volleys that meet records still in flight.
#include "bullets/pools.h"
#include "game/state.h"
#include "support/engine_fixture.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class VolleyTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlaceBossesAndShip();
    }
    // Enemies reset, the three bosses at (100, 50) and the ship at (150, 500).
    static void PlaceBossesAndShip() {
        ResetEnemyObjects();
        for (BossState* b : {&bossOne, &bossTwo, &bossThree}) {
            b->x = 100;
            b->y = 50;
        }
        playerState.x = 150;
        playerState.y = 500;
    }
};

// Calls f(record) for record i of the pool, whichever of the sequenced types it has.
template <class F> void WithRecord(const BulletPool& pool, int i, F&& f) {
    ForEachRecord(pool, [&](auto& r, int k) {
        if (k == i)
            f(r);
    });
}

int ActiveOf(const BulletPool& pool, int i) {
    int active = 0;
    WithRecord(pool, i, [&](auto& r) { active = r.active; });
    return active;
}

std::vector<int> Counters(const BulletPool& pool) {
    std::vector<int> counters;
    ForEachRecord(pool, [&](auto& r, int) {
        if constexpr (requires { r.volleyCounter; })
            counters.push_back(r.volleyCounter);
    });
    return counters;
}

// Runs the member for `calls` calls and returns, for every call, the records it put into flight;
// after each call every record is taken out of flight again, as if it had left at once.
std::vector<std::vector<int>> FiredPerCall(void (*run)(), const BulletPool& pool, int calls) {
    std::vector<std::vector<int>> fired(size_t(calls) + 1);
    for (int call = 1; call <= calls; ++call) {
        run();
        ForEachRecord(pool, [&](auto& r, int i) {
            if (r.active != 0)
                fired[size_t(call)].push_back(i);
            r.active = 0;
        });
    }
    return fired;
}

// A ring launcher takes the record alone.
template <void (*Launch)(int)> void Ring(int r, int) {
    Launch(r);
}

struct ScheduleCase {
    void (*run)();
    PoolId pool;
    void (*launch)(int r, int g); // the member's launcher: record r, its group starting at g
    int period;
    int groupSize;
    std::vector<int> triggers;
};

const std::vector<int> T40To200{40, 80, 120, 160, 200};
const std::vector<int> PairBursts{10, 20, 30, 40, 50, 80, 90, 100, 110, 120};
const std::vector<int> PairTriplets{10, 20, 30, 70, 80, 90, 130, 140};
const std::vector<int> T60To600{60, 120, 180, 240, 300, 360, 420, 480, 540, 600};
const std::vector<int> Rings{30, 50, 90, 110, 130, 150};
const std::vector<int> ArcBursts{10, 20, 30, 40, 100, 110, 120, 180, 190, 200};
const std::vector<int> T10To100{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
const std::vector<int> T80To800{80, 160, 240, 320, 400, 480, 560, 640, 720, 800};
const std::vector<int> ArcTriplets{10, 20, 30, 60, 70, 80, 110, 120, 130, 140};

#define V(ID, LAUNCHER) RunTimedVolley_##ID, PoolId::ID, LAUNCHER##_##ID
#define R(ID)           RunTimedVolley_##ID, PoolId::ID, Ring<SpawnRingBullet_##ID>
const ScheduleCase ScheduleCases[] = {
    {V(S1P14, SpawnFanBullet), 260, 5, T40To200},
    {V(S1P15, SpawnFanBullet), 260, 5, T40To200},
    {V(S1P16, SpawnFanBullet), 150, 7, {30, 60, 90, 120}},
    {V(S1P17, SpawnPairBullets), 140, 2, PairBursts},
    {V(S1P18, SpawnPairBullets), 140, 2, PairBursts},
    {V(S1P19, SpawnPairBullets), 150, 2, PairTriplets},
    {V(S1P20, SpawnPairBullets), 150, 2, PairTriplets},
    {V(S1P21, SpawnArcBullets), 800, 3, T60To600},
    {V(S1P22, SpawnArcBullets), 800, 3, T60To600},
    {V(S1P23, SpawnArcBullets), 140, 7, {25, 50, 75, 100, 125}},
    {V(S1P27, SpawnFanBullet), 130, 7, {20, 40, 60, 80, 100}},
    {R(S2P22), 200, 12, Rings},
    {R(S2P23), 200, 12, Rings},
    {V(S2P24, SpawnArcBullets), 260, 5, ArcBursts},
    {V(S2P25, SpawnArcBullets), 260, 5, ArcBursts},
    {V(S2P26, SpawnArcBullets), 150, 5, T10To100},
    {V(S2P27, SpawnArcBullets), 150, 5, T10To100},
    {V(S2P28, SpawnArcBullets), 860, 5, T80To800},
    {V(S2P29, SpawnArcBullets), 860, 5, T80To800},
    {V(S2P30, SpawnArcBullets), 230, 5, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
    {V(S2P31, SpawnPairBullets), 150, 2, PairTriplets},
    {V(S2P32, SpawnPairBullets), 150, 2, PairTriplets},
    {V(S2P57, SpawnFanBullet), 260, 3, T40To200},
    {V(S2P58, SpawnFanBullet), 260, 3, T40To200},
    {V(S2P59, SpawnFanBullet), 260, 7, T40To200},
    {V(S2P60, SpawnFanBullet), 260, 7, T40To200},
    {V(S2P61, SpawnFanBullet), 260, 11, T40To200},
    {V(S2P62, SpawnFanBullet), 260, 11, T40To200},
    {V(S2P63, SpawnFanBullet), 260, 11, T40To200},
    {V(S3P01, SpawnFanBullet), 260, 3, T40To200},
    {V(S3P02, SpawnFanBullet), 260, 3, T40To200},
    {V(S3P03, SpawnFanBullet), 260, 3, T40To200},
    {V(S3P04, SpawnFanBullet), 260, 5, T40To200},
    {V(S3P05, SpawnFanBullet), 260, 5, T40To200},
    {V(S3P06, SpawnFanBullet), 260, 5, T40To200},
    {V(S3P07, SpawnFanBullet), 260, 7, T40To200},
    {V(S3P08, SpawnFanBullet), 260, 7, T40To200},
    {V(S3P09, SpawnFanBullet), 260, 7, T40To200},
    {V(S3P10, SpawnFanBullet), 260, 9, T40To200},
    {V(S3P11, SpawnFanBullet), 260, 9, T40To200},
    {V(S3P12, SpawnFanBullet), 260, 9, T40To200},
    {V(S3P13, SpawnFanBullet), 260, 11, T40To200},
    {V(S3P14, SpawnFanBullet), 260, 11, T40To200},
    {V(S3P15, SpawnFanBullet), 260, 11, T40To200},
    {V(S3P16, SpawnFanBullet), 260, 13, T40To200},
    {V(S3P17, SpawnFanBullet), 260, 13, T40To200},
    {V(S3P18, SpawnFanBullet), 260, 13, T40To200},
    {V(S3P19, SpawnFanBullet), 260, 15, T40To200},
    {V(S3P20, SpawnFanBullet), 260, 15, T40To200},
    {V(S3P21, SpawnFanBullet), 260, 15, T40To200},
    {V(S3P46, SpawnArcBullets), 720, 5, T60To600},
    {V(S3P47, SpawnArcBullets), 720, 5, T60To600},
    {V(S3P48, SpawnArcBullets), 200, 5, ArcTriplets},
    {V(S3P49, SpawnArcBullets), 200, 5, ArcTriplets},
    {V(S3P52, SpawnArcBullets), 150, 5, {10, 20, 30, 40, 50, 80, 90, 100, 120, 130}},
    {V(S3P59, SpawnFanBullet), 200, 3, {20, 40, 90, 110, 160}},
    {V(S3P60, SpawnFanBullet), 200, 3, {20, 40, 90, 110, 160}},
    {V(S3P63, SpawnPairBullets), 140, 2, PairBursts},
    {V(S3P64, SpawnPairBullets), 140, 2, PairBursts},
    {V(S3P65, SpawnPairBullets), 140, 2, PairBursts},
};
#undef V
#undef R

} // namespace

TEST_F(VolleyTest, EveryMemberRunsItsSchedule) {
    EXPECT_EQ(std::size(ScheduleCases), 60u);
    for (const ScheduleCase& c : ScheduleCases) {
        const BulletPool& pool = Pool(c.pool);
        SCOPED_TRACE(pool.name);
        ResetEnemyObjects();
        const int calls = 2 * c.period + 5;
        const std::vector<std::vector<int>> fired = FiredPerCall(c.run, pool, calls);
        for (int call = 1; call <= calls; ++call) {
            std::vector<int> expected;
            for (size_t k = 0; k < c.triggers.size(); ++k)
                if (call % c.period == c.triggers[k])
                    for (int j = 0; j < c.groupSize; ++j)
                        expected.push_back(int(k) * c.groupSize + j);
            EXPECT_EQ(fired[size_t(call)], expected) << "call " << call;
        }
    }
}

namespace {

// What a launcher writes into a record: position, flight and active word.
struct Shot {
    float x, y, angle, speed;
    int active;
    bool operator==(const Shot&) const = default;
};

std::vector<Shot> Shots(const BulletPool& pool) {
    std::vector<Shot> shots;
    ForEachRecord(pool, [&](auto& r, int) {
        Shot s{float(r.x), float(r.y), 0, 0, r.active};
        if constexpr (requires { r.angle; })
            s.angle = r.angle, s.speed = r.speed;
        shots.push_back(s);
    });
    return shots;
}

void PutShots(const BulletPool& pool, const std::vector<Shot>& shots) {
    ForEachRecord(pool, [&](auto& r, int i) {
        const Shot& s = shots[size_t(i)];
        r.x = decltype(r.x)(s.x), r.y = decltype(r.y)(s.y), r.active = s.active;
        if constexpr (requires { r.angle; })
            r.angle = s.angle, r.speed = s.speed;
    });
}

} // namespace

// A volley is the member's launcher called for every record of the group, in index order, with
// the group's first record: group k starts at record k * group size. From the same records, the
// sequencer's call that reaches a trigger leaves every record as those direct calls do. The boss
// and the ship stand where a fan's bullets, an arc's heights and a pair's columns all depend on
// the group start.
TEST_F(VolleyTest, EachVolleyCallsTheLauncherWithItsGroupStart) {
    for (const ScheduleCase& c : ScheduleCases) {
        const BulletPool& pool = Pool(c.pool);
        SCOPED_TRACE(pool.name);
        PlaceBossesAndShip();
        for (int call = 1; call <= c.triggers.back(); ++call) {
            const std::vector<Shot> before = Shots(pool);
            c.run();
            for (size_t k = 0; k < c.triggers.size(); ++k) {
                if (call != c.triggers[k])
                    continue;
                SCOPED_TRACE(testing::Message() << "group " << k);
                const std::vector<Shot> volley = Shots(pool);
                PutShots(pool, before);
                const int g = int(k) * c.groupSize;
                for (int r = g; r < g + c.groupSize; ++r)
                    c.launch(r, g);
                EXPECT_EQ(Shots(pool), volley);
                for (int r = g; r < g + c.groupSize; ++r)
                    EXPECT_EQ(volley[size_t(r)].active, 1) << r;
            }
            ForEachRecord(pool, [](auto& r, int) { r.active = 0; });
        }
    }
}

// The records beyond the groups of these members are never fired.
TEST_F(VolleyTest, RecordsBeyondTheGroupsStayParked) {
    struct Case {
        void (*run)();
        PoolId pool;
        int firstUnused;
    };
    for (const Case& c :
         {Case{RunTimedVolley_S1P16, PoolId::S1P16, 28}, Case{RunTimedVolley_S1P19, PoolId::S1P19, 16},
          Case{RunTimedVolley_S1P20, PoolId::S1P20, 16}, Case{RunTimedVolley_S2P31, PoolId::S2P31, 16},
          Case{RunTimedVolley_S2P32, PoolId::S2P32, 16}}) {
        const BulletPool& pool = Pool(c.pool);
        SCOPED_TRACE(pool.name);
        const std::vector<std::vector<int>> fired = FiredPerCall(c.run, pool, 3 * 150);
        std::set<int> ever;
        for (const std::vector<int>& call : fired)
            ever.insert(call.begin(), call.end());
        EXPECT_EQ(ever.size(), size_t(c.firstUnused));
        EXPECT_LT(*ever.rbegin(), c.firstUnused);
    }
}

// The call that would bring the counters to the period sets them to 0 before any trigger is
// compared; every record, flying or waiting, holds the same count.
TEST_F(VolleyTest, CountersWrapToZeroBeforeTheTriggers) {
    const BulletPool& pool = Pool(PoolId::S2P26);
    for (int call = 1; call < 150; ++call)
        RunTimedVolley_S2P26();
    EXPECT_EQ(Counters(pool), std::vector<int>(50, 149));
    EXPECT_EQ(ActiveOf(pool, 0), 1) << "group 0 fired on call 10 and is still in flight";
    RunTimedVolley_S2P26();
    EXPECT_EQ(Counters(pool), std::vector<int>(50, 0));
    for (int call = 1; call <= 10; ++call)
        RunTimedVolley_S2P26();
    EXPECT_EQ(Counters(pool), std::vector<int>(50, 10));
}

// A group still in flight at its trigger misses that volley, and the next call does not try it again.
TEST_F(VolleyTest, GroupInFlightMissesItsVolley) {
    const BulletPool& pool = Pool(PoolId::S1P17);
    for (int call = 1; call < 10; ++call)
        RunTimedVolley_S1P17();
    std::span<FallingBullet> r = PoolRecords<FallingBullet>(pool);
    r[0].active = 1;
    r[1].active = 1;
    r[0].y = 333;
    RunTimedVolley_S1P17(); // call 10: group 0's turn
    EXPECT_EQ(r[0].y, 333) << "a record in flight is not fired again";
    r[0].active = 0;
    r[1].active = 0;
    for (int call = 11; call < 20; ++call)
        RunTimedVolley_S1P17();
    EXPECT_EQ(r[0].active, 0);
    EXPECT_EQ(r[1].active, 0);
}

// One record of a group in flight: the others of the group are still fired in the same call.
TEST_F(VolleyTest, RingOffersEachRecordByItself) {
    const BulletPool& pool = Pool(PoolId::S2P22);
    for (int call = 1; call < 30; ++call)
        RunTimedVolley_S2P22();
    WithRecord(pool, 3, [](auto& r) {
        r.active = 1;
        r.x = 7;
    });
    RunTimedVolley_S2P22(); // call 30: records 0 to 11
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ActiveOf(pool, i), 1) << i;
    EXPECT_EQ(ActiveOf(pool, 12), 0);
    WithRecord(pool, 3, [](auto& r) { EXPECT_EQ(r.x, 7); });
}

// Two calls in one frame advance the schedule two steps; a trigger reached by either fires.
TEST_F(VolleyTest, TwoCallsInAFrameAdvanceTwoSteps) {
    const BulletPool& pool = Pool(PoolId::S2P24);
    for (int call = 1; call < 9; ++call)
        RunTimedVolley_S2P24();
    RunTimedVolley_S2P24();
    RunTimedVolley_S2P24();
    EXPECT_EQ(Counters(pool).front(), 10);
    EXPECT_EQ(ActiveOf(pool, 0), 1);
    EXPECT_EQ(ActiveOf(pool, 5), 0);
}
