// The small enemies' records: up to 15 at a time, each in a fixed slot (game/enemies.h moves and
// draws them; the small enemies' shots read their places).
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
