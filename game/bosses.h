// The bosses' warning pictures and explosion sets.
#pragma once
#include <array>
#include <cstdint>

struct WarningPicture {
    float x, y;
    float riseSpeed;
};
extern WarningPicture warningOne; // boss 1
extern WarningPicture warningTwo; // boss 2

struct BossExplosion {
    int32_t frame;
    float x, y;
};
extern std::array<BossExplosion, 8> sharedExplosions; // damage bursts, boss 1's large defeat
extern std::array<BossExplosion, 6> bossOneSmallExplosions;
extern std::array<BossExplosion, 8> bossTwoLargeExplosions;
extern std::array<BossExplosion, 6> bossTwoSmallExplosions;
extern std::array<BossExplosion, 8> bossThreeLargeExplosions;
extern std::array<BossExplosion, 6> bossThreeSmallExplosions;
