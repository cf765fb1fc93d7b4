#include "game/weapons.h"

std::array<PlayerShot, 78> mainShots{};
std::array<PlayerShot, 156> rearShots{};
std::array<LaserSegment, 32> laserSegments{};

void ResetShots() {
    for (PlayerShot& s : rearShots) {
        s.x = -500;
        s.y = 500;
        s.active = 0;
    }
    for (PlayerShot& s : mainShots) {
        s.x = -500;
        s.y = 500;
        s.active = 0;
    }
}

void ResetLaser() {
    for (LaserSegment& s : laserSegments)
        s = LaserSegment{-500, 500, 0};
}
