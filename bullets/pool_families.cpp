// A boss pool's mover and drawer, chosen by the families its catalogue row names.
#include "bullets/pools.h"

// Returns the mover named by the pool's mover family; the two enemy-shot families fall through to
// nullptr, so a caller must test the result before calling it.
void (*MoverOf(const BulletPool& pool))(const BulletPool&) {
    switch (pool.mover) {
    case MoverFamily::MoveFallingBullets:
        return MoveFallingBullets;
    case MoverFamily::MoveDriftingBullets:
        return MoveDriftingBullets;
    case MoverFamily::MoveStreamBullets:
        return MoveStreamBullets;
    case MoverFamily::MoveAngledBullets:
        return MoveAngledBullets;
    case MoverFamily::MoveCurvingFan:
        return MoveCurvingFan;
    case MoverFamily::MoveHookShots:
        return MoveHookShots;
    case MoverFamily::MoveEnemyAimedShot:
    case MoverFamily::MoveEnemyLineShot:
        break;
    }
    return nullptr;
}

// Unlike MoverOf, this calls the drawer at once instead of returning it; the two enemy-shot
// families draw nothing through this switch.
void DrawPool(const BulletPool& pool) {
    switch (pool.drawer) {
    case DrawerFamily::DrawStaticPool:
        DrawStaticPool(pool);
        break;
    case DrawerFamily::DrawAnimatedPool:
        DrawAnimatedPool(pool);
        break;
    case DrawerFamily::DrawFlaggedPool:
        DrawFlaggedPool(pool);
        break;
    case DrawerFamily::DrawFanPool:
        DrawFanPool(pool);
        break;
    case DrawerFamily::DrawEnemyAimedShot:
    case DrawerFamily::DrawEnemyLineShot:
        break;
    }
}
