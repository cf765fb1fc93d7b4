// The ship's shots and laser.
#pragma once
#include <array>
#include <cstdint>

struct PlayerShot {
    int32_t x, y; // top-left corner of the 60 x 60 shot picture
    int32_t stepX, stepY;
    int32_t active;
};
constexpr int ShotBand = 26;
extern std::array<PlayerShot, 78> mainShots;  // 3 bands
extern std::array<PlayerShot, 156> rearShots; // 6 bands

struct LaserSegment {
    int32_t x, y;
    int32_t attached; // 1 once the segment follows the ship
};
extern std::array<LaserSegment, 32> laserSegments;

void ResetShots();
void ResetLaser();
