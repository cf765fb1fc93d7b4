// The bullet pools.
#pragma once
#include "bullets/records.h"

// The small enemies' shots: XP01 (one aimed shot per enemy) and XP02 (a line of five per enemy).
extern std::array<AimedBullet, 15> pool_XP01;
extern std::array<AimedBulletGroup, 15> pool_XP02;

// Parks XP01's 15 records, then XP02's 75, drawing each record's frame in that order.
void ResetSmallEnemyShotPools();
