// The launchers of the falling pools: drops of two to four bullets from one point of boss 2, and
// the one-bullet launchers of the arcs and pairs, which lay out the fired record's whole group
// under the boss. Offsets are from the boss picture's top-left corner.
#include "bullets/pool_rows.h"
#include "bullets/pools.h"
#include "state/game_state.h"
#include <algorithm>
#include <cassert>
#include <span>

namespace {

struct DropPoint {
    PoolId pool;
    int x, y;
};

// An arc of k records: place j of a group falls from height heights[j] under the boss. The
// fired record alone takes the column x, or, where columns are given, every record of the group
// takes x + columns[j].
struct ArcLayout {
    PoolId pool;
    BossState* boss;
    int places;
    int x;
    std::array<int, 7> heights;
    std::array<int, 5> columns;
    bool spreadColumns;
};

// A pair: its first record falls at x - halfWidth, its second at x + halfWidth, from height y.
struct PairLayout {
    PoolId pool;
    BossState* boss;
    int x, halfWidth, y;
};

using enum PoolId;

constexpr PoolRows Drops{std::array<DropPoint, 9>{{
    {S2P33, 242, 200},
    {S2P34, 212, 110},
    {S2P35, 272, 110},
    {S2P36, 242, 200},
    {S2P37, 192, 150},
    {S2P38, 292, 150},
    {S2P39, 162, 110},
    {S2P40, 322, 110},
    {S2P41, 242, 200},
}}};

constexpr std::array<int, 7> Arc5At60{60, 83, 90, 83, 60};
constexpr std::array<int, 7> Arc5At50{50, 73, 80, 73, 50};
constexpr std::array<int, 5> Columns{-44, -22, 0, 22, 44};

constexpr ArcLayout Arc(PoolId id, BossState* boss, int k, int x, std::array<int, 7> heights) {
    return {id, boss, k, x, heights, {}, false};
}
constexpr ArcLayout SpreadArc(PoolId id, BossState* boss, int x, std::array<int, 7> heights) {
    return {id, boss, 5, x, heights, Columns, true};
}

constexpr PoolRows Arcs{std::array{
    Arc(S1P21, &bossOne, 3, 90, {90, 113, 120}),
    Arc(S1P22, &bossOne, 3, 330, {90, 113, 120}),
    Arc(S1P23, &bossOne, 7, 200, {154, 183, 194, 200, 194, 183, 154}),
    Arc(S2P24, &bossTwo, 5, 110, Arc5At60),
    Arc(S2P25, &bossTwo, 5, 350, Arc5At60),
    SpreadArc(S2P26, &bossTwo, 120, Arc5At50),
    SpreadArc(S2P27, &bossTwo, 360, Arc5At50),
    Arc(S2P28, &bossTwo, 5, 200, Arc5At60),
    Arc(S2P29, &bossTwo, 5, 260, Arc5At60),
    Arc(S2P30, &bossTwo, 5, 240, {110, 133, 140, 133, 110}),
    Arc(S3P46, &bossThree, 5, 90, {30, 53, 60, 53, 30}),
    Arc(S3P47, &bossThree, 5, 330, {30, 53, 60, 53, 30}),
    Arc(S3P48, &bossThree, 5, 150, Arc5At60),
    Arc(S3P49, &bossThree, 5, 270, Arc5At60),
    Arc(S3P52, &bossThree, 5, 210, Arc5At60),
}};

constexpr PoolRows Pairs{std::array<PairLayout, 9>{{
    {S1P17, &bossOne, 210, 100, 170},
    {S1P18, &bossOne, 210, 135, 150},
    {S1P19, &bossOne, 200, 80, 130},
    {S1P20, &bossOne, 200, 80, 130},
    {S2P31, &bossTwo, 230, 80, 130},
    {S2P32, &bossTwo, 230, 80, 130},
    {S3P63, &bossThree, 200, 80, 200},
    {S3P64, &bossThree, 200, 100, 180},
    {S3P65, &bossThree, 200, 120, 180},
}}};

constexpr bool IsFallingPool(PoolId id, LauncherFamily launcher) {
    const BulletPool& p = Pool(id);
    return p.type == RecordType::FallingBullet && p.launcher == launcher;
}
static_assert(Drops.EachPoolOnce() && Arcs.EachPoolOnce() && Pairs.EachPoolOnce());
static_assert(Drops.Covers([](const BulletPool& p) {
    return p.launcher == LauncherFamily::DropBossBullets;
}));
static_assert(Arcs.Covers([](const BulletPool& p) { return p.launcher == LauncherFamily::SpawnArcBullets; }));
static_assert(Pairs.Covers([](const BulletPool& p) {
    return p.launcher == LauncherFamily::SpawnPairBullets;
}));
static_assert(std::ranges::all_of(Drops.Rows(), [](const DropPoint& d) {
    return IsFallingPool(d.pool, LauncherFamily::DropBossBullets) && Pool(d.pool).count <= 4;
}));
static_assert(std::ranges::all_of(Arcs.Rows(), [](const ArcLayout& a) {
    return IsFallingPool(a.pool, LauncherFamily::SpawnArcBullets) && a.places >= 1 && a.places <= 7 &&
           Pool(a.pool).count % a.places == 0 && (!a.spreadColumns || a.places == 5);
}));
static_assert(std::ranges::all_of(Pairs.Rows(), [](const PairLayout& p) {
    return IsFallingPool(p.pool, LauncherFamily::SpawnPairBullets) && Pool(p.pool).count % 2 == 0;
}));

// Puts record r into flight and returns it, or returns nullptr when it flies already.
FallingBullet* FireIfWaiting(std::span<FallingBullet> records, int r) {
    assert(r >= 0 && size_t(r) < records.size());
    FallingBullet& fired = records[size_t(r)];
    if (fired.active != 0)
        return nullptr;
    fired.active = 1;
    return &fired;
}

} // namespace

// Fires every waiting record of the pool from the one point; records in flight are left alone.
void DropBossBullets(const BulletPool& pool) {
    const DropPoint& d = *Drops.Find(pool.id);
    for (FallingBullet& r : PoolRecords<FallingBullet>(pool)) {
        if (r.active != 0)
            continue;
        r.active = 1;
        r.x = bossTwo.x + float(d.x);
        r.y = bossTwo.y + float(d.y);
    }
}

// Fires record r if it waits, and writes the group's heights (and spread columns) over every record
// of the group g.. g + k - 1, flying or not.
void SpawnArcBullets(const BulletPool& pool, int r, int g) {
    const ArcLayout& a = *Arcs.Find(pool.id);
    const std::span<FallingBullet> records = PoolRecords<FallingBullet>(pool);
    FallingBullet* fired = FireIfWaiting(records, r);
    if (fired == nullptr)
        return;
    assert(g >= 0 && g % a.places == 0 && g + a.places <= pool.count);
    const std::span<FallingBullet> group = records.subspan(size_t(g), size_t(a.places));
    for (size_t j = 0; j < group.size(); ++j)
        group[j].y = a.boss->y + float(a.heights[j]);
    if (!a.spreadColumns) {
        fired->x = a.boss->x + float(a.x);
        return;
    }
    for (size_t j = 0; j < group.size(); ++j)
        group[j].x = a.boss->x + float(a.x + a.columns[j]);
}

// Fires record r if it waits, from the pair's height, and sets the columns of both records of the
// pair g, g + 1, flying or not.
void SpawnPairBullets(const BulletPool& pool, int r, int g) {
    const PairLayout& p = *Pairs.Find(pool.id);
    const std::span<FallingBullet> records = PoolRecords<FallingBullet>(pool);
    FallingBullet* fired = FireIfWaiting(records, r);
    if (fired == nullptr)
        return;
    assert(g >= 0 && g % 2 == 0 && g + 2 <= pool.count);
    fired->y = p.boss->y + float(p.y);
    records[size_t(g)].x = p.boss->x + float(p.x - p.halfWidth);
    records[size_t(g) + 1].x = p.boss->x + float(p.x + p.halfWidth);
}
