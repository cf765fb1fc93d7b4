// The launchers of the straight-flying pools: one bullet of an aimed fan or ring (the timed volleys
// call them bullet by bullet), one slot of a boss-1 spiral, and the spiral's sequencer.
#include "bullets/pool_motion.h"
#include "bullets/pool_rows.h"
#include <numbers>

namespace {

constexpr double Degree = std::numbers::pi / 180.0;

// A bullet aimed from a gun port of a boss at the ship's position plus (aim, aim).
struct AimedRow {
    PoolId pool;
    const BossState* boss;
    float portDx, portDy;
    float aim;
    float speed;
    int fanSize; // bullets of a fan, the middle one flying at the aim point (rings: 0)
};

using enum PoolId;
constexpr PoolRows Fans{std::array<AimedRow, 34>{{
    {S1P14, &bossOne, 210, 130, 20, 220, 5},    {S1P15, &bossOne, 200, 130, 10, 220, 5},
    {S1P16, &bossOne, 210, 130, 20, 200, 7},    {S1P27, &bossOne, 210, 130, 20, 200, 7},
    {S2P57, &bossTwo, 130, 130, 10, 220, 3},    {S2P58, &bossTwo, 330, 130, 10, 220, 3},
    {S2P59, &bossTwo, 110, 130, 10, 220, 7},    {S2P60, &bossTwo, 350, 130, 10, 220, 7},
    {S2P61, &bossTwo, 230, 130, 10, 220, 11},   {S2P62, &bossTwo, 100, 130, 10, 220, 11},
    {S2P63, &bossTwo, 360, 130, 10, 220, 11},   {S3P01, &bossThree, 200, 130, 10, 220, 3},
    {S3P02, &bossThree, 100, 130, 10, 220, 3},  {S3P03, &bossThree, 300, 130, 10, 220, 3},
    {S3P04, &bossThree, 200, 130, 10, 220, 5},  {S3P05, &bossThree, 80, 130, 10, 220, 5},
    {S3P06, &bossThree, 320, 130, 10, 220, 5},  {S3P07, &bossThree, 200, 130, 10, 220, 7},
    {S3P08, &bossThree, 80, 130, 10, 220, 7},   {S3P09, &bossThree, 320, 130, 10, 220, 7},
    {S3P10, &bossThree, 200, 130, 10, 220, 9},  {S3P11, &bossThree, 70, 130, 10, 220, 9},
    {S3P12, &bossThree, 330, 130, 10, 220, 9},  {S3P13, &bossThree, 200, 130, 10, 220, 11},
    {S3P14, &bossThree, 70, 130, 10, 220, 11},  {S3P15, &bossThree, 330, 130, 10, 220, 11},
    {S3P16, &bossThree, 200, 130, 10, 220, 13}, {S3P17, &bossThree, 60, 130, 10, 220, 13},
    {S3P18, &bossThree, 340, 130, 10, 220, 13}, {S3P19, &bossThree, 200, 130, 10, 220, 15},
    {S3P20, &bossThree, 50, 130, 10, 220, 15},  {S3P21, &bossThree, 350, 130, 10, 220, 15},
    {S3P59, &bossThree, 60, 100, 20, 150, 3},   {S3P60, &bossThree, 360, 100, 20, 150, 3},
}}};
static_assert(Fans.EachPoolOnce() &&
              Fans.Covers([](const BulletPool& p) { return p.launcher == LauncherFamily::SpawnFanBullet; }));

constexpr PoolRows Rings{std::array<AimedRow, 2>{{
    {S2P22, &bossTwo, 140, 130, 20, 140, 0},
    {S2P23, &bossTwo, 340, 130, 20, 140, 0},
}}};
static_assert(Rings.EachPoolOnce() && Rings.Covers([](const BulletPool& p) {
    return p.launcher == LauncherFamily::SpawnRingBullet;
}));

// A spiral of boss 1: its port's x offset, and the turn of each slot's stored angle.
struct SpiralRow {
    PoolId pool;
    float portDx;
    double slotTurn;
};
constexpr float SpiralPortDy = 130;
constexpr float SpiralSpeed = 110;
constexpr int SpiralSlots = 35; // slot k fires at count 10 (k + 1); the count restarts before 360

constexpr PoolRows Spirals{std::array<SpiralRow, 6>{{
    {S1P28, 210, -10 * Degree},
    {S1P29, 210, +10 * Degree},
    {S1P30, 120, -10 * Degree},
    {S1P31, 300, +10 * Degree},
    {S1P32, 120, +10 * Degree},
    {S1P33, 300, -10 * Degree},
}}};
static_assert(Spirals.EachPoolOnce() && Spirals.Covers([](const BulletPool& p) {
    return p.launcher == LauncherFamily::SpawnSpiralBullet;
}));
static_assert(Spirals.Covers([](const BulletPool& p) {
    return p.sequencer == SequencerFamily::RunSpiralStream;
}));

// Calls f with record i of a pool of straight-flying launched bullets, in its own type.
template <class F> void WithRecord(const BulletPool& pool, int i, F&& f) {
    assert(i >= 0 && i < pool.count);
    if (pool.type == RecordType::FanBullet)
        f(PoolRecords<FanBullet>(pool)[size_t(i)]);
    else
        f(PoolRecords<AimedFanBullet>(pool)[size_t(i)]);
}

// Starts a free record at the member's port, aimed at the ship and turned by `turn`.
void LaunchAimed(const BulletPool& pool, int i, float turn) {
    const AimedRow& m =
        pool.launcher == LauncherFamily::SpawnRingBullet ? *Rings.Find(pool.id) : *Fans.Find(pool.id);
    WithRecord(pool, i, [&](auto& r) {
        if (r.active != 0)
            return;
        const float ox = m.boss->x + m.portDx;
        const float oy = m.boss->y + m.portDy;
        r.x = ox;
        r.y = oy;
        r.speed = m.speed;
        r.active = 1;
        const float ax = playerState.x + m.aim - ox;
        const float ay = playerState.y + m.aim - oy;
        r.angle = AimAngle(ax, ay, turn);
    });
}

} // namespace

// Bullet i - g of a fan, 12 degrees on from the one before; the middle bullet is not turned.
void SpawnFanBullet(const BulletPool& pool, int i, int g) {
    const float centre = float(6 * (Fans.Find(pool.id)->fanSize - 1) * Degree);
    LaunchAimed(pool, i, float((i - g) * (12 * Degree)) - centre);
}

// Record i of a ring, 30 degrees on per record, so every twelve records close a ring.
void SpawnRingBullet(const BulletPool& pool, int i) {
    LaunchAimed(pool, i, float(i * (30 * Degree)));
}

void SpawnSpiralBullet(const BulletPool& pool, int i, int k) {
    const SpiralRow& m = *Spirals.Find(pool.id);
    WithRecord(pool, i, [&](auto& r) {
        if (r.active != 0)
            return;
        r.active = 1;
        r.speed = SpiralSpeed;
        r.x = bossOne.x + m.portDx;
        r.y = bossOne.y + SpiralPortDy;
        r.angle = float(k * m.slotTurn);
    });
}

// The count wraps from 359 to 10 before the slots are tested: slot k fires at 10 (k + 1), one
// slot every ten calls, and the last slot of the pool never fires.
void RunSpiralStream(const BulletPool& pool) {
    int32_t& count = SequencerCount(pool);
    count = count + 1;
    if (count >= 360)
        count = 10;
    if (count % 10 == 0 && count / 10 <= SpiralSlots)
        SpawnSpiralBullet(pool, count / 10 - 1, count / 10 - 1);
}
