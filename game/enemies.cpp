#include "game/enemies.h"
#include "game/state.h"
#include "platform/random.h"

std::array<SmallEnemy, SmallEnemyCount> smallEnemies{};
int32_t smallEnemyExplosionStyle = 0;

void ResetSmallEnemies() {
    for (SmallEnemy& e : smallEnemies) {
        e.x = ParkX;
        e.y = ParkY;
        e.vx = 0;
        e.vy = 0;
        e.patternClock = 0;
        e.explosionLoops = 0;
        e.explosionFrame = 0;
        e.flameFrame = 0;
        e.active = 0;
        e.hit = 0;
        e.variant = plat::Random() % 4;
        // The circling angle and speed keep their values.
    }
}
