// The hook shots of boss 3's six gun ports: a sequencer that offers one record every three calls,
// a launcher that puts it at its port, and a mover that steps the shots in whole pixels per frame,
// sideways out, then down and curling back, by bands of each shot's own timer. The shots make no
// hit test; a shot that passes the bottom edge stops where it is.
#include "bullets/pool_motion.h"
#include "bullets/pool_rows.h"

namespace {

// The three pairs of ports share their first bands and part ways after a timer of 21.
enum Hook : uint8_t { Short = 1, Middle = 2, Long = 4, All = Short | Middle | Long };

// While the shot's timer lies in [from, to] it steps by (dx, dy) pixels every frame, whatever the
// frame step; between two bands and past a member's last it stands still. Left-hand ports' steps.
struct Band {
    float from, to;
    int32_t dx, dy;
    uint8_t hooks; // the pairs that have this band
};

// clang-format off
constexpr Band Bands[] = {
    {0, 3, -6, 0, All},     {4, 6, -6, 3, All},      {7, 9, -6, 6, All},    {10, 12, -3, 6, All},
    {13, 15, 0, 6, All},    {16, 18, 1, 6, All},     {19, 21, 2, 6, All},
    {22, 250, 3, 6, Short}, {22, 24, 3, 6, Middle | Long}, {25, 27, 4, 6, Middle | Long},
    {28, 250, 5, 6, Middle}, {28, 30, 5, 6, Long},   {31, 33, 6, 6, Long},  {34, 36, 7, 6, Long},
    {37, 39, 8, 6, Long},   {40, 280, 10, 6, Long},
};
// clang-format on

// Each pair's bands follow one another without overlap, so a timer lies in one band at most.
constexpr bool BandsInOrder(uint8_t hook) {
    float end = -1;
    for (const Band& b : Bands) {
        if ((b.hooks & hook) == 0)
            continue;
        if (b.from <= end || b.to < b.from)
            return false;
        end = b.to;
    }
    return true;
}
static_assert(BandsInOrder(Short) && BandsInOrder(Middle) && BandsInOrder(Long));

// A port: its place on boss 3, the rate of its shots' timers, the sideways sign (-1 mirrors the
// right-hand port of a pair) and its pair's bands.
struct HookRow {
    PoolId pool;
    int32_t portX, portY;
    float rate;
    int32_t side;
    Hook hook;
};

using enum PoolId;
constexpr PoolRows Hooks{std::array<HookRow, 6>{{
    {S3P75, 135, 135, 20, +1, Short},
    {S3P76, 275, 135, 20, -1, Short},
    {S3P77, 130, 130, 30, +1, Middle},
    {S3P78, 270, 130, 30, -1, Middle},
    {S3P79, 125, 105, 40, +1, Long},
    {S3P80, 265, 105, 40, -1, Long},
}}};
static_assert(Hooks.EachPoolOnce() &&
              Hooks.Covers([](const BulletPool& p) { return p.mover == MoverFamily::MoveHookShots; }));
static_assert(Hooks.Covers([](const BulletPool& p) {
    return p.launcher == LauncherFamily::SpawnCannonBullet;
}));
static_assert(Hooks.Covers([](const BulletPool& p) {
    return p.sequencer == SequencerFamily::FireHookShots;
}));

constexpr int32_t HookCycle = 150; // calls per cycle; record k is offered at count 3k, k = 1 to 49

} // namespace

// The count is advanced before it is tested and restarts only after the offers, so it never shows
// 0 there: record 0 is never offered, and the 150th call of a cycle offers nothing.
void FireHookShots(const BulletPool& pool) {
    int32_t& count = SequencerCount(pool);
    count = count + 1;
    if (count % 3 == 0 && count < HookCycle) {
        SpawnCannonBullet(pool, count / 3);
        return;
    }
    if (count == HookCycle)
        count = 0;
}

void SpawnCannonBullet(const BulletPool& pool, int k) {
    const HookRow& m = *Hooks.Find(pool.id);
    StepShot& r = PoolRecords<StepShot>(pool)[size_t(k)];
    if (r.active != 0)
        return;
    r.active = 1;
    r.x = int32_t(bossThree.x) + m.portX;
    r.y = int32_t(bossThree.y) + m.portY;
}

void MoveHookShots(const BulletPool& pool) {
    const HookRow& m = *Hooks.Find(pool.id);
    for (StepShot& r : PoolRecords<StepShot>(pool)) {
        if (r.active == 0)
            continue;
        r.stepTimer += m.rate * dt;
        const float t = r.stepTimer;
        for (const Band& b : Bands) {
            if ((b.hooks & m.hook) != 0 && t >= b.from && t <= b.to) {
                r.x += m.side * b.dx;
                r.y += b.dy;
                break;
            }
        }
        if (r.y > ScreenH) {
            r.active = 0;
            r.stepTimer = 0;
        }
    }
}
