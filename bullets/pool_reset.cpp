// The reset of the bullet pools: every record inactive at its parking place.
#include "bullets/pools.h"
#include "platform/random.h"
#include "state/game_state.h"

namespace {

constexpr int32_t HookParkX = -500;
constexpr int32_t HookParkY = 500;
// The two narrow fans of boss 3 start from a smaller angle and a shorter animation range.
constexpr float NarrowFanAngle = -0.01624962f;

// What the reset writes that differs between pools: the range of each record's random animation
// frame (0: no draw) and the parking angle. Curving bullets and S1P09's short records draw a
// frame as well, which they do not keep, so that every reset advances the generator alike.
struct ResetRule {
    int frameRange;
    float angle;
};

constexpr ResetRule RuleFor(const BulletPool& pool) {
    if (pool.id == PoolId::S3P59 || pool.id == PoolId::S3P60)
        return {7, NarrowFanAngle};
    switch (pool.type) {
    case RecordType::StepShot:
        return {0, 0};
    case RecordType::AimedFanBullet:
    case RecordType::AimedFanBulletShort:
        return {7, ParkAngle};
    default:
        return {10, ParkAngle};
    }
}

void Park(FallingBullet& r, int32_t frame, float) {
    r = {frame, 0, ParkX, ParkY, 0, 0};
}
void Park(StepShot& r, int32_t, float) {
    r = {HookParkX, HookParkY, 0, 0};
}
void Park(FanBullet& r, int32_t frame, float angle) {
    r = {frame, 0, ParkX, ParkY, angle, 0, 0};
}
void Park(AimedBullet& r, int32_t frame, float angle) {
    r.frame = frame; // the slide clock is set at every launch and kept here
    r.x = ParkX;
    r.y = ParkY;
    r.angle = angle;
    r.speed = 0;
    r.active = 0;
}
void Park(AimedFanBullet& r, int32_t frame, float angle) {
    r = {frame, 0, ParkX, ParkY, angle, 0, 0};
}
void Park(AimedFanBulletShort& r, int32_t, float angle) {
    r = {ParkX, ParkY, angle, 0, 0};
}
void Park(CurvingBullet& r, int32_t, float angle) {
    r = {ParkX, ParkY, 0, 0, angle, 0, 0, 0};
}

void ResetPool(const BulletPool& pool) {
    const ResetRule rule = RuleFor(pool);
    ForEachRecord(pool, [&](auto& r, int) {
        const int32_t frame = rule.frameRange ? plat::Random() % rule.frameRange : 0;
        Park(r, frame, rule.angle);
    });
}

bool IsSmallEnemyShotPool(PoolId id) {
    return id == PoolId::XP01 || id == PoolId::XP02;
}

} // namespace

void ResetBossPools() {
    for (const BulletPool& pool : BulletPools)
        if (!IsSmallEnemyShotPool(pool.id))
            ResetPool(pool);
    sequencerCounts.fill(0);
}

void ResetSmallEnemyShotPools() {
    ResetPool(Pool(PoolId::XP01));
    ResetPool(Pool(PoolId::XP02));
}
