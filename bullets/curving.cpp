// The curving fans: seven bullets that leave a boss's pivot together at their own speeds, turn by a
// fixed amount per call for their first 0.85 seconds while each drifts sideways at its own rate,
// and live and die as one group, retired when record 0 leaves the screen.
#include "bullets/pool_motion.h"
#include "bullets/pool_rows.h"

namespace {

constexpr int FanRecords = 7;
constexpr float Speeds[FanRecords] = {163, 171, 178, 184, 188, 191, 193};
constexpr float Drift(int k) {
    return float(16 - 7 * k);
}

constexpr float StartTurn = 0.62831855f; // pi/5
constexpr float TurnRate = 20;           // timer units per second
constexpr float TurnEnd = 17;            // the fan turns while its timer is at most this
constexpr float TurnDone = 18;           // where the timer rests once the turn is over
constexpr float LeaveMargin = 30;
constexpr ShipHitBox FanBox{0, 30, 10, 30};

// A member: its boss and pivot, its kind (-1 flies against its stored angle and drifts to the
// left, +1 the mirror image) and its turn per call.
struct CurvingRow {
    PoolId pool;
    const BossState* boss;
    float pivotDx, pivotDy;
    float kind;
    float turn;
};

constexpr float Turn140 = 0.022439947f; // pi/140
constexpr float Turn160 = 0.019634955f; // pi/160

using enum PoolId;
constexpr PoolRows Curving{std::array<CurvingRow, 6>{{
    {S2P64, &bossTwo, 185, 30, -1, Turn140},
    {S2P65, &bossTwo, 285, 30, +1, Turn140},
    {S3P81, &bossThree, 205, 30, -1, Turn140},
    {S3P82, &bossThree, 205, 30, +1, Turn140},
    {S3P83, &bossThree, 165, 20, -1, Turn160},
    {S3P84, &bossThree, 245, 20, +1, Turn160},
}}};
static_assert(Curving.EachPoolOnce() &&
              Curving.Covers([](const BulletPool& p) { return p.mover == MoverFamily::MoveCurvingFan; }));
static_assert(Curving.Covers([](const BulletPool& p) {
    return p.launcher == LauncherFamily::LaunchCurvingFan;
}));

std::span<CurvingBullet> FanOf(const BulletPool& pool) {
    const std::span<CurvingBullet> fan = PoolRecords<CurvingBullet>(pool);
    assert(fan.size() == FanRecords);
    return fan;
}

// A free record waits for the next launch: not turned, not drifting, left where it is.
void Retire(CurvingBullet& r, float startAngle) {
    r.active = 0;
    r.turnTimer = 0;
    r.angle = startAngle;
    r.driftX = 0;
    r.driftY = 0;
}

} // namespace

// Starts every free record at the pivot; records in flight are left alone.
void LaunchCurvingFan(const BulletPool& pool) {
    const CurvingRow& m = *Curving.Find(pool.id);
    const float px = m.boss->x + m.pivotDx;
    const float py = m.boss->y + m.pivotDy;
    int k = 0;
    for (CurvingBullet& r : FanOf(pool)) {
        if (r.active == 0) {
            r.active = 1;
            r.turnTimer = 0;
            r.angle = m.kind * StartTurn;
            r.driftX = 0;
            r.driftY = 0;
            r.x = px;
            r.y = py;
            r.speed = Speeds[k];
        }
        ++k;
    }
}

// Record by record: fly, turn, drift by the rate of the previous call; then the group's leave test
// on record 0 as it now stands; then, while the ship lives, the hit test. Only flying records hit:
// one retired in mid-screen is no longer drawn, so it no longer harms the ship either.
void MoveCurvingFan(const BulletPool& pool) {
    const CurvingRow& m = *Curving.Find(pool.id);
    const std::span<CurvingBullet> fan = FanOf(pool);
    for (int k = 0; k < FanRecords; ++k) {
        CurvingBullet& r = fan[size_t(k)];
        if (r.active != 0) {
            StepAlongAngle(r.x, r.y, r.angle, r.speed, m.kind);
            r.turnTimer += TurnRate * dt;
            if (r.turnTimer >= 0 && r.turnTimer <= TurnEnd)
                r.angle += m.kind * m.turn;
            if (r.turnTimer >= TurnEnd)
                r.turnTimer = TurnDone;
            r.y -= r.driftY * dt;
            r.x += m.kind * r.driftX * dt;
            r.driftX = Drift(k);
            r.driftY = Drift(k);
        }
        if (OutsideScreenBox(fan[0].x, fan[0].y, LeaveMargin))
            Retire(r, m.kind * StartTurn);
        if (r.active != 0)
            HitShip(r.x, r.y, FanBox);
    }
}
