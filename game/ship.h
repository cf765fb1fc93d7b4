// The player's ship: the polled keys, movement, drawing and the five-wave explosion.
#pragma once
#include "engine/input.h"
#include <array>
#include <cstdint>

struct PlayerKeys {
    KeyState keyLeft, keyRight, keyUp, keyDown;
    KeyState keyC, keyShift, keyV, keyCtrl;
    KeyState keyB, keyN;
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
