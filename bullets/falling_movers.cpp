// The falling-bullet movers: records drop at a fixed speed, many spreading sideways by their place
// in their launch group, leave below the screen and are tested against the ship.
#include "bullets/pool_motion.h"
#include "bullets/pool_rows.h"
#include "bullets/pools.h"
#include <algorithm>
#include <span>

namespace {

enum class Spread {
    Straight, // no sideways motion
    Pair,     // two places, left and right
    Group,    // k places, each with its own speed
    Drop,     // one group of the whole pool, shifted a step before each record's turn
};

struct FallingMotion {
    PoolId pool;
    Spread spread;
    float fall;                // px/s downwards
    int places;                // k: records per group, the place of record i is i mod k
    std::array<float, 7> side; // px/s by place, negative to the left; made in `steps` additions
    int steps;                 // m
    float drift;               // px/s along x, added with the fall
    ShipHitBox box;
};

constexpr std::array<float, 7> Std5{-100, -50, 0, 50, 100};
constexpr ShipHitBox Box0020{0, 20, 0, 20};
constexpr ShipHitBox Box1030{10, 30, 20, 30};
constexpr ShipHitBox BoxWide{-10, 30, 0, 30};
constexpr ShipHitBox BoxDrop{14, 30, 24, 30};

constexpr FallingMotion Straight(PoolId id, float fall, ShipHitBox box) {
    return {id, Spread::Straight, fall, 1, {}, 0, 0, box};
}
constexpr FallingMotion Pair(PoolId id, float fall, float side, int steps, ShipHitBox box) {
    return {id, Spread::Pair, fall, 2, {-side, side}, steps, 0, box};
}
constexpr FallingMotion Group(PoolId id, float fall, int k, std::array<float, 7> side, ShipHitBox box,
                              float drift = 0) {
    return {id, Spread::Group, fall, k, side, k, drift, box};
}
constexpr FallingMotion Drop(PoolId id, float fall, int n, std::array<float, 7> side) {
    return {id, Spread::Drop, fall, n, side, n, 0, BoxDrop};
}

using enum PoolId;
constexpr PoolRows Motions{std::array{
    Straight(S1P17, 200, Box1030),
    Straight(S1P18, 200, Box1030),
    Straight(S1P19, 280, Box0020),
    Pair(S1P20, 250, 120, 1, Box0020),
    Group(S1P21, 120, 3, {30, 60, 90}, Box1030),
    Group(S1P22, 120, 3, {-30, -60, -90}, Box1030),
    Group(S1P23, 200, 7, {-210, -140, -70, 0, 70, 140, 210}, BoxWide),
    Group(S2P24, 120, 5, Std5, Box0020),
    Group(S2P25, 120, 5, Std5, Box0020),
    Group(S2P26, 180, 5, {-100, 0, 0, 0, 100}, Box1030),
    Group(S2P27, 180, 5, {-100, 0, 0, 0, 100}, Box1030),
    Group(S2P28, 120, 5, Std5, Box0020),
    Group(S2P29, 120, 5, Std5, Box0020),
    Group(S2P30, 130, 5, Std5, Box1030),
    Straight(S2P31, 280, Box0020),
    Pair(S2P32, 250, 120, 1, Box0020),
    Drop(S2P33, 140, 2, {-30, 30}),
    Drop(S2P34, 140, 2, {-30, 30}),
    Drop(S2P35, 140, 2, {-30, 30}),
    Drop(S2P36, 120, 3, {-39, 0, 39}),
    Drop(S2P37, 120, 3, {-39, 0, 39}),
    Drop(S2P38, 120, 3, {-39, 0, 39}),
    Drop(S2P39, 120, 3, {-39, 0, 39}),
    Drop(S2P40, 120, 3, {-39, 0, 39}),
    Drop(S2P41, 110, 4, {-28, 28, -80, 80}),
    Group(S3P46, 280, 5, Std5, Box1030),
    Group(S3P47, 280, 5, Std5, Box1030),
    Group(S3P48, 110, 5, Std5, Box1030, 90),
    Group(S3P49, 110, 5, Std5, Box1030, -90),
    Group(S3P52, 210, 5, Std5, Box1030),
    Straight(S3P63, 200, BoxWide),
    Straight(S3P64, 200, BoxWide),
    Pair(S3P65, 200, 20, 2, BoxWide),
}};

// Every row belongs to a falling pool that its groups divide; a drop's one group is the pool.
constexpr bool RowFitsItsPool(const FallingMotion& m) {
    const BulletPool& p = Pool(m.pool);
    if (p.mover != MoverFamily::MoveFallingBullets || p.type != RecordType::FallingBullet)
        return false;
    if (m.places < 1 || m.places > 7 || p.count % m.places != 0)
        return false;
    return m.spread != Spread::Drop || m.places == p.count;
}
// The pools that a launcher fills, and only those, have their motion.
static_assert(Motions.EachPoolOnce() && Motions.Covers([](const BulletPool& p) {
    return p.mover == MoverFamily::MoveFallingBullets && p.launcher != LauncherFamily::None;
}));
static_assert(std::ranges::all_of(Motions.Rows(), RowFitsItsPool));

// One step of the sideways shift: every record of the pool, flying or waiting, moves by its
// place's speed divided among the member's steps.
void ShiftSideways(std::span<FallingBullet> records, const FallingMotion& m) {
    for (size_t i = 0; i < records.size(); ++i)
        records[i].x += m.side[i % size_t(m.places)] / float(m.steps) * dt;
}

} // namespace

// A falling pool without constants of its own is one that nothing fires in play: its records
// never fly, so there is nothing to move or test.
void MoveFallingBullets(const BulletPool& pool) {
    const FallingMotion* m = Motions.Find(pool.id);
    if (m == nullptr)
        return;
    const std::span<FallingBullet> records = PoolRecords<FallingBullet>(pool);
    if (m->spread == Spread::Pair || m->spread == Spread::Group)
        for (int step = 0; step < m->steps; ++step)
            ShiftSideways(records, *m);
    for (FallingBullet& r : records) {
        if (m->spread == Spread::Drop)
            ShiftSideways(records, *m);
        if (r.active == 0)
            continue;
        r.y += m->fall * dt;
        if (m->drift != 0)
            r.x += m->drift * dt;
        if (r.y > float(ScreenH))
            ParkRecord(r);
        HitShip(r.x, r.y, m->box);
    }
}

// The drifting pools are fired only at a difficulty level that play never reaches, so their
// records never fly either.
void MoveDriftingBullets(const BulletPool&) {}
