#include "game/missiles.h"
#include "game/state.h"

std::array<SideMissile, 30> leftMissiles{};
std::array<SideMissile, 30> rightMissiles{};
MissileLatch leftMissileLatch{};
MissileLatch rightMissileLatch{};

void ResetSideMissiles() {
    leftMissileLatch = {int32_t(ParkX), int32_t(ParkY), 0};
    rightMissileLatch = {int32_t(ParkX), int32_t(ParkY), 0};
    // Only the first 20 records of each stream are written.
    for (int i = 0; i < 20; ++i) {
        leftMissiles[std::size_t(i)] = SideMissile{-500, 2500, 1.5707964f, 0, 0};
        rightMissiles[std::size_t(i)] = SideMissile{-500, 2500, 1.5707964f, 0, 0};
    }
}
