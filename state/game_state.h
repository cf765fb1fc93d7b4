// The game's run-time records that the scenes and the bullet pools share: the player, the score and
// the bosses, with the parking point of removed records.
#pragma once
#include <cstdint>

struct PlayerState {
    int32_t laserStep;       // step of the laser's 81-step cycle
    int32_t bankFrame;       // 0..6, 3 is level flight
    int32_t mouseControl;    // 1 when the ship follows the mouse
    int32_t keyboardControl; // 1 when the ship is steered with the keys
    int32_t bankDirection;   // +1, -1 or 0
    int32_t flameFrame;      // 0..2
    float x, y;              // top-left corner of the 60 x 70 ship picture
    float vx, vy;            // pixels per second
    int32_t mainVolleyCounter, rearVolleyCounter;
    int32_t leftMissileCounter, rightMissileCounter;
    int32_t alive; // cleared by any enemy bullet that touches the ship
    int32_t invincible;
    int32_t invincibleTimer;
    int32_t noDeath; // the title's no-death start
    int32_t mainMuzzleFlash, rearMuzzleFlash;
    int32_t shipType; // 1 during play
    int32_t level;    // difficulty tier, 1 during play
};

struct ScoreState {
    int32_t musicFrameCount; // frames counted by the scenes that start music
    int32_t score;           // at most 999,999,999
    int32_t highScore;
    int32_t lives;
    float stageClock;
    int32_t powerCount;
    int32_t paused;
    int32_t scoringMode;    // 1 during play
    int32_t scoringSubMode; // 0 during play
    int32_t continuePrompt;
};

struct BossState {
    float x, y;
    float scriptClock; // +10 per second
    float hitPoints;   // beaten at 0 or less
    float defeatClock; // +10 per second once beaten
    int32_t hitFlag;
    int32_t attackCounter; // frame counter of the boss's attack timeline
    int32_t rockFrame;     // 0..9, the falling rocks of the boss's drawer
};

extern PlayerState playerState;
extern ScoreState scoreState;
extern BossState bossOne, bossTwo, bossThree;
// Two further boss records that the hit tests search and no scene places.
extern BossState spareBossOne, spareBossTwo;

// Where removed records wait, outside the field in every layout.
constexpr float ParkX = -500.0f;
constexpr float ParkY = 2550.0f;
constexpr float PiF = 3.14159265358979f;
constexpr float ParkAngle = -PiF / 60.0f;
