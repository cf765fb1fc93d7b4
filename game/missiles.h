// The ship's two streams of side missiles, flown while the ship is powered up: every 140 frames a
// stream takes the ship's position and launches one missile per frame for 29 frames from there;
// each dives, swings outwards in a half loop and climbs off the top. Nothing tests them for hits.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct SideMissile {
    float x, y; // top-left corner of the 16 x 16 missile picture
    float angle;
    float speed; // pixels per second
    int32_t active;
};
constexpr int SideMissileCount = 30;
extern std::array<SideMissile, SideMissileCount> leftMissiles;
extern std::array<SideMissile, SideMissileCount> rightMissiles;

struct MissileLatch {
    int32_t x, y; // the ship's position taken at the latch
    int32_t latched;
};
extern MissileLatch leftMissileLatch;
extern MissileLatch rightMissileLatch;

void ResetSideMissiles();

// One member per stream; _L flies out to the left, _R to the right.
// Takes the ship's position while powered up and not yet latched.
void LatchSideMissile_L();
void LatchSideMissile_R();
// The stream's 140-frame sequencer: launches missiles 1 to 29 on its first 29 frames and releases
// the latch on the last.
void RunSideMissiles_L();
void RunSideMissiles_R();
void SpawnSideMissile_L(int i);
void SpawnSideMissile_R(int i);
void MoveSideMissiles_L();
void MoveSideMissiles_R();
// Draws all 30 records while at least one flies; nothing otherwise.
void DrawSideMissiles_L();
void DrawSideMissiles_R();
