// The respawn of a star that fell past the bottom, replayed from the random generator as it now
// stands: kind, column, height and speed, drawn in that order, the speed from the scene's range
// and base.
#pragma once
#include "game/backgrounds.h"
#include "platform/random.h"

inline StarStreak RespawnedStar(int range, int base) {
    StarStreak s{};
    s.kind = plat::Random() % 7;
    s.x = float(plat::Random() % 640);
    s.y = float(-(plat::Random() % 50));
    s.fallSpeed = float(base + plat::Random() % range);
    return s;
}
