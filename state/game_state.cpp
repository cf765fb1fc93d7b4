/*
 * Defines the shared player, score, boss and small-enemy records, all zero-initialised at start.
 */
#include "state/game_state.h"
#include "state/small_enemies.h"

PlayerState playerState{};
ScoreState scoreState{};
BossState bossOne{}, bossTwo{}, bossThree{};
BossState spareBossOne{}, spareBossTwo{};
std::array<SmallEnemy, SmallEnemyCount> smallEnemies{};
