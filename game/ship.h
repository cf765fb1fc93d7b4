// The player's ship: the polled keys, movement, drawing and the five-wave explosion.
#pragma once
#include "engine/input.h"
#include <array>
#include <cstdint>

struct PlayerKeys {
    KeyState keyLeft, keyRight, keyUp, keyDown;
    KeyState keyC, keyShift, keyV, keyCtrl;
    KeyState keyB, keyN; // polled with the others; nothing acts on them
};
extern PlayerKeys playerKeys;

struct DebrisPiece {
    float x, y; // top-left corner of the piece's 60 x 60 explosion cell
    float angle;
    float speed;
    int32_t active;
    int32_t animColumn, animRow;
    int32_t animTick;  // position in the 15-frame animation loop
    int32_t waveTimer; // frames of the current explosion; all pieces count in step
};
constexpr int DebrisCount = 80;
extern std::array<DebrisPiece, DebrisCount> debrisPieces;

void ResetDebris();

// Polls the ten keys, sets the velocity and bank direction from the held ones and runs the
// autofire sequencers. Called only by MovePlayer.
void ReadPlayerKeys();
// After the present: bank step, keys, movement by the frame step, clamping to the lower field.
void MovePlayer();
// Flame and ship, mouse following, and what follows a hit: the explosion, the lost lives, the
// respawn and the invincibility.
void DrawPlayer();

// One frame each of the explosion, called by DrawPlayer in this order.
void ExplodePlayer();
void DrawExplosions();
void MoveDebris();
