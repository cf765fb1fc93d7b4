#include "game/bosses.h"

WarningPicture warningOne{};
WarningPicture warningTwo{};
std::array<BossExplosion, 8> sharedExplosions{};
std::array<BossExplosion, 6> bossOneSmallExplosions{};
std::array<BossExplosion, 8> bossTwoLargeExplosions{};
std::array<BossExplosion, 6> bossTwoSmallExplosions{};
std::array<BossExplosion, 8> bossThreeLargeExplosions{};
std::array<BossExplosion, 6> bossThreeSmallExplosions{};
