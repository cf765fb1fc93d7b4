// The timed volley sequencers: the volley counters of a pool's records step once per call and
// wrap at the member's period; when they reach a group's trigger, every record of that group is
// offered to the pool's one-bullet launcher in the same call.
#include "bullets/pool_rows.h"
#include "bullets/pools.h"
#include <algorithm>
#include <initializer_list>
#include <span>

namespace {

// Triggers hold at most this many values, so a schedule has at most ten groups.
constexpr int MaxGroups = 10;

// Group k holds records k * groupSize to k * groupSize + groupSize - 1 and fires when the counter
// equals triggers[k]. The groups need not cover the whole pool: records beyond them never fire.
struct VolleySchedule {
    PoolId pool;
    // Counters run from 0 to period - 1: each call adds one, and a counter that reaches period
    // goes back to 0.
    int period;
    int groupSize;
    int groups;
    std::array<int, MaxGroups> triggers;
};

// A trigger list of up to MaxGroups values, with its length. A longer list overruns at and fails
// to compile, since every table below is constant-evaluated.
struct Triggers {
    std::array<int, MaxGroups> at{};
    int count = 0;
    constexpr Triggers(std::initializer_list<int> values) {
        for (int v : values)
            at[size_t(count++)] = v;
    }
};

// Builds a row whose group count is the length of t. S1P17 with PairBursts gets ten groups of two
// covering records 0 to 19, and group 3 is records 6 and 7, which fire at 40.
constexpr VolleySchedule Every(PoolId id, int period, int groupSize, const Triggers& t) {
    return {id, period, groupSize, t.count, t.at};
}

constexpr Triggers T40To200{40, 80, 120, 160, 200};
constexpr Triggers T30To120{30, 60, 90, 120};
constexpr Triggers T25To125{25, 50, 75, 100, 125};
constexpr Triggers T20To100{20, 40, 60, 80, 100};
constexpr Triggers T60To600{60, 120, 180, 240, 300, 360, 420, 480, 540, 600};
constexpr Triggers PairBursts{10, 20, 30, 40, 50, 80, 90, 100, 110, 120};
constexpr Triggers PairTriplets{10, 20, 30, 70, 80, 90, 130, 140};
constexpr Triggers Rings{30, 50, 90, 110, 130, 150};
constexpr Triggers ArcBursts{10, 20, 30, 40, 100, 110, 120, 180, 190, 200};
constexpr Triggers T10To100{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr Triggers T80To800{80, 160, 240, 320, 400, 480, 560, 640, 720, 800};
constexpr Triggers T20To200{20, 40, 60, 80, 100, 120, 140, 160, 180, 200};
constexpr Triggers ArcTriplets{10, 20, 30, 60, 70, 80, 110, 120, 130, 140};
constexpr Triggers ArcRun{10, 20, 30, 40, 50, 80, 90, 100, 120, 130};
constexpr Triggers NarrowFans{20, 40, 90, 110, 160};

using enum PoolId;
// One row per pool stepped by RunTimedVolley. Each pool's records keep their own counters, so rows
// that share a trigger list still fire independently.
constexpr PoolRows Schedules{std::array{
    Every(S1P14, 260, 5, T40To200),     Every(S1P15, 260, 5, T40To200),    Every(S1P16, 150, 7, T30To120),
    Every(S1P17, 140, 2, PairBursts),   Every(S1P18, 140, 2, PairBursts),  Every(S1P19, 150, 2, PairTriplets),
    Every(S1P20, 150, 2, PairTriplets), Every(S1P21, 800, 3, T60To600),    Every(S1P22, 800, 3, T60To600),
    Every(S1P23, 140, 7, T25To125),     Every(S1P27, 130, 7, T20To100),    Every(S2P22, 200, 12, Rings),
    Every(S2P23, 200, 12, Rings),       Every(S2P24, 260, 5, ArcBursts),   Every(S2P25, 260, 5, ArcBursts),
    Every(S2P26, 150, 5, T10To100),     Every(S2P27, 150, 5, T10To100),    Every(S2P28, 860, 5, T80To800),
    Every(S2P29, 860, 5, T80To800),     Every(S2P30, 230, 5, T20To200),    Every(S2P31, 150, 2, PairTriplets),
    Every(S2P32, 150, 2, PairTriplets), Every(S2P57, 260, 3, T40To200),    Every(S2P58, 260, 3, T40To200),
    Every(S2P59, 260, 7, T40To200),     Every(S2P60, 260, 7, T40To200),    Every(S2P61, 260, 11, T40To200),
    Every(S2P62, 260, 11, T40To200),    Every(S2P63, 260, 11, T40To200),   Every(S3P01, 260, 3, T40To200),
    Every(S3P02, 260, 3, T40To200),     Every(S3P03, 260, 3, T40To200),    Every(S3P04, 260, 5, T40To200),
    Every(S3P05, 260, 5, T40To200),     Every(S3P06, 260, 5, T40To200),    Every(S3P07, 260, 7, T40To200),
    Every(S3P08, 260, 7, T40To200),     Every(S3P09, 260, 7, T40To200),    Every(S3P10, 260, 9, T40To200),
    Every(S3P11, 260, 9, T40To200),     Every(S3P12, 260, 9, T40To200),    Every(S3P13, 260, 11, T40To200),
    Every(S3P14, 260, 11, T40To200),    Every(S3P15, 260, 11, T40To200),   Every(S3P16, 260, 13, T40To200),
    Every(S3P17, 260, 13, T40To200),    Every(S3P18, 260, 13, T40To200),   Every(S3P19, 260, 15, T40To200),
    Every(S3P20, 260, 15, T40To200),    Every(S3P21, 260, 15, T40To200),   Every(S3P46, 720, 5, T60To600),
    Every(S3P47, 720, 5, T60To600),     Every(S3P48, 200, 5, ArcTriplets), Every(S3P49, 200, 5, ArcTriplets),
    Every(S3P52, 150, 5, ArcRun),       Every(S3P59, 200, 3, NarrowFans),  Every(S3P60, 200, 3, NarrowFans),
    Every(S3P63, 140, 2, PairBursts),   Every(S3P64, 140, 2, PairBursts),  Every(S3P65, 140, 2, PairBursts),
}};

// The groups lie inside the pool, whose records keep a counter and whose launcher takes one record
// at a time; the triggers are distinct counter values, so at most one group fires in a call.
constexpr bool ScheduleFitsItsPool(const VolleySchedule& s) {
    const BulletPool& p = Pool(s.pool);
    // The groups must fit inside the pool: S2P22's twelve-record groups at six Rings triggers need
    // 72 records.
    if (p.sequencer != SequencerFamily::RunTimedVolley || s.groups * s.groupSize > p.count)
        return false;
    const bool offerable =
        p.launcher == LauncherFamily::SpawnArcBullets || p.launcher == LauncherFamily::SpawnPairBullets ||
        p.launcher == LauncherFamily::SpawnFanBullet || p.launcher == LauncherFamily::SpawnRingBullet;
    // These are the record types that have a volleyCounter field, and the ones RunTimedVolley
    // dispatches on.
    const bool counted = p.type == RecordType::FallingBullet || p.type == RecordType::FanBullet ||
                         p.type == RecordType::AimedFanBullet;
    if (!offerable || !counted)
        return false;
    for (int k = 0; k < s.groups; ++k) {
        // A trigger at or above period is never reached, because the counter wraps to 0 there.
        if (s.triggers[size_t(k)] <= 0 || s.triggers[size_t(k)] >= s.period)
            return false;
        // The triggers are checked pairwise for distinctness, over at most ten values, so one
        // counter value selects at most one group.
        for (int j = 0; j < k; ++j)
            if (s.triggers[size_t(j)] == s.triggers[size_t(k)])
                return false;
    }
    return true;
}
static_assert(Schedules.EachPoolOnce() && Schedules.Covers([](const BulletPool& p) {
    return p.sequencer == SequencerFamily::RunTimedVolley;
}));
// A schedule that overruns its pool or cannot be offered fails the build here rather than at run
// time.
static_assert(std::ranges::all_of(Schedules.Rows(), ScheduleFitsItsPool));

// One offer of record r, whose group starts at g, to the pool's launcher.
void Offer(const BulletPool& pool, int r, int g) {
    switch (pool.launcher) {
    case LauncherFamily::SpawnArcBullets:
        SpawnArcBullets(pool, r, g);
        break;
    case LauncherFamily::SpawnPairBullets:
        SpawnPairBullets(pool, r, g);
        break;
    case LauncherFamily::SpawnFanBullet:
        SpawnFanBullet(pool, r, g);
        break;
    case LauncherFamily::SpawnRingBullet:
        // The ring launcher takes only the record, not the start of its group.
        SpawnRingBullet(pool, r);
        break;
    // Not reached for scheduled pools, since ScheduleFitsItsPool admits only the four launchers
    // above.
    default:
        break;
    }
}

// Steps the counter of every record, including records past the last group, then offers each
// group's records whose counter now equals that group's trigger.
template <class R> void RunSchedule(const BulletPool& pool, const VolleySchedule& s) {
    const std::span<R> records = PoolRecords<R>(pool);
    for (R& r : records) {
        // The increment comes before the wrap: with a period of 140, 139 becomes 140 and then 0,
        // and a record at 39 reaches trigger 40 in this call.
        r.volleyCounter = r.volleyCounter + 1;
        if (r.volleyCounter >= s.period)
            r.volleyCounter = 0;
    }
    for (int k = 0; k < s.groups; ++k) {
        const int g = k * s.groupSize;
        // Each record is matched by its own counter, so records of one group whose counters differ
        // fire in different calls. g is passed so the launcher knows the group's first record.
        for (int r = g; r < g + s.groupSize; ++r)
            if (records[size_t(r)].volleyCounter == s.triggers[size_t(k)])
                Offer(pool, r, g);
    }
}

} // namespace

void RunTimedVolley(const BulletPool& pool) {
    // Find is dereferenced without a check, so this relies on the assertions above and may be
    // called only for a pool whose sequencer is RunTimedVolley.
    const VolleySchedule& s = *Schedules.Find(pool.id);
    switch (pool.type) {
    case RecordType::FallingBullet:
        RunSchedule<FallingBullet>(pool, s);
        break;
    case RecordType::FanBullet:
        RunSchedule<FanBullet>(pool, s);
        break;
    case RecordType::AimedFanBullet:
        RunSchedule<AimedFanBullet>(pool, s);
        break;
    // Only the three counted record types can carry a schedule, so any other type does nothing
    // here.
    default:
        break;
    }
}
