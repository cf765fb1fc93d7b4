#include "game/ship.h"
#include "game/state.h"

PlayerKeys playerKeys{};
std::array<DebrisPiece, DebrisCount> debrisPieces{};

void ResetDebris() {
    for (DebrisPiece& p : debrisPieces)
        p = DebrisPiece{ParkX, ParkY, ParkAngle, 0, 0, 0, 0, 0, 0};
}
