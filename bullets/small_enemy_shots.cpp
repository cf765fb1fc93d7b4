/*
 * Owns the small enemies' two shot pools and parks them: XP01's 15 shots, then XP02's 15 groups of
 * five, each with a random frame 0 to 9.
 */
#include "bullets/pools.h"
#include "game/state.h"
#include "platform/random.h"

std::array<AimedBullet, 15> pool_XP01{};
std::array<AimedBulletGroup, 15> pool_XP02{};

static void ParkSmallEnemyShot(AimedBullet& b) {
    b.frame = plat::Random() % 10;
    b.x = ParkX;
    b.y = ParkY;
    b.angle = ParkAngle;
    b.speed = 0;
    b.active = 0;
}

void ResetSmallEnemyShotPools() {
    for (AimedBullet& b : pool_XP01)
        ParkSmallEnemyShot(b);
    for (AimedBulletGroup& g : pool_XP02)
        for (AimedBullet& b : g.bullets)
            ParkSmallEnemyShot(b);
}
