// The power-up item and the coins.
#pragma once
#include <array>
#include <cstdint>

struct PowerUpItem {
    float x, y; // top-left corner of the 60 x 60 item picture
    float fallSpeed;
    int32_t active;
    int32_t picked;    // set by the collision pass
    int32_t poweredUp; // 1 while the ship carries the power-up
    int32_t dropCount; // items dropped since the last death or new game
};
extern PowerUpItem powerUpItem;

struct Coin {
    float x, y; // top-left corner of the 30 x 30 coin picture
    float fallSpeed;
    int32_t active;    // 1 while the coin exists, also during its sparkle
    int32_t collected; // 1 once the ship has touched it
    int32_t sparkleLoops;
    int32_t sparkleFrame; // 0..9
};
constexpr int DroppedCoinCount = 15;
extern std::array<Coin, DroppedCoinCount> droppedCoins; // one per small-enemy slot
// The three stages' coin arrays, which nothing activates.
extern std::array<std::array<Coin, 30>, 3> stageCoins;

// Parks the item; with everything, also the power-up the ship carries and the drop count.
void ResetPowerUpItem(bool everything);
void ResetCoins(Coin* coins, int count);
