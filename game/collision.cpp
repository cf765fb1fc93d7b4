#include "game/collision.h"
#include "game/enemies.h"
#include "game/state.h"
#include <algorithm>

namespace {
constexpr int32_t MaxScore = 999999999;
}

void AddScore(int points) {
    ScoreState& s = scoreState;
    if (s.scoringMode == 1)
        s.score += points;
    s.score = std::min(s.score, MaxScore);
    s.highScore = std::max(s.highScore, s.score);
}

void OnEnemyHit(int enemy) {
    if (enemy >= 0 && enemy < SmallEnemyCount)
        smallEnemies[size_t(enemy)].hit = 1;
}
