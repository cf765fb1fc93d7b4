// The ship's two streams of side missiles.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct SideMissile {
    float x, y; // top-left corner of the 16 x 16 missile picture
    float angle;
    float speed;
    int32_t active;
};
extern std::array<SideMissile, 30> leftMissiles;
extern std::array<SideMissile, 30> rightMissiles;

struct MissileLatch {
    int32_t x, y; // the ship's position taken at the latch
    int32_t latched;
};
extern MissileLatch leftMissileLatch;
extern MissileLatch rightMissileLatch;

void ResetSideMissiles();
