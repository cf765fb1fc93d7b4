// The small enemies.
#pragma once
#include <array>
#include <cstdint>

struct SmallEnemy {
    int32_t explosionLoops; // 0 or 1
    int32_t explosionFrame; // 0..9
    int32_t flameFrame;     // 0..19
    int32_t variant;        // 0..3, chooses the explosion pattern
    float x, y;
    float vx, vy;
    float patternClock;
    float circleAngle;
    float circleSpeed;
    int32_t active; // in play, also while exploding
    int32_t hit;    // exploding
};
constexpr int SmallEnemyCount = 15;
extern std::array<SmallEnemy, SmallEnemyCount> smallEnemies;

// How exploding small enemies are drawn; set to 1 whenever the title is entered.
extern int32_t smallEnemyExplosionStyle;

void ResetSmallEnemies();
