// The two kinds of pickup: the power-up item, which falls at moments the stage scenes choose and
// powers the ship up until it is destroyed, and the coins that exploding small enemies drop, one per
// enemy slot. The collision pass flags a touch (picked, collected); the code here settles it.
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

// Drops a new item from a random column at the top, counting the drop; nothing while one falls.
void SpawnPowerUp();
// The item falls; below the screen it is parked.
void MovePowerUp();
// Settles a picked item (power count, power-up) and parks it; otherwise draws it.
void DrawPowerUp();

// The coin of a small-enemy slot starts falling from the enemy; nothing while that coin exists.
void DropCoin(int slot);
// The coin falls, also during its sparkle; below the screen it is parked.
void MoveDroppedCoin(int i);
// Draws the coin, or once collected one frame of its 20-frame sparkle, after which it is cleared.
void DrawCoin(int i);
