// The small enemies' shots, one entry per enemy slot: XP01 holds one aimed shot per slot, XP02 one
// aimed line of five per slot. Each is fired from the slot's stored position whatever the enemy is
// doing, and drawn in one of two looks that the stage scene passes.
#include "bullets/aimed_lines.h"
#include "bullets/pools.h"
#include "engine/draw.h"
#include "platform/random.h"
#include "state/small_enemies.h"

namespace {

constexpr float ShotAimOffset = 15.0f;
constexpr ShipHitBox AimedShotHitBox = {10, 30, 20, 30};
constexpr ShipHitBox LineShotHitBox = {10, 30, 10, 30};
constexpr float LineSpeeds[] = {260, 280, 300, 320, 340};

// A look: a still picture or the 24-cell strip of 16 x 16 cells, whose cell steps on with every
// draw; `offset` moves the picture from the record's position on both axes.
struct ShotLook {
    const int* picture;
    int size;  // of a cell, square
    int cells; // 1: still
    int offset;
};
constexpr ShotLook AimedShotLooks[] = {{&imgVAL16241, 16, 24, 0}, {&imgVALL302, 30, 1, -5}};
constexpr ShotLook LineShotLooks[] = {{&imgVAL16241, 16, 24, 2}, {&imgVALL301, 30, 1, -5}};

void DrawShot(AimedBullet& r, const ShotLook& look) {
    if (r.active == 0)
        return;
    const int cell = look.cells > 1 ? r.frame : 0;
    const int left = cell * look.size;
    qeDraw::DrawObject(int(r.x) + look.offset, int(r.y) + look.offset, *look.picture, left, 0,
                       left + look.size, look.size);
    if (look.cells > 1)
        r.frame = r.frame + 1 >= look.cells ? 0 : r.frame + 1;
}

AimedBullet& AimedShot(const BulletPool& pool, int i) {
    assert(i >= 0 && i < pool.count);
    return PoolRecords<AimedBullet>(pool)[size_t(i)];
}

std::span<AimedBullet> LineShot(const BulletPool& pool, int i) {
    assert(i >= 0 && i < pool.count);
    return PoolRecords<AimedBulletGroup>(pool)[size_t(i)].bullets;
}

const ShotLook& Look(const ShotLook (&looks)[2], int look) {
    assert(look == 0 || look == 1);
    return looks[look != 0 ? 1 : 0];
}

} // namespace

void FireEnemyAimedShot(const BulletPool& pool, int i) {
    AimedBullet& r = AimedShot(pool, i);
    if (r.active != 0)
        return;
    const SmallEnemy& e = smallEnemies[size_t(i)];
    r.active = 1;
    r.x = e.x + 25;
    r.y = e.y + 50;
    r.speed = float(130 + plat::Random() % 50);
    r.angle = AimAngle(playerState.x + ShotAimOffset - r.x, playerState.y + ShotAimOffset - r.y);
}

void FireEnemyLineShot(const BulletPool& pool, int i) {
    const SmallEnemy& e = smallEnemies[size_t(i)];
    FireAimedLine(LineShot(pool, i), {e.x + 25, e.y + 25, LineSpeeds, ShotAimOffset, 0, false});
}

void MoveEnemyAimedShot(const BulletPool& pool, int i) {
    AimedBullet& r = AimedShot(pool, i);
    if (r.active != 0)
        StepAlongAngle(r.x, r.y, r.angle, r.speed);
    if (OutsideScreenBox(r.x, r.y, LineMargin))
        ParkRecord(r);
    HitShip(r.x, r.y, AimedShotHitBox);
}

void MoveEnemyLineShot(const BulletPool& pool, int i) {
    MoveAimedLine(LineShot(pool, i), 0, LineShotHitBox);
}

void DrawEnemyAimedShot(const BulletPool& pool, int i, int look) {
    DrawShot(AimedShot(pool, i), Look(AimedShotLooks, look));
}

void DrawEnemyLineShot(const BulletPool& pool, int i, int look) {
    for (AimedBullet& r : LineShot(pool, i))
        DrawShot(r, Look(LineShotLooks, look));
}
