// The three stage bosses: their motion scripts (with the warning picture that rises before bosses 1
// and 2), their drawing by damage state, and the defeat show that ends each stage. The stage scenes
// call a boss's mover and then its drawer once a frame inside their boss window; the drawer ends
// with the boss's defeat show, which does nothing until the boss's hit points are 0 or less.
#pragma once
#include <array>
#include <cstdint>

struct WarningPicture {
    float x, y; // top-left corner
    float riseSpeed;
};
extern WarningPicture warningOne; // boss 1
extern WarningPicture warningTwo; // boss 2

struct BossExplosion {
    int32_t frame; // animation cell
    float x, y;    // top-left corner, where the next call draws it
};
extern std::array<BossExplosion, 8> sharedExplosions; // damage bursts, boss 1's large defeat
extern std::array<BossExplosion, 6> bossOneSmallExplosions;
extern std::array<BossExplosion, 8> bossTwoLargeExplosions;
extern std::array<BossExplosion, 6> bossTwoSmallExplosions;
extern std::array<BossExplosion, 8> bossThreeLargeExplosions;
extern std::array<BossExplosion, 6> bossThreeSmallExplosions;

// One step of the boss's script (for bosses 1 and 2 also of its warning picture, which is drawn
// here): the script clock gains 10 a second.
void MoveBossOne();
void MoveBossTwo();
void MoveBossThree();

// Damage bursts, the boss picture of its damage state, falling rocks, then the defeat show.
void DrawBossOne();
void DrawBossTwo();
void DrawBossThree();

// One step of the defeat show while the boss's hit points are 0 or less: explosions and a sound;
// after 7 seconds of its clock the player's and enemy side are reset and the scene changes to the
// next stage (the ending after boss 3) behind the shaking-lines transition. Boss 3's show stops
// the music between 5 and 6 seconds.
void RunBossDefeat_B1();
void RunBossDefeat_B2();
void RunBossDefeat_B3();
